#include "viewzoom.h"

#include "approachextent.h"
#include "movingpointwindow.h"
#include "scenepicture.h"

#include <QBrush>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Under every item: the markers stand at 0, the overlays above.
constexpr qreal SheetZ = -1;
// A wheel's notch, in eighths of a degree.
constexpr int Notch = 120;

} // namespace

ViewZoom::ViewZoom(MovingPointWindow &window, QObject *parent)
    : QObject(parent), m_window(window), m_view(window.view), m_viewport(window.view->viewport())
{
    m_viewport->installEventFilter(this);
}

qreal ViewZoom::scale() const
{
    return m_view->transform().m11();
}

void ViewZoom::fitEngagement()
{
    leaveActualSize();
    // Twice: the first fit takes the scroll bars away, and the viewport they
    // leave is larger.
    for (int pass = 0; pass < 2; ++pass) {
        m_view->fitInView(m_view->sceneRect(), Qt::KeepAspectRatio);
        settleScrollBars();
    }
}

void ViewZoom::zoomIn()
{
    zoomBy(Step);
}

void ViewZoom::zoomOut()
{
    zoomBy(1 / Step);
}

void ViewZoom::actualSize()
{
    if (!m_zoomed)
        return;
    m_zoomed = false;
    delete m_sheet;
    m_sheet = nullptr;
    m_view->setBackgroundBrush(QBrush());
    m_view->resetTransform();
    m_view->setSceneRect(QRectF()); // the scene's own again
    settleScrollBars();
    m_view->horizontalScrollBar()->setValue(m_actualScroll.x());
    m_view->verticalScrollBar()->setValue(m_actualScroll.y());
}

bool ViewZoom::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: while the view is destroyed its viewport still
    // sends events here, and the view may no longer be asked for anything.
    if (event->type() != QEvent::Wheel || watched != m_viewport)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    const int delta = wheel->angleDelta().y();
    if (delta != 0)
        zoomBy(std::pow(Step, double(delta) / Notch), wheel->position().toPoint());
    return true;
}

void ViewZoom::zoomBy(qreal factor, const std::optional<QPoint> &anchor)
{
    const qreal scale = std::clamp(this->scale() * factor, MinimumScale, MaximumScale);
    if (scale == this->scale())
        return;
    const QPoint at = anchor.value_or(m_view->viewport()->rect().center());
    const QPointF fixed = m_view->mapToScene(at);
    leaveActualSize();
    m_view->setTransform(QTransform::fromScale(scale, scale));
    settleScrollBars();
    // Scrolled so that the same scene point stands under `at` again, as far
    // as the scroll bars reach.
    const QPoint moved = m_view->mapFromScene(fixed) - at;
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() + moved.x());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + moved.y());
}

void ViewZoom::settleScrollBars()
{
    QCoreApplication::sendPostedEvents(m_view, QEvent::MetaCall);
}

void ViewZoom::leaveActualSize()
{
    if (!m_zoomed) {
        m_zoomed = true;
        m_actualScroll = QPoint(m_view->horizontalScrollBar()->value(),
                                m_view->verticalScrollBar()->value());
        m_sheet = m_window.scene->addRect(m_window.scene->sceneRect(), Qt::NoPen,
                                          QBrush(Qt::white));
        m_sheet->setZValue(SheetZ);
        m_view->setBackgroundBrush(ScenePicture::outsideColour());
    }
    m_view->setSceneRect(ApproachExtent::of(m_window));
}
