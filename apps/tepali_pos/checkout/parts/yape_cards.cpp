/*
 * Builds two kinds of card for the Yape parts, one with a warning text and one with a payment
 * alert, each made once and refilled. An AlertCard gets its button ready-made from the caller, who
 * also connects it. The card keeps a copy of the alert it last showed, and the caller's click
 * handler can read it back through alert().
 */
#include "apps/tepali_pos/checkout/parts/yape_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

// Makes a new badge on each call, because a widget can sit in just one layout.
QLabel* testBadge() {
    QLabel* badge = label(QStringLiteral("Prueba"), TextRole::caption);
    setTone(badge, Tone::warning, ToneSurface::badge);
    return badge;
}

SilentPhoneCard::SilentPhoneCard(const QString& key, QWidget* parent)
    : CheckoutBox(TepaliColors::kWarningTint, TepaliColors::kWarningBorder, 1, Radius::m, parent)
    , m_text(label(QString(), TextRole::bodyStrong, Tone::warning)) {
    setObjectName(key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::m + Space::xxs,
                            Space::s + Space::xxs);
    row->setSpacing(Space::s + Space::xxs);
    // Aligned to the top, the icon stays beside the first line when the text wraps to several.
    row->addWidget(new IconView(TepaliIcon::warning, 20, QColor::fromRgba(TepaliColors::kWarningInk)), 0,
                   Qt::AlignTop);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
}

// Changes the text alone; whoever holds the card shows or hides it.
void SilentPhoneCard::showText(const QString& text) {
    m_text->setText(text);
}

// `highlighted` and `header` are settled here for the card's lifetime: the highlight picks the
// fill, the border colour and a border of 1.5 instead of 1.
AlertCard::AlertCard(QWidget* action, bool highlighted, const std::optional<QString>& header, QWidget* parent)
    : CheckoutBox(highlighted ? TepaliColors::kSuccessTint : TepaliColors::kSoftFill,
                  highlighted ? TepaliColors::kSuccessInk : TepaliColors::kHairline, highlighted ? 1.5 : 1,
                  Radius::m, parent)
    , m_amount(label(QString(), TextRole::alertAmount))
    , m_badge(testBadge())
    , m_sender(label(QString(), TextRole::noteMedium, Tone::muted))
    , m_code(label(QString(), TextRole::noteStrong)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::s + Space::xxs,
                            Space::s + Space::xxs);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    if (header) {
        column->addWidget(label(*header, TextRole::noteStrong, Tone::success));
    }
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(Space::s);
    amountRow->addWidget(m_amount);
    amountRow->addWidget(m_badge);
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    column->addWidget(m_sender);
    column->addWidget(m_code);
    row->addLayout(column, 1);
    // Placing the button makes it a child of the card, so it is destroyed with the card.
    row->addWidget(action, 0, Qt::AlignVCenter);
}

void AlertCard::showAlert(const PaymentAlert& alert, const QDateTime& now) {
    // alert() is empty until this first runs, so a click handler has to check it.
    m_alert = alert;
    m_amount->setText(alert.amount().format());
    showPart(m_badge, alert.isTest());
    // The age is worked out from `now` and stays as written until the next call.
    m_sender->setText(alert.sender().value_or(QStringLiteral("Sin nombre")) + QStringLiteral(" · ") +
                      alert.ago(now));
    // An alert without a code leaves the previous one's text in the label, so the label has to be
    // hidden below.
    if (alert.code()) {
        m_code->setText(QStringLiteral("Código de seguridad ") + *alert.code());
    }
    showPart(m_code, alert.code().has_value());
}

} // namespace tepali
