#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include "tepali_ui/theme/tepali_theme.h"

class QLabel;
class QToolButton;
class QWidget;

namespace tepali {

enum class TicketMenuIcon;

// The look the ticket panel's header, lines and footer share.

inline constexpr int kPanelSide = 16;
/// The height of every icon button and menu row, as the kit's other controls.
inline constexpr int kPanelTouchTarget = 48;

QColor panelMuted();
QColor panelInk();
QColor panelAmberText();
TextStyle panelStyle(TextRole role, QColor color, int weight = -1, int pixelSize = -1);
/// A plain-text label in `style`, with the key `key` when given.
QLabel* panelLabel(const QString& text, TextStyle style, const QString& key = {});
/// A hairline across the panel, `inset` pixels from each side.
QWidget* panelHairline(int inset = 0);
/// A square icon button as large as the kit's other touch targets.
QToolButton* panelIconButton(const QIcon& icon, const QString& tip, const QString& key);
QIcon ticketMenuIcon(TicketMenuIcon icon, const QColor& color);
/// Shows or hides `widget`, a control the panel keeps while no ticket needs it: only while shown
/// does it answer to `key`, as a control built only when needed would.
void showUnderKey(QWidget* widget, const QString& key, bool shown);
/// The key of an action's button: "imprimir-precuenta" for "Imprimir precuenta", "cobrar" for
/// "Cobrar S/ 39.00".
QString ticketActionKey(const QString& label);

} // namespace tepali
