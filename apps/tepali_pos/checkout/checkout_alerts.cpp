#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/pos_error.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "tepali_core/base/errors.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

QPushButton* alertButton(const QString& text, ButtonVariant variant,
                         std::optional<CheckoutIcon> icon = std::nullopt) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    setButtonVariant(button, variant);
    if (icon) {
        button->setIcon(checkoutIcon(*icon, 18,
                                     variant == ButtonVariant::filled ? TepaliColors::kSurface
                                                                      : TepaliColors::kBrandPurple));
    }
    return button;
}

} // namespace

std::optional<PaymentMethod> CheckoutSheetState::_yapeMethod() const {
    for (const PaymentMethod& method : m_sheet.methods) {
        if (method.kind() == PaymentKind::yape) {
            return method;
        }
    }
    return std::nullopt;
}

bool CheckoutSheetState::_usesAlerts() const {
    return m_method.kind() == PaymentKind::yape && _due() != Money::zero;
}

bool CheckoutSheetState::_noticePossible() const {
    return m_sheet.alertsAllowed && _yapeMethod() && _due() != Money::zero && m_payments.isEmpty() &&
           m_split == BillSplit::none;
}

bool CheckoutSheetState::_watchesAlerts() const {
    if (_usesAlerts()) {
        return true;
    }
    if (!_noticePossible()) {
        return false;
    }
    if (!m_feed) {
        return !(m_feedFailed && m_sheet.alertsEnabled == false);
    }
    return m_feed->active() && m_feed->allowed();
}

QList<PaymentAlert> CheckoutSheetState::_freeAlerts() const {
    QList<PaymentAlert> free;
    if (!m_feed) {
        return free;
    }
    QSet<QString> attached;
    for (const std::optional<PaymentAlert>& alert : m_alertsPerPayment) {
        if (alert) {
            attached.insert(alert->id());
        }
    }
    for (const PaymentAlert& alert : m_feed->alerts()) {
        if (!attached.contains(alert.id())) {
            free.append(alert);
        }
    }
    return free;
}

std::optional<QString> CheckoutSheetState::_noticeProblem() const {
    return SaleDocumentRules::problem(_saleCustomer(), _document(), _due());
}

void CheckoutSheetState::_syncNotice() {
    _updateAlertPolling();
    const std::optional<QString> silent = _silentPhoneNow();
    const bool silentChanged = silent != m_silentPhone;
    m_silentPhone = silent;
    if (m_busy) {
        if (silentChanged) {
            _rebuild();
        }
        return;
    }
    const std::optional<PaymentAlert> notice = _noticeCandidate();
    const bool noticeChanged = notice != m_notice;
    m_notice = notice;
    if (m_notice && !m_rung.contains(m_notice->id())) {
        m_rung.insert(m_notice->id());
        if (m_sheet.ringAlert) {
            m_sheet.ringAlert();
        }
    }
    if (noticeChanged || silentChanged) {
        _rebuild();
    }
}

void CheckoutSheetState::_updateAlertPolling() {
    if (_watchesAlerts() && _shown()) {
        if (!m_pollTimer) {
            m_pollTimer = new QTimer(this);
            m_pollTimer->setInterval(m_sheet.alertPollInterval);
            connect(m_pollTimer, &QTimer::timeout, this, [this] { _pollAlerts(); });
            m_pollTimer->start();
            QTimer::singleShot(0, this, [this] { _pollAlerts(); });
        }
    } else if (m_pollTimer) {
        m_pollTimer->stop();
        m_pollTimer->deleteLater();
        m_pollTimer = nullptr;
    }
}

QCoro::Task<> CheckoutSheetState::_pollAlerts() {
    if (m_polling || !_shown() || !m_sheet.fetchAlerts) {
        co_return;
    }
    m_polling = true;
    QPointer<CheckoutSheetState> self(this);
    std::optional<PaymentAlertFeed> feed;
    try {
        auto fetching = m_sheet.fetchAlerts();
        feed = co_await std::move(fetching);
    } catch (const std::exception&) {
        // Any failure of the feed counts as a failed poll: the sheet says so and keeps polling.
        feed.reset();
    }
    if (!self) {
        co_return;
    }
    m_polling = false;
    if (!_shown()) {
        co_return;
    }
    if (!feed) {
        if (!m_feedFailed) {
            _changeState([this] { m_feedFailed = true; });
        }
        co_return;
    }
    if (!m_firstFeedIds) {
        QSet<QString> ids;
        for (const PaymentAlert& alert : feed->alerts()) {
            ids.insert(alert.id());
        }
        m_firstFeedIds = ids;
    }
    if (!m_feedFailed && _sameFeed(m_feed, *feed)) {
        if (!m_notice && _silentPhoneNow() == m_silentPhone) {
            co_return;
        }
        _changeState([] {});
        co_return;
    }
    _changeState([&] {
        m_feed = std::move(*feed);
        m_feedFailed = false;
    });
}

bool CheckoutSheetState::_sameFeed(const std::optional<PaymentAlertFeed>& old,
                                   const PaymentAlertFeed& fresh) {
    if (!old || old->active() != fresh.active() || old->allowed() != fresh.allowed() ||
        old->lastContact() != fresh.lastContact() || old->alerts().size() != fresh.alerts().size()) {
        return false;
    }
    for (qsizetype i = 0; i < fresh.alerts().size(); ++i) {
        if (old->alerts()[i].id() != fresh.alerts()[i].id()) {
            return false;
        }
    }
    return true;
}

std::optional<QString> CheckoutSheetState::_silentPhoneNow() const {
    if (!m_sheet.alertsAllowed || !m_feed || m_feedFailed) {
        return std::nullopt;
    }
    return m_feed->silentWarning(m_sheet.now->now());
}

std::optional<PaymentAlert> CheckoutSheetState::_noticeCandidate() const {
    if (!_noticePossible() || !m_feed || !m_feed->active() || !m_feed->allowed() || m_feedFailed ||
        m_chosenAlert) {
        return std::nullopt;
    }
    const std::optional<Money> amount = _amountValue();
    if (amount != _due() || (m_method.isCash() && !m_receivedFollowsAmount)) {
        return std::nullopt;
    }
    QList<PaymentAlert> candidates;
    for (const PaymentAlert& alert : _freeAlerts()) {
        if (alert.amount() == _due() && !m_setAside.contains(alert.id())) {
            candidates.append(alert);
        }
    }
    if (candidates.size() != 1) {
        return std::nullopt;
    }
    const PaymentAlert& only = candidates.first();
    const bool arrivedLater = m_firstFeedIds && !m_firstFeedIds->contains(only.id());
    if (arrivedLater || only.date() >= m_openedAt.addSecs(-180)) {
        return only;
    }
    return std::nullopt;
}

QWidget* CheckoutSheetState::_topNotices() {
    const bool silentBox = m_silentPhone && _noticePossible() && !_usesAlerts();
    if (!silentBox && !m_notice) {
        return nullptr;
    }
    auto* notices = new QWidget;
    auto* layout = new QVBoxLayout(notices);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);
    if (silentBox) {
        layout->addWidget(_silentPhoneCard(*m_silentPhone, QStringLiteral("celular-sin-senales-arriba")));
    }
    if (m_notice) {
        layout->addWidget(_noticeCard(*m_notice));
    }
    return notices;
}

QWidget* CheckoutSheetState::_noticeCard(const PaymentAlert& alert) {
    auto* card = new CheckoutBox(kCheckoutGreenFill, kCheckoutGreen, 2, 16);
    card->setObjectName(QStringLiteral("aviso-yape"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(checkoutIconView(CheckoutIcon::bell, 22, kCheckoutGreen));
    QLabel* title = checkoutLabel(QStringLiteral("Llegó un Yape de ") + alert.amount().format(), 19,
                                  QFont::Bold, kCheckoutGreen);
    title->setObjectName(QStringLiteral("aviso-yape-titulo"));
    titleRow->addWidget(title);
    if (alert.isTest()) {
        QLabel* badge = checkoutLabel(QStringLiteral("Prueba"), 11, QFont::ExtraBold, kCheckoutAmber);
        badge->setStyleSheet(QStringLiteral("background:#FEF3C7;border-radius:8px;padding:1px 8px;"));
        titleRow->addWidget(badge);
    }
    titleRow->addStretch(1);
    layout->addLayout(titleRow);
    QStringList detail{alert.sender().value_or(QStringLiteral("Sin nombre"))};
    if (alert.code()) {
        detail << QStringLiteral("código ") + *alert.code();
    }
    detail << alert.agoPrecise(m_sheet.now->now());
    QLabel* detailLabel =
        checkoutLabel(detail.join(QStringLiteral(" · ")), 13, QFont::Medium, TepaliColors::kInk);
    detailLabel->setObjectName(QStringLiteral("aviso-yape-detalle"));
    layout->addWidget(detailLabel);
    const std::optional<QString> problem = _noticeProblem();
    if (m_busy || problem) {
        QLabel* status =
            m_busy ? checkoutLabel(QStringLiteral("Cobrando con este Yape…"), 13, QFont::Bold,
                                   TepaliColors::kBrandPurple)
                   : checkoutLabel(*problem + QStringLiteral(": complétalo para cobrar con este Yape"), 13,
                                   QFont::Bold, TepaliColors::kDanger);
        status->setObjectName(QStringLiteral("aviso-yape-estado"));
        status->setWordWrap(true);
        layout->addWidget(status);
    }
    auto* buttons = new WrapRow;
    QPushButton* charge =
        alertButton(QStringLiteral("Cobrar con este Yape"), ButtonVariant::filled, CheckoutIcon::check);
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
    const std::optional<PaymentMethod> yape = _yapeMethod();
    const std::optional<PaymentAlert> candidate = _noticeCandidate();
    if (!yape || m_busy || _noticeProblem() || !candidate || candidate->id() != alert.id() ||
        !m_sheet.claimAlert) {
        co_return;
    }
    const Payment payment(*yape, _due());
    _changeState([&] {
        m_busy = true;
        m_method = *yape;
        m_error.reset();
    });
    QPointer<CheckoutSheetState> self(this);
    std::optional<QString> failure;
    try {
        auto claiming = m_sheet.claimAlert(alert);
        co_await std::move(claiming);
    } catch (const PaymentAlertTakenException& taken) {
        failure = taken.message() + QStringLiteral(": no era de este cliente. Revisa cómo pagó.");
    } catch (...) {
        failure = QStringLiteral("No se pudo confirmar el Yape con la alerta (") +
                  describePosError(std::current_exception()) +
                  QStringLiteral("). Confírmalo en el teléfono del negocio y cobra a mano.");
    }
    if (!self || !_shown()) {
        co_return;
    }
    if (!failure) {
        _close(_result({payment}));
        co_return;
    }
    const bool taken = failure->endsWith(QStringLiteral("Revisa cómo pagó."));
    _changeState([&] {
        m_busy = false;
        m_setAside.insert(alert.id());
        m_error = failure;
    });
    if (taken) {
        _pollAlerts();
    }
}

void CheckoutSheetState::_rejectNotice(const PaymentAlert& alert) {
    _changeState([&] {
        m_setAside.insert(alert.id());
        m_error.reset();
    });
}

QWidget* CheckoutSheetState::_alertsSection() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sectionLabel(QStringLiteral("Yape")));
    const QDateTime now = m_sheet.now->now();
    if (m_chosenAlert) {
        QPushButton* remove = alertButton(QStringLiteral("Quitar"), ButtonVariant::text);
        remove->setObjectName(QStringLiteral("quitar-yape"));
        connect(remove, &QPushButton::clicked, this,
                [this] { _changeState([this] { m_chosenAlert.reset(); }); });
        QWidget* card = alertCard(*m_chosenAlert, now, remove, true, QStringLiteral("Yape confirmado"));
        card->setObjectName(QStringLiteral("yape-elegido"));
        layout->addWidget(card);
        return section;
    }
    const bool active = m_feed ? m_feed->active() : m_sheet.alertsEnabled.value_or(false);
    if (m_feedFailed && active) {
        QLabel* offline = checkoutLabel(
            QStringLiteral(
                "Sin conexión con las alertas de Yape: confirma el pago en el teléfono del negocio."),
            14, QFont::Bold, TepaliColors::kDanger);
        offline->setObjectName(QStringLiteral("yape-sin-conexion"));
        offline->setWordWrap(true);
        layout->addWidget(offline);
        return section;
    }
    if (!m_feed || !m_feed->active()) {
        layout->addWidget(_manualNote());
        return section;
    }
    if (!m_feed->allowed()) {
        QLabel* refused = checkoutLabel(
            QStringLiteral("Tu rol no puede ver las alertas de pago: confirma el Yape como siempre."), 14,
            QFont::Medium, TepaliColors::kMuted);
        refused->setWordWrap(true);
        layout->addWidget(refused);
        return section;
    }
    if (m_silentPhone) {
        layout->addWidget(_silentPhoneCard(*m_silentPhone, QStringLiteral("celular-sin-senales")));
    }
    const std::optional<Money> amount = _amountValue();
    QList<PaymentAlert> matching;
    QList<PaymentAlert> others;
    for (const PaymentAlert& alert : _freeAlerts()) {
        (amount && alert.amount() == *amount ? matching : others).append(alert);
    }
    if (!matching.isEmpty()) {
        QLabel* heading = checkoutLabel(matching.size() == 1
                                            ? QStringLiteral("Llegó un Yape de este monto")
                                            : QStringLiteral("Llegaron ") + QString::number(matching.size()) +
                                                  QStringLiteral(" Yape de este monto: elige el del cliente"),
                                        14, QFont::Bold, kCheckoutGreen);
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
        waiting->setSpacing(8);
        waiting->addWidget(checkoutIconView(CheckoutIcon::hourglass, 20, TepaliColors::kMuted));
        QLabel* text =
            checkoutLabel(amount && *amount > Money::zero ? QStringLiteral("Esperando un Yape de ") +
                                                                amount->format() + QStringLiteral("…")
                                                          : QStringLiteral("Esperando el Yape…"),
                          15, QFont::Bold, TepaliColors::kInk);
        text->setObjectName(QStringLiteral("yape-esperando"));
        waiting->addWidget(text, 1);
        layout->addLayout(waiting);
        QLabel* help =
            checkoutLabel(QStringLiteral("Aparece aquí cuando llegue al teléfono del negocio. Si no llega, "
                                         "confirma el pago en el teléfono y cobra igual."),
                          13, QFont::Medium, TepaliColors::kMuted);
        help->setWordWrap(true);
        layout->addWidget(help);
    }
    if (!others.isEmpty()) {
        QPushButton* toggle = alertButton(
            m_showOtherAlerts ? QStringLiteral("Ocultar otros Yape")
                              : QStringLiteral("Otros Yape recientes (") + QString::number(others.size()) +
                                    QStringLiteral(")"),
            ButtonVariant::text, m_showOtherAlerts ? CheckoutIcon::collapse : CheckoutIcon::expand);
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
    auto* box = new CheckoutBox(kCheckoutAmberFill, 0xFFF5D98B, 1, 12);
    box->setObjectName(key);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(checkoutIconView(CheckoutIcon::warning, 20, kCheckoutAmber), 0, Qt::AlignTop);
    QLabel* label = checkoutLabel(text, 14, QFont::Bold, kCheckoutAmber);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

void CheckoutSheetState::_useAlert(const PaymentAlert& alert) {
    if (m_busy) {
        return;
    }
    if (_remaining() < alert.amount()) {
        _changeState([&] {
            m_error = QStringLiteral("Ese Yape (") + alert.amount().format() +
                      QStringLiteral(") es mayor que lo que falta cobrar (") + _remaining().format() +
                      QStringLiteral(")");
        });
        return;
    }
    m_writingFields = true;
    m_amountInput->setText(alert.amount().toInput());
    m_receivedInput->setText(alert.amount().toInput());
    m_writingFields = false;
    _changeState([&] {
        m_chosenAlert = alert;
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
    const qsizetype taken = alerts.size() - 1;
    for (qsizetype k = 0; k < alerts.size(); ++k) {
        if (!alerts[k]) {
            continue;
        }
        const PaymentAlert alert = *alerts[k];
        bool refusedAsTaken = false;
        std::optional<QString> failure;
        try {
            if (!m_sheet.claimAlert) {
                throw StateError(QStringLiteral("No hay cómo confirmar las alertas de Yape"));
            }
            auto claiming = m_sheet.claimAlert(alert);
            co_await std::move(claiming);
        } catch (const PaymentAlertTakenException& error) {
            refusedAsTaken = true;
            failure = error.message();
        } catch (const TepaliError&) {
            failure = describePosError(std::current_exception());
        } catch (...) {
            if (self && _shown()) {
                _changeState([this] { m_busy = false; });
            }
            throw;
        }
        if (!self || !_shown()) {
            co_return false;
        }
        if (!failure) {
            continue;
        }
        m_setAside.insert(alert.id());
        _changeState([&] {
            if (k >= taken) {
                m_chosenAlert.reset();
            } else if (refusedAsTaken) {
                _dropPayment(k);
            } else {
                m_alertsPerPayment[k].reset();
            }
            if (refusedAsTaken) {
                _resetAmounts();
                // The next part has a new amount: a Yape of another amount no longer goes with it.
                if (m_chosenAlert && _amountValue() != m_chosenAlert->amount()) {
                    m_chosenAlert.reset();
                }
                m_error = *failure + QStringLiteral(". Se quitó ese pago: revisa cómo pagó el cliente.");
            } else {
                m_error = QStringLiteral("No se pudo confirmar el Yape con la alerta (") + *failure +
                          QStringLiteral(
                              "). Quedó como Yape sin alerta: confírmalo en el teléfono del negocio y toca "
                              "Cobrar otra vez.");
            }
            m_busy = false;
        });
        if (refusedAsTaken) {
            _pollAlerts();
        }
        co_return false;
    }
    if (_shown()) {
        _changeState([this] { m_busy = false; });
    }
    co_return true;
}

} // namespace tepali
