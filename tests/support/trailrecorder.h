#ifndef TRAILRECORDER_H
#define TRAILRECORDER_H

#include <QImage>
#include <QLineF>
#include <QList>

class MovingPointWindow;
class QGraphicsView;

// Drives a window tick by tick and remembers every segment of P's trail, so
// that the picture of the literal design, where every segment stays a line
// item of its own, can be rebuilt from the same segments and compared.
class TrailRecorder
{
public:
    explicit TrailRecorder(MovingPointWindow &window);

    // One frame tick, as update_frame runs it, keeping P's new segment.
    void tick();
    void run(int ticks);

    const QList<QLineF> &pathP() const { return m_pathP; }

    // What the window's view shows now, rendered afresh.
    QImage viewPicture() const;
    // What the literal design's view, of the same size, shows for the same
    // segments: both markers, then P's segments in order with X's live ones
    // interleaved tick by tick.
    QImage literalPicture() const;

    // Renders a view's viewport at its device pixel ratio.
    static QImage picture(QGraphicsView *view);
    // The largest difference of one colour channel over all pixels; -1 when
    // the pictures differ in size.
    static int maxChannelDifference(const QImage &a, const QImage &b);

private:
    MovingPointWindow &m_window;
    QList<QLineF> m_pathP;
};

#endif // TRAILRECORDER_H
