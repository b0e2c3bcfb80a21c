/*
 * Lays out the head of a section as a row: the icon tile, then a column of title, subtitle and, at
 * its end, the status chip. Whether a status is given to the constructor settles for good if
 * setStatus() has any effect; the first one goes through that same method.
 */
#include "apps/tepali_pos/settings/section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

SectionHeader::SectionHeader(SettingsSection section, std::optional<SettingsStatus> status, QWidget* parent)
    : QWidget(parent)
    , m_texts(new QVBoxLayout)
    , m_tellsStatus(status.has_value()) {
    setObjectName(QStringLiteral("cabecera-seccion"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::m + Space::xxs);
    row->addWidget(iconTile(iconOf(section), QColor::fromRgba(TepaliColors::kBrandPurple),
                            QColor::fromRgba(TepaliColors::kSoftFill), 56),
                   0, Qt::AlignTop);
    auto* texts = new QWidget;
    texts->setLayout(m_texts);
    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(Space::xs);
    m_texts->addWidget(label(titleOf(section), TextRole::titleLargeHeavy, Tone::neutral,
                             QStringLiteral("titulo-seccion"), kSettingsText));
    m_texts->addWidget(label(subtitleOf(section), TextRole::bodyMedium, Tone::muted, {}, kSettingsText));
    row->addWidget(texts, 1);
    if (status) {
        setStatus(*status);
    }
}

void SectionHeader::setStatus(const SettingsStatus& status) {
    // An equal label and tone keep the chip as it is. `m_chip` is tested first because `m_status`
    // holds nothing meaningful until a chip exists.
    if (!m_tellsStatus || (m_chip && m_status.label == status.label && m_status.tone == status.tone)) {
        return;
    }
    // The kit's chip is drawn from its state once: a new state takes a new chip.
    if (m_chip) {
        // Hidden at once, since deleteLater() frees it only when control returns to the event
        // loop.
        m_chip->hide();
        m_texts->removeWidget(m_chip);
        m_chip->deleteLater();
    }
    m_chip = new SettingsStatusChip(status);
    m_chip->setObjectName(QStringLiteral("estado-seccion"));
    m_chip->setAccessibleName(status.label);
    m_texts->addWidget(m_chip, 0, Qt::AlignLeft);
    m_status = status;
}

} // namespace tepali
