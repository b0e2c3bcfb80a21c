/*
 * Builds a card with one name field, a length counter and the buttons to remove, cancel or save,
 * then turns the way it closes into an optional text. Saving and removing both go through finish,
 * which stores the outcome before accepting; cancelling leaves it unset, so an empty text and no
 * answer stay distinct. askTakeAwayName wraps this in a coroutine, so a caller awaits one value
 * instead of handling signals.
 */
#include "apps/tepali_pos/checkout/take_away_name_dialog.h"
#include "tepali_ui/theme/tepali_space.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/input/enter_key.h"

namespace tepali {

TakeAwayNameDialog::TakeAwayNameDialog(QWidget* context, std::optional<QString> takeAwayName)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = true})
    , m_takeAwayName(std::move(takeAwayName))
    , m_name(new QLineEdit)
    , m_count(new QLabel) {
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(QStringLiteral("Nombre del cliente"), theme.text(TextRole::headlineSmall),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::s);
    column()->addWidget(label(QStringLiteral("Sale en la comanda de cocina, en el papel y en Velkora."),
                              mutedText(TextRole::bodyMedium)));
    column()->addSpacing(Space::l + Space::xs);

    QLabel* nameLabel = label(QStringLiteral("Nombre"), theme.text(TextRole::bodyStrong));
    nameLabel->setBuddy(m_name);
    column()->addWidget(nameLabel);
    column()->addSpacing(Space::xs + Space::xxs);
    m_name->setObjectName(QStringLiteral("campo-nombre-cliente"));
    m_name->setPlaceholderText(QStringLiteral("Ej.: Rosa"));
    m_name->setMaxLength(kMaxLength);
    // Reads the member because the parameter has been moved from. The length limit is already set,
    // so a longer current name is cut to its first 30 characters here.
    m_name->setText(m_takeAwayName.value_or(QString()));
    column()->addWidget(m_name);
    column()->addSpacing(Space::xs);
    m_count->setObjectName(QStringLiteral("contador-nombre-cliente"));
    m_count->setAlignment(Qt::AlignRight);
    TepaliTheme::setTextStyle(m_count, mutedText(TextRole::bodySmall));
    column()->addWidget(m_count);
    column()->addSpacing(Space::l);

    QPushButton* remove =
        button(QStringLiteral("Quitar"), QStringLiteral("quitar-nombre-dialogo"), ButtonVariant::text);
    QPushButton* save =
        button(QStringLiteral("Guardar"), QStringLiteral("guardar-nombre-cliente"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({remove, cancelButton(), save}));
    // Shown before it has a parent, the button would open as a window of its own for a moment.
    remove->setVisible(m_takeAwayName.has_value());

    connect(m_name, &QLineEdit::textChanged, this, &TakeAwayNameDialog::showCount);
    setMainAction(save);
    // Enter clicks the button instead of calling finish, so both ways of saving share one path.
    connect(m_name, &QLineEdit::returnPressed, save, &QPushButton::click);
    connect(save, &QPushButton::clicked, this, [this] { finish(m_name->text()); });
    connect(remove, &QPushButton::clicked, this, [this] { finish(QString()); });
    focusOnOpen(m_name);
    // The prefilled text was set before textChanged was connected, so the counter needs this first
    // call.
    showCount();
}

void TakeAwayNameDialog::finish(QString name) {
    // Must come before accept, which closes the dialog and lets whoever waits for it read the
    // outcome.
    m_outcome = std::move(name);
    accept();
}

void TakeAwayNameDialog::showCount() {
    // Counts UTF-16 units, as the field's own limit does: "Rosa" shows 4/30, and an emoji stored
    // as a surrogate pair adds 2.
    m_count->setText(QStringLiteral("%1/%2").arg(m_name->text().size()).arg(kMaxLength));
}

QCoro::Task<std::optional<QString>> askTakeAwayName(QWidget* context, std::optional<QString> currentName) {
    auto* dialog = new TakeAwayNameDialog(context, std::move(currentName));
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

} // namespace tepali
