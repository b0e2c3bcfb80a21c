#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/document_section.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/common/money_field.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/kept_room.h"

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
    return area;
}

QVBoxLayout* column(QWidget* widget, int spacing = 8) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QPushButton* actionButton(const QString& text, TepaliIcon icon, const QString& key, ButtonVariant variant) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setIcon(iconOf(icon, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
    button->setIconSize(QSize(18, 18));
    setButtonVariant(button, variant);
    return button;
}

QToolButton* stepperButton(TepaliIcon icon, const QString& tooltip, const QString& key, bool enabled) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(
        iconOf(icon, 26, QColor::fromRgba(enabled ? TepaliColors::kBrandPurple : TepaliColors::kHairline)));
    button->setIconSize(QSize(26, 26));
    button->setFixedSize(kTouchTarget, kTouchTarget);
    button->setAutoRaise(true);
    button->setEnabled(enabled);
    return button;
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

/// Shows or hides `part`; a part that goes away takes the focus with it, rather than Qt handing it to
/// the next control (the main button, whose own Enter would leave the sheet's "Enter cobra" deaf).
void showPart(QWidget* part, bool shown) {
    if (QWidget* focused = QApplication::focusWidget(); !shown && focused && part->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    part->setVisible(shown);
}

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
    m_mainButton->setAutoDefault(false);
    m_mainButton->setMinimumHeight(56);
    m_amountField->hide();
    m_receivedGroup = _buildReceivedGroup();
    // A business that issues no documents gets no chips at all.
    m_documentSection = new DocumentSection(
        m_sheet.documents.emitsElectronic() ? m_sheet.documents.available() : QList<SaleDocumentKind>{});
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wide ? _buildWide() : _buildNarrow());
}

QWidget* CheckoutSheetState::_buildReceivedGroup() {
    auto* group = new QWidget;
    QVBoxLayout* layout = column(group, 6);
    layout->addWidget(sectionLabel(QStringLiteral("Recibido")));
    QLabel* caption = tepali::label(QStringLiteral("El cliente entrega"), TextRole::noteSemi, Tone::muted);
    caption->setBuddy(m_receivedInput);
    layout->addWidget(caption);
    const QFont figures = textFont(m_wide ? TextRole::total : TextRole::figureXLarge);
    m_receivedInput->setFont(figures);
    m_receivedInput->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_receivedInput->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_receivedInput));
    auto* prefix = new QLabel(QStringLiteral("S/ "), m_receivedInput);
    TepaliTheme::setTextStyle(prefix, {figures, QColor::fromRgba(TepaliColors::kMuted)});
    prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    prefix->adjustSize();
    const int height = m_wide ? 64 : 58;
    prefix->move(14, 0);
    prefix->setFixedHeight(height);
    m_receivedInput->setTextMargins(prefix->width(), 0, 0, 0);
    m_receivedInput->setMinimumHeight(height);
    layout->addWidget(m_receivedInput);
    layout->addWidget(_slot([this] { return _quickCash(); }));
    if (m_wide) {
        m_keyboardHint =
            tepali::label(QStringLiteral("Escribe lo recibido con el teclado · Enter cobra · Esc cierra"),
                          TextRole::labelMedium, Tone::muted);
        layout->addWidget(m_keyboardHint);
    }
    group->hide();
    return group;
}

RebuiltSlot* CheckoutSheetState::_slot(std::function<QWidget*()> builder) {
    auto* slot = new RebuiltSlot(std::move(builder));
    m_slots.append(slot);
    return slot;
}

void CheckoutSheetState::_addPaymentBody(QVBoxLayout* body) {
    body->addWidget(_slot([this] { return _topNotices(); }));
    body->addWidget(_slot([this] { return _paymentTop(); }));
    body->addWidget(m_amountField);
    m_byMethod = new QWidget;
    QVBoxLayout* methodColumn = column(m_byMethod);
    methodColumn->addWidget(m_receivedGroup);
    methodColumn->addWidget(_slot([this] { return _paymentBottom(); }));
    methodColumn->addStretch(1);
    body->addWidget(m_byMethod);
}

QWidget* CheckoutSheetState::_buildWide() {
    auto* frame = new QWidget;
    auto* panes = new QHBoxLayout(frame);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(Space::xl, Space::l + Space::xxs, Space::l, 0);
    leftColumn->setSpacing(Space::xs + Space::xxs);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel, 1);
    titleRow->addWidget(new AdaptiveSheetClose);
    leftColumn->addLayout(titleRow);
    leftColumn->addWidget(_slot([this] { return _takeAwayLine(); }));
    auto* body = new QWidget;
    QVBoxLayout* bodyColumn = column(body);
    bodyColumn->setContentsMargins(0, 0, Space::s, Space::l + Space::xs);
    _addPaymentBody(bodyColumn);
    bodyColumn->addWidget(_slot([this] { return _furtherActions(); }));
    bodyColumn->addStretch(1);
    m_bodyScroll = scrolling(body);
    leftColumn->addWidget(m_bodyScroll, 1);

    auto* right = new SummaryPane;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l + Space::xs);
    rightColumn->setSpacing(Space::s + Space::xxs);
    auto* summaryHolder = new QWidget;
    QVBoxLayout* summaryColumn = column(summaryHolder);
    summaryColumn->addWidget(_slot([this] { return _summary(); }));
    summaryColumn->addWidget(m_documentSection);
    summaryColumn->addWidget(_slot([this] { return m_draft.offersReceipt() ? _printRow() : nullptr; }));
    summaryColumn->addStretch(1);
    rightColumn->addWidget(scrolling(summaryHolder), 1);
    rightColumn->addWidget(m_errorLabel);
    rightColumn->addWidget(m_mainButton);

    panes->addWidget(left, 115);
    panes->addWidget(right, 100);
    return frame;
}

QWidget* CheckoutSheetState::_buildNarrow() {
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(Space::l + Space::xs, Space::xs, Space::l + Space::xs,
                                     Space::xs + Space::xxs);
    headerColumn->setSpacing(Space::xs);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel, 3);
    titleRow->addWidget(_slot([this] {
                            return fittingAmount(m_draft.due().format(), TextRole::total, Tone::neutral,
                                                 Qt::AlignRight);
                        }),
                        2);
    headerColumn->addLayout(titleRow);
    headerColumn->addWidget(_slot([this] { return _discountLines(); }));
    headerColumn->addWidget(_slot([this] { return _takeAwayLine(); }));

    auto* body = new QWidget;
    QVBoxLayout* bodyColumn = column(body);
    bodyColumn->setContentsMargins(Space::l + Space::xs, 0, Space::l + Space::xs, Space::l);
    _addPaymentBody(bodyColumn);
    bodyColumn->addWidget(m_documentSection);
    bodyColumn->addWidget(_slot([this] { return m_draft.offersReceipt() ? _printRow() : nullptr; }));
    bodyColumn->addWidget(_slot([this] { return _furtherActions(); }));
    bodyColumn->addStretch(1);

    auto* bar = new BottomBar;
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(Space::l + Space::xs, Space::m + Space::xxs, Space::l + Space::xs,
                                  Space::l);
    barColumn->setSpacing(Space::s);
    barColumn->addWidget(m_errorLabel);
    barColumn->addWidget(
        _slot([this] { return m_draft.takesCash() ? changeBox(m_draft.change(), false) : nullptr; }));
    barColumn->addWidget(m_mainButton);

    auto* frame = new QWidget;
    QVBoxLayout* frameColumn = column(frame, 0);
    if (m_window.height() < AdaptiveSheet::kTallFrom) {
        // On a short window the header and the bar would leave no room: everything scrolls as one.
        auto* whole = new QWidget;
        QVBoxLayout* wholeColumn = column(whole, 0);
        wholeColumn->addWidget(header);
        wholeColumn->addWidget(body);
        wholeColumn->addWidget(bar);
        m_bodyScroll = scrolling(whole);
        frameColumn->addWidget(m_bodyScroll, 1);
    } else {
        frameColumn->addWidget(header);
        m_bodyScroll = scrolling(body);
        frameColumn->addWidget(m_bodyScroll, 1);
        frameColumn->addWidget(bar);
    }
    return frame;
}

QWidget* CheckoutSheetState::_scrollAnchor() const {
    if (m_amountField->isVisible()) {
        return m_amountField;
    }
    return m_receivedGroup->isVisible() ? m_receivedInput : nullptr;
}

void CheckoutSheetState::_rebuild() {
    // The field the cashier works in stays where it was on the screen when parts above it come or
    // go: the body scrolls by what they moved it.
    QPointer<QWidget> anchor = _scrollAnchor();
    QWidget* viewport = m_bodyScroll->viewport();
    const int anchoredAt = anchor ? anchor->mapTo(viewport, QPoint(0, 0)).y() : 0;
    _rebuildParts();
    if (!anchor || !anchor->isVisible() || !isVisible()) {
        return;
    }
    const auto layOut = [] {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    };
    layOut();
    const int moved = anchor->mapTo(viewport, QPoint(0, 0)).y() - anchoredAt;
    if (moved == 0) {
        return;
    }
    QScrollBar* bar = m_bodyScroll->verticalScrollBar();
    const int wanted = bar->value() + moved;
    if (wanted > bar->maximum()) {
        // A body shorter than its view has no room to scroll by: it takes that room at its end.
        QWidget* body = m_bodyScroll->widget();
        body->setMinimumHeight(body->height() + wanted - bar->maximum());
        layOut();
    }
    bar->setValue(wanted);
}

void CheckoutSheetState::_rebuildParts() {
    m_titleLabel->setText(_title());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_mainButton->setText(_buttonLabel());
    if (m_busy) {
        m_mainButton->setOnPressed({});
    } else {
        m_mainButton->setOnPressed([this] { _submit(); });
    }
    const bool showsAmount = m_draft.showsAmount();
    m_amountField->setLabel(QStringLiteral("Monto en ") + m_draft.method().name());
    showPart(m_amountField, showsAmount);
    if (showsAmount && !m_amountWasShown && m_wide && m_draft.twoMethods()) {
        m_amountField->focusAmount();
    }
    m_amountWasShown = showsAmount;
    showPart(m_receivedGroup, m_draft.takesCash());
    m_documentSection->showDraft(m_draft);
    for (RebuiltSlot* slot : m_slots) {
        slot->rebuild();
    }
    _keepMethodRoom();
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
    // place keeps the most room any of them took, so that what lies under it (the document chips of
    // the narrow form, the further actions) stays put when the cashier changes the method.
    QLayout* layout = m_byMethod->layout();
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_byMethod->width())
                                                   : layout->totalSizeHint().height();
    m_byMethod->setMinimumHeight(std::max(m_byMethod->minimumHeight(), needed));
}

QWidget* CheckoutSheetState::_paymentTop() {
    auto* top = new QWidget;
    QVBoxLayout* layout = column(top);
    if (m_draft.nothingDue()) {
        QLabel* note =
            tepali::label(QStringLiteral("El descuento cubre toda la cuenta: no hay nada que cobrar."),
                          TextRole::lineMedium, Tone::muted);
        note->setWordWrap(true);
        note->setContentsMargins(0, Space::l, 0, 0);
        layout->addWidget(note);
        return top;
    }
    layout->addWidget(sectionLabel(QStringLiteral("Cómo paga")));
    layout->addWidget(_methodTiles());
    if (m_draft.split() != BillSplit::none) {
        layout->addWidget(_splitControls());
    }
    if (!m_draft.taken().isEmpty()) {
        layout->addWidget(_paymentLines());
        if (!m_wide) {
            layout->addWidget(_paidLine());
        }
    }
    return top;
}

QWidget* CheckoutSheetState::_paymentBottom() {
    if (!m_draft.takesOtherMethod()) {
        return nullptr;
    }
    auto* bottom = new QWidget;
    QVBoxLayout* layout = column(bottom);
    layout->setContentsMargins(0, Space::s, 0, 0);
    layout->addWidget(m_draft.usesAlerts() ? _alertsSection() : _manualNote());
    if (m_wide) {
        layout->addWidget(
            tepali::label(QStringLiteral("Enter cobra · Esc cierra"), TextRole::labelMedium, Tone::muted));
    }
    return bottom;
}

QWidget* CheckoutSheetState::_manualNote() {
    QLabel* note = tepali::label(QStringLiteral("Confirma el pago en ") + m_draft.method().name() +
                                     QStringLiteral(" antes de continuar. Tepali solo lo registra."),
                                 TextRole::labelLarge, Tone::muted);
    note->setWordWrap(true);
    return note;
}

QWidget* CheckoutSheetState::_methodTiles() {
    QList<MethodTile*> tiles;
    for (const PaymentMethod& method : m_sheet.methods) {
        auto* tile = new MethodTile(method, method.code() == m_draft.method().code(), !m_wide);
        connect(tile, &QAbstractButton::clicked, this, [this, method] {
            if (!m_busy) {
                _chooseMethod(method);
            }
        });
        tiles.append(tile);
    }
    if (m_wide) {
        return new MethodTileGrid(tiles);
    }
    auto* row = new WrapRow;
    for (MethodTile* tile : tiles) {
        row->add(tile);
    }
    return row;
}

QWidget* CheckoutSheetState::_splitControls() {
    auto* controls = new QWidget;
    QVBoxLayout* layout = column(controls);
    layout->setContentsMargins(0, Space::s, 0, 0);
    auto* chips = new WrapRow;
    const struct {
        BillSplit mode;
        const char* key;
    } modes[] = {{BillSplit::none, "dividir-sin"},
                 {BillSplit::equal, "dividir-iguales"},
                 {BillSplit::byItems, "dividir-productos"}};
    for (const auto& mode : modes) {
        auto* chip = new QPushButton(labelOf(mode.mode));
        chip->setObjectName(QString::fromLatin1(mode.key));
        chip->setAutoDefault(false);
        chip->setCheckable(true);
        chip->setChecked(m_draft.split() == mode.mode);
        chip->setEnabled(m_draft.taken().isEmpty());
        setButtonVariant(chip, ButtonVariant::chip);
        // A tap leaves Enter to the sheet; a chip reached with Tab keeps its own.
        chip->setFocusPolicy(Qt::TabFocus);
        connect(chip, &QPushButton::clicked, this, [this, mode = mode.mode] { _setSplit(mode); });
        chips->add(chip);
    }
    layout->addWidget(chips);
    const QString part = QString::number(m_draft.partNumber());
    if (m_draft.split() == BillSplit::equal) {
        auto* row = new QHBoxLayout;
        QLabel* label = tepali::label(QStringLiteral("Parte ") + part + QStringLiteral(" de ") +
                                          QString::number(m_draft.parts()),
                                      TextRole::lineStrong);
        label->setObjectName(QStringLiteral("parte-actual"));
        row->addWidget(label, 1);
        QToolButton* fewer = stepperButton(TepaliIcon::minusCircle, QStringLiteral("Menos partes"),
                                           QStringLiteral("menos-partes"), m_draft.canHaveFewerParts());
        connect(fewer, &QToolButton::clicked, this, [this] { _setParts(m_draft.parts() - 1); });
        QToolButton* more = stepperButton(TepaliIcon::plusCircle, QStringLiteral("Más partes"),
                                          QStringLiteral("mas-partes"), m_draft.canHaveMoreParts());
        connect(more, &QToolButton::clicked, this, [this] { _setParts(m_draft.parts() + 1); });
        row->addWidget(fewer);
        QLabel* count = tepali::label(QString::number(m_draft.parts()), TextRole::figureLarge);
        count->setMinimumWidth(34);
        count->setAlignment(Qt::AlignCenter);
        row->addWidget(count);
        row->addWidget(more);
        layout->addLayout(row);
    } else if (m_draft.split() == BillSplit::byItems) {
        QLabel* label = tepali::label(QStringLiteral("Parte ") + part +
                                          QStringLiteral(": elige lo que paga esta persona"),
                                      TextRole::lineStrong);
        label->setObjectName(QStringLiteral("parte-actual"));
        layout->addWidget(label);
        for (const TicketItem& item : m_draft.unpaidLines()) {
            auto* row = new QHBoxLayout;
            auto* box = new QCheckBox(QString::number(item.quantity()) + QStringLiteral(" × ") + item.name());
            box->setObjectName(QStringLiteral("parte-linea-") + item.id());
            box->setChecked(m_draft.chosenLines().contains(item.id()));
            box->setFont(textFont(TextRole::labelLarge));
            connect(box, &QCheckBox::toggled, this,
                    [this, id = item.id()](bool ticked) { _toggleItem(id, ticked); });
            row->addWidget(box, 1);
            row->addWidget(
                tepali::label((item.unitTotal() * item.quantity()).format(), TextRole::bodyStrong));
            layout->addLayout(row);
        }
    }
    return controls;
}

QWidget* CheckoutSheetState::_paymentLines() {
    auto* lines = new QWidget;
    QVBoxLayout* layout = column(lines, 6);
    layout->setContentsMargins(0, Space::s, 0, 0);
    for (qsizetype i = 0; i < m_draft.taken().size(); ++i) {
        const TakenPayment& taken = m_draft.taken()[i];
        const QString number = QString::number(i + 1);
        QWidget* line = paymentLine(
            taken.payment, taken.alert,
            [this, i] {
                if (!m_busy) {
                    _removePayment(i);
                }
            },
            QStringLiteral("quitar-pago-") + number);
        line->setObjectName(QStringLiteral("pago-") + number);
        layout->addWidget(line);
    }
    return lines;
}

QWidget* CheckoutSheetState::_paidLine() {
    QLabel* line = tepali::label(QStringLiteral("Pagado ") + m_draft.paid().format() +
                                     QStringLiteral(" · Falta ") + m_draft.remaining().format(),
                                 TextRole::lineStrong, Tone::brand);
    line->setObjectName(QStringLiteral("pagado"));
    line->setContentsMargins(0, Space::xs + Space::xxs, 0, 0);
    return line;
}

QWidget* CheckoutSheetState::_discountLines() {
    const std::optional<Discount>& applied = m_draft.discount();
    if (!applied) {
        return nullptr;
    }
    auto* lines = new QWidget;
    QVBoxLayout* layout = column(lines, 0);
    layout->setContentsMargins(0, Space::s, 0, 0);
    layout->addWidget(amountLine(QStringLiteral("Subtotal"), m_sheet.total.format()));
    QWidget* discount = amountLine(
        applied->name(), QStringLiteral("−") + m_draft.discountAmount().format(), Tone::success,
        [this] {
            if (!m_busy) {
                _removeDiscount();
            }
        },
        QStringLiteral("quitar-descuento"));
    layout->addWidget(discount);
    return lines;
}

QWidget* CheckoutSheetState::_quickCash() {
    const QList<QuickCash> offers = m_draft.quickCash();
    if (offers.isEmpty()) {
        return nullptr;
    }
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, Space::xxs, 0, 0);
    layout->setSpacing(Space::s);
    for (const QuickCash& offer : offers) {
        auto* button =
            new QuickCashButton(offer.exact ? QStringLiteral("Exacto") : offer.amount.format(), offer.chosen);
        button->setObjectName(QStringLiteral("rapido-") + offer.amount.toInput());
        connect(button, &QAbstractButton::clicked, this,
                [this, quick = offer.amount] { _setReceived(quick); });
        layout->addWidget(button, 1);
    }
    return row;
}

QWidget* CheckoutSheetState::_furtherActions() {
    QList<QPushButton*> buttons;
    if (!m_draft.discount() && !m_sheet.discounts.isEmpty()) {
        QPushButton* discount = actionButton(QStringLiteral("Aplicar descuento"), TepaliIcon::percent,
                                             QStringLiteral("aplicar-descuento"), ButtonVariant::outlined);
        connect(discount, &QPushButton::clicked, this, [this] { _chooseDiscount(); });
        buttons.append(discount);
    }
    if (m_draft.canSplit()) {
        QPushButton* split = actionButton(QStringLiteral("Dividir cuenta"), TepaliIcon::split,
                                          QStringLiteral("dividir-cuenta"), ButtonVariant::outlined);
        connect(split, &QPushButton::clicked, this, [this] { _setSplit(BillSplit::equal); });
        buttons.append(split);
    }
    if (m_draft.offersTwoMethods()) {
        QPushButton* two = actionButton(QStringLiteral("Pagar con dos métodos"), TepaliIcon::plus,
                                        QStringLiteral("pagar-dos-metodos"), ButtonVariant::outlined);
        connect(two, &QPushButton::clicked, this, [this] { _payWithTwoMethods(); });
        buttons.append(two);
    }
    if (buttons.isEmpty()) {
        return nullptr;
    }
    auto* row = new WrapRow;
    row->setContentsMargins(0, Space::l, 0, 0);
    for (QPushButton* button : buttons) {
        row->add(button);
    }
    auto* holder = new QWidget;
    QVBoxLayout* layout = column(holder);
    layout->setContentsMargins(0, Space::m, 0, 0);
    layout->addWidget(row);
    return holder;
}

QWidget* CheckoutSheetState::_takeAwayLine() {
    if (!m_sheet.asksTakeAwayName) {
        return nullptr;
    }
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    const std::optional<QString>& takeAwayName = m_draft.takeAwayName();
    if (!takeAwayName) {
        QPushButton* add = actionButton(QStringLiteral("Nombre para la comanda"), TepaliIcon::plus,
                                        QStringLiteral("nombre-comanda-cobro"), ButtonVariant::text);
        connect(add, &QPushButton::clicked, this, [this] { _editTakeAwayName(); });
        row->addWidget(add);
        row->addStretch(1);
        return line;
    }
    line->setObjectName(QStringLiteral("nombre-comanda-elegido"));
    row->addWidget(new IconView(TepaliIcon::person, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
    auto* name = new ElidedLabel(QStringLiteral("Para: ") + *takeAwayName);
    name->setObjectName(QStringLiteral("nombre-comanda-texto"));
    TepaliTheme::setTextStyle(name,
                              {textFont(TextRole::lineHeavy), QColor::fromRgba(TepaliColors::kBrandPurple)});
    row->addWidget(name, 1);
    auto* change = new QPushButton(QStringLiteral("Cambiar"));
    change->setObjectName(QStringLiteral("nombre-comanda-cobro"));
    change->setAutoDefault(false);
    setButtonVariant(change, ButtonVariant::text);
    connect(change, &QPushButton::clicked, this, [this] { _editTakeAwayName(); });
    row->addWidget(change);
    return line;
}

QWidget* CheckoutSheetState::_summary() {
    auto* summary = new QWidget;
    QVBoxLayout* layout = column(summary, 6);
    layout->addWidget(tepali::label(QStringLiteral("Total a cobrar"), TextRole::bodyStrong, Tone::muted));
    QLabel* due = fittingAmount(m_draft.due().format(), TextRole::totalHuge, Tone::neutral, Qt::AlignLeft);
    due->setObjectName(QStringLiteral("total-a-cobrar"));
    layout->addWidget(due);
    if (QWidget* discount = _discountLines()) {
        layout->addWidget(discount);
    }
    if (!m_draft.nothingDue()) {
        // The received line, the change box and the paid line keep their room while hidden: the
        // document chips under them stay put when the cashier changes the method or the cash
        // received, or takes a first part.
        const struct {
            QWidget* part;
            bool shown;
        } parts[] = {
            {amountLine(QStringLiteral("Recibido"), m_draft.received().value_or(Money::zero).format()),
             m_draft.showsReceivedLine()},
            {changeBox(m_draft.change(), true), m_draft.takesCash()},
            {_paidLine(), !m_draft.taken().isEmpty()},
        };
        for (const auto& [part, shown] : parts) {
            QSizePolicy policy = part->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            part->setSizePolicy(policy);
            layout->addWidget(part);
            part->setHidden(!shown);
        }
    }
    return summary;
}

} // namespace tepali
