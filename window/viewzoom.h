#ifndef VIEWZOOM_H
#define VIEWZOOM_H

#include <QObject>
#include <QPoint>

#include <optional>

QT_BEGIN_NAMESPACE
class QGraphicsRectItem;
class QGraphicsView;
class QWidget;
QT_END_NAMESPACE

class MovingPointWindow;

// The scale of the window's view: View ▸ Fit engagement, Zoom in, Zoom out
// (Ctrl+wheel too, about the point under the mouse) and Actual size.
//
// At actual size the view is the bare window's: one scene unit a pixel, the
// scene's rectangle and nothing else to scroll over. Zoomed, the view takes
// in everything the approaches reach (ApproachExtent), P and X beyond the
// scene too, and shows where the scene ends: the plane outside it shaded,
// the scene itself white (a white sheet under every item, which pictures,
// white themselves, do not show). Actual size takes all of that away again
// and scrolls back to where the view stood before it was zoomed.
class ViewZoom : public QObject
{
    Q_OBJECT

public:
    // How much one step (a menu's, or a wheel's notch) zooms.
    static constexpr qreal Step = 1.25;
    // The scales zooming by steps stays within; Fit engagement takes whatever it needs.
    static constexpr qreal MinimumScale = 1.0 / 64;
    static constexpr qreal MaximumScale = 16;

    // Zooms `window`'s view, which must outlive this; takes its viewport's
    // wheel events that come with Ctrl held.
    explicit ViewZoom(MovingPointWindow &window, QObject *parent = nullptr);

    // Scene units to pixels, the same either way.
    qreal scale() const;
    bool isActualSize() const { return !m_zoomed; }

public slots:
    // Everything of the approaches on show, in the largest scale that fits.
    void fitEngagement();
    void zoomIn();
    void zoomOut();
    void actualSize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `factor` times the present scale, kept within the steps' scales; the
    // scene point under `anchor` (a viewport position) stays there, or the
    // one at the viewport's centre without it.
    void zoomBy(qreal factor, const std::optional<QPoint> &anchor = std::nullopt);
    // Before the first change of scale: remembers where the view stands and
    // shows the scene's edge. Then, every time: scrolling reaches what the
    // approaches reach now.
    void leaveActualSize();
    // The view shows or hides its scroll bars for a new scale by a queued
    // call; run at once, the viewport has its new size before the view is
    // scrolled or fitted to it.
    void settleScrollBars();

    MovingPointWindow &m_window;
    QGraphicsView *m_view;
    QWidget *m_viewport; // the view's, whose wheel events zoom
    bool m_zoomed = false;
    QGraphicsRectItem *m_sheet = nullptr; // the scene's; there while zoomed
    QPoint m_actualScroll;                // the scroll bars' values at actual size
};

#endif // VIEWZOOM_H
