#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

namespace tepali {

/// A dialog, sheet or page drawn inside its window instead of as a window of its own. It covers the
/// window and follows its size. Its window draws it over the page, so a translucent barrier shows the page
/// behind it dimmed with or without a compositor. Shown, it stacks over the page and over the layers opened
/// before it, takes the focus, keeps Tab among its own controls and gives the focus back when it
/// closes.
class WindowLayer : public QDialog {
    Q_OBJECT
public:
    /// The shown layers of `context`'s window, lowest first.
    static QList<WindowLayer*> shownLayers(const QWidget* context);
    /// Whether no shown layer lies over `widget`: it is inside the topmost one, or none is shown.
    static bool isUncovered(const QWidget* widget);
    /// Whether a focus on `widget` is on no control: on a window or on a layer itself.
    static bool isScope(const QWidget* widget);
    /// Keeps `band`, a child of a window, over every layer of that window, also over those opened
    /// later: a band that must stay in reach while dialogs are open.
    static void keepAbove(QWidget* band);

    /// A layer over `context`'s window, hidden until opened.
    explicit WindowLayer(QWidget* context);
    ~WindowLayer() override;

protected:
    /// Lays the content out over the layer's rectangle once the layer opened or moved; a layer whose
    /// layout fills it has nothing to do.
    virtual void layOut() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Takes the window's rectangle and lays the content out again.
    void place();
    /// Takes the focus back when it went nowhere while the layer is on top.
    void keepFocus(QWidget* now);

    QMetaObject::Connection m_focusWatch;
    QPointer<QWidget> m_focusBefore;
};

} // namespace tepali
