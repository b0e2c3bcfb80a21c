/*
 * Builds the text lines and buttons of a banner and keeps the banner's row turned to suit its
 * width. The builders hand back widgets without a parent, so the caller's layout has to take them.
 * The turning is done by an event filter that the banner owns, and it needs no further call once
 * set up.
 */
#include "apps/tepali_pos/orders/parts/banner_parts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QWidget>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

namespace {

constexpr int kTextLines = 2;
constexpr int kButtonHeight = 48;
/// The least width a banner's two lines keep beside its actions: a line with an order's amount fits.
constexpr int kBannerTextRoom = 320;

/// Turns a banner's row as its width changes.
class NarrowBannerTurn : public QObject {
public:
    NarrowBannerTurn(QWidget* banner, QBoxLayout* row, QLayout* actions)
        : QObject(banner)
        , m_row(row)
        , m_actions(actions) {
        banner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A layout request counts too: actions that grow or shrink change the room left for the
        // text while the banner keeps its width.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            const int width = static_cast<QWidget*>(watched)->width();
            // With actions asking 300, a banner 600 wide leaves 300, less than 320, so they go
            // under the text; at 620 exactly 320 is left and they stay beside it.
            const QBoxLayout::Direction wanted = width - m_actions->sizeHint().width() < kBannerTextRoom
                                                     ? QBoxLayout::TopToBottom
                                                     : QBoxLayout::LeftToRight;
            if (m_row->direction() != wanted) {
                m_row->setDirection(wanted);
            }
        }
        // The event goes on to the banner, which still has to handle its own resize and layout.
        return false;
    }

private:
    QBoxLayout* m_row;
    QLayout* m_actions;
};

} // namespace

ElidedLabel* bannerLine(const QString& text, TextRole role, const QString& key) {
    auto* line = new ElidedLabel(text, kTextLines);
    line->setObjectName(key);
    TepaliTheme::setTextStyle(line, {textFont(role), QColor::fromRgba(TepaliColors::kSurface)});
    return line;
}

void setBannerLineColor(ElidedLabel* line, QColor color) {
    TepaliTheme::setTextStyle(line, {line->font(), color});
}

QPushButton* bannerButton(const QString& text, const QString& key, int width, bool filled, Tone tone) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    // Inside a dialog a push button is auto-default, and Enter could press it.
    button->setAutoDefault(false);
    setButtonVariant(button, filled ? ButtonVariant::filled : ButtonVariant::outlined);
    button->setMinimumSize(width, kButtonHeight);
    if (filled) {
        setBannerButtonTone(button, tone);
    } else {
        // This property also holds the tone's name on filled buttons, so setting a tone on an
        // outlined button would replace its outlined look.
        setStyleProperty(button, "bannerButton", QStringLiteral("outlined"));
    }
    return button;
}

void setBannerButtonTone(QPushButton* button, Tone tone) {
    setStyleProperty(button, "bannerButton", nameOf(tone));
}

void putActionsUnderNarrowText(QWidget* banner, QBoxLayout* row, QLayout* actions) {
    new NarrowBannerTurn(banner, row, actions);
}

} // namespace tepali
