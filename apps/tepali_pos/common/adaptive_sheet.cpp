/*
 * Shows content over a window either as a centred dialog or as a sheet fixed to the bottom edge,
 * chosen once from the window's size at opening. AdaptiveSheet fills the window as the barrier and
 * places a SheetPanel that holds the content, while the panel draws its own shape and handles
 * dragging. Closing by the user ends in reject, which may refuse or first await a check; pop
 * closes with a value and skips both. Changes in the content's layout are caught by an event
 * filter that places the panel again.
 */
#include "apps/tepali_pos/common/adaptive_sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/placed_by_hand.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

constexpr int kDialogRadius = Radius::dialog;
constexpr int kSheetRadius = Radius::sheet;
/// Room above a narrow sheet's content for the grab handle.
constexpr int kHandleRoom = 22;
/// The least room between a centred dialog and the window's top and bottom.
constexpr int kDialogEdge = 20;

/// The visible part of the sheet: rounded, clipped to its shape.
class SheetPanel : public QWidget {
public:
    SheetPanel(bool wide, QColor fill)
        : m_wide(wide)
        , m_fill(std::move(fill)) {
        setObjectName(QStringLiteral("hoja-adaptable"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, wide ? 0 : kHandleRoom, 0, 0);
        layout->setSpacing(0);
    }

    QPainterPath shape() const {
        QPainterPath path;
        const QRectF box(rect());
        if (m_wide) {
            path.addRoundedRect(box, kDialogRadius, kDialogRadius);
        } else {
            // Top corners rounded; the bottom ones fall below the panel, so they show square.
            path.addRoundedRect(box.adjusted(0, 0, 0, kSheetRadius), kSheetRadius, kSheetRadius);
        }
        return path;
    }

protected:
    // The mask follows the same shape as the painting, so the barrier shows through the cut
    // corners. It has to be rebuilt at each size.
    void resizeEvent(QResizeEvent*) override { setMask(QRegion(shape().toFillPolygon().toPolygon())); }

    // A bottom sheet follows a drag down its top and closes when let go far enough down.
    void mousePressEvent(QMouseEvent* event) override {
        // Only a bottom sheet records a start point; for a dialog it stays empty, and the move and
        // release handlers then do nothing.
        m_dragFrom = m_wide ? std::nullopt : std::optional<QPointF>(event->globalPosition());
        m_restingTop = y();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragFrom) {
            // Uses global positions because the panel moves under the pointer, which would shift
            // local ones. The panel never rises above its resting place: with a resting top of 60
            // and a press at 300, a pointer at 350 puts it at 110 and one at 280 leaves it at 60.
            move(x(), m_restingTop + std::max(0, qRound(event->globalPosition().y() - m_dragFrom->y())));
        }
    }

    void mouseReleaseEvent(QMouseEvent*) override {
        if (!m_dragFrom) {
            return;
        }
        // The drag must cover more than a third of the height before closing is tried: a 600 pixel
        // panel goes back at 200 and tries to close at 201.
        m_dragFrom.reset();
        // A sheet that stays open (busy, or asking first) goes back up.
        if (y() - m_restingTop <= height() / 3 || !parentWidget()->close()) {
            move(x(), m_restingTop);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawPath(shape());
        if (!m_wide) {
            painter.setBrush(QColor::fromRgba(TepaliColors::kHairline));
            // The handle ends 13 pixels from the top, inside the 22 pixels that the layout margin
            // keeps free of content.
            const QRectF handle((width() - 32) / 2.0, 9, 32, 4);
            painter.drawRoundedRect(handle, handle.height() / 2, handle.height() / 2);
        }
    }

private:
    bool m_wide;
    QColor m_fill;
    std::optional<QPointF> m_dragFrom;
    int m_restingTop = 0;
};

} // namespace

bool AdaptiveSheet::fitsDialog(const QWidget* window) {
    return window->width() >= kWideFrom && window->height() >= kTallFrom;
}

AdaptiveSheet* AdaptiveSheet::of(const QWidget* context) {
    // Starts with the context itself, so a sheet passed as context finds itself.
    for (const QWidget* widget = context; widget; widget = widget->parentWidget()) {
        if (auto* sheet = qobject_cast<AdaptiveSheet*>(const_cast<QWidget*>(widget))) {
            return sheet;
        }
    }
    return nullptr;
}

bool AdaptiveSheet::isWide(const QWidget* context) {
    const AdaptiveSheet* sheet = context ? of(context) : nullptr;
    return sheet && sheet->wide();
}

// The panel's colour is read from m_options because the parameter has been moved from, which needs
// m_options to be declared before m_panel. The optional sheet colour applies only to the narrow
// form.
AdaptiveSheet::AdaptiveSheet(QWidget* window, bool wide, AdaptiveSheetOptions options)
    : WindowLayer(window)
    , m_wide(wide)
    , m_options(std::move(options))
    , m_panel(
          new SheetPanel(wide, wide ? QColor::fromRgba(TepaliColors::kPage)
                                    : m_options.sheetColor.value_or(QColor::fromRgba(TepaliColors::kPage)))) {
    m_panel->setParent(this);
    setPlacedByHand(m_panel);
    // Content that shows or hides lines asks its panel for a new layout: the panel is placed again.
    m_panel->installEventFilter(this);
}

void AdaptiveSheet::setContent(QWidget* content) {
    m_panel->layout()->addWidget(content);
    // A close button built before its content joins the sheet finds no sheet above it and hides
    // itself. This sets the right visibility once the form is known; only descendants of the
    // content are searched, not the content itself.
    for (AdaptiveSheetClose* close : content->findChildren<AdaptiveSheetClose*>()) {
        close->setVisible(m_wide);
    }
}

void AdaptiveSheet::pop(QVariant value) {
    // Stored before done, so the value is ready when the closing is announced.
    m_popped = std::move(value);
    done(QDialog::Accepted);
}

void AdaptiveSheet::reject() {
    // Also drops repeated attempts while a check is running, so the user is not asked twice.
    if (m_closeRefused || m_closeAsked) {
        return;
    }
    if (!m_closeCheck) {
        QDialog::reject();
        return;
    }
    closeOnceChecked();
}

QCoro::Task<> AdaptiveSheet::closeOnceChecked() {
    // The sheet may be destroyed during the wait, so no member may be touched afterwards until
    // this pointer has been tested.
    const QPointer<AdaptiveSheet> self(this);
    m_closeAsked = true;
    auto checking = m_closeCheck();
    const bool closes = co_await std::move(checking);
    if (!self) {
        co_return;
    }
    m_closeAsked = false;
    // The state is tested again because the sheet may have been closed by pop, or closing refused,
    // while the check ran.
    if (closes && isVisible() && !m_closeRefused) {
        // Calls the base version directly; the sheet's own reject would start the check again.
        QDialog::reject();
    }
}

void AdaptiveSheet::layOut() {
    placePanel(false);
}

void AdaptiveSheet::placePanel(bool keepTop) {
    // The tallest form asks for an unlimited height and relies on the limits below to cut it to
    // the window.
    const QSize wanted = m_options.tallest ? QSize(0, QWIDGETSIZE_MAX) : m_panel->sizeHint();
    if (m_wide) {
        const int width = std::min(m_options.maxWidth, this->width() - 2 * 24);
        // The smaller limit wins: a window 800 high allows 736, its 92 percent, while one 400 high
        // allows 360, which leaves 20 pixels above and below. A panel without height-for-width
        // reports -1, so its size hint is used.
        const int height = std::min({std::max(wanted.height(), m_panel->heightForWidth(width)),
                                     qFloor(this->height() * 0.92), this->height() - 2 * kDialogEdge});
        // A shown dialog keeps its top and grows downwards, so that what is under the finger stays;
        // it moves up only as far as it must to stay inside the window.
        const int top = keepTop ? std::min(m_panel->y(), this->height() - kDialogEdge - height)
                                : (this->height() - height) / 2;
        m_panel->setGeometry((this->width() - width) / 2, top, width, height);
    } else {
        // Fixed to the bottom edge, so a change in height moves the top, whatever keepTop says.
        const int height = std::min(wanted.height(), qFloor(this->height() * 0.9));
        m_panel->setGeometry(0, this->height() - height, this->width(), height);
    }
}

bool AdaptiveSheet::eventFilter(QObject* watched, QEvent* event) {
    // Before the sheet is shown there is no top worth keeping, and layOut does the first placing.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && isVisible()) {
        placePanel(true);
    }
    return WindowLayer::eventFilter(watched, event);
}

void AdaptiveSheet::mousePressEvent(QMouseEvent* event) {
    // The barrier is everything outside the panel.
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        reject();
    }
}

void AdaptiveSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kBarrier));
}

AdaptiveSheetClose::AdaptiveSheetClose(QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("cerrar-ventana"));
    setLayerRole(this, LayerRole::wayOut);
    setToolTip(QStringLiteral("Cerrar (Esc)"));
    setAccessibleName(QStringLiteral("Cerrar"));
    setIcon(iconOf(TepaliIcon::close, 20, QColor::fromRgba(TepaliColors::kMuted)));
    setIconSize(QSize(20, 20));
    setFixedSize(kTouchTarget, kTouchTarget);
    setButtonVariant(this, ButtonVariant::round);
    setVisible(AdaptiveSheet::isWide(parent));
    // Looks for the sheet at the time of the click, since the button may be built before it is
    // inside one. Using close leads to the same checks as Escape.
    connect(this, &QToolButton::clicked, this, [this] {
        if (AdaptiveSheet* sheet = AdaptiveSheet::of(this)) {
            sheet->close();
        }
    });
}

AdaptiveSheet* openAdaptiveSheet(QWidget* context, const std::function<QWidget*(AdaptiveSheet*)>& builder,
                                 AdaptiveSheetOptions options) {
    QWidget* window = context->window();
    auto* sheet = new AdaptiveSheet(window, AdaptiveSheet::fitsDialog(window), std::move(options));
    // The builder runs before the sheet opens and receives it, so the content can keep the pointer
    // and later call pop. It must return a widget, because setContent uses the result without a
    // null check.
    sheet->setContent(builder(sheet));
    sheet->open();
    return sheet;
}

} // namespace tepali
