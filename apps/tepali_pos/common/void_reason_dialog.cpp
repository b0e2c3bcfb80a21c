#include "apps/tepali_pos/common/void_reason_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/common/reason_choice.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

namespace {

constexpr int kReasonIcon = 28;

/// The grey box listing what the action affects, one label and value a line.
QWidget* summaryBox(const QList<VoidReasonDialog::SummaryRow>& rows) {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("resumen-anulacion"));
    setQuietPanel(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(Space::m + Space::xxs, Space::m, Space::m + Space::xxs, Space::m);
    grid->setHorizontalSpacing(Space::m);
    grid->setVerticalSpacing(Space::xs + Space::xxs);
    const TextStyle valueStyle = TepaliTheme::light().text(TextRole::bodyHeavy);
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(PosDialog::label(rows[row].first, PosDialog::mutedText(TextRole::bodyMedium)), row, 0,
                        Qt::AlignTop);
        QLabel* value = PosDialog::label(rows[row].second, valueStyle);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(value, row, 1);
    }
    // The label takes the rest of its line and the value what it needs, wrapping only when it must: a
    // label wrapped at half the width ("Devolver en / Efectivo") takes a phone's room from the reasons.
    grid->setColumnStretch(0, 1);
    return box;
}

} // namespace

VoidReasonDialog::VoidReasonDialog(QWidget* context, QString title, QString confirmLabel, QStringList reasons,
                                   QList<SummaryRow> summary, std::optional<QString> note,
                                   bool closesOnBarrier)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = closesOnBarrier})
    , m_choice(new ReasonChoice(reasons))
    , m_error(
          label(QString(), TepaliTheme::light().text(TextRole::bodyMedium), QStringLiteral("error-motivo"))) {
    const TepaliTheme theme = TepaliTheme::light();
    const QColor danger = QColor::fromRgba(TepaliColors::kDanger);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(Space::m);
    heading->addWidget(new IconView(TepaliIcon::block, kReasonIcon, danger));
    heading->addWidget(label(title, theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")),
                       1);
    column()->addLayout(heading);
    if (!summary.isEmpty()) {
        column()->addSpacing(Space::l);
        column()->addWidget(summaryBox(summary));
    }
    if (note) {
        column()->addSpacing(Space::m);
        column()->addWidget(label(*note, mutedText(TextRole::bodyMedium), QStringLiteral("nota-anulacion")));
    }
    column()->addSpacing(Space::l + Space::xxs);
    column()->addWidget(label(QStringLiteral("Motivo"), theme.text(TextRole::bodyStrong)));
    column()->addSpacing(Space::s + Space::xxs);
    column()->addWidget(m_choice);

    TextStyle errorStyle = theme.text(TextRole::bodyHeavy);
    errorStyle.color = danger;
    TepaliTheme::setTextStyle(m_error, errorStyle);
    m_error->hide();
    // The confirm button under the error stays where the finger is when the error shows.
    keepLineRoom(m_error);
    column()->addSpacing(Space::s);
    column()->addWidget(m_error);

    // However far the reasons scroll on a short window, the confirm button and "Cancelar" stay in
    // sight under them, inside the card.
    QPushButton* confirm = button(confirmLabel, QStringLiteral("confirmar-anulacion"), ButtonVariant::filled);
    setTone(confirm, Tone::danger);
    auto* footer = new QWidget;
    auto* actions = new QVBoxLayout(footer);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(Space::xs);
    actions->addWidget(confirm);
    actions->addWidget(cancelButton());
    setFooter(footer);

    connect(confirm, &QPushButton::clicked, this, &VoidReasonDialog::_confirm);
    connect(m_choice, &ReasonChoice::edited, this, [this] { showError(std::nullopt); });

    // Nothing is voided without a reason: a window too short to show every reason as the dialog
    // opens gives them the card's margins.
    if (!showsWholeOnOpening(m_choice)) {
        tightenMargins();
    }
}

void VoidReasonDialog::_confirm() {
    const std::optional<QString> reason = m_choice->reason();
    if (!reason) {
        showError(m_choice->missingMessage());
        // The refusal names the reasons, or the reason left blank: it comes into sight, and the
        // sentence under it that says why.
        scrollTo(m_choice->missingPart());
        scrollTo(m_error);
        return;
    }
    m_outcome = reason;
    accept();
}

void VoidReasonDialog::showError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_choice->markMissing(error.has_value());
}

} // namespace tepali
