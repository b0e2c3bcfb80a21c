#include "apps/tepali_pos/common/void_reason_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/dialog_icons.h"
#include "apps/tepali_pos/common/reason_choice.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

namespace {

constexpr int kReasonIcon = 28;

/// The grey box listing what the action affects, one label and value a line.
QWidget* summaryBox(const QList<VoidReasonDialog::SummaryRow>& rows) {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("resumen-anulacion"));
    box->setStyleSheet(QStringLiteral("QFrame#resumen-anulacion { background: %1; border: 1px solid %2; "
                                      "border-radius: 14px; }")
                           .arg(QColor::fromRgba(TepaliColors::kPage).name(),
                                QColor::fromRgba(TepaliColors::kHairline).name()));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    TextStyle valueStyle = TepaliTheme::light().text(TextRole::bodyMedium);
    valueStyle.font.setWeight(QFont::ExtraBold);
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(PosDialog::label(rows[row].first, PosDialog::mutedText(TextRole::bodyMedium)), row, 0,
                        Qt::AlignTop);
        QLabel* value = PosDialog::label(rows[row].second, valueStyle);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(value, row, 1);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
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
    heading->setSpacing(12);
    heading->addWidget(new AnyIconView(DialogIcon::block, kReasonIcon, danger));
    heading->addWidget(label(title, theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")),
                       1);
    column()->addLayout(heading);
    if (!summary.isEmpty()) {
        column()->addSpacing(16);
        column()->addWidget(summaryBox(summary));
    }
    if (note) {
        column()->addSpacing(12);
        column()->addWidget(label(*note, mutedText(TextRole::bodyMedium), QStringLiteral("nota-anulacion")));
    }
    column()->addSpacing(18);
    TextStyle caption = theme.text(TextRole::titleSmall);
    caption.font.setWeight(QFont::Bold);
    column()->addWidget(label(QStringLiteral("Motivo"), caption));
    column()->addSpacing(10);
    column()->addWidget(m_choice);

    TextStyle errorStyle = theme.text(TextRole::bodyMedium);
    errorStyle.font.setWeight(QFont::ExtraBold);
    errorStyle.color = danger;
    TepaliTheme::setTextStyle(m_error, errorStyle);
    m_error->hide();
    column()->addSpacing(8);
    column()->addWidget(m_error);
    column()->addSpacing(16);

    QPushButton* confirm = button(confirmLabel, QStringLiteral("confirmar-anulacion"), ButtonVariant::filled);
    confirm->setStyleSheet(QStringLiteral("QPushButton:enabled { background: %1; } QPushButton:pressed { "
                                          "background: #8f1c13; }")
                               .arg(danger.name()));
    column()->addWidget(confirm);
    column()->addSpacing(4);
    column()->addWidget(cancelButton());

    connect(confirm, &QPushButton::clicked, this, &VoidReasonDialog::_confirm);
    connect(m_choice, &ReasonChoice::edited, this, [this] { showError(std::nullopt); });
}

void VoidReasonDialog::_confirm() {
    const std::optional<QString> reason = m_choice->reason();
    if (!reason) {
        showError(m_choice->missingMessage());
        return;
    }
    m_outcome = reason;
    accept();
}

void VoidReasonDialog::showError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

} // namespace tepali
