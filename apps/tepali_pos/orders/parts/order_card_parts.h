#pragma once

#include <QList>
#include <QString>

#include "tepali_core/base/money.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_ui/theme/tepali_theme.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tepali {

/// Pieces of the order cards. Every text a guest or a customer wrote is shown as plain text.

/// A white card with the outline border and corners of 16, keyed `key`, and its column; an `unseen`
/// card has a 2-wide brand border instead.
QVBoxLayout* orderCard(QWidget* card, const QString& key, bool unseen = false);
/// A plain-text wrapping label in the theme's `role`, grey when `muted`.
QLabel* orderText(const QString& text, TextRole role, bool muted, const QString& key = {});
/// The header: the place on the left, how long ago on the right in grey; answers the label of how
/// long ago.
QLabel* addOrderHeader(QVBoxLayout* column, const QString& place, const QString& ago);
/// One row per line: "2 × Ceviche", its detail in grey below, the line total on the right.
void addOrderLines(QVBoxLayout* column, const QList<QrOrderLine>& lines);
/// The grey box "Nota del cliente: …".
void addCustomerNote(QVBoxLayout* column, const QString& note);
/// A divider, then `label` and the total in bold.
void addOrderTotal(QVBoxLayout* column, const QString& label, Money total);
/// Shows a step under way on a card's `button` as a ring (keyed `ringKey` when given) in place of its
/// `text`, or `text` again once it ended.
void setButtonBusy(QPushButton* button, const QString& text, bool busy, const QString& ringKey = {});

} // namespace tepali
