#include "tracecsv.h"

#include "engagementtrace.h"

#include <QLocale>

namespace Trace::TraceCsv {

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QByteArray format(const EngagementTrace &trace)
{
    QByteArray csv("tick,p_x,p_y,x_x,x_y,heading,aim_x,aim_y,distance,event\n");
    const QList<TraceRow> &rows = trace.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TraceRow &row = rows.at(i);
        csv += QByteArray::number(row.tick) + ',' + number(row.target.x()) + ','
                + number(row.target.y()) + ',' + number(row.interceptor.x()) + ','
                + number(row.interceptor.y()) + ',' + number(row.heading) + ','
                + number(row.aim.x()) + ',' + number(row.aim.y()) + ',' + number(row.distance)
                + ',';
        if (i + 1 == rows.size())
            csv += trace.outcome().captured ? "captured" : "escaped";
        csv += '\n';
    }
    return csv;
}

} // namespace Trace::TraceCsv
