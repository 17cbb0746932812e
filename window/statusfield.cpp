/*
 * A label that draws its own rule at the left edge and its text elided to the contents width, and
 * whose minimum width hint may fall to the kept characters.
 */
#include "statusfield.h"

#include <QPainter>

#include <algorithm>

StatusField::StatusField(const QString &objectName, int kept, QWidget *parent)
    : QLabel(parent), m_kept(kept)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setContentsMargins(RuleMargin, 0, 0, 0);
}

void StatusField::setField(const QString &text)
{
    setText(text);
    setToolTip(text);
    setVisible(!text.isEmpty());
}

QSize StatusField::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // With an average character of 7 pixels, a Brief field keeps 8 + 6 × 7 = 50 pixels; a shorter
    // text keeps its own smaller hint.
    const int shortest = RuleMargin + fontMetrics().averageCharWidth() * m_kept;
    size.setWidth(std::min(size.width(), shortest));
    return size;
}

void StatusField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(QPalette::Mid));
    const int ruleX = RuleMargin / 2 - 1;
    painter.drawLine(ruleX, area.top() + 2, ruleX, area.bottom() - 2);
    painter.setPen(palette().color(foregroundRole()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
}
