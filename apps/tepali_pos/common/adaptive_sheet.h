#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QToolButton>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "tepali_data/async/signal_wait.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

struct AdaptiveSheetOptions {
    /// The widest the centred dialog may be.
    int maxWidth = 1040;
    /// The bottom sheet's background; the page grey when none. The centred dialog ignores it.
    std::optional<QColor> sheetColor;
    /// Whether the sheet takes the most height it is given whatever its content asks, so that content
    /// that changes never resizes it; the content scrolls inside.
    bool tallest = false;
};

/// A task view opened by showAdaptiveSheet: a centred dialog on a window at least 720 by 500
/// logical pixels (wide) and a bottom sheet otherwise. It covers its window with a dimmed barrier:
/// a click on the barrier, Escape, the close button or a swipe down ask it to close, which it
/// refuses while closing is refused (a busy payment sheet) and does only once its close check says
/// so (a payment sheet that would drop the payments it took asks the cashier first).
class AdaptiveSheet : public WindowLayer {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 720;
    static constexpr int kTallFrom = 500;

    /// Whether `window` is large enough for the centred dialog.
    static bool fitsDialog(const QWidget* window);

    /// The sheet that holds `context`, or none.
    static AdaptiveSheet* of(const QWidget* context);
    /// Whether `context` lies in a sheet opened as a centred dialog; false outside any sheet.
    static bool isWide(const QWidget* context);

    AdaptiveSheet(QWidget* window, bool wide, AdaptiveSheetOptions options);

    bool wide() const { return m_wide; }
    /// Places the content built for this sheet.
    void setContent(QWidget* content);

    /// Closes the sheet with `value` as its result.
    void pop(QVariant value);
    /// The value the content popped; none when closed without one.
    const std::optional<QVariant>& popped() const { return m_popped; }

    /// While refused, the barrier, Escape and the close button leave the sheet open.
    void setCloseRefused(bool refused) { m_closeRefused = refused; }

    /// Answers whether the sheet may close without a result; it may ask the person first.
    using CloseCheck = std::function<QCoro::Task<bool>()>;
    /// Every way of closing without a result (the barrier, Escape, the close button, a swipe down,
    /// `reject`) passes `check` first: the sheet stays open while it is asked, and closes only when
    /// it answers true. A request made meanwhile asks nothing more.
    void setCloseCheck(CloseCheck check) { m_closeCheck = std::move(check); }

    void reject() override;

protected:
    void layOut() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Sizes the panel to its content: the centred dialog in the middle or, with `keepTop`, from
    /// where its top is; the bottom sheet on the window's bottom.
    void placePanel(bool keepTop);
    QCoro::Task<> closeOnceChecked();

    bool m_wide;
    AdaptiveSheetOptions m_options;
    QWidget* m_panel;
    std::optional<QVariant> m_popped;
    bool m_closeRefused = false;
    CloseCheck m_closeCheck;
    bool m_closeAsked = false;
};

/// The close button for the title row of an adaptive sheet ("cerrar-ventana"): shown only in the
/// centred dialog; in a bottom sheet or outside any sheet it is hidden and takes no room.
class AdaptiveSheetClose : public QToolButton {
    Q_OBJECT
public:
    explicit AdaptiveSheetClose(QWidget* parent = nullptr);
};

/// Opens the content that `builder` makes for the sheet and shows it with open(); the caller awaits
/// the sheet's `finished`.
AdaptiveSheet* openAdaptiveSheet(QWidget* context, const std::function<QWidget*(AdaptiveSheet*)>& builder,
                                 AdaptiveSheetOptions options = {});

/// Opens an adaptive sheet and answers the value its content pops, or none when it is closed
/// without one.
template <typename T>
QCoro::Task<std::optional<T>> showAdaptiveSheet(QWidget* context,
                                                std::function<QWidget*(AdaptiveSheet*)> builder,
                                                AdaptiveSheetOptions options = {}) {
    AdaptiveSheet* sheet = openAdaptiveSheet(context, builder, options);
    QPointer<AdaptiveSheet> alive(sheet);
    auto finished = signalOf(sheet, &QDialog::finished);
    co_await std::move(finished);
    if (!alive) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> popped = alive->popped();
    alive->deleteLater();
    if (!popped) {
        co_return std::nullopt;
    }
    co_return popped->value<T>();
}

} // namespace tepali
