#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_tone.h"

class QToolButton;
class QWidget;

namespace tepali {

enum class TicketMenuIcon;

// The look the ticket panel's header, lines and footer share.

inline constexpr int kPanelSide = Space::l;
/// The height of every icon button and menu row, as the kit's other controls.
inline constexpr int kPanelTouchTarget = 48;

/// The ink of `tone`, for the panel's icons.
QColor inkOf(Tone tone);
/// A hairline across the panel, `inset` pixels from each side.
QWidget* panelHairline(int inset = 0);
/// A square icon button as large as the kit's other touch targets.
QToolButton* panelIconButton(const QIcon& icon, const QString& tip, const QString& key);
/// The mark of a menu entry (and of a line's void button), at the menu's size.
QIcon ticketMenuIcon(TicketMenuIcon icon, const QColor& color);
/// Shows or hides `widget`, a control the panel keeps while no ticket needs it: only while shown
/// does it answer to `key`, as a control built only when needed would.
void showUnderKey(QWidget* widget, const QString& key, bool shown);
/// The key of an action's button: "imprimir-precuenta" for "Imprimir precuenta", "cobrar" for
/// "Cobrar S/ 39.00".
QString ticketActionKey(const QString& label);

} // namespace tepali
