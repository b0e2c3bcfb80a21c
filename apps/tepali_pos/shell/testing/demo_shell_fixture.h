#pragma once

#include <memory>

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QTimeZone>
#include <QWidget>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_core/base/clock.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {

class PosFlow;

namespace test {

/// A QR alarm that makes no sound.
struct SilentAlarm : QrAlarm {
    void start() override {}
    void stop() override {}
};

} // namespace test

/// The demonstration's home shell filling a window of its own, as the workers at the counter meet
/// it: the model on the demonstration's back end at a fixed lunch hour in Lima, signed out at the
/// PIN page.
class DemoShellTest : public PosThemedTest {
public:
    /// Over `backend`, the demonstration's own or one of a test that seeds what the case needs.
    explicit DemoShellTest(std::unique_ptr<DemoBackend> backend = std::make_unique<DemoBackend>())
        : m_backend(std::move(backend))
        , demo(*m_backend)
        , data(std::move(m_backend), clock) {}

    /// Taps the control `key` at its middle once it shows.
    void tap(const QString& key) { driver.tap(driver.waitShown(key)); }

    /// Types `pin` on the PIN page's keys.
    void typePin(const QString& pin) {
        for (const QChar digit : pin) {
            tap(QStringLiteral("pin-tecla-") + digit);
        }
    }

protected:
    void SetUp() override;
    void TearDown() override;

    /// The window's size when the shell opens.
    virtual QSize windowSize() const { return {1280, 800}; }

    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0), QTimeZone("America/Lima")));

private:
    /// The back end until the model takes it.
    std::unique_ptr<DemoBackend> m_backend;

protected:
    DemoBackend& demo;
    PosData data;
    test::SilentAlarm alarm;
    QWidget window;
    PosFlow* flow = nullptr;

public:
    test::WidgetDriver driver{&window};
};

} // namespace tepali
