/*
 * Builds the widgets that stand in for a list of dishes when there is nothing to list, plus the
 * small tool row of a tab. The three empty states each fill a column with a picture, a title and
 * optional extras, then hand it to one helper that centres it in a scroll area named by a key. The
 * functions keep no state and return widgets without a parent, so the caller must give them one or
 * delete them. User actions go back through the callbacks passed in.
 */
#include "apps/tepali_pos/sale/catalog/catalog_empty_states.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

// Wrapping lets long titles and hints break within the columns' width limit instead of widening
// them.
constexpr LabelLayout kCentred{.wrap = true, .alignment = Qt::AlignCenter};

QLabel* stateTitle(const QString& text) {
    return label(text, TextRole::figureXSmall, Tone::neutral, {}, kCentred);
}

QLabel* stateHint(const QString& text) {
    return label(text, TextRole::bodySemi, Tone::muted, {}, kCentred);
}

/// The column centred in a scroll area that lets it scroll when the room is short.
QWidget* centredState(QWidget* column, const QString& key) {
    // The key goes on the scroll area, the widget callers receive, so a lookup by object name
    // finds the whole state and not the inner column.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(key);
    setPageScroll(scroll, {.sideways = true, .clear = true});
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    // Equal stretches above and below share the spare height, so the column sits in the middle;
    // when the room is short they shrink to nothing.
    layout->addStretch(1);
    layout->addWidget(column, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The scroll area takes ownership of the holder, and with it the column. The holder's layout
    // is filled before this call, as QScrollArea expects.
    scroll->setWidget(holder);
    return scroll;
}

QPushButton* outlinedButton(const QString& text, const QIcon& icon, const QString& key) {
    auto* button = new QPushButton(icon, text);
    button->setObjectName(key);
    // Keeps Enter from pressing the button by default when it ends up inside a dialog.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    setButtonVariant(button, ButtonVariant::outlined);
    return button;
}

} // namespace

QWidget* emptyMessage(TepaliIcon icon, const QString& title, const std::optional<QString>& subtitle,
                      const QString& key) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(Space::s);
    layout->addWidget(new IconView(icon, 44, QColor::fromRgba(TepaliColors::kMuted)), 0, Qt::AlignHCenter);
    layout->addWidget(stateTitle(title));
    // Only a missing subtitle leaves the hint out; an empty string would still add a label and its
    // spacing.
    if (subtitle) {
        layout->addWidget(stateHint(*subtitle));
    }
    column->setMaximumWidth(420);
    return centredState(column, key);
}

QWidget* emptyTab(std::function<void()> onAddPlates) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(Space::s);
    layout->addWidget(new IconView(TepaliIcon::receipt, 56, QColor::fromRgba(TepaliColors::kMuted)), 0,
                      Qt::AlignHCenter);
    layout->addWidget(stateTitle(QStringLiteral("Esta pestaña no tiene platos")));
    layout->addWidget(stateHint(QStringLiteral("Agrega los que quieras, en el orden que quieras.")));
    auto* add = outlinedButton(QStringLiteral("Agregar platos"),
                               iconOf(TepaliIcon::add, 16, QColor::fromRgba(TepaliColors::kInk)),
                               QStringLiteral("agregar-platos-pestana"));
    // The button is also the connection's context, so the moved callback lives exactly as long as
    // the button. The callback must not be empty, since calling an empty std::function throws, and
    // whatever it captures has to outlive the button.
    QObject::connect(add, &QPushButton::clicked, add,
                     [onAddPlates = std::move(onAddPlates)] { onAddPlates(); });
    layout->addSpacing(Space::s);
    layout->addWidget(add, 0, Qt::AlignHCenter);
    column->setMaximumWidth(420);
    return centredState(column, QStringLiteral("pestana-vacia"));
}

QWidget* emptyCatalog(bool demo, bool loading) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(Space::s);
    // Loading is checked first and wins over `demo`: the ring and its title are returned under
    // their own key, without the hint or the width limit used below.
    if (loading) {
        layout->addWidget(new ProgressRing(36), 0, Qt::AlignHCenter);
        layout->addWidget(stateTitle(QStringLiteral("Descargando la carta…")));
        return centredState(column, QStringLiteral("carta-descargando"));
    }
    layout->addWidget(new IconView(TepaliIcon::restaurantMenu, 44, QColor::fromRgba(TepaliColors::kMuted)), 0,
                      Qt::AlignHCenter);
    layout->addWidget(stateTitle(QStringLiteral("Aún no hay productos en este equipo")));
    // The demonstration gets the title alone; the advice to check the connection and synchronise
    // is added only outside it.
    if (!demo) {
        layout->addWidget(
            stateHint(QStringLiteral("Revisa la conexión y toca «Sincronizar ahora» en Configuración.")));
    }
    column->setMaximumWidth(420);
    return centredState(column, QStringLiteral("carta-vacia"));
}

QWidget* tabTools(int count, std::function<void()> onEdit) {
    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("herramientas-pestana"));
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::m);
    auto* countLabel =
        new ElidedLabel(count == 1 ? QStringLiteral("1 plato") : QStringLiteral("%1 platos").arg(count), 1);
    countLabel->setObjectName(QStringLiteral("platos-pestana-cuenta"));
    TepaliTheme::setTextStyle(countLabel,
                              {textFont(TextRole::bodyStrong), QColor::fromRgba(TepaliColors::kMuted)});
    // The stretch of 1 gives the label the spare width, which pushes the edit button to the right
    // end of the row.
    row->addWidget(countLabel, 1);
    auto* edit = outlinedButton(QStringLiteral("Editar"),
                                iconOf(TepaliIcon::pencil, 16, QColor::fromRgba(TepaliColors::kInk)),
                                QStringLiteral("editar-pestana"));
    // Same terms as the button of the empty tab: the callback must be callable and is released
    // with its button.
    QObject::connect(edit, &QPushButton::clicked, edit, [onEdit = std::move(onEdit)] { onEdit(); });
    row->addWidget(edit);
    return tools;
}

} // namespace tepali
