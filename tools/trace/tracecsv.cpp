/*
 * Formats a recorded trace as CSV text. The header is built from the reserved column names, adds
 * the seeker columns only when the seeker is not ideal, and always ends with the event column.
 * Each tick becomes one row. The event column is empty on every row except the last, which reads
 * "captured" or "escaped". Numbers are written in their shortest round-trip form, and
 * seekerHeader() and seekerFields() must produce their columns in the same order.
 */
#include "tracecsv.h"

#include "engagementtrace.h"

#include "pursuit/reservednames.h"

#include <QByteArrayList>
#include <QLocale>

namespace Trace::TraceCsv {

namespace {

QByteArray number(double value)
{
    // The shortest text that reads back to the same double, for example 0.1 rather than
    // 0.10000000000000001.
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray bytes(std::string_view text)
{
    // A string_view need not end in a null, so its size is passed explicitly.
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The seeker's columns' names, each with its leading comma: the measured
// position, then the law's rate unfiltered and filtered.
QByteArray seekerHeader(const QStringList &rates)
{
    namespace Reserved = Pursuit::ReservedNames;
    QByteArray header;
    // The column order must match seekerFields(): measured position, then the raw rates, then the
    // same names with the filtered suffix.
    for (const std::string_view column : Reserved::TraceSeekerColumns)
        header += ',' + bytes(column);
    for (const QString &rate : rates)
        header += ',' + rate.toUtf8();
    for (const QString &rate : rates)
        header += ',' + rate.toUtf8() + bytes(Reserved::FilteredSuffix);
    return header;
}

// One row's values of the seeker's columns, each with its leading comma.
QByteArray seekerFields(const TraceRow &row, qsizetype rates)
{
    QByteArray fields = ',' + number(row.measured.x()) + ',' + number(row.measured.y());
    // Each rate writes only as many coordinates as the law has rate names, at most two. For
    // example, one name gives measured x and y, rate.x and filteredRate.x.
    for (const QPointF &rate : {row.rate, row.filteredRate}) {
        const double each[] = {rate.x(), rate.y()};
        for (qsizetype i = 0; i < rates && i < 2; ++i)
            fields += ',' + number(each[i]);
    }
    return fields;
}

} // namespace

QByteArray format(const EngagementTrace &trace)
{
    // The event text comes from whether the engagement ended in capture.
    return format(trace.rows(), trace.job().law, trace.job().engagement,
                  trace.outcome().captured ? "captured" : "escaped");
}

QByteArray format(const QList<TraceRow> &rows, int law,
                  const Pursuit::EngagementParams &engagement, const QByteArray &event)
{
    // Both the header and every row add the seeker columns only when the seeker is not ideal, so
    // the row widths match the header.
    const bool seeker = !EngagementTrace::idealSeeker(engagement);
    const QStringList rates = EngagementTrace::rateColumns(law);
    QByteArrayList columns;
    for (const std::string_view column : Pursuit::ReservedNames::TraceColumns)
        columns.append(bytes(column));
    QByteArray csv = columns.join(',');
    if (seeker)
        csv += seekerHeader(rates);
    csv += ',' + bytes(Pursuit::ReservedNames::TraceEventColumn) + '\n';
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TraceRow &row = rows.at(i);
        csv += QByteArray::number(row.tick) + ',' + number(row.target.x()) + ','
                + number(row.target.y()) + ',' + number(row.interceptor.x()) + ','
                + number(row.interceptor.y()) + ',' + number(row.heading) + ','
                + number(row.aim.x()) + ',' + number(row.aim.y()) + ',' + number(row.distance);
        if (seeker)
            csv += seekerFields(row, rates.size());
        // The separator is always written, so the event column is present but empty on every row
        // except the last.
        csv += ',';
        if (i + 1 == rows.size())
            csv += event;
        csv += '\n';
    }
    return csv;
}

} // namespace Trace::TraceCsv
