/*
 * Asks which orders a printer prints: none, everything no other printer takes, or only certain
 * categories. The constructor builds all the widgets from the printer's stored routing, and the
 * switch and the two chips then go through showChoice, which keeps m_prints and m_onlySome and
 * redraws what depends on them. The category chips write straight into m_chosen. _save turns the
 * three into an OrderRouting, and refuses a limited choice with no category.
 */
#include "apps/tepali_pos/settings/printers/order_routing_dialog.h"

#include <utility>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/settings/parts/dialog_error.h"
#include "apps/tepali_pos/settings/parts/switch_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

constexpr int kRoutingDot = 10;

/// The small dot in the category's colour that leads its chip.
QIcon dotIcon(const QColor& color) {
    // The dot is drawn at twice its size, 20 by 20 pixels for a kRoutingDot of 10, and the circle
    // fills the pixmap.
    QPixmap pixmap(kRoutingDot * 2, kRoutingDot * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, kRoutingDot * 2, kRoutingDot * 2));
    return QIcon(pixmap);
}

// The checked state is set before the caller connects anything, so the starting value sets off no
// handler.
QPushButton* routingChip(const QString& text, const QString& key, bool selected) {
    QPushButton* button = PosDialog::button(text, key, ButtonVariant::chip);
    button->setCheckable(true);
    button->setChecked(selected);
    return button;
}

} // namespace

// The initialisers read m_printer, as the parameter has been moved from by then. The only order
// printer counts as printing even when it is not the default, and a stored category list, even an
// empty one, opens the dialog on the limited choice.
OrderRoutingDialog::OrderRoutingDialog(QWidget* context, PrinterConfig printer,
                                       QList<ProductCategory> categories, bool onlyOrderPrinter)
    : PosDialog(context, {.maxWidth = kWidth, .closesOnBarrier = true})
    , m_printer(std::move(printer))
    , m_categories(std::move(categories))
    , m_onlyOrderPrinter(onlyOrderPrinter)
    , m_prints(m_printer.isDefault() || onlyOrderPrinter)
    , m_onlySome(m_printer.categories().has_value()) {
    for (const QString& id : m_printer.categories().value_or(QStringList())) {
        m_chosen.insert(id);
    }
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(QStringLiteral("Comandas en «%1»").arg(m_printer.name()),
                              theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::m);

    m_printsRow = new SwitchRow(
        QStringLiteral("Imprime comandas"),
        onlyOrderPrinter ? QStringLiteral("Es la única impresora de comandas de este equipo: imprime todo.")
                         : QStringLiteral("Apágalo si solo imprime precuentas y recibos."),
        m_prints, QStringLiteral("imprime-comandas"));
    // The only order printer cannot be switched off here: its switch stays on and disabled, and
    // showChoice hides the choice below it.
    m_printsRow->box()->setEnabled(!onlyOrderPrinter);
    column()->addWidget(m_printsRow);
    // The category choice is passed on unchanged, so switching printing off and on again brings
    // back what was selected.
    connect(m_printsRow->box(), &QCheckBox::toggled, this, [this](bool on) { showChoice(on, m_onlySome); });

    m_choice = new QWidget;
    auto* choice = new QVBoxLayout(m_choice);
    choice->setContentsMargins(0, Space::s, 0, 0);
    choice->addWidget(label(QStringLiteral("Qué imprime"), theme.text(TextRole::bodyHeavy)));
    auto* chips = new QWidget;
    auto* chipRow = new FlowLayout(8, chips);
    m_everything = routingChip(QStringLiteral("Todo lo demás"), QStringLiteral("comandas-todo"), !m_onlySome);
    m_onlySomeChip =
        routingChip(QStringLiteral("Solo estas categorías"), QStringLiteral("comandas-solo"), m_onlySome);
    chipRow->addWidget(m_everything);
    chipRow->addWidget(m_onlySomeChip);
    choice->addWidget(chips);
    // The chips listen to clicked, which setChecked does not emit, so showChoice can set both
    // without calling itself again. The error is cleared because it asks for a category, which
    // this choice does not need.
    connect(m_everything, &QPushButton::clicked, this, [this] {
        setError(QString());
        showChoice(m_prints, false);
    });
    connect(m_onlySomeChip, &QPushButton::clicked, this, [this] { showChoice(m_prints, true); });
    m_explanation = label(QString(), mutedText(TextRole::bodyMedium));
    choice->addWidget(m_explanation);

    m_categoryArea = new QWidget;
    if (m_categories.isEmpty()) {
        auto* empty = new QVBoxLayout(m_categoryArea);
        empty->setContentsMargins(0, 0, 0, 0);
        empty->addWidget(
            label(QStringLiteral(
                      "La carta aún no tiene categorías en este equipo: sincroniza y vuelve a intentarlo."),
                  mutedText(TextRole::bodyMedium)));
    } else {
        auto* flow = new FlowLayout(8, m_categoryArea);
        for (const ProductCategory& category : m_categories) {
            QPushButton* categoryChip =
                routingChip(category.name(), QStringLiteral("categoria-") + category.id(),
                            m_chosen.contains(category.id()));
            categoryChip->setIcon(dotIcon(TepaliColors::category(category.color())));
            flow->addWidget(categoryChip);
            // The id is captured by copy, as the loop's category is a reference. A change of chips
            // also clears the error about having chosen none.
            connect(categoryChip, &QPushButton::toggled, this, [this, id = category.id()](bool selected) {
                if (selected) {
                    m_chosen.insert(id);
                } else {
                    m_chosen.remove(id);
                }
                setError(QString());
            });
        }
    }
    choice->addWidget(m_categoryArea);
    column()->addWidget(m_choice);

    m_error = dialogErrorLabel(QStringLiteral("error-comandas"));
    column()->addWidget(m_error);
    column()->addSpacing(Space::l);

    QPushButton* save =
        button(QStringLiteral("Guardar"), QStringLiteral("guardar-comandas"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), save}));
    connect(save, &QPushButton::clicked, this, &OrderRoutingDialog::_save);
    confirmOnEnter(save);
    focusOnOpen(this);
    // Brings the widgets in line with the stored routing, and comes last because showChoice
    // touches the chips, the explanation and the category area.
    showChoice(m_prints, m_onlySome);
}

// Both chips are set on each call, so exactly one is checked: clicking the one already checked
// would otherwise leave neither. Categories hidden here keep their place in m_chosen.
void OrderRoutingDialog::showChoice(bool prints, bool onlySome) {
    m_prints = prints;
    m_onlySome = onlySome;
    m_choice->setVisible(m_prints && !m_onlyOrderPrinter);
    m_everything->setChecked(!m_onlySome);
    m_onlySomeChip->setChecked(m_onlySome);
    m_explanation->setText(
        m_onlySome
            ? QStringLiteral("Solo los productos de las categorías marcadas. Por ejemplo, la barra: Bebidas.")
            : QStringLiteral(
                  "Lo que no tenga otra impresora. Por ejemplo, la cocina: todo menos lo de la barra."));
    m_categoryArea->setVisible(m_onlySome);
    relayout();
}

void OrderRoutingDialog::setError(const QString& text) {
    showDialogError(m_error, text);
    relayout();
}

void OrderRoutingDialog::_save() {
    // A limit counts only for a printer that prints orders and is not the only one to do so. In
    // the other cases the outcome has no categories, even if the printer had some before, and an
    // empty selection is no error.
    const bool limited = m_prints && m_onlySome && !m_onlyOrderPrinter;
    if (limited && m_chosen.isEmpty()) {
        setError(QStringLiteral("Elige al menos una categoría, o «Todo lo demás»"));
        return;
    }
    std::optional<QStringList> categories;
    if (limited) {
        QStringList ids(m_chosen.begin(), m_chosen.end());
        // A set has no fixed order, so the ids are sorted and the same selection always gives the
        // same list.
        ids.sort();
        categories = ids;
    }
    // No category list means no limit, which differs from an empty list; the check above keeps an
    // empty one from being saved.
    m_outcome = OrderRouting{.prints = m_prints, .categories = categories};
    accept();
}

} // namespace tepali
