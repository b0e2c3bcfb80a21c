#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "tepali_ui/widgets/application_watch.h"

namespace tepali {

class LayerBandWatch;

/// A dialog, sheet or page drawn inside its window instead of as a window of its own. It covers the
/// window below the bands kept above the layers and follows its size. Its window draws it over the
/// page, so a translucent barrier shows the page behind it dimmed with or without a compositor. Shown,
/// it stacks over the page and over the layers opened before it, takes the focus, keeps Tab among its
/// own controls and gives the focus back when it closes.
class WindowLayer : public QDialog {
    Q_OBJECT
public:
    /// The shown layers of `context`'s window, lowest first.
    static QList<WindowLayer*> shownLayers(const QWidget* context);
    /// Whether no shown layer lies over `widget`: it is inside the topmost one or in a band kept above
    /// them, or none is shown.
    static bool isUncovered(const QWidget* widget);
    /// Whether a focus on `widget` is on no control: on a window or on a layer itself.
    static bool isScope(const QWidget* widget);
    /// The scope `widget` stands in: the nearest layer above it, or its window.
    static const QWidget* scopeOf(const QWidget* widget);
    /// Keeps `band`, a child of a window along its top edge, in reach while layers are open, also
    /// those opened later: while it shows, the layers take the window's area below it, so that it
    /// covers none of their controls.
    static void keepAbove(QWidget* band);
    /// The part of `context`'s window that a layer takes: all of it below the shown bands.
    static QRect area(const QWidget* context);

    /// A layer over `context`'s window, hidden until opened.
    explicit WindowLayer(QWidget* context);

protected:
    /// Lays the content out over the layer's rectangle once the layer opened or moved; a layer whose
    /// layout fills it has nothing to do.
    virtual void layOut() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LayerBandWatch;

    /// Takes the window's area and lays the content out again.
    void place();
    /// Takes the focus back when it went nowhere while the layer is on top.
    void keepFocus(QWidget* now);

    QPointer<QWidget> m_focusBefore;
    /// The focus followed while the layer shows. A layer deleted while shown drops its focus on the
    /// way out, when it is a layer no more: the watch is gone by then.
    ApplicationWatch m_focusWatch;
};

} // namespace tepali
