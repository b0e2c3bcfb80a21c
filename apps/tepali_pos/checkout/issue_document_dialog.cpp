/*
 * Runs the dialog that picks a boleta or a factura, and its customer, for a receipt. The
 * constructor makes the widgets once; after that, changes to the kind, the customer or the error
 * go through `_changeState`, which then has `_rebuild` copy the state into the widgets. Confirming
 * tests the choice against the document rules: a problem stays on screen as the error, while a
 * choice that passes is stored and closes the dialog, for `askIssueDocument` to answer.
 */
#include "apps/tepali_pos/checkout/issue_document_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/customer_box.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/checkout/customer_dialog.h"
#include "tepali_core/invoicing/sale_document_rules.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

// Members are initialized in the order they are declared, so `m_customer` must stay declared after
// `m_dialog`, from which it is copied; `dialog` has been moved from by then.
IssueDocumentDialogState::IssueDocumentDialogState(IssueDocumentDialog dialog, QWidget* context)
    : PosDialog(context, {.maxWidth = 468, .closesOnBarrier = true})
    , m_dialog(std::move(dialog))
    , m_kind(SaleDocumentKind::boleta)
    , m_customer(m_dialog.customer)
    , m_errorLabel(tepali::label(QString(), TextRole::bodyStrong, Tone::danger))
    , m_confirm(button(QString(), QStringLiteral("emitir-confirmar"), ButtonVariant::filled)) {
    // The caller's kind counts only if the business issues it; otherwise the first one available
    // is chosen. With none available `m_kind` keeps the boleta it was initialized with, and the
    // confirming button is disabled further down.
    const QList<SaleDocumentKind> kinds = _kinds();
    if (m_dialog.kind && kinds.contains(*m_dialog.kind)) {
        m_kind = *m_dialog.kind;
    } else if (!kinds.isEmpty()) {
        m_kind = kinds.first();
    }
    setObjectName(QStringLiteral("dialogo-emitir"));
    setWindowTitle(m_dialog.title);
    QVBoxLayout* layout = column();
    layout->setSpacing(Space::s + Space::xxs);
    layout->addWidget(tepali::label(m_dialog.title, TextRole::figureMedium));
    auto* content = new QWidget;
    content->setMaximumWidth(420);
    // This local hides the inherited `column()` for the rest of the constructor, which is why the
    // outer layout was taken as `layout` first.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::s + Space::xxs);
    if (m_dialog.message) {
        QLabel* message = tepali::label(*m_dialog.message, TextRole::labelLarge, Tone::muted);
        message->setWordWrap(true);
        column->addWidget(message);
    }
    // With a single kind there is nothing to choose, so no chips are made and `m_kindChips` stays
    // empty.
    if (kinds.size() == 2) {
        auto* chips = new QHBoxLayout;
        for (const SaleDocumentKind kind : kinds) {
            auto* chip = new QPushButton(labelOf(kind));
            chip->setObjectName(QStringLiteral("emitir-") + codeOf(kind));
            // An auto-default button becomes the dialog's default one when focused, a role meant
            // for the main action.
            chip->setAutoDefault(false);
            chip->setCheckable(true);
            setButtonVariant(chip, ButtonVariant::chip);
            // A checkable button toggles before it emits `clicked`, so clicking the chosen chip
            // again unchecks it; the rebuild that follows checks it again from `m_kind`.
            connect(chip, &QPushButton::clicked, this, [this, kind] { _chooseKind(kind); });
            chips->addWidget(chip);
            m_kindChips.append(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }
    column->addWidget(_buildCustomerRow());
    m_errorLabel->setObjectName(QStringLiteral("emitir-error"));
    m_errorLabel->setWordWrap(true);
    column->addWidget(m_errorLabel);
    layout->addWidget(content);
    m_confirm->setEnabled(!kinds.isEmpty());
    layout->addSpacing(Space::s);
    layout->addWidget(new ButtonRow({cancelButton(), m_confirm}));
    setMainAction(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, &IssueDocumentDialogState::_confirm);
    // Else opening hands the focus to the first chip, which would keep Enter for itself.
    focusOnOpen(this);
    // Gives the widgets their first texts and visibility. It has to come after
    // `_buildCustomerRow`, since the row's pointers are null until then.
    _rebuild();
}

void IssueDocumentDialogState::keyPressEvent(QKeyEvent* event) {
    if (!confirmsOnEnter(*event, this)) {
        PosDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // `click()` does nothing on a disabled button, so Enter cannot confirm when there is no kind
    // to issue.
    m_confirm->click();
}

QList<SaleDocumentKind> IssueDocumentDialogState::_kinds() const {
    QList<SaleDocumentKind> kinds = m_dialog.documents.available();
    // A sale note is not offered here, neither as a chip nor as the starting kind.
    kinds.removeAll(SaleDocumentKind::saleNote);
    return kinds;
}

// `change` runs before this returns, so callers can capture their locals by reference.
void IssueDocumentDialogState::_changeState(const std::function<void()>& change) {
    change();
    _rebuild();
}

void IssueDocumentDialogState::_rebuild() {
    const QList<SaleDocumentKind> kinds = _kinds();
    // The chips were made from this same list in this same order, so an index pairs a chip with
    // its kind; without chips the loop does nothing.
    for (qsizetype i = 0; i < m_kindChips.size(); ++i) {
        m_kindChips[i]->setChecked(kinds[i] == m_kind);
    }
    m_add->setText(addCustomerText(m_kind == SaleDocumentKind::factura));
    m_addRow->setVisible(!m_customer);
    // The box gets only a real customer; without one it keeps what it last held and is hidden just
    // below.
    if (m_customer) {
        m_customerBox->setCustomer(*m_customer);
    }
    m_customerBox->setVisible(m_customer.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_confirm->setText(QStringLiteral("Emitir ") + labelOf(m_kind).toLower());
    relayout();
}

QWidget* IssueDocumentDialogState::_buildCustomerRow() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_addRow = new QWidget;
    auto* row = new QHBoxLayout(m_addRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_add = addCustomerButton(false, QStringLiteral("emitir-cliente"), [this] { _editCustomer(); });
    row->addWidget(m_add);
    row->addStretch(1);
    column->addWidget(m_addRow);
    m_customerBox = new CustomerBox;
    connect(m_customerBox, &CustomerBox::editAsked, this, [this] { _editCustomer(); });
    connect(m_customerBox, &CustomerBox::removeAsked, this,
            [this] { _changeState([this] { m_customer.reset(); }); });
    column->addWidget(m_customerBox);
    return holder;
}

// Switching to a factura drops a customer whose document is not a RUC, and going back to the
// boleta does not bring that customer back. A customer with a RUC is kept both ways. The error
// goes too, as it spoke of the earlier choice.
void IssueDocumentDialogState::_chooseKind(SaleDocumentKind kind) {
    _changeState([&] {
        m_kind = kind;
        if (kind == SaleDocumentKind::factura &&
            (!m_customer || m_customer->docType() != CustomerDocType::ruc)) {
            m_customer.reset();
        }
        m_error.reset();
    });
}

QCoro::Task<> IssueDocumentDialogState::_editCustomer() {
    // This dialog may be destroyed while the customer is being asked for; the guarded pointer then
    // turns null, which `this` cannot show.
    QPointer<IssueDocumentDialogState> self(this);
    CustomerDialog dialog{m_kind, m_dialog.lookupCustomer, m_customer};
    auto asking = askCustomer(this, std::move(dialog));
    const std::optional<CustomerSnapshot> customer = co_await std::move(asking);
    // `self` is tested first, because `isVisible()` already reads this object. A dialog that is no
    // longer visible takes no more changes, and an empty answer leaves the customer and the error
    // as they were.
    if (!self || !isVisible() || !customer) {
        co_return;
    }
    _changeState([&] {
        m_customer = customer;
        m_error.reset();
    });
}

void IssueDocumentDialogState::_confirm() {
    // The kind, the customer and the total are judged together. The problem found stays shown
    // until a kind is chosen or a customer is entered, both of which clear it.
    if (const std::optional<QString> problem =
            SaleDocumentRules::problem(m_customer, m_kind, m_dialog.total)) {
        _changeState([&] { m_error = problem; });
        return;
    }
    // Stored before `accept()`, so that `outcome()` holds the choice when the dialog closes.
    m_chosen = IssueDocumentChoice{m_kind, m_customer};
    accept();
}

QCoro::Task<std::optional<IssueDocumentChoice>> askIssueDocument(QWidget* context,
                                                                 IssueDocumentDialog dialog) {
    auto* state = new IssueDocumentDialogState(std::move(dialog), context);
    auto choosing = awaitDialog(state);
    co_return co_await std::move(choosing);
}

} // namespace tepali
