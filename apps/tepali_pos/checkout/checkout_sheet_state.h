#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/checkout/checkout_sheet.h"

class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace tepali {

class MoneyField;
class RebuiltSlot;
class TepaliPrimaryButton;

/// The payment sheet's content and its one mutable state. Every change goes through `_changeState`,
/// which runs it, rebuilds what the sheet shows and then brings the Yape notice up to date. The
/// amounts, the layouts, the sale document and the payment alerts each have their own source file.
class CheckoutSheetState : public QWidget {
    Q_OBJECT
public:
    /// `window`: the size of the window the sheet covers, which chooses the layout.
    CheckoutSheetState(CheckoutSheet sheet, QSize window, QWidget* parent = nullptr);
    ~CheckoutSheetState() override;

    /// The widest the centred dialog holding the sheet may be.
    static constexpr int kMaxWidth = 1000;

    QSize sizeHint() const override;
    /// The sheet is as high as its size hint says, whatever its width: its content scrolls inside.
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    /// The cashier confirmed: the sheet is done with this result.
    void confirmed(const tepali::CheckoutResult& result);
    /// Claims are waiting: the container must not close the sheet.
    void busyChanged(bool busy);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheet as a whole (checkout_sheet_state.cpp).
    void _changeState(const std::function<void()>& change);
    void _start();
    void _rebuild();
    bool _shown() const;
    QCoro::Task<> _submit();
    CheckoutResult _result(const QList<Payment>& payments) const;
    void _close(const CheckoutResult& result);
    QCoro::Task<> _editTakeAwayName();
    bool _onKey(QKeyEvent* event);
    bool _isTopmost() const;
    void _focusSoon();
    void _focusForKeyboard();

    // Amounts, splits, the discount and the payment being entered (checkout_amounts.cpp).
    Money _discountAmount() const;
    Money _due() const;
    Money _paid() const;
    Money _remaining() const;
    QList<TicketItem> _splittable() const;
    QSet<QString> _paidItems() const;
    QList<TicketItem> _unpaidItems() const;
    std::optional<Money> _amountValue() const;
    std::optional<Money> _receivedValue() const;
    Money _change() const;
    bool _showsAmount() const;
    bool _receivedShown() const;
    QString _title() const;
    QString _buttonLabel() const;
    Money _partAmount() const;
    void _resetAmounts();
    std::optional<Payment> _currentPayment();
    void _chooseMethod(const PaymentMethod& method);
    void _onAmountChanged(std::optional<Money> value);
    void _onReceivedEdited();
    void _setReceived(Money amount);
    void _startReceived(const QString& digit);
    QCoro::Task<> _chooseDiscount();
    void _applyDiscount(std::optional<Discount> discount, std::optional<PosWorker> authorizedBy);
    void _removeDiscount();
    void _setSplit(BillSplit mode);
    void _setParts(int count);
    void _toggleItem(const QString& lineId, bool ticked);
    void _payWithTwoMethods();
    void _dropPayment(qsizetype index);
    void _removePayment(qsizetype index);

    // What the sheet shows (checkout_layouts.cpp).
    void _buildFrame();
    QWidget* _buildWide();
    QWidget* _buildNarrow();
    QWidget* _buildReceivedGroup();
    /// Lets the place of the method's own controls keep the most room it took.
    void _keepMethodRoom();
    /// A place rebuilt with the sheet.
    RebuiltSlot* _slot(std::function<QWidget*()> builder);
    /// The notices, the payment section and its fields, in both layouts.
    void _addPaymentBody(QVBoxLayout* body);
    QWidget* _paymentTop();
    QWidget* _paymentBottom();
    QWidget* _methodTiles();
    QWidget* _splitControls();
    QWidget* _paymentLines();
    QWidget* _paidLine();
    QWidget* _discountLines();
    QWidget* _quickCash();
    QWidget* _furtherActions();
    QWidget* _takeAwayLine();
    QWidget* _summary();
    QWidget* _manualNote();

    // The sale document, the customer and the print row (checkout_document.cpp).
    bool _offersDocuments() const;
    SaleDocumentKind _document() const;
    std::optional<CustomerSnapshot> _saleCustomer() const;
    bool _offersReceipt() const;
    QWidget* _documentSection();
    void _setKind(SaleDocumentKind kind);
    QCoro::Task<> _editCustomer();
    QWidget* _printRow();

    // The Yape payment alerts (checkout_alerts.cpp).
    std::optional<PaymentMethod> _yapeMethod() const;
    bool _usesAlerts() const;
    bool _noticePossible() const;
    bool _watchesAlerts() const;
    QList<PaymentAlert> _freeAlerts() const;
    std::optional<QString> _noticeProblem() const;
    void _syncNotice();
    void _updateAlertPolling();
    QCoro::Task<> _pollAlerts();
    static bool _sameFeed(const std::optional<PaymentAlertFeed>& old, const PaymentAlertFeed& fresh);
    std::optional<QString> _silentPhoneNow() const;
    std::optional<PaymentAlert> _noticeCandidate() const;
    QWidget* _topNotices();
    QWidget* _noticeCard(const PaymentAlert& alert);
    QCoro::Task<> _chargeNotice(PaymentAlert alert);
    void _rejectNotice(const PaymentAlert& alert);
    QWidget* _alertsSection();
    QWidget* _silentPhoneCard(const QString& text, const QString& key);
    void _useAlert(const PaymentAlert& alert);
    QCoro::Task<bool> _claimAlerts(QList<std::optional<PaymentAlert>> alerts);

    CheckoutSheet m_sheet;

    QList<Payment> m_payments;
    MoneyField* m_amountField;
    QLineEdit* m_amountInput;
    QLineEdit* m_receivedInput;
    PaymentMethod m_method;
    bool m_receivedFollowsAmount = true;
    std::optional<QString> m_error;
    std::optional<Discount> m_discount;
    std::optional<PosWorker> m_discountAuthorizedBy;
    BillSplit m_split = BillSplit::none;
    int m_parts = 2;
    QSet<QString> m_chosenItems;
    QList<QSet<QString>> m_itemsPerPayment;
    QList<std::optional<PaymentAlert>> m_alertsPerPayment;
    std::optional<PaymentAlert> m_chosenAlert;
    std::optional<PaymentAlertFeed> m_feed;
    bool m_feedFailed = false;
    bool m_polling = false;
    bool m_showOtherAlerts = false;
    bool m_busy = false;
    QTimer* m_pollTimer = nullptr;
    QDateTime m_openedAt;
    std::optional<QSet<QString>> m_firstFeedIds;
    QSet<QString> m_setAside;
    QSet<QString> m_rung;
    std::optional<PaymentAlert> m_notice;
    std::optional<QString> m_silentPhone;
    SaleDocumentKind m_kind;
    std::optional<CustomerSnapshot> m_customer;
    std::optional<QString> m_takeAwayName;
    bool m_printReceipt;
    bool m_twoMethods = false;
    bool m_wide;
    QSize m_window;

    bool m_started = false;
    bool m_closed = false;
    /// Echoes of the sheet's own writes into the fields are not the cashier's edits.
    bool m_writingFields = false;
    bool m_amountWasShown = false;
    /// The narrow sheet gives back the focus its window hands out on opening.
    bool m_windowFocusRefused = false;

    QLabel* m_titleLabel = nullptr;
    QLabel* m_errorLabel = nullptr;
    TepaliPrimaryButton* m_mainButton = nullptr;
    QWidget* m_receivedGroup = nullptr;
    /// Holds the received cash or the other methods' section.
    QWidget* m_byMethod = nullptr;
    QWidget* m_keyboardHint = nullptr;
    QList<RebuiltSlot*> m_slots;
};

} // namespace tepali
