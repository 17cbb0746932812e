/*
 * Counts the watched object's paint events through an event filter that never consumes them.
 */
#include "paintcounter.h"

#include <QEvent>

PaintCounter::PaintCounter(QObject *watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    // Returning false lets every event, paints included, still reach the watched widget.
    return false;
}
