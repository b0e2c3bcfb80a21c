#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/checkout/checkout_sheet.h"
#include "apps/tepali_pos/checkout/payment_draft.h"
#include "tepali_ui/widgets/application_watch.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace tepali {

class ChangeBox;
class DiscountLines;
class DocumentSection;
class FittingLabel;
class FurtherActions;
class MoneyField;
class OtherMethodSection;
class PaymentAlertsWatch;
class PaymentSection;
class PrintRow;
class QuickCashOffers;
class SummaryAmounts;
class TakeAwayLine;
class TepaliPrimaryButton;
class YapeNotices;

/// The payment sheet's content. What it works on is one `PaymentDraft`, and its Yape alerts are a
/// `PaymentAlertsWatch`; every change goes through `_changeState`, which runs it, shows the new draft
/// in each part (made once, each in a file of its own under `parts/`, updated in place) and then
/// brings the Yape notice up to date. The edits of the amounts, the layouts, the sale document and
/// the payment alerts each have their own source file.
class CheckoutSheetState : public QWidget {
    Q_OBJECT
public:
    /// `window`: the size of the window the sheet covers, which chooses the layout.
    CheckoutSheetState(CheckoutSheet sheet, QSize window, QWidget* parent = nullptr);

    /// The widest the centred dialog holding the sheet may be.
    static constexpr int kMaxWidth = 1000;

    /// Whether the sheet may close without a result: at once while no payment is taken, else only
    /// once the cashier agrees to drop the payments taken. Every way of closing it asks this.
    QCoro::Task<bool> mayClose();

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

private:
    // The sheet as a whole (checkout_sheet_state.cpp).
    void _changeState(const std::function<void()>& change);
    void _start();
    /// Shows the draft in every part.
    void _refresh();
    bool _shown() const;
    QCoro::Task<> _submit();
    void _close(const CheckoutResult& result);
    QCoro::Task<> _editTakeAwayName();
    /// Whether a change that empties the payments taken may go on: at once while none is taken,
    /// else once the cashier confirms with `confirmWords`. Only while the sheet is still shown.
    QCoro::Task<bool> _mayDropPayments(QString confirmWords);
    /// Every event of the application, offered before its receiver has it; answers whether it took it.
    bool _onApplicationEvent(QObject* watched, QEvent* event);
    bool _onKey(QKeyEvent* event);
    bool _isTopmost() const;
    /// Gives the received cash the focus for the keyboard once the change is laid out, in the wide
    /// layout. `inSight`: below the fold it comes into sight with the focus (a method chosen, as a tap
    /// on it would bring it); else it takes the focus only where it shows whole, and what lies above
    /// it stays where the cashier saw it.
    void _focusSoon(bool inSight = false);
    void _focusForKeyboard(bool inSight);

    // The edits of the amounts, the split and the discount (checkout_amounts.cpp).
    QString _title() const;
    QString _buttonLabel() const;
    /// Writes the draft's amount and received cash into their fields.
    void _showEntry();
    /// Writes the draft's received cash into its field.
    void _showReceived();
    /// The draft proposes the part to pay again, and the fields show it.
    void _resetAmounts();
    void _chooseMethod(const PaymentMethod& method);
    void _onAmountChanged(std::optional<Money> value);
    void _onReceivedEdited();
    void _setReceived(Money amount);
    /// A digit typed while nothing has the focus: the received cash starts anew with it.
    void _startReceived(QKeyEvent* digit);
    QCoro::Task<> _chooseDiscount();
    /// A new discount, or none, empties the payments taken: asked first, with `confirmWords`.
    QCoro::Task<> _applyDiscount(std::optional<Discount> discount, std::optional<PosWorker> authorizedBy,
                                 QString confirmWords);
    QCoro::Task<> _removeDiscount();
    void _setSplit(BillSplit mode);
    void _setParts(int count);
    void _toggleItem(const QString& lineId, bool ticked);
    void _payWithTwoMethods();
    void _removePayment(qsizetype index);

    // What the sheet shows (checkout_layouts.cpp).
    void _buildFrame();
    void _buildWide(QWidget* frame);
    void _buildNarrow(QWidget* frame);
    QWidget* _buildReceivedGroup();
    /// Hands the parts' requests to the edits.
    void _connectParts();
    /// Lets the place of the method's own controls keep the most room it took.
    void _keepMethodRoom();
    /// The notices, the payment section and its fields, in both layouts.
    void _addPaymentBody(QVBoxLayout* body);

    // The sale document and the customer (checkout_document.cpp).
    void _setKind(SaleDocumentKind kind);
    QCoro::Task<> _editCustomer();

    // The Yape payment alerts shown and claimed (checkout_alerts.cpp).
    void _syncNotice();
    QCoro::Task<> _chargeNotice(PaymentAlert alert);
    void _rejectNotice(const PaymentAlert& alert);
    void _useAlert(const PaymentAlert& alert);
    QCoro::Task<bool> _claimAlerts(QList<std::optional<PaymentAlert>> alerts);

    CheckoutSheet m_sheet;
    PaymentDraft m_draft;
    PaymentAlertsWatch* m_watch;

    MoneyField* m_amountField;
    QLineEdit* m_receivedInput;
    std::optional<QString> m_error;
    bool m_showOtherAlerts = false;
    bool m_busy = false;
    bool m_wide;
    /// From a tablet's width up the sheet keeps the room of what comes and goes (the method's own
    /// controls, the customer's place); a phone spares none, and its parts close up instead.
    bool m_keepsRoom;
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
    QScrollArea* m_bodyScroll = nullptr;
    DocumentSection* m_documentSection = nullptr;
    YapeNotices* m_notices = nullptr;
    PaymentSection* m_payment = nullptr;
    QuickCashOffers* m_quickCash = nullptr;
    OtherMethodSection* m_otherMethod = nullptr;
    FurtherActions* m_actions = nullptr;
    /// Only for a take-away ticket whose name the sheet asks.
    TakeAwayLine* m_takeAway = nullptr;
    /// Only while the business may print the receipt.
    PrintRow* m_printRow = nullptr;
    /// The wide layout's summary.
    SummaryAmounts* m_summary = nullptr;
    /// The narrow layout's header and bar.
    FittingLabel* m_headerDue = nullptr;
    DiscountLines* m_headerDiscount = nullptr;
    ChangeBox* m_barChange = nullptr;
    /// The keys typed anywhere, for the received cash and Enter.
    ApplicationWatch m_keys;
};

} // namespace tepali
