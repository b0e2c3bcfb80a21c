/*
 * Shows a short message floating over a window's content, with an optional button, and takes it
 * away after a time. `showPosMessage` dismisses the message the window has, if any, then creates
 * the new one as the window's child and starts its timer. The message watches the window's resize
 * events and places itself again with `posMessageMargins`. The object name ties this together: it
 * marks the current message, and dismissing clears it.
 */
#include "apps/tepali_pos/common/pos_message.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

const QString kMessageKey = QStringLiteral("mensaje-flotante");

/// The message: a dark rounded box over the window's content that follows the window's size.
class PosMessage : public QWidget {
public:
    PosMessage(QWidget* window, const QString& text, const std::optional<PosMessageAction>& action)
        : QWidget(window) {
        setObjectName(kMessageKey);
        // It floats over the window's content.
        setPlacedByHand(this);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m + Space::xxs, action ? Space::s : Space::l,
                                Space::m + Space::xxs);
        row->setSpacing(Space::s);
        auto* label = new QLabel(text);
        label->setObjectName(QStringLiteral("mensaje-flotante-texto"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        TepaliTheme::setTextStyle(label, {TepaliTheme::light().text(TextRole::bodyMedium).font,
                                          QColor::fromRgba(TepaliColors::kSurface)});
        row->addWidget(label, 1);
        if (action) {
            auto* button = new QPushButton(action->label);
            button->setObjectName(QStringLiteral("mensaje-flotante-accion"));
            setButtonVariant(button, ButtonVariant::textOnDark);
            // Dismissing first lets `onPressed` show a message of its own, which then finds no
            // current one to replace. The box is still alive during the call, as its deletion is
            // deferred.
            connect(button, &QPushButton::clicked, this, [this, onPressed = action->onPressed] {
                dismiss();
                if (onPressed) {
                    onPressed();
                }
            });
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        window->installEventFilter(this);
        place();
    }

    /// Hides the message at once; it is deleted when control returns to the event loop.
    void dismiss() {
        // Until the event loop deletes it the box is still a child of the window, so without its
        // name a search for the current message passes it by.
        setObjectName(QString());
        hide();
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            place();
        }
        // Only listens: the window must still handle its own events.
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(TepaliColors::kInk));
        painter.drawRoundedRect(QRectF(rect()), Radius::s, Radius::s);
    }

private:
    void place() {
        const QWidget* window = parentWidget();
        const QMargins margins = posMessageMargins(window->width());
        const int width = std::max(0, window->width() - margins.left() - margins.right());
        // The label wraps, so the height depends on the width given. `heightForWidth` answers -1
        // when the layout has no such dependence, and the size hint then serves.
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        setGeometry(margins.left(), window->height() - margins.bottom() - height, width, height);
        // Puts the box back above siblings that were added or raised since it was last placed.
        raise();
    }
};

} // namespace

QMargins posMessageMargins(int windowWidth) {
    if (windowWidth < TepaliAppShell::kTabletWidth) {
        // In a window 800 high the message then ends at 712.
        constexpr int kClearOfBottomBar = 88;
        return QMargins(Space::l, 0, Space::l, kClearOfBottomBar);
    }
    constexpr int kTicketColumn = 376;
    constexpr int kNarrowestMessage = 280;
    // The ticket's column is left free only if at least 280 px remain for the message, that is
    // from a window width of 656 plus `Space::l`. Below that the message runs the full width
    // between equal side margins.
    const bool clearOfTicket = windowWidth - Space::l - kTicketColumn >= kNarrowestMessage;
    return QMargins(Space::l, 0, clearOfTicket ? kTicketColumn : Space::l, Space::l);
}

void showPosMessage(QWidget* context, const QString& text, std::optional<PosMessageAction> action,
                    PosMessageDurations durations) {
    QWidget* window = context->window();
    // Only the message shown now carries the key: a dismissed one gives it up.
    if (auto* shown = window->findChild<QWidget*>(kMessageKey, Qt::FindDirectChildrenOnly)) {
        // The cast relies on no other direct child of the window using this name.
        static_cast<PosMessage*>(shown)->dismiss();
    }
    auto* message = new PosMessage(window, text, action);
    message->show();
    // With `message` as its context the timer dies with it, so a message already dismissed and
    // deleted is never touched.
    QTimer::singleShot(action ? durations.withAction : durations.plain, message,
                       [message] { message->dismiss(); });
}

} // namespace tepali
