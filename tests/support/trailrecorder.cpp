/*
 * Drives the window's own frame steps one at a time and keeps each new segment of P, so that the
 * same trail can be drawn twice. viewPicture grabs the live view. literalPicture rebuilds a scene
 * from the kept segments plus X's current trail items, copying the live view's size, render hints
 * and scroll position. maxChannelDifference then measures how far the two pictures differ.
 */
#include "trailrecorder.h"

#include "movingpointwindow.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace {

void copyMarker(QGraphicsScene &scene, const QGraphicsEllipseItem *marker)
{
    QGraphicsEllipseItem *copy = scene.addEllipse(marker->rect(), marker->pen(), marker->brush());
    copy->setPos(marker->pos());
}

} // namespace

TrailRecorder::TrailRecorder(MovingPointWindow &window)
    : m_window(window)
{
}

void TrailRecorder::tick()
{
    m_window.move_point_p();
    // Taken after move_point_p, so the segment runs from the position it left to the one it set.
    m_pathP.append(QLineF(m_window.last_pos_p, m_window.current_pos_p));
    m_window.intercept_point_p();
}

void TrailRecorder::run(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        tick();
}

QImage TrailRecorder::viewPicture() const
{
    return picture(m_window.view);
}

QImage TrailRecorder::literalPicture() const
{
    // The same scene rect keeps coordinates and scroll ranges equal to the window's.
    QGraphicsScene scene(m_window.scene->sceneRect());
    copyMarker(scene, m_window.point_p);
    copyMarker(scene, m_window.point_x);

    // Each tick added P's segment, then X's; X's trail holds the last ticks' ones.
    const qsizetype firstLiveX = m_pathP.size() - m_window.path_items_x.size();
    // X's live items belong to the last ticks: with 10 segments of P and 3 X items, firstLiveX is
    // 7, so ticks 7, 8 and 9 add X items 0, 1 and 2 after P's segment.
    for (qsizetype i = 0; i < m_pathP.size(); ++i) {
        scene.addLine(m_pathP.at(i), m_window.path_pen_p);
        if (i >= firstLiveX)
            scene.addLine(m_window.path_items_x.at(i - firstLiveX)->line(), m_window.path_pen_x);
    }

    QGraphicsView view(&scene);
    view.setRenderHints(m_window.view->renderHints());
    view.resize(m_window.view->size());
    // Shown and laid out first, so the scroll bars have their ranges before the live values are
    // copied; setValue clamps to the current range.
    view.show();
    view.horizontalScrollBar()->setValue(m_window.view->horizontalScrollBar()->value());
    view.verticalScrollBar()->setValue(m_window.view->verticalScrollBar()->value());
    return picture(&view);
}

QImage TrailRecorder::picture(QGraphicsView *view)
{
    // One format for both pictures, so they can be compared pixel by pixel.
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int TrailRecorder::maxChannelDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    // Converted so each scan line reads as 32-bit QRgb values.
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            const QRgb pa = lineA[x];
            const QRgb pb = lineB[x];
            // Pixels (10,20,30,255) and (12,20,25,255) give 5, from blue.
            worst = std::max({worst, std::abs(qRed(pa) - qRed(pb)),
                              std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb)),
                              std::abs(qAlpha(pa) - qAlpha(pb))});
        }
    }
    return worst;
}
