#include "apps/tepali_pos/checkout/document_section.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/customer_box.h"
#include "apps/tepali_pos/checkout/parts/section_label.h"
#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

DocumentSection::DocumentSection(const QList<SaleDocumentKind>& kinds, bool keepsPlace, QWidget* parent)
    : QWidget(parent)
    , m_customerPlace(new QWidget)
    , m_addRow(new QWidget)
    , m_add(addCustomerButton(false, QStringLiteral("agregar-cliente"), [this] { Q_EMIT customerAsked(); }))
    , m_requirement(tepali::label(QString(), TextRole::labelMedium, Tone::muted))
    , m_customer(new CustomerBox) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::s);
    layout->addWidget(sectionLabel(QStringLiteral("Comprobante")));
    auto* chips = new WrapRow;
    for (const SaleDocumentKind kind : kinds) {
        auto* chip = new QPushButton(labelOf(kind));
        chip->setObjectName(QStringLiteral("comprobante-") + codeOf(kind));
        chip->setAutoDefault(false);
        chip->setCheckable(true);
        setButtonVariant(chip, ButtonVariant::chip);
        // A tap leaves Enter to the sheet; a chip reached with Tab keeps its own.
        chip->setFocusPolicy(Qt::TabFocus);
        connect(chip, &QPushButton::clicked, this, [this, chip, kind] {
            // The draft, not the tap, says which kind is chosen.
            chip->setChecked(!chip->isChecked());
            Q_EMIT kindChosen(kind);
        });
        m_chips.append({kind, chip});
        chips->add(chip);
    }
    layout->addWidget(chips);
    auto* row = new QHBoxLayout(m_addRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_add);
    m_requirement->setObjectName(QStringLiteral("cliente-requisito"));
    m_requirement->setWordWrap(true);
    row->addWidget(m_requirement, 1);
    m_customer->setObjectName(QStringLiteral("cliente-elegido"));
    connect(m_customer, &CustomerBox::editAsked, this, &DocumentSection::customerAsked);
    connect(m_customer, &CustomerBox::removeAsked, this, &DocumentSection::customerRemoved);
    if (keepsPlace) {
        // The add row, the chosen customer or nothing, in turn, in a place as high as the highest
        // of them: what lies under the section stays put when the cashier changes the kind or the
        // customer.
        m_keptPlace = new QStackedLayout(m_customerPlace);
        m_keptPlace->addWidget(new QWidget);
        m_keptPlace->addWidget(m_addRow);
        m_keptPlace->addWidget(m_customer);
    } else {
        // A phone spares no room: a kind that asks for a customer brings its row in as an addition,
        // pushing down what follows, rather than leave a band of nothing while a sale note is chosen.
        auto* place = new QVBoxLayout(m_customerPlace);
        place->setContentsMargins(0, 0, 0, 0);
        place->setSpacing(0);
        m_addRow->hide();
        place->addWidget(m_addRow);
        m_customer->hide();
        place->addWidget(m_customer);
    }
    layout->addWidget(m_customerPlace);
}

QWidget* DocumentSection::customerPlace() const {
    return m_customerPlace;
}

void DocumentSection::showDraft(const PaymentDraft& draft) {
    setVisible(draft.offersDocuments());
    for (const Chip& chip : m_chips) {
        chip.button->setChecked(chip.kind == draft.kind());
    }
    const bool asksCustomer = draft.kind() != SaleDocumentKind::saleNote;
    const bool factura = draft.kind() == SaleDocumentKind::factura;
    const QString addCustomer = addCustomerText(false);
    const QString addRuc = addCustomerText(true);
    m_add->setText(factura ? addRuc : addCustomer);
    // The button reads after the kind; it is as wide as its longer text, so that it keeps its size.
    m_add->ensurePolished();
    const QFontMetrics metrics = m_add->fontMetrics();
    const int room = m_add->sizeHint().width() - metrics.horizontalAdvance(m_add->text());
    m_add->setMinimumWidth(
        room + std::max(metrics.horizontalAdvance(addCustomer), metrics.horizontalAdvance(addRuc)));
    m_requirement->setText(draft.customerRequirement());
    if (draft.customer()) {
        m_customer->setCustomer(*draft.customer());
    }
    QWidget* shown = !asksCustomer ? nullptr : draft.customer() ? m_customer : m_addRow;
    for (QWidget* part : {m_addRow, static_cast<QWidget*>(m_customer)}) {
        if (part == shown) {
            continue;
        }
        if (QWidget* focused = QApplication::focusWidget(); focused && part->isAncestorOf(focused)) {
            focused->clearFocus();
        }
        if (!m_keptPlace) {
            part->hide();
        }
    }
    if (m_keptPlace) {
        m_keptPlace->setCurrentWidget(shown ? shown : m_keptPlace->widget(0));
        return;
    }
    if (shown) {
        shown->show();
    }
    m_customerPlace->setVisible(shown != nullptr);
}

} // namespace tepali
