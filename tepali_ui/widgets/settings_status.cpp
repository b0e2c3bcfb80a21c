/*
 * Lays out a status in three forms, a dotted line, a chip and a banner, with colours and icons
 * looked up from the tone. The look is settled in the constructor, so a changed status needs a new
 * widget.
 */
#include "tepali_ui/widgets/settings_status.h"

#include <QHBoxLayout>
#include <QLabel>

#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

SettingsStatusLabel::SettingsStatusLabel(const SettingsStatus& status, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::xs + Space::xxs);
    row->addWidget(new PosDot(styleOf(status.tone).accent, 8));
    // Takes the rest of the row through its stretch. The text stays muted whatever the status, so
    // only the dot carries the tone's colour.
    auto* text = new ElidedLabel(status.label);
    text->setFont(textFont(TextRole::noteSemi));
    setTone(text, Tone::muted);
    row->addWidget(text, 1);
}

// The base class needs the background before the body runs, hence a second styleOf call below for
// the icon.
SettingsStatusChip::SettingsStatusChip(const SettingsStatus& status, QWidget* parent)
    : RoundedSurface(styleOf(status.tone).background, Radius::pill, std::nullopt, parent) {
    const ToneStyle tone = styleOf(status.tone);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::s + Space::xxs, Space::xs + Space::hairline, Space::s + Space::xxs,
                            Space::xs + Space::hairline);
    row->setSpacing(Space::xs + Space::xxs);
    row->addWidget(new IconView(tone.icon, 16, tone.foreground));
    row->addWidget(label(status.label, TextRole::noteStrong, toneOf(status.tone), {}, {.wrap = true}));
    // Maximum lets the chip shrink below its preferred width but not grow past it, so it does not
    // stretch across a row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

SettingsBanner::SettingsBanner(const QString& text, SettingsTone tone, QWidget* action, QWidget* parent)
    : RoundedSurface(styleOf(tone).background, Radius::m, std::nullopt, parent) {
    const ToneStyle style = styleOf(tone);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    row->setSpacing(Space::m);
    row->addWidget(new IconView(style.icon, 22, style.foreground));
    // The stretch gives the text the spare width and pushes an action to the end; a null action
    // just leaves the text there.
    row->addWidget(label(text, TextRole::bodyStrong, toneOf(tone), {}, {.wrap = true}), 1);
    if (action) {
        row->addWidget(action);
    }
}

} // namespace tepali
