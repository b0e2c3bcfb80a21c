/*
 * Swaps between two views of a payment that is not cash, a plain note and the Yape section, as the
 * draft says whether alerts are used. Both are made at the start and stay in the layout, so
 * `yape()` answers the same widget throughout and connections to it hold.
 */
#include "apps/tepali_pos/checkout/parts/other_method_section.h"

#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/checkout/parts/yape_section.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

OtherMethodSection::OtherMethodSection(bool wide, QWidget* parent)
    : QWidget(parent)
    , m_note(tepali::label(QString(), TextRole::labelLarge, Tone::muted))
    , m_yape(new YapeSection) {
    setObjectName(QStringLiteral("otro-metodo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Space::s, 0, 0);
    layout->setSpacing(Space::s);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    layout->addWidget(m_yape);
    if (wide) {
        layout->addWidget(
            tepali::label(QStringLiteral("Enter cobra · Esc cierra"), TextRole::labelMedium, Tone::muted));
    }
}

void OtherMethodSection::showDraft(const PaymentDraft& draft, const PaymentAlertsWatch& watch,
                                   bool showOthers) {
    showPart(this, draft.takesOtherMethod());
    if (!draft.takesOtherMethod()) {
        // For cash the parts keep their last contents, which does no harm while hidden: the next
        // draft with another method refreshes the part it shows in the same call.
        return;
    }
    const bool alerts = draft.usesAlerts();
    if (alerts) {
        m_yape->showDraft(draft, watch, showOthers);
    } else {
        m_note->setText(manualNoteText(draft.method()));
    }
    // Opposite conditions, so the note and the Yape section are never both asked for.
    showPart(m_note, !alerts);
    showPart(m_yape, alerts);
}

} // namespace tepali
