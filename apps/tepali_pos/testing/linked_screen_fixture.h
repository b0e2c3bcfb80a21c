#pragma once

#include <QString>

#include "apps/tepali_pos/data/linked/linked_backend.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// The cash screens' window over a linked device of a business on the loopback test backend, for
/// the screens that meet what only a linked model does: refused locks, late documents, the history
/// from the backend, the earlier sessions read from the device's file. The screens placed in the
/// window are destroyed before the device's model.
class LinkedScreenTest : public CashScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens the device's cash for the administrator with `cents`.
    void openLinkedCash(qint64 cents = 5000);
    /// Makes the business issue boletas and lets the device read it.
    void issueBoletas();
    /// The requests the backend received for the database function `name`.
    int callsTo(const QString& name) const;

    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData* linked = nullptr;
    WidgetDriver driver{&window};
};

} // namespace tepali::test
