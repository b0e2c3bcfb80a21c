/*
 * Builds a band with an icon, two lines of text and buttons, and reports clicks through the two
 * callbacks it is given. Whether the update is mandatory is read once in the constructor and
 * settles wording, colours, icon and which buttons exist, so another update needs another banner.
 * The outer layout's direction is the one thing that changes afterwards: each resize passes the
 * new width to `arrange`, and `inOneRow` reads the result back from the layout.
 */
#include "apps/tepali_pos/update/app_update_banner.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kUpdateCircle = 36;
constexpr int kUpdateButtonHeight = 48;

// Icon and install button both take their tone from here, so they agree on how a mandatory update
// looks.
Tone toneOf(bool mandatory) {
    return mandatory ? Tone::danger : Tone::brand;
}

QColor accentOf(bool mandatory) {
    return QColor::fromRgba(colorsOf(toneOf(mandatory)).accent);
}

/// The tone's glyph in a tinted 36-pixel circle.
class BannerIcon : public QWidget {
public:
    explicit BannerIcon(bool mandatory)
        : m_mandatory(mandatory) {
        setFixedSize(kUpdateCircle, kUpdateCircle);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = accentOf(m_mandatory);
        // The circle is a faint wash of the accent, and the glyph is then drawn over it in the
        // full accent. Filling it opaque would make the glyph vanish into it.
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect());
        // Eight pixels off each side of the 36-pixel circle leave a 20-pixel square for the glyph.
        paintIcon(painter, m_mandatory ? TepaliIcon::priority : TepaliIcon::download,
                  QRectF(rect()).adjusted(8, 8, -8, -8), accentOf(m_mandatory));
    }

private:
    bool m_mandatory;
};

} // namespace

AppUpdateBanner::AppUpdateBanner(const AppUpdate& update, const QString& title, std::function<void()> onLater,
                                 std::function<void()> onUpdate, QWidget* parent)
    : QWidget(parent)
    , m_mandatory(update.mandatory())
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    setObjectName(QStringLiteral("aviso-actualizacion"));
    const QString version = update.latest().version();
    const QString installed = update.installed().version();
    const QString headline = m_mandatory
                                 ? QStringLiteral("Actualización importante de %1: %2").arg(title, version)
                                 : QStringLiteral("Hay una versión nueva de %1: %2").arg(title, version);
    const QString detail =
        m_mandatory
            ? QStringLiteral("Tienes la %1. Actualiza hoy, cuando haya poco movimiento.").arg(installed)
            : QStringLiteral("Tienes la %1. Se instala encima, sin borrar nada.").arg(installed);

    // Texts and buttons each get a widget of their own, so that turning the outer layout moves
    // them as two blocks and leaves the order inside each block alone.
    auto* texts = new QWidget;
    auto* textRow = new QHBoxLayout(texts);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(Space::m);
    textRow->addWidget(new BannerIcon(m_mandatory), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(Space::xxs);
    lines->addWidget(label(headline, TextRole::lineHeavy, Tone::neutral,
                           QStringLiteral("aviso-actualizacion-titulo"), {.wrap = true}));
    lines->addWidget(label(detail, TextRole::bodyMedium, Tone::neutral,
                           QStringLiteral("aviso-actualizacion-detalle"), {.wrap = true}));
    // The stretch gives the lines the width left over by the icon, which is the room they wrap in.
    textRow->addLayout(lines, 1);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(Space::s);
    // The stretch in front pushes the buttons to the right edge, also when they have a whole row
    // to themselves.
    buttonRow->addStretch(1);
    // For a mandatory update the button is not created at all, rather than hidden or disabled, so
    // a lookup by its name finds nothing.
    if (!m_mandatory) {
        auto* later = new QPushButton(QStringLiteral("Después"));
        later->setObjectName(QStringLiteral("aviso-actualizacion-despues"));
        setButtonVariant(later, ButtonVariant::text);
        later->setMinimumHeight(kUpdateButtonHeight);
        // The lambda holds its own copy of the callback. An empty one is allowed and makes the
        // click do nothing, where calling it would throw std::bad_function_call.
        connect(later, &QPushButton::clicked, this, [onLater] {
            if (onLater) {
                onLater();
            }
        });
        buttonRow->addWidget(later);
    }
    auto* install =
        new QPushButton(iconOf(TepaliIcon::download, 20, QColor::fromRgba(TepaliColors::kSurface)),
                        QStringLiteral("Actualizar"));
    install->setObjectName(QStringLiteral("aviso-actualizacion-actualizar"));
    setButtonVariant(install, ButtonVariant::filled);
    install->setMinimumHeight(kUpdateButtonHeight);
    setTone(install, toneOf(m_mandatory));
    connect(install, &QPushButton::clicked, this, [onUpdate] {
        if (onUpdate) {
            onUpdate();
        }
    });
    buttonRow->addWidget(install);

    m_layout->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    m_layout->setSpacing(Space::m);
    // In one row the texts take the spare width and the buttons keep to what they need.
    m_layout->addWidget(texts, 1);
    m_layout->addWidget(buttons, 0);
    // No resize event has arrived yet, so the first direction comes from the width the widget has
    // at construction.
    arrange(width());
}

bool AppUpdateBanner::inOneRow() const {
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void AppUpdateBanner::arrange(int width) {
    // The bound is inclusive: 620 gives a row, 619 a column.
    m_layout->setDirection(width >= kRowFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void AppUpdateBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The event's new size decides the direction, so the layout follows each width the banner is
    // given.
    arrange(event->size().width());
}

void AppUpdateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(),
                     QColor::fromRgba(m_mandatory ? TepaliColors::kDangerTint : TepaliColors::kBrandTint));
    // A hairline on the bottom pixel row, drawn after the tint so that the fill does not cover it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(TepaliColors::kHairline));
}

} // namespace tepali
