/*
 * Builds the dialog that names a new tab and decides whether the name is accepted. Enter and
 * "Crear" both lead to `create`, which checks the text against the tabs given at opening. A
 * refusal is shown and the dialog stays open; an accepted name is cleaned, kept in `m_outcome` and
 * closes it. Any other way of closing leaves `m_outcome` empty.
 */
#include "apps/tepali_pos/sale/catalog/new_tab_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

NewTabDialog::NewTabDialog(QWidget* context, QList<CatalogTab> tabs)
    : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true})
    , m_tabs(std::move(tabs))
    , m_name(new QLineEdit)
    , m_error(new QLabel) {
    setObjectName(QStringLiteral("nueva-pestana-dialogo"));
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(QStringLiteral("Nueva pestaña"), theme.text(TextRole::headlineSmall),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::s);
    column()->addWidget(label(QStringLiteral("Ponle un nombre corto. Después eliges sus platos y su orden."),
                              mutedText(TextRole::bodyMedium)));
    column()->addSpacing(Space::l + Space::xs);
    QLabel* nameLabel = label(QStringLiteral("Nombre"), theme.text(TextRole::bodyStrong));
    nameLabel->setBuddy(m_name);
    column()->addWidget(nameLabel);
    column()->addSpacing(Space::xs + Space::xxs);
    m_name->setObjectName(QStringLiteral("nombre-nueva-pestana"));
    m_name->setMaxLength(CatalogTab::maxNameLength);
    m_name->setText(CatalogTab::suggestNameFor(m_tabs));
    column()->addWidget(m_name);
    column()->addSpacing(Space::xs);
    m_error->setObjectName(QStringLiteral("error-nueva-pestana"));
    m_error->setWordWrap(true);
    TextStyle danger = theme.text(TextRole::bodySmall);
    danger.color = QColor::fromRgba(TepaliColors::kDanger);
    TepaliTheme::setTextStyle(m_error, danger);
    // Room kept for the refusal: "Crear" stays where the finger goes back to after it.
    keepLineRoom(m_error);
    m_error->hide();
    column()->addWidget(m_error);
    column()->addSpacing(Space::l);
    QPushButton* create =
        button(QStringLiteral("Crear"), QStringLiteral("crear-pestana"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), create}));

    // A refusal speaks of the text that was checked, so the first edit takes it away. Connected
    // after the proposal is set, this does not run for it.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        m_error->hide();
        setFieldError(m_name, false);
    });
    connect(m_name, &QLineEdit::returnPressed, this, &NewTabDialog::create);
    connect(create, &QPushButton::clicked, this, &NewTabDialog::create);
    focusOnOpen(m_name);
}

void NewTabDialog::showEvent(QShowEvent* event) {
    // The selection waits for the next turn of the event loop, once the events of the opening are
    // handled. With `m_name` as its context, the call is dropped if the field is gone by then.
    PosDialog::showEvent(event);
    // The first key typed replaces the proposal.
    QTimer::singleShot(0, m_name, [this] { m_name->selectAll(); });
}

void NewTabDialog::create() {
    // No value means that the name can be used.
    if (const auto problem = CatalogTab::nameProblem(m_name->text(), m_tabs)) {
        m_error->setText(*problem);
        m_error->show();
        setFieldError(m_name, true);
        // The message wraps and may need more height than the dialog had without it.
        relayout();
        return;
    }
    // Set before `accept`, whose signals may lead a listener to read `outcome()` at once.
    m_outcome = CatalogTab::cleanName(m_name->text());
    accept();
}

} // namespace tepali
