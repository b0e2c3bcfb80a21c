#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/document_section.h"
#include "apps/tepali_pos/checkout/parts/change_beside_button.h"
#include "apps/tepali_pos/checkout/parts/change_box.h"
#include "apps/tepali_pos/checkout/parts/discount_lines.h"
#include "apps/tepali_pos/checkout/parts/further_actions.h"
#include "apps/tepali_pos/checkout/parts/method_tiles.h"
#include "apps/tepali_pos/checkout/parts/other_method_section.h"
#include "apps/tepali_pos/checkout/parts/payment_lines.h"
#include "apps/tepali_pos/checkout/parts/payment_section.h"
#include "apps/tepali_pos/checkout/parts/print_row.h"
#include "apps/tepali_pos/checkout/parts/quick_cash.h"
#include "apps/tepali_pos/checkout/parts/section_label.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/checkout/parts/split_controls.h"
#include "apps/tepali_pos/checkout/parts/summary_amounts.h"
#include "apps/tepali_pos/checkout/parts/take_away_line.h"
#include "apps/tepali_pos/checkout/parts/yape_notices.h"
#include "apps/tepali_pos/checkout/parts/yape_section.h"
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/fitting_label.h"
#include "apps/tepali_pos/common/money_field.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/widgets/layer_role.h"
#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/input/focus_in_view.h"
#include "tepali_ui/input/unfocused_keys.h"

namespace tepali {

namespace {

constexpr int kWideHeight = 680;

QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidget(content);
    setPageScroll(area, {.clear = true});
    area->setFocusPolicy(Qt::NoFocus);
    setThinScrollBar(area);
    content->setAutoFillBackground(false);
    // A part the draft takes away (the received cash when the method changes) leaves no room kept
    // for it, yet what is scrolled to stays where it is.
    keepScrolledView(area);
    return area;
}

QVBoxLayout* column(QWidget* widget, int spacing = 8) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

/// A white pane with a hairline on its left.
class SummaryPane : public QWidget {
public:
    SummaryPane() { setAttribute(Qt::WA_StyledBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kSurface));
        painter.fillRect(QRect(0, 0, 1, height()), QColor::fromRgba(TepaliColors::kHairline));
    }
};

/// Lets the layouts take in, now, the parts that were shown, hidden or changed.
void layOutSheet() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

/// The white bottom bar with a hairline and a soft shadow on top.
class BottomBar : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < 6; ++i) {
            painter.fillRect(QRect(0, i, width(), 1), TepaliColors::shadow(3 * (6 - i)));
        }
        painter.fillRect(rect().adjusted(0, 6, 0, 0), QColor::fromRgba(TepaliColors::kSurface));
        painter.fillRect(QRect(0, 6, width(), 1), QColor::fromRgba(TepaliColors::kHairline));
    }
};

} // namespace

QSize CheckoutSheetState::sizeHint() const {
    if (m_wide) {
        return {kMaxWidth, kWideHeight};
    }
    return {m_window.width(), std::max(0, static_cast<int>(std::floor(m_window.height() * 0.92)) - 48)};
}

void CheckoutSheetState::_buildFrame() {
    setObjectName(QStringLiteral("hoja-cobro"));
    m_titleLabel = tepali::label(QString(), m_wide ? TextRole::figureLarge : TextRole::figureMedium);
    m_errorLabel = tepali::label(QString(), TextRole::bodyStrong, Tone::danger);
    m_errorLabel->setObjectName(QStringLiteral("mensaje-cobro"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    // A refusal shows over the main button in room kept for it: the bar does not grow over the
    // content it scrolls above, nor move the button.
    keepLineRoom(m_errorLabel);
    m_mainButton = new TepaliPrimaryButton(
        QString(), [this] { _submit(); }, true, true);
    m_mainButton->setObjectName(QStringLiteral("cobrar"));
    setMainAction(m_mainButton);
    m_mainButton->setAutoDefault(false);
    m_mainButton->setMinimumHeight(56);
    m_amountField->hide();
    m_receivedGroup = _buildReceivedGroup();
    // A business that issues no documents gets no chips at all.
    m_documentSection = new DocumentSection(
        m_sheet.documents.emitsElectronic() ? m_sheet.documents.available() : QList<SaleDocumentKind>{},
        m_keepsRoom);
    connect(m_documentSection, &DocumentSection::kindChosen, this, [this](SaleDocumentKind kind) {
        if (!m_busy) {
            _setKind(kind);
        }
    });
    connect(m_documentSection, &DocumentSection::customerAsked, this, [this] { _editCustomer(); });
    connect(m_documentSection, &DocumentSection::customerRemoved, this, [this] {
        if (!m_busy) {
            _changeState([this] { m_draft = m_draft.withCustomer(std::nullopt); });
        }
    });
    m_actions = new FurtherActions(!m_sheet.discounts.isEmpty(), m_wide);
    if (m_sheet.asksTakeAwayName) {
        m_takeAway = new TakeAwayLine;
    }
    // The business's print mode holds for the whole sheet.
    if (m_draft.offersReceipt()) {
        m_printRow = new PrintRow;
    }
    // Each place is put in the sheet before it is filled: a part joins the sheet once, rather than
    // again with every place that holds it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget;
    layout->addWidget(frame);
    if (m_wide) {
        _buildWide(frame);
    } else {
        _buildNarrow(frame);
    }
    // Rows the draft adds above a field push it down rather than scroll the tiles away: a field
    // pushed or scrolled out of sight stops being the one typed into.
    keepFocusOnlyInView(m_receivedInput);
    keepFocusOnlyInView(m_amountField->lineEdit());
    _connectParts();
}

QWidget* CheckoutSheetState::_buildReceivedGroup() {
    auto* group = new QWidget;
    QVBoxLayout* layout = column(group, m_wide ? Space::xs + Space::xxs : Space::xs);
    layout->addWidget(sectionLabel(QStringLiteral("Recibido")));
    QLabel* caption = tepali::label(QStringLiteral("El cliente entrega"), TextRole::noteSemi, Tone::muted);
    caption->setBuddy(m_receivedInput);
    layout->addWidget(caption);
    shapeAmountEdit(*m_receivedInput, textFont(m_wide ? TextRole::total : TextRole::figureXLarge),
                    m_wide ? 64 : 50);
    layout->addWidget(m_receivedInput);
    m_quickCash = new QuickCashOffers;
    layout->addWidget(m_quickCash);

    if (m_wide) {
        m_keyboardHint =
            tepali::label(QStringLiteral("Escribe lo recibido con el teclado · Enter cobra · Esc cierra"),
                          TextRole::labelMedium, Tone::muted);
        layout->addWidget(m_keyboardHint);
    }
    group->hide();
    return group;
}

void CheckoutSheetState::_addPaymentBody(QVBoxLayout* body) {
    m_notices = new YapeNotices;
    body->addWidget(m_notices);
    m_payment = new PaymentSection(m_sheet.methods, m_wide);
    body->addWidget(m_payment);
    body->addWidget(m_amountField);
    m_byMethod = new QWidget;
    QVBoxLayout* methodColumn = column(m_byMethod);
    methodColumn->addWidget(m_receivedGroup);
    m_otherMethod = new OtherMethodSection(m_wide);
    methodColumn->addWidget(m_otherMethod);
    if (m_keepsRoom) {
        // The room kept for a taller method's controls stands under a shorter one's.
        methodColumn->addStretch(1);
    }
    body->addWidget(m_byMethod);
}

void CheckoutSheetState::_buildWide(QWidget* frame) {
    auto* panes = new QHBoxLayout(frame);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    auto* left = new QWidget;
    panes->addWidget(left, 115);
    auto* right = new SummaryPane;
    panes->addWidget(right, 100);

    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(Space::xl, Space::l + Space::xxs, Space::l, 0);
    leftColumn->setSpacing(Space::xs + Space::xxs);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel, 1);
    titleRow->addWidget(new AdaptiveSheetClose);
    leftColumn->addLayout(titleRow);
    if (m_takeAway) {
        leftColumn->addWidget(m_takeAway);
    }
    auto* body = new QWidget;
    m_bodyScroll = scrolling(body);
    leftColumn->addWidget(m_bodyScroll, 1);
    QVBoxLayout* bodyColumn = column(body);
    bodyColumn->setContentsMargins(0, 0, Space::s, Space::l + Space::xs);
    _addPaymentBody(bodyColumn);
    bodyColumn->addWidget(m_actions);
    bodyColumn->addStretch(1);

    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l + Space::xs);
    rightColumn->setSpacing(Space::s + Space::xxs);
    auto* summaryHolder = new QWidget;
    m_summary = new SummaryAmounts(m_sheet.total, !m_sheet.discounts.isEmpty());
    rightColumn->addWidget(m_summary->head());
    rightColumn->addWidget(scrolling(summaryHolder), 1);
    rightColumn->addWidget(m_errorLabel);
    rightColumn->addWidget(m_mainButton);
    QVBoxLayout* summaryColumn = column(summaryHolder);
    summaryColumn->addWidget(m_summary);
    summaryColumn->addWidget(m_documentSection);
    if (m_printRow) {
        summaryColumn->addWidget(m_printRow);
    }
    summaryColumn->addStretch(1);
}

void CheckoutSheetState::_buildNarrow(QWidget* frame) {
    QVBoxLayout* frameColumn = column(frame, 0);
    auto* header = new QWidget;
    auto* body = new QWidget;
    auto* bar = new BottomBar;
    if (m_window.height() < AdaptiveSheet::kTallFrom) {
        // On a short window the header and the bar would leave no room: everything scrolls as one.
        auto* whole = new QWidget;
        m_bodyScroll = scrolling(whole);
        frameColumn->addWidget(m_bodyScroll, 1);
        QVBoxLayout* wholeColumn = column(whole, 0);
        wholeColumn->addWidget(header);
        wholeColumn->addWidget(body);
        wholeColumn->addWidget(bar);
    } else {
        frameColumn->addWidget(header);
        m_bodyScroll = scrolling(body);
        frameColumn->addWidget(m_bodyScroll, 1);
        frameColumn->addWidget(bar);
    }

    auto* headerColumn = new QVBoxLayout(header);
    // The first section label's own top margin parts the header from the body.
    headerColumn->setContentsMargins(Space::l + Space::xs, Space::xs, Space::l + Space::xs, 0);
    headerColumn->setSpacing(Space::xs);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel, 3);
    m_headerDue = new FittingLabel(QString(), TextRole::total, Tone::neutral, Qt::AlignRight);
    titleRow->addWidget(m_headerDue, 2);
    headerColumn->addLayout(titleRow);
    m_headerDiscount = new DiscountLines(m_sheet.total, false);
    headerColumn->addWidget(m_headerDiscount);
    if (m_takeAway) {
        headerColumn->addWidget(m_takeAway);
    }

    QVBoxLayout* bodyColumn = column(body);
    bodyColumn->setContentsMargins(Space::l + Space::xs, 0, Space::l + Space::xs, Space::l);
    _addPaymentBody(bodyColumn);
    bodyColumn->addWidget(m_documentSection);
    if (m_printRow) {
        bodyColumn->addWidget(m_printRow);
    }
    bodyColumn->addWidget(m_actions);
    bodyColumn->addStretch(1);

    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(Space::l + Space::xs, Space::s, Space::l + Space::xs, Space::m);
    barColumn->setSpacing(Space::s);
    barColumn->addWidget(m_errorLabel);
    // The change stands beside the main button rather than over it: the bar takes one row of a
    // phone's height, and the received cash above it stays in view.
    m_barChange = new ChangeBox(false);
    // Its place stays while another method is chosen, so that the main button stays under the finger.
    keepRoomWhenHidden(m_barChange);
    auto* barRow = new ChangeBesideButton(m_barChange, m_mainButton);
    barRow->setSpacing(Space::s);
    barColumn->addLayout(barRow);
}

void CheckoutSheetState::_connectParts() {
    connect(m_notices, &YapeNotices::chargeAsked, this,
            [this](const PaymentAlert& alert) { _chargeNotice(alert); });
    connect(m_notices, &YapeNotices::rejectAsked, this,
            [this](const PaymentAlert& alert) { _rejectNotice(alert); });
    connect(m_payment->tiles(), &MethodTiles::methodChosen, this, [this](const PaymentMethod& method) {
        if (!m_busy) {
            _chooseMethod(method);
        }
    });
    connect(m_payment->split(), &SplitControls::splitChosen, this,
            [this](BillSplit mode) { _setSplit(mode); });
    connect(m_payment->split(), &SplitControls::partsChosen, this, [this](int count) { _setParts(count); });
    connect(m_payment->split(), &SplitControls::lineTicked, this,
            [this](const QString& id, bool ticked) { _toggleItem(id, ticked); });
    connect(m_payment->lines(), &PaymentLines::removeAsked, this, [this](qsizetype index) {
        if (!m_busy) {
            _removePayment(index);
        }
    });
    connect(m_quickCash, &QuickCashOffers::amountChosen, this,
            [this](Money amount) { _setReceived(amount); });
    YapeSection* yape = m_otherMethod->yape();
    connect(yape, &YapeSection::alertUsed, this, [this](const PaymentAlert& alert) { _useAlert(alert); });
    connect(yape, &YapeSection::chosenRemoved, this,
            [this] { _changeState([this] { m_draft = m_draft.withoutChosenAlert(); }); });
    connect(yape, &YapeSection::othersToggled, this,
            [this] { _changeState([this] { m_showOtherAlerts = !m_showOtherAlerts; }); });
    connect(m_actions, &FurtherActions::discountAsked, this, [this] { _chooseDiscount(); });
    connect(m_actions, &FurtherActions::splitAsked, this, [this] { _setSplit(BillSplit::equal); });
    connect(m_actions, &FurtherActions::twoMethodsAsked, this, [this] { _payWithTwoMethods(); });
    if (m_takeAway) {
        connect(m_takeAway, &TakeAwayLine::editAsked, this, [this] { _editTakeAwayName(); });
    }
    if (m_printRow) {
        connect(m_printRow, &PrintRow::printToggled, this,
                [this](bool on) { _changeState([this, on] { m_draft = m_draft.withPrintReceipt(on); }); });
    }
    DiscountLines* discount = m_wide ? m_summary->discountLines() : m_headerDiscount;
    connect(discount, &DiscountLines::removeAsked, this, [this] {
        if (!m_busy) {
            _removeDiscount();
        }
    });
}

void CheckoutSheetState::_refresh() {
    // Nothing scrolls to keep a field below still: the controls above what the draft adds stay
    // where the cashier saw them, and only the rows added and what lies after them move.
    m_titleLabel->setText(_title());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_mainButton->setText(_buttonLabel());
    if (m_busy) {
        m_mainButton->setOnPressed({});
    } else {
        m_mainButton->setOnPressed([this] { _submit(); });
    }
    m_notices->showDraft(m_draft, *m_watch, m_busy);
    m_payment->showDraft(m_draft);
    const bool showsAmount = m_draft.showsAmount();
    m_amountField->setLabel(QStringLiteral("Monto en ") + m_draft.method().name());
    showPart(m_amountField, showsAmount);
    if (showsAmount && !m_amountWasShown && m_draft.twoMethods()) {
        // The field the mode adds is what the cashier types next: it comes into sight with the focus,
        // on a phone too, whose body may be scrolled down to the button that asked for it.
        layOutSheet();
        scrollIntoSight(m_amountField);
        m_amountField->focusAmount();
    }
    m_amountWasShown = showsAmount;
    m_quickCash->showDraft(m_draft);
    showPart(m_receivedGroup, m_draft.takesCash());
    // While the bill is paid whole in cash, what the customer hands over is typed or tapped at once:
    // the field and its quick amounts stay in view with the main button, on a phone too. A split, a
    // second method or a discount puts its own lines first, and the cash follows them.
    const bool cashFirst = m_draft.split() == BillSplit::none && m_draft.taken().isEmpty() && !showsAmount &&
                           !m_draft.discount();
    for (QWidget* part : {static_cast<QWidget*>(m_receivedInput), static_cast<QWidget*>(m_quickCash)}) {
        setLayerRole(part, cashFirst ? std::optional(LayerRole::primary) : std::nullopt);
    }
    m_otherMethod->showDraft(m_draft, *m_watch, m_showOtherAlerts);
    m_actions->showDraft(m_draft);
    if (m_takeAway) {
        m_takeAway->showDraft(m_draft);
    }
    m_documentSection->showDraft(m_draft);
    if (m_printRow) {
        m_printRow->showDraft(m_draft);
    }
    if (m_wide) {
        m_summary->showDraft(m_draft);
    } else {
        m_headerDue->showText(m_draft.due().format());
        m_headerDiscount->showDraft(m_draft);
        m_barChange->showChange(m_draft.change());
        showPart(m_barChange, m_draft.takesCash());
    }
    if (m_keepsRoom) {
        _keepMethodRoom();
    }
    // Whether the received cash takes a digit typed with nothing focused follows the draft.
    unfocusedKeysChanged();
    const bool refusesInput = testAttribute(Qt::WA_TransparentForMouseEvents);
    if (refusesInput != m_busy) {
        setAttribute(Qt::WA_TransparentForMouseEvents, m_busy);
        Q_EMIT busyChanged(m_busy);
    }
}

void CheckoutSheetState::_keepMethodRoom() {
    if (!m_byMethod->isVisible()) {
        return;
    }
    // The received cash and the note or Yape section of the other methods take turns here; the
    // place keeps the most room any of them took, so that what lies under it (the further actions,
    // the document chips of a narrow sheet) stays put when the cashier changes the method.
    // Measured once the layouts have taken in what the parts just showed or hid.
    layOutSheet();
    QLayout* layout = m_byMethod->layout();
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_byMethod->width())
                                                   : layout->totalSizeHint().height();
    m_byMethod->setMinimumHeight(std::max(m_byMethod->minimumHeight(), needed));
}

} // namespace tepali
