/*
 * Shows up to two notices, a warning about a silent phone and a Yape that can be charged at once.
 * showDraft works out from the draft and the watch which of them apply, and hides the whole widget
 * when neither does. The alert on show is kept in m_alert, which the two buttons send with their
 * signals; claiming or rejecting it is left to the receiver. The button maker alertButton also
 * serves the Yape section.
 */
#include "apps/tepali_pos/checkout/parts/yape_notices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/checkout/parts/yape_cards.h"
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"
#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

// Auto-default is off so that, in a dialog, the button does not become the one Enter presses. The
// icon's colour is picked once from the variant, so giving the button another variant later would
// not recolour it.
QPushButton* alertButton(const QString& text, ButtonVariant variant, std::optional<TepaliIcon> icon) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    setButtonVariant(button, variant);
    if (icon) {
        button->setIcon(
            iconOf(*icon, 18,
                   QColor::fromRgba(variant == ButtonVariant::filled ? TepaliColors::kSurface
                                                                     : TepaliColors::kBrandPurple)));
    }
    return button;
}

YapeNotices::YapeNotices(QWidget* parent)
    : QWidget(parent)
    , m_silent(new SilentPhoneCard(QStringLiteral("celular-sin-senales-arriba")))
    , m_notice(new CheckoutBox(TepaliColors::kSuccessTint, TepaliColors::kSuccessInk, 2, Radius::l))
    , m_title(tepali::label(QString(), TextRole::announcement, Tone::success))
    , m_badge(testBadge())
    , m_detail(tepali::label(QString(), TextRole::noteMedium))
    , m_status(tepali::label(QString(), TextRole::noteStrong))
    , m_charge(alertButton(QStringLiteral("Cobrar con este Yape"), ButtonVariant::filled, TepaliIcon::check))
    , m_reject(alertButton(QStringLiteral("No es este"), ButtonVariant::outlined)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Space::xs + Space::xxs, 0, Space::xs + Space::xxs);
    layout->setSpacing(Space::s);
    layout->addWidget(m_silent);
    layout->addWidget(m_notice);

    m_notice->setObjectName(QStringLiteral("aviso-yape"));
    auto* card = new QVBoxLayout(m_notice);
    card->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    card->setSpacing(Space::xs + Space::xxs);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(Space::s);
    titleRow->addWidget(new IconView(TepaliIcon::bell, 22, QColor::fromRgba(TepaliColors::kSuccessInk)));
    m_title->setObjectName(QStringLiteral("aviso-yape-titulo"));
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_badge);
    titleRow->addStretch(1);
    card->addLayout(titleRow);
    m_detail->setObjectName(QStringLiteral("aviso-yape-detalle"));
    card->addWidget(m_detail);
    m_status->setObjectName(QStringLiteral("aviso-yape-estado"));
    m_status->setWordWrap(true);
    card->addWidget(m_status);
    auto* buttons = new WrapRow;
    m_charge->setObjectName(QStringLiteral("cobrar-con-este-yape"));
    // m_alert is empty until showDraft finds a notice, and again once the notice is gone; reading
    // it then would be undefined, so both buttons check it first.
    connect(m_charge, &QPushButton::clicked, this, [this] {
        if (m_alert) {
            Q_EMIT chargeAsked(*m_alert);
        }
    });
    m_reject->setObjectName(QStringLiteral("no-es-este"));
    connect(m_reject, &QPushButton::clicked, this, [this] {
        if (m_alert) {
            Q_EMIT rejectAsked(*m_alert);
        }
    });
    buttons->add(m_charge);
    buttons->add(m_reject);
    card->addWidget(buttons);
}

void YapeNotices::showDraft(const PaymentDraft& draft, const PaymentAlertsWatch& watch, bool busy) {
    const std::optional<QString>& silentPhone = watch.silentPhone();
    // The warning needs three things: a text from the watch, a draft for which a notice could
    // come, and a method that does not use alerts. YapeSection has a silent-phone card of its own
    // for the section that lists alerts.
    const bool silentBox = silentPhone && watch.noticePossible(draft) && !draft.usesAlerts();
    if (silentBox) {
        m_silent->showText(*silentPhone);
    }
    showPart(m_silent, silentBox);
    // Taken over even when empty, so that the buttons cannot send an alert that is no longer on
    // show.
    m_alert = watch.notice();
    if (m_alert) {
        _showNotice(*m_alert, draft, watch.now(), busy);
    }
    showPart(m_notice, m_alert.has_value());
    // Hiding the widget itself also removes its top and bottom margins, which would otherwise
    // leave an empty strip.
    showPart(this, silentBox || m_alert);
}

void YapeNotices::_showNotice(const PaymentAlert& alert, const PaymentDraft& draft, const QDateTime& now,
                              bool busy) {
    m_title->setText(QStringLiteral("Llegó un Yape de ") + alert.amount().format());
    showPart(m_badge, alert.isTest());
    // Parts that exist are joined with a dot between them: sender "Ana" and code "123" give "Ana ·
    // código 123 · " and then the age. Without a code that piece and its dot drop out.
    QStringList detail{alert.sender().value_or(QStringLiteral("Sin nombre"))};
    if (alert.code()) {
        detail << QStringLiteral("código ") + *alert.code();
    }
    detail << alert.agoPrecise(now);
    m_detail->setText(detail.join(QStringLiteral(" · ")));
    const std::optional<QString> problem = draft.documentProblem();
    // `busy` wins over a document problem in both the text and the tone, so a running charge is
    // not covered by a request to complete the document.
    if (busy || problem) {
        const Tone tone = busy ? Tone::brand : Tone::danger;
        m_status->setText(busy ? QStringLiteral("Cobrando con este Yape…")
                               : *problem + QStringLiteral(": complétalo para cobrar con este Yape"));
        // Restyles the label just when the tone changes. m_statusTone starts empty, so the first
        // status sets its tone whatever it is.
        if (m_statusTone != tone) {
            m_statusTone = tone;
            setTone(m_status, tone);
        }
    }
    showPart(m_status, busy || problem);
    // A document problem blocks the charge but not the rejection, which needs no document. While
    // the Yape is being claimed both are off, so a second tap cannot charge it again or reject it
    // midway.
    m_charge->setEnabled(!busy && !problem);
    m_reject->setEnabled(!busy);
}

} // namespace tepali
