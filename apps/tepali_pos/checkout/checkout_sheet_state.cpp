#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/checkout/discount_picker.h"
#include "apps/tepali_pos/checkout/drop_payments_dialog.h"
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"
#include "apps/tepali_pos/common/money_field.h"
#include "apps/tepali_pos/checkout/take_away_name_dialog.h"
#include "tepali_core/base/errors.h"
#include "apps/tepali_pos/checkout/document_section.h"
#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/input/focus_in_view.h"
#include "tepali_ui/input/unfocused_keys.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

CheckoutSheetState::CheckoutSheetState(CheckoutSheet sheet, QSize window, QWidget* parent)
    : QWidget(parent)
    , m_sheet(std::move(sheet))
    , m_draft(m_sheet)
    , m_watch(new PaymentAlertsWatch(
          m_sheet, [this] { return _shown(); }, this))
    , m_amountField(new MoneyField(QStringLiteral("Monto en ")))
    , m_receivedInput(new QLineEdit)
    , m_wide(window.width() >= AdaptiveSheet::kWideFrom && window.height() >= AdaptiveSheet::kTallFrom)
    , m_keepsRoom(window.width() >= TepaliAppShell::kTabletWidth)
    , m_window(window) {
    connect(m_watch, &PaymentAlertsWatch::alertsChanged, this, [this] { _changeState([] {}); });
    m_amountField->setObjectName(QStringLiteral("monto"));
    m_receivedInput->setObjectName(QStringLiteral("recibido"));
    m_receivedInput->setAccessibleName(QStringLiteral("Recibido"));
    connect(m_amountField, &MoneyField::amountChanged, this,
            [this](std::optional<Money> amount) { _onAmountChanged(amount); });
    connect(m_receivedInput, &QLineEdit::textEdited, this, [this] {
        if (!m_writingFields) {
            _onReceivedEdited();
        }
    });
    _buildFrame();
    // A digit typed with nothing focused starts the received cash over (`_onKey`): the field is drawn
    // as the one it goes into, its whole text selected.
    takeUnfocusedKeys(
        this, m_receivedInput, UnfocusedKeys::layerRule,
        [this] { return _shown() && !m_busy && m_draft.takesCash(); },
        [](QLineEdit& field) { field.selectAll(); });
    m_keys.filterEvents(
        [this](QObject* watched, QEvent* event) { return _onApplicationEvent(watched, event); });
}

void CheckoutSheetState::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        _start();
    }
}

void CheckoutSheetState::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A sheet closed by its container, with or without a result, is done: its poll stops here.
    const QWidget* sheet = AdaptiveSheet::of(this);
    if (m_started && !(sheet ? sheet : window())->isVisible()) {
        m_closed = true;
        m_watch->stop();
    }
}

void CheckoutSheetState::_start() {
    m_watch->open();
    _changeState([this] { _resetAmounts(); });
    m_windowFocusRefused = !m_wide;
    QTimer::singleShot(0, this, [this] { _focusForKeyboard(false); });
}

void CheckoutSheetState::_changeState(const std::function<void()>& change) {
    change();
    _refresh();
    _syncNotice();
}

bool CheckoutSheetState::_shown() const {
    return m_started && !m_closed && isVisible();
}

QCoro::Task<> CheckoutSheetState::_submit() {
    if (m_busy) {
        co_return;
    }
    if (m_draft.nothingDue()) {
        _close(m_draft.result({}));
        co_return;
    }
    if (const std::optional<QString> problem = m_draft.entryProblem()) {
        m_error = problem;
        _refresh();
        co_return;
    }
    const Payment payment = m_draft.entry();
    const std::optional<PaymentAlert> alert =
        payment.method().kind() == PaymentKind::yape ? m_draft.chosenAlert() : std::nullopt;
    if (payment.amount() < m_draft.remaining()) {
        _changeState([&] {
            m_draft = m_draft.takingEntry(payment, alert);
            _showEntry();
            m_error.reset();
        });
        _focusSoon();
        co_return;
    }
    QList<Payment> payments = m_draft.payments();
    payments.append(payment);
    try {
        Checkout::validate(payments, m_draft.due());
    } catch (const PaymentException& error) {
        _changeState([&] { m_error = error.message(); });
        co_return;
    }
    if (const std::optional<QString> problem = m_draft.documentProblem()) {
        _changeState([&] { m_error = problem; });
        // The refusal asks for the customer: its button or box comes into sight, however far down
        // the sheet it lies.
        scrollIntoSight(m_documentSection->customerPlace(), Space::l);
        co_return;
    }
    QList<std::optional<PaymentAlert>> alerts;
    for (const TakenPayment& taken : m_draft.taken()) {
        alerts.append(taken.alert);
    }
    alerts.append(alert);
    QPointer<CheckoutSheetState> self(this);
    auto claiming = _claimAlerts(std::move(alerts));
    const bool claimed = co_await std::move(claiming);
    if (!self || !claimed || !_shown()) {
        co_return;
    }
    _close(m_draft.result(payments));
}

void CheckoutSheetState::_close(const CheckoutResult& result) {
    if (!_shown()) {
        return;
    }
    // Dialogs opened from the sheet close first.
    const QList<WindowLayer*> shown = WindowLayer::shownLayers(this);
    for (qsizetype i = shown.indexOf(AdaptiveSheet::of(this)) + 1; i < shown.size(); ++i) {
        shown[i]->reject();
    }
    m_closed = true;
    Q_EMIT confirmed(result);
}

QCoro::Task<> CheckoutSheetState::_editTakeAwayName() {
    if (m_busy) {
        co_return;
    }
    QPointer<CheckoutSheetState> self(this);
    const std::optional<QString> current = m_draft.takeAwayName();
    auto asking = askTakeAwayName(this, current);
    const std::optional<QString> text = co_await std::move(asking);
    if (!self || !_shown() || !text) {
        co_return;
    }
    const std::optional<QString> name = Ticket::cleanCustomerName(text);
    _changeState([&] { m_draft = m_draft.withTakeAwayName(name); });
    if (m_sheet.onTakeAwayNameChanged) {
        m_sheet.onTakeAwayNameChanged(name);
    }
    _focusSoon();
}

QCoro::Task<> CheckoutSheetState::_chooseDiscount() {
    if (m_busy) {
        co_return;
    }
    QPointer<CheckoutSheetState> self(this);
    auto picking = pickDiscount(this, m_sheet.discounts, m_sheet.total);
    const std::optional<Discount> discount = co_await std::move(picking);
    if (!self || !_shown() || !discount || !m_sheet.authorizeDiscount) {
        co_return;
    }
    auto authorizing = m_sheet.authorizeDiscount();
    const std::optional<PosWorker> worker = co_await std::move(authorizing);
    if (!self || !_shown() || !worker) {
        co_return;
    }
    auto applying = _applyDiscount(discount, worker, QStringLiteral("Aplicar y borrar"));
    co_await std::move(applying);
}

QCoro::Task<bool> CheckoutSheetState::mayClose() {
    auto asking = _mayDropPayments(QStringLiteral("Cerrar y borrar"));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> CheckoutSheetState::_mayDropPayments(QString confirmWords) {
    if (m_draft.taken().isEmpty()) {
        co_return true;
    }
    const QPointer<CheckoutSheetState> self(this);
    auto asking = askDropPayments(this, m_draft.payments(), std::move(confirmWords));
    const bool drops = co_await std::move(asking);
    // A sheet closed while it asked has nothing left to drop.
    const bool stillShown = self && _shown();
    co_return (drops && stillShown);
}

bool CheckoutSheetState::_onApplicationEvent(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        m_windowFocusRefused = false;
        return _onKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        m_windowFocusRefused = false;
        break;
    case QEvent::FocusIn:
        // Opening the window hands the focus to its first control; until the cashier acts, the
        // narrow sheet leaves it nowhere, so that a typed digit goes to the received cash.
        if (m_windowFocusRefused &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
            isAncestorOf(widget)) {
            QTimer::singleShot(0, widget, [widget] { widget->clearFocus(); });
        }
        break;
    default:
        break;
    }
    return false;
}

bool CheckoutSheetState::_isTopmost() const {
    return WindowLayer::isUncovered(this);
}

bool CheckoutSheetState::_onKey(QKeyEvent* event) {
    if (!_shown() || m_busy || event->isAutoRepeat() || !_isTopmost() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    QWidget* focused = QApplication::focusWidget();
    const bool nothingFocused = !focused || WindowLayer::isScope(focused) || focused == this;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter charges from a field or with nothing focused (a tap leaves no control the focus); a
        // control reached with Tab (the close button, a tile, a quick amount, a chip) has Enter
        // for itself and does what a tap does.
        if (focused == m_mainButton || (confirmsOnEnter(*event, this) && !(focused && keepsEnter(focused)))) {
            m_mainButton->click();
            return true;
        }
        return false;
    }
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 && nothingFocused && m_draft.takesCash()) {
        // What the cashier typed before a scroll took the field's focus goes on from where it was;
        // a field the cashier did not leave that way starts anew.
        if (!resumeTyping(m_receivedInput, event)) {
            _startReceived(event);
        }
        return true;
    }
    return false;
}

void CheckoutSheetState::_focusSoon(bool inSight) {
    if (m_wide) {
        QTimer::singleShot(0, this, [this, inSight] { _focusForKeyboard(inSight); });
    }
}

void CheckoutSheetState::_focusForKeyboard(bool inSight) {
    if (!_shown() || !m_wide || !m_draft.takesCash()) {
        return;
    }
    // The field the keys go into is one the cashier sees. Left below the fold, it still takes a digit
    // typed with nothing focused, and is drawn so.
    if (inSight) {
        scrollIntoSight(m_receivedInput);
    } else if (!isWholeInView(m_receivedInput)) {
        return;
    }
    m_receivedInput->setFocus(Qt::OtherFocusReason);
    m_receivedInput->selectAll();
}

} // namespace tepali
