#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "tepali_data/async/signal_wait.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/application_watch.h"
#include "tepali_ui/widgets/window_layer.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QScrollArea;

namespace tepali {

/// How a small modal dialog sits on its window.
struct PosDialogOptions {
    /// The widest the card may be.
    int maxWidth = 420;
    /// Whether a click on the dimmed barrier around the card cancels the dialog.
    bool closesOnBarrier = true;
    /// The least space between the card and the window's edges.
    int edge = 16;
};

/// The card of a dialog: filled with `fill` and rounded, clipped to its shape so that scrolled
/// content never shows square corners.
class DialogCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = Radius::dialog;

    explicit DialogCard(QColor fill, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};

/// A small modal dialog of the point of sale: a white rounded card centred over a dimmed barrier
/// that covers its window, at most `maxWidth` wide and `edge` from the window's edges, its content
/// scrolling when the window is short. It answers nothing unless a subclass closes it with an
/// outcome; Escape and "Cancelar" buttons close it with nothing.
class PosDialog : public WindowLayer {
    Q_OBJECT
public:
    PosDialog(QWidget* context, PosDialogOptions options);

    /// The card's column, where the subclass lays out its content.
    QVBoxLayout* column() const { return m_column; }
    /// The card itself (for tests and screenshots).
    QWidget* card() const { return m_card; }

    /// A plain-text label in `style`, wrapping, with the object name `key` when given.
    static QLabel* label(const QString& text, const TextStyle& style, const QString& key = {});
    /// The theme's text role `role` in the muted grey.
    static TextStyle mutedText(TextRole role);
    /// A button drawn as `variant` that Enter never presses (the dialogs decide what Enter does).
    static QPushButton* button(const QString& text, const QString& key, ButtonVariant variant);
    /// The "Cancelar" text button, which closes the dialog with nothing.
    QPushButton* cancelButton();

protected:
    /// Gives `field` the focus once the dialog is shown, the cursor after its text.
    void focusOnOpen(QWidget* field) { m_openFocus = field; }
    /// Places the card again after the content changed its height. A shown card keeps its top and
    /// grows downwards, so that the control being tapped stays under the finger; it moves up only as
    /// far as it must to stay inside the window.
    void relayout();
    /// Makes `confirm` the dialog's main action, which Enter presses as on a desktop: a press, not a
    /// repeat, of Enter or the keypad's Enter with no Control, Alt or Meta held, while this dialog is
    /// the topmost page and nothing holds the focus or one of its text fields does. A dialog without
    /// a text field to start in opens with the focus on itself (`focusOnOpen(this)`), so that Enter
    /// confirms at once.
    void confirmOnEnter(QAbstractButton* confirm);
    /// Puts `footer` under the scrolling content, in sight however far the content scrolls.
    void setFooter(QWidget* footer);
    /// Puts `header` over the scrolling content, in sight however far the content scrolls; the
    /// content then starts a small gap under it.
    void setHeader(QWidget* header);
    /// Scrolls the content so that `widget`, a part of it, shows.
    void scrollTo(QWidget* widget);
    /// Whether `part`, a widget of the content's column, shows whole before any scroll once the
    /// dialog opens over its window as the window is now, with the header and footer it has.
    bool showsWholeOnOpening(QWidget* part);
    /// Gives the content the room of the card's margins, for a window too short to show what it
    /// needs at once at the usual ones: the card takes the window's whole height, what it shows
    /// keeps a small margin from its top and bottom edges, and the content starts right under the
    /// header.
    void tightenMargins();
    /// Opened or with its window resized, the card is centred afresh.
    void layOut() override { placeCard(false); }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// Enter and Return press no default button: they run what `confirmOnEnter` gave, if anything.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// How the card fits a layer of a given size.
    struct CardFit {
        /// The card's width, its scroll bar's room included.
        int cardWidth = 0;
        /// The width the header and the footer are measured at, and the content's, which may give the
        /// scroll bar its room.
        int width = 0;
        int contentWidth = 0;
        /// The height the content wants, and the height the card leaves it before it scrolls.
        int wanted = 0;
        int room = 0;
        /// The height of the header and the footer together.
        int pinned = 0;
    };

    bool entersHere(const QKeyEvent& event) const;
    CardFit fitIn(QSize layer) const;
    /// Sizes the card to its content, centred or, with `keepTop`, from where its top is.
    void placeCard(bool keepTop);

    PosDialogOptions m_options;
    /// The least space between the card and the window's top and bottom edges.
    int m_verticalEdge;
    QWidget* m_card;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_header = nullptr;
    QWidget* m_footer = nullptr;
    QPointer<QWidget> m_openFocus;
    QPointer<QAbstractButton> m_confirm;
    ApplicationWatch m_fieldFocus;
};

/// Opens `dialog` with open(), waits for it to finish and answers its `outcome()`; nothing when
/// the dialog was destroyed meanwhile.
template <typename Dialog>
auto awaitDialog(Dialog* dialog) -> QCoro::Task<std::remove_cvref_t<decltype(dialog->outcome())>> {
    QPointer<Dialog> alive(dialog);
    auto finished = signalOf(dialog, &QDialog::finished);
    dialog->open();
    co_await std::move(finished);
    if (!alive) {
        co_return std::nullopt;
    }
    auto outcome = alive->outcome();
    alive->deleteLater();
    co_return outcome;
}

} // namespace tepali
