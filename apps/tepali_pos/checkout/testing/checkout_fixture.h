#pragma once

#include <memory>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/checkout/checkout_sheet.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// The alert feed and the claims as the sale screen would hand them to the sheet: a feed the test
/// sets, claims that are logged and refused for the ids the test names.
struct ScriptedAlerts {
    PaymentAlertFeed feed{true, true, {}, std::nullopt};
    bool failPolls = false;
    int polls = 0;
    QStringList claims;
    /// Alert ids that another sale already holds.
    QStringList taken;
    /// Alert ids whose claim fails for another reason.
    QStringList failing;
    /// While set, claims wait.
    bool holdClaims = false;
    int rings = 0;
};

/// Hands the sheet `script`'s feed, claims and sound, polled every millisecond.
void bindScriptedAlerts(CheckoutSheet& sheet, const std::shared_ptr<ScriptedAlerts>& script);
/// A line of a ticket with its price and quantity.
TicketItem ticketLine(const QString& id, const QString& name, Money unitPrice, int quantity = 1);
/// A Yape alert of `amount` dated `date`.
PaymentAlert yapeAlert(const QString& id, Money amount, const QDateTime& date,
                       const std::optional<QString>& sender = std::nullopt);

/// Opens the payment sheet over a window of the given size, over the demonstration's methods,
/// discounts and documents, and keeps what it answers.
class CheckoutSheetTest : public PosThemedTest {
protected:
    void TearDown() override;

    /// The sheet of a ticket worth `total` (one line, unless `items` are given), ready to open.
    CheckoutSheet sheetFor(Money total, QList<TicketItem> items = {});
    /// Opens `sheet` on a window of `size` and waits for its first build.
    void open(CheckoutSheet sheet, QSize size = {1280, 800});

    /// The shown field with `key`, or the field inside the shown control with `key`.
    QLineEdit& field(const QString& key) const;
    /// Types `text` into the field with `key` as a person would, replacing what it holds.
    void type(const QString& key, const QString& text);
    /// The main button's label.
    QString buttonLabel() const;
    /// The message above the main button, empty when none.
    QString message() const;
    AdaptiveSheet& sheet() const;

    QWidget window;
    WidgetDriver driver{&window};
    std::shared_ptr<FixedClock> clock;
    PosData model{std::make_unique<DemoBackend>(),
                  std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(12, 0)))};
    std::shared_ptr<ScriptedAlerts> alerts = std::make_shared<ScriptedAlerts>();
    std::optional<std::optional<CheckoutResult>> answer;
    QList<std::optional<QString>> namesHeard;
};

} // namespace tepali::test
