/*
 * Lays out a failure message in a centred column of limited width, followed by up to two action
 * buttons. Each callback decides whether its button exists: an empty function creates none. The
 * page keeps no state of its own, since the callbacks move into the signal connections and live as
 * long as those do.
 */
#include "apps/tepali_pos/startup/failure_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kFailureTextWidth = 520;

} // namespace

FailurePage::FailurePage(const QString& error, std::function<void()> onRetry, std::function<void()> onReset,
                         QWidget* parent)
    : QWidget(parent) {
    // The texts wrap in a column at most 520 wide, centred in the page.
    auto* box = new QWidget;
    box->setMaximumWidth(kFailureTextWidth);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The box has the only stretch factor, so it takes all the width up to its maximum, and the
    // zero-stretch spacers then share the remainder. On a page 1280 wide the box stops at 520 and
    // sits in the middle; on a narrow page it shrinks and its texts wrap.
    auto* row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(box, 1);
    row->addStretch(0);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    page->addStretch(1);
    page->addLayout(row);
    page->addStretch(1);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::m);
    column->addWidget(new IconView(TepaliIcon::error, 56, QColor::fromRgba(TepaliColors::kDanger)), 0,
                      Qt::AlignHCenter);

    column->addWidget(label(QStringLiteral("No se pudo abrir Tepali POS"), TextRole::titleLargeHeavy,
                            Tone::neutral, QStringLiteral("titulo-fallo"),
                            {.wrap = true, .alignment = Qt::AlignCenter}));

    // Replaced here so that the label is not left blank when a failure carries no text.
    const QString reason = error.isEmpty() ? QStringLiteral("Error desconocido") : error;
    QLabel* text = label(reason, TextRole::bodyLarge, Tone::muted, QStringLiteral("texto-fallo"),
                         {.wrap = true, .alignment = Qt::AlignCenter});
    // Lets the reason be selected with the mouse and copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);

    if (onRetry) {
        column->addSpacing(Space::s);
        auto* retry = new QPushButton(QStringLiteral("Reintentar"));
        retry->setObjectName(QStringLiteral("reintentar"));
        setButtonVariant(retry, ButtonVariant::outlined);
        // Moved only after the check above, which needs the function intact. With the page as
        // context, the connection ends when the page is destroyed.
        connect(retry, &QPushButton::clicked, this, std::move(onRetry));
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    if (onReset) {
        auto* reset = new QPushButton(QStringLiteral("Borrar datos de este equipo y volver a vincular"));
        reset->setObjectName(QStringLiteral("borrar-datos-del-equipo"));
        setButtonVariant(reset, ButtonVariant::text);
        connect(reset, &QPushButton::clicked, this, std::move(onReset));
        column->addWidget(reset, 0, Qt::AlignHCenter);
    }
}

} // namespace tepali
