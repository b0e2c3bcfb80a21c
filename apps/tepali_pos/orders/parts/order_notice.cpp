/*
 * A label styled as a notice box, in danger or neutral tone.
 */
#include "apps/tepali_pos/orders/parts/order_notice.h"

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"

namespace tepali {

OrderNotice::OrderNotice(const QString& text, bool error, QWidget* parent)
    : QLabel(text, parent)
    , m_error(error) {
    // Without this, a label guesses the format and could render markup in the message.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(textFont(TextRole::bodyStrong));
    setProperty("orderNotice", true);
    setTone(this, error ? Tone::danger : Tone::neutral);
}

} // namespace tepali
