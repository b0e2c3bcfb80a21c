#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

QPushButton* alertButton(const QString& text, ButtonVariant variant,
                         std::optional<TepaliIcon> icon = std::nullopt) {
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

} // namespace

void CheckoutSheetState::_syncNotice() {
    if (m_watch->update(m_draft, m_busy)) {
        _rebuild();
    }
}

QWidget* CheckoutSheetState::_topNotices() {
    const std::optional<QString>& silentPhone = m_watch->silentPhone();
    const std::optional<PaymentAlert>& notice = m_watch->notice();
    const bool silentBox = silentPhone && m_watch->noticePossible(m_draft) && !m_draft.usesAlerts();
    if (!silentBox && !notice) {
        return nullptr;
    }
    auto* notices = new QWidget;
    auto* layout = new QVBoxLayout(notices);
    layout->setContentsMargins(0, Space::xs + Space::xxs, 0, Space::xs + Space::xxs);
    layout->setSpacing(Space::s);
    if (silentBox) {
        layout->addWidget(_silentPhoneCard(*silentPhone, QStringLiteral("celular-sin-senales-arriba")));
    }
    if (notice) {
        layout->addWidget(_noticeCard(*notice));
    }
    return notices;
}

QWidget* CheckoutSheetState::_noticeCard(const PaymentAlert& alert) {
    auto* card = new CheckoutBox(TepaliColors::kSuccessTint, TepaliColors::kSuccessInk, 2, Radius::l);
    card->setObjectName(QStringLiteral("aviso-yape"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    layout->setSpacing(Space::xs + Space::xxs);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(Space::s);
    titleRow->addWidget(new IconView(TepaliIcon::bell, 22, QColor::fromRgba(TepaliColors::kSuccessInk)));
    QLabel* title = tepali::label(QStringLiteral("Llegó un Yape de ") + alert.amount().format(),
                                  TextRole::announcement, Tone::success);
    title->setObjectName(QStringLiteral("aviso-yape-titulo"));
    titleRow->addWidget(title);
    if (alert.isTest()) {
        titleRow->addWidget(testBadge());
    }
    titleRow->addStretch(1);
    layout->addLayout(titleRow);
    QStringList detail{alert.sender().value_or(QStringLiteral("Sin nombre"))};
    if (alert.code()) {
        detail << QStringLiteral("código ") + *alert.code();
    }
    detail << alert.agoPrecise(m_watch->now());
    QLabel* detailLabel = tepali::label(detail.join(QStringLiteral(" · ")), TextRole::noteMedium);
    detailLabel->setObjectName(QStringLiteral("aviso-yape-detalle"));
    layout->addWidget(detailLabel);
    const std::optional<QString> problem = m_draft.documentProblem();
    if (m_busy || problem) {
        QLabel* status =
            m_busy
                ? tepali::label(QStringLiteral("Cobrando con este Yape…"), TextRole::noteStrong, Tone::brand)
                : tepali::label(*problem + QStringLiteral(": complétalo para cobrar con este Yape"),
                                TextRole::noteStrong, Tone::danger);
        status->setObjectName(QStringLiteral("aviso-yape-estado"));
        status->setWordWrap(true);
        layout->addWidget(status);
    }
    auto* buttons = new WrapRow;
    QPushButton* charge =
        alertButton(QStringLiteral("Cobrar con este Yape"), ButtonVariant::filled, TepaliIcon::check);
    charge->setObjectName(QStringLiteral("cobrar-con-este-yape"));
    charge->setEnabled(!m_busy && !problem);
    connect(charge, &QPushButton::clicked, this, [this, alert] { _chargeNotice(alert); });
    QPushButton* reject = alertButton(QStringLiteral("No es este"), ButtonVariant::outlined);
    reject->setObjectName(QStringLiteral("no-es-este"));
    reject->setEnabled(!m_busy);
    connect(reject, &QPushButton::clicked, this, [this, alert] { _rejectNotice(alert); });
    buttons->add(charge);
    buttons->add(reject);
    layout->addWidget(buttons);
    return card;
}

QCoro::Task<> CheckoutSheetState::_chargeNotice(PaymentAlert alert) {
    const std::optional<PaymentMethod> yape = m_draft.yapeMethod();
    const std::optional<PaymentAlert> candidate = m_watch->noticeCandidate(m_draft);
    if (!yape || m_busy || m_draft.documentProblem() || !candidate || candidate->id() != alert.id() ||
        !m_watch->canClaim()) {
        co_return;
    }
    const Payment payment(*yape, m_draft.due());
    _changeState([&] {
        m_busy = true;
        m_draft = m_draft.withMethod(*yape);
        m_error.reset();
    });
    QPointer<CheckoutSheetState> self(this);
    std::optional<ClaimRefusal> refusal;
    try {
        auto claiming = m_watch->claim(alert);
        refusal = co_await std::move(claiming);
    } catch (...) {
        refusal = ClaimRefusal{false, describePosError(std::current_exception())};
    }
    if (!self || !_shown()) {
        co_return;
    }
    if (!refusal) {
        _close(m_draft.result({payment}));
        co_return;
    }
    const QString failure =
        refusal->taken ? refusal->reason + QStringLiteral(": no era de este cliente. Revisa cómo pagó.")
                       : QStringLiteral("No se pudo confirmar el Yape con la alerta (") + refusal->reason +
                             QStringLiteral("). Confírmalo en el teléfono del negocio y cobra a mano.");
    _changeState([&] {
        m_busy = false;
        m_watch->setAside(alert.id());
        m_error = failure;
    });
    if (refusal->taken) {
        m_watch->poll();
    }
}

void CheckoutSheetState::_rejectNotice(const PaymentAlert& alert) {
    _changeState([&] {
        m_watch->setAside(alert.id());
        m_error.reset();
    });
}

QWidget* CheckoutSheetState::_alertsSection() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::s);
    layout->addWidget(sectionLabel(QStringLiteral("Yape")));
    const QDateTime now = m_watch->now();
    const std::optional<PaymentAlert>& chosen = m_draft.chosenAlert();
    if (chosen) {
        QPushButton* remove = alertButton(QStringLiteral("Quitar"), ButtonVariant::text);
        remove->setObjectName(QStringLiteral("quitar-yape"));
        connect(remove, &QPushButton::clicked, this,
                [this] { _changeState([this] { m_draft = m_draft.withoutChosenAlert(); }); });
        QWidget* card = alertCard(*chosen, now, remove, true, QStringLiteral("Yape confirmado"));
        card->setObjectName(QStringLiteral("yape-elegido"));
        layout->addWidget(card);
        return section;
    }
    const std::optional<PaymentAlertFeed>& feed = m_watch->feed();
    if (m_watch->feedFailed() && m_watch->active()) {
        QLabel* offline = tepali::label(
            QStringLiteral(
                "Sin conexión con las alertas de Yape: confirma el pago en el teléfono del negocio."),
            TextRole::bodyStrong, Tone::danger);
        offline->setObjectName(QStringLiteral("yape-sin-conexion"));
        offline->setWordWrap(true);
        layout->addWidget(offline);
        return section;
    }
    if (!feed || !feed->active()) {
        layout->addWidget(_manualNote());
        return section;
    }
    if (!feed->allowed()) {
        QLabel* refused = tepali::label(
            QStringLiteral("Tu rol no puede ver las alertas de pago: confirma el Yape como siempre."),
            TextRole::labelLarge, Tone::muted);
        refused->setWordWrap(true);
        layout->addWidget(refused);
        return section;
    }
    if (const std::optional<QString>& silentPhone = m_watch->silentPhone()) {
        layout->addWidget(_silentPhoneCard(*silentPhone, QStringLiteral("celular-sin-senales")));
    }
    const std::optional<Money> amount = m_draft.amount();
    QList<PaymentAlert> matching;
    QList<PaymentAlert> others;
    for (const PaymentAlert& alert : m_watch->freeAlerts(m_draft)) {
        (amount && alert.amount() == *amount ? matching : others).append(alert);
    }
    if (!matching.isEmpty()) {
        QLabel* heading = tepali::label(matching.size() == 1
                                            ? QStringLiteral("Llegó un Yape de este monto")
                                            : QStringLiteral("Llegaron ") + QString::number(matching.size()) +
                                                  QStringLiteral(" Yape de este monto: elige el del cliente"),
                                        TextRole::bodyStrong, Tone::success);
        heading->setObjectName(QStringLiteral("yape-encabezado"));
        heading->setWordWrap(true);
        layout->addWidget(heading);
        for (const PaymentAlert& alert : matching) {
            QPushButton* use = alertButton(QStringLiteral("Es este pago"), ButtonVariant::filled);
            connect(use, &QPushButton::clicked, this, [this, alert] { _useAlert(alert); });
            QWidget* card = alertCard(alert, now, use, false, std::nullopt);
            card->setObjectName(QStringLiteral("yape-") + alert.id());
            layout->addWidget(card);
        }
    } else {
        auto* waiting = new QHBoxLayout;
        waiting->setSpacing(Space::s);
        waiting->addWidget(new IconView(TepaliIcon::hourglass, 20, QColor::fromRgba(TepaliColors::kMuted)));
        QLabel* text =
            tepali::label(amount && *amount > Money::zero ? QStringLiteral("Esperando un Yape de ") +
                                                                amount->format() + QStringLiteral("…")
                                                          : QStringLiteral("Esperando el Yape…"),
                          TextRole::lineStrong);
        text->setObjectName(QStringLiteral("yape-esperando"));
        waiting->addWidget(text, 1);
        layout->addLayout(waiting);
        QLabel* help =
            tepali::label(QStringLiteral("Aparece aquí cuando llegue al teléfono del negocio. Si no llega, "
                                         "confirma el pago en el teléfono y cobra igual."),
                          TextRole::noteMedium, Tone::muted);
        help->setWordWrap(true);
        layout->addWidget(help);
    }
    if (!others.isEmpty()) {
        QPushButton* toggle =
            alertButton(m_showOtherAlerts ? QStringLiteral("Ocultar otros Yape")
                                          : QStringLiteral("Otros Yape recientes (") +
                                                QString::number(others.size()) + QStringLiteral(")"),
                        ButtonVariant::text, m_showOtherAlerts ? TepaliIcon::collapse : TepaliIcon::expand);
        toggle->setObjectName(QStringLiteral("otros-yape"));
        connect(toggle, &QPushButton::clicked, this,
                [this] { _changeState([this] { m_showOtherAlerts = !m_showOtherAlerts; }); });
        layout->addWidget(toggle, 0, Qt::AlignLeft);
        if (m_showOtherAlerts) {
            for (const PaymentAlert& alert : others) {
                QPushButton* use = alertButton(QStringLiteral("Usar"), ButtonVariant::text);
                connect(use, &QPushButton::clicked, this, [this, alert] { _useAlert(alert); });
                QWidget* card = alertCard(alert, now, use, false, std::nullopt);
                card->setObjectName(QStringLiteral("yape-") + alert.id());
                layout->addWidget(card);
            }
        }
    }
    return section;
}

QWidget* CheckoutSheetState::_silentPhoneCard(const QString& text, const QString& key) {
    auto* box = new CheckoutBox(TepaliColors::kWarningTint, TepaliColors::kWarningBorder, 1, Radius::m);
    box->setObjectName(key);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::m + Space::xxs,
                            Space::s + Space::xxs);
    row->setSpacing(Space::s + Space::xxs);
    row->addWidget(new IconView(TepaliIcon::warning, 20, QColor::fromRgba(TepaliColors::kWarningInk)), 0,
                   Qt::AlignTop);
    QLabel* label = tepali::label(text, TextRole::bodyStrong, Tone::warning);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

void CheckoutSheetState::_useAlert(const PaymentAlert& alert) {
    if (m_busy) {
        return;
    }
    const Money remaining = m_draft.remaining();
    if (remaining < alert.amount()) {
        _changeState([&] {
            m_error = QStringLiteral("Ese Yape (") + alert.amount().format() +
                      QStringLiteral(") es mayor que lo que falta cobrar (") + remaining.format() +
                      QStringLiteral(")");
        });
        return;
    }
    _changeState([&] {
        m_draft = m_draft.usingAlert(alert);
        _showEntry();
        m_showOtherAlerts = false;
        m_error.reset();
    });
}

QCoro::Task<bool> CheckoutSheetState::_claimAlerts(QList<std::optional<PaymentAlert>> alerts) {
    if (std::none_of(alerts.begin(), alerts.end(), [](const auto& alert) { return alert.has_value(); })) {
        co_return true;
    }
    _changeState([this] {
        m_busy = true;
        m_error.reset();
    });
    QPointer<CheckoutSheetState> self(this);
    std::optional<RefusedClaim> refused;
    try {
        auto claiming = m_watch->claimEach(std::move(alerts));
        refused = co_await std::move(claiming);
    } catch (...) {
        if (self && _shown()) {
            _changeState([this] { m_busy = false; });
        }
        throw;
    }
    if (!self || !_shown()) {
        co_return false;
    }
    if (!refused) {
        _changeState([this] { m_busy = false; });
        co_return true;
    }
    const bool taken = refused->refusal.taken;
    _changeState([&] {
        m_draft = m_draft.afterRefusedClaim(refused->index, taken);
        if (taken) {
            _showEntry();
            m_error =
                refused->refusal.reason + QStringLiteral(". Se quitó ese pago: revisa cómo pagó el cliente.");
        } else {
            m_error =
                QStringLiteral("No se pudo confirmar el Yape con la alerta (") + refused->refusal.reason +
                QStringLiteral("). Quedó como Yape sin alerta: confírmalo en el teléfono del negocio y toca "
                               "Cobrar otra vez.");
        }
        m_busy = false;
    });
    if (taken) {
        m_watch->poll();
    }
    co_return false;
}

} // namespace tepali
