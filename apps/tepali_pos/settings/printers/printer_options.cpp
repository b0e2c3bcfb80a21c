/*
 * Builds the option controls of a printer form and turns them back into printer fields. The
 * constructor lays out one control per option from the Start values. Paper width and character set
 * are then mirrored in members by the pickers' signals, while the switches hold their own state
 * until apply() reads them. _setWidth() also moves the cutter switch along with the paper until
 * the user has clicked that switch.
 */
#include "apps/tepali_pos/settings/printers/printer_options.h"

#include <utility>

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/settings/printers/paper_width_picker.h"
#include "apps/tepali_pos/settings/parts/switch_row.h"
#include "tepali_ui/widgets/pos_segmented.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

TextStyle headingStyle() {
    return TepaliTheme::light().text(TextRole::bodyStrong);
}

/// The character set as a segmented control: code page 850 first, then plain ASCII. Its labels are
/// wider than a narrow dialog: they scale down to fit rather than push the dialog's content wider.
PosSegmented* codePageChoice(PrinterCodePage selected) {
    QList<PosSegment> segments;
    for (PrinterCodePage page : {PrinterCodePage::cp850, PrinterCodePage::ascii}) {
        // The segment value is the enum as an int, which the picker's changed handler casts back
        // to PrinterCodePage.
        segments.append(
            {QVariant::fromValue(int(page)), label(page), QStringLiteral("tildes-") + code(page)});
    }
    return new PosSegmented(segments, QVariant::fromValue(int(selected)), true);
}

} // namespace

PrinterOptions::PrinterOptions(Start start, QWidget* parent)
    : QWidget(parent)
    , m_start(std::move(start))
    , m_width(m_start.width)
    , m_codePage(m_start.codePage)
    , m_cutTouched(!m_start.cutFollowsPaper) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(PosDialog::label(QStringLiteral("Papel"), headingStyle()));
    m_widthPicker = new PaperWidthPicker(m_width);
    connect(m_widthPicker, &PaperWidthPicker::changed, this, &PrinterOptions::_setWidth);
    column->addWidget(m_widthPicker);
    column->addSpacing(Space::m);
    column->addWidget(PosDialog::label(QStringLiteral("Tildes y ñ"), headingStyle()));
    m_codePagePicker = codePageChoice(m_codePage);
    connect(m_codePagePicker, &PosSegmented::changed, this, [this](const QVariant& chosen) {
        m_codePage = PrinterCodePage(chosen.toInt());
        m_codePagePicker->setSelected(chosen);
    });
    column->addWidget(m_codePagePicker, 0, Qt::AlignLeft);
    column->addSpacing(Space::m);

    m_cutPaper = new SwitchRow(QStringLiteral("Corta el papel sola"), m_start.cutLine, m_start.cut,
                               QStringLiteral("corta-papel"));
    // clicked fires for the user's own clicks and not for setChecked(), so the change _setWidth()
    // makes to this box does not count as touching it. With toggled, the first paper change would
    // stop the cutter from following the paper.
    connect(m_cutPaper->box(), &QCheckBox::clicked, this, [this] { m_cutTouched = true; });
    column->addWidget(m_cutPaper);
    if (!m_start.isFirst) {
        m_isDefault = new SwitchRow(QStringLiteral("Imprime las comandas de cocina"), QString(),
                                    m_start.isDefault, QStringLiteral("imprime-comandas"));
        m_forReceipts = new SwitchRow(QStringLiteral("Imprime precuentas y recibos"), QString(),
                                      m_start.forReceipts, QStringLiteral("imprime-recibos"));
        column->addWidget(m_isDefault);
        column->addWidget(m_forReceipts);
    }
    m_cashDrawer = new SwitchRow(
        QStringLiteral("Gaveta de dinero conectada"),
        QStringLiteral(
            "El cajón del dinero va conectado con cable a esta impresora (normalmente la de recibos)"),
        m_start.cashDrawer, QStringLiteral("gaveta-dinero"));
    column->addWidget(m_cashDrawer);
}

void PrinterOptions::_setWidth(PaperWidth width) {
    m_width = width;
    m_widthPicker->setValue(width);
    // With an untouched switch, picking 80 mm turns the cutter on and going back to 57/58 mm turns
    // it off. After a click, or when cutFollowsPaper was false at the start, the switch stays as
    // it is.
    if (!m_cutTouched) {
        m_cutPaper->box()->setChecked(width == PaperWidth::mm80);
    }
}

PrinterConfig::Fields PrinterOptions::apply(PrinterConfig::Fields fields) const {
    fields.width = m_width;
    fields.codePage = m_codePage;
    fields.cut = m_cutPaper->isOn();
    // The role switches exist only when this is not the first printer. Their null pointers mean
    // isFirst is true, so both roles come out on.
    fields.isDefault = m_isDefault ? m_isDefault->isOn() : m_start.isFirst;
    fields.forReceipts = m_forReceipts ? m_forReceipts->isOn() : m_start.isFirst;
    fields.cashDrawer = m_cashDrawer->isOn();
    return fields;
}

} // namespace tepali
