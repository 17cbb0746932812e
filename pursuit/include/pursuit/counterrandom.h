#ifndef PURSUIT_COUNTERRANDOM_H
#define PURSUIT_COUNTERRANDOM_H

#include "pursuit/randomsource.h"

#include <QtGlobal>

#include <array>

namespace Pursuit {

// Where a stream of draws belongs: a run's seed, the kind of cell, the cell
// and the engagement within it. Every engagement of a headless run draws from
// a stream of its own, so engagement K can be replayed alone.
struct StreamKey
{
    // The kinds of cell, so that a sweep and an envelope never share streams.
    enum Domain : quint32 { SweepCell = 0, EnvelopeCell = 1 };

    quint64 seed = 0;
    Domain domain = SweepCell;
    quint32 cell = 0;       // the cell's two grid positions, 16 bits each
    quint32 engagement = 0; // 0-based within the cell

    // A cell of two grid positions (slider positions or heights), each below 2^16.
    static quint32 cellOf(int outer, int inner) { return (quint32(outer) << 16) | quint32(inner); }
};

// Counter-based draws (Philox4x32-10 from Random123): the four 32-bit words
// of block (tick, engagement, cell, domain * 2^16 + part) under the key
// `seed`. Each tick of an engagement has blocks of its own:
//  - tick 0, the reset: u from words 0 and 1 (P's height), u from words 2 and 3 (X's);
//  - tick t >= 1: u from words 0 and 1, then P's jitter from word 2, or from
//    word 3 when word 2 is rejected (one time in 2^30), and so on.
// Further draws of a tick (a restart's height) take the next words, and
// part 1, 2, ... of the tick's blocks once part 0 is used up.
class CounterRandomSource final : public RandomSource
{
public:
    using Block = std::array<quint32, 4>;

    explicit CounterRandomSource(const StreamKey &key);

    // Starts the draws of `tick`: the reset is tick 0, the frame ticks 1, 2, ...
    void seekTick(quint32 tick);

    double uniform() override;
    int uniformInt(int low, int high) override;

    // The Philox4x32-10 block at `counter` under the 64-bit key `seed`.
    static Block block(quint64 seed, const Block &counter);
    // u in [0, 1) from two words: the top 53 of their 64 bits, times 2^-53.
    static double uniformFromWords(quint32 high, quint32 low)
    {
        return double(((quint64(high) << 32) | low) >> 11) * 0x1.0p-53;
    }

private:
    quint32 nextWord();

    StreamKey m_key;
    quint32 m_tick = 0;
    quint32 m_part = 0;
    Block m_words{};
    int m_used = 4;
};

} // namespace Pursuit

#endif // PURSUIT_COUNTERRANDOM_H
