#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "apps/tepali_pos/startup/pos_startup.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_data/database/database_location.h"
#include "tepali_data/testing/in_memory_credential_store.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// A linked build's start-up in a 1280 x 800 window, its database in a private folder and its key in
/// memory; it records every loading text it shows.
class StartupTest : public PosThemedTest {
protected:
    void TearDown() override;

    DatabaseLocation location() const;

    /// Shows a start-up over `client` with `options`, given the fixture's key store and folder and a
    /// silent alarm that counts its beeps in `beeps`.
    PosStartup& start(std::shared_ptr<BackendClient> client, PosStartupOptions options);
    void waitForStage(PosStartup::Stage stage);

    /// Fills the link screen's form.
    void fillLink(const QString& email, const QString& password,
                  const QString& name = QStringLiteral("Caja 1")) const;
    bool fileExists(const QString& name) const;

    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    QTemporaryDir folder;
    QStringList statuses;
    /// Shared with the alarm's player, whose pair of beeps under way may outlive the test.
    std::shared_ptr<int> beeps = std::make_shared<int>(0);
    std::unique_ptr<PosStartup> startup;
    /// Over the start-up's window once `start` showed it.
    WidgetDriver driver;
};

} // namespace tepali::test
