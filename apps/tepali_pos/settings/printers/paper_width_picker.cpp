/*
 * Shows the paper widths as segments keyed by their integer value and turns a tap on another width
 * into `changed`, leaving the held width as it is until the owner calls `setValue`.
 */
#include "apps/tepali_pos/settings/printers/paper_width_picker.h"

#include <QVBoxLayout>

#include "tepali_ui/widgets/pos_segmented.h"

namespace tepali {

PaperWidthPicker::PaperWidthPicker(PaperWidth value, QWidget* parent)
    : QWidget(parent)
    , m_value(value) {
    setObjectName(QStringLiteral("ancho-papel"));
    QList<PosSegment> segments;
    for (PaperWidth width : {PaperWidth::mm80, PaperWidth::mm58}) {
        segments.append(
            {QVariant::fromValue(int(width)), label(width), QStringLiteral("papel-%1").arg(widthMm(width))});
    }
    m_segments = new PosSegmented(segments, QVariant::fromValue(int(value)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_segments, 0, Qt::AlignLeft);
    connect(m_segments, &PosSegmented::changed, this, [this](const QVariant& chosen) {
        const auto width = PaperWidth(chosen.toInt());
        if (width != m_value) {
            Q_EMIT changed(width);
        }
    });
}

void PaperWidthPicker::setValue(PaperWidth value) {
    // Stored before the segments are updated, so that a `changed` raised by that update would
    // compare equal and go no further.
    m_value = value;
    m_segments->setSelected(QVariant::fromValue(int(value)));
}

} // namespace tepali
