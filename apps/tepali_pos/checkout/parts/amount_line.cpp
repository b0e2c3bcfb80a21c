#include "apps/tepali_pos/checkout/parts/amount_line.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

#include "apps/tepali_pos/checkout/parts/close_button.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

AmountLine::AmountLine(std::optional<Tone> tone, const QString& removeKey, QWidget* parent)
    : QWidget(parent)
    , m_label(tepali::label(QString(), TextRole::bodySemi, tone.value_or(Tone::muted)))
    , m_amount(tepali::label(QString(), TextRole::lineStrong, tone.value_or(Tone::neutral))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    row->setSpacing(Space::s);
    row->addWidget(m_label, 1);
    row->addWidget(m_amount);
    if (!removeKey.isEmpty()) {
        QAbstractButton* remove =
            closeIconButton(QStringLiteral("Quitar descuento"), [this] { Q_EMIT removeAsked(); });
        remove->setObjectName(removeKey);
        row->addWidget(remove);
    }
}

void AmountLine::showLine(const QString& label, const QString& amount) {
    m_label->setText(label);
    m_amount->setText(amount);
}

} // namespace tepali
