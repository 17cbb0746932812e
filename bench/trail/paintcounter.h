#ifndef PAINTCOUNTER_H
#define PAINTCOUNTER_H

#include <QObject>

// Counts the paint events that a widget receives, to make sure that every
// measured tick really repainted the view.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *watched);

    qint64 count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 m_count = 0;
};

#endif // PAINTCOUNTER_H
