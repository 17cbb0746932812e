#ifndef SHARDPLAN_H
#define SHARDPLAN_H

#include <QList>
#include <QString>

#include <optional>

namespace Sweep {

// Shard K of N of a grid's cells. Cells are dealt out in turn (cell i goes to
// shard i mod N): neighbouring cells cost about the same, so every shard gets
// a fair share of the cheap and the dear ones. Shards beyond the cells are
// empty.
class ShardPlan
{
public:
    // "K/N" with 0 <= K < N <= MaxShards, whole numbers in ASCII digits, nothing around them.
    static std::optional<ShardPlan> parse(const QString &text);
    static constexpr int MaxShards = 1000000;

    ShardPlan(int index, int count) : m_index(index), m_count(count) {}

    int index() const { return m_index; }
    int count() const { return m_count; }
    // The cells of this shard among `cellCount`, ascending.
    QList<int> cells(int cellCount) const;
    // "K/N".
    QString text() const;

private:
    int m_index;
    int m_count;
};

} // namespace Sweep

#endif // SHARDPLAN_H
