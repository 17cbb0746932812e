/*
 * Parses, names and expands a shard K of N, where cell i belongs to shard i mod N, so cells walks
 * from K in steps of N.
 */
#include "shardplan.h"

#include <QRegularExpression>

namespace Sweep {

std::optional<ShardPlan> ShardPlan::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A([0-9]{1,9})/([0-9]{1,9})\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int index = match.captured(1).toInt();
    const int count = match.captured(2).toInt();
    // Nine digits at most keep toInt within int; "2/2" is refused because the index is not below
    // the count, and "0/0" because the count is below one.
    if (count < 1 || count > MaxShards || index >= count)
        return std::nullopt;
    return ShardPlan(index, count);
}

QList<int> ShardPlan::cells(int cellCount) const
{
    QList<int> cells;
    for (int cell = m_index; cell < cellCount; cell += m_count)
        cells.append(cell);
    return cells;
}

QString ShardPlan::text() const
{
    return QStringLiteral("%1/%2").arg(m_index).arg(m_count);
}

} // namespace Sweep
