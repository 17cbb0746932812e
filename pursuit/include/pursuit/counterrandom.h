#ifndef PURSUIT_COUNTERRANDOM_H
#define PURSUIT_COUNTERRANDOM_H

#include "pursuit/randomsource.h"

#include <array>
#include <cstdint>

namespace Pursuit {

// Where a stream of draws belongs: a run's seed, the kind of cell, the cell
// and the engagement within it. Every engagement of a headless run draws from
// a stream of its own, so engagement K can be replayed alone.
struct StreamKey
{
    // The kinds of cell, so that a sweep and an envelope never share streams.
    // A comparison runs each cell of its sweeps twice: on the sweep's own
    // streams to choose the best gain, and on the estimate's, independent of
    // them, to measure the chosen gain.
    enum Domain : std::uint32_t { SweepCell = 0, EnvelopeCell = 1, EstimateCell = 2 };

    std::uint64_t seed = 0;
    Domain domain = SweepCell;
    std::uint32_t cell = 0;       // the cell's two grid positions, 16 bits each
    std::uint32_t engagement = 0; // 0-based within the cell

    // A cell of two grid positions (slider positions or heights), each below 2^16.
    static std::uint32_t cellOf(int outer, int inner)
    {
        return (std::uint32_t(outer) << 16) | std::uint32_t(inner);
    }
};

// One sequential draw of a tick, as a lane engine replays it for a lane whose
// words ran differently from the others' (a rejected integer draw).
struct DrawRequest
{
    bool integer = false; // uniformInt(low, high); otherwise uniform()
    int low = 0;
    int high = 0;
};

// Counter-based draws (Philox4x32-10 from Random123): the four 32-bit words
// of block (tick, engagement, cell, domain * 2^16 + part) under the key
// `seed`. Each tick of an engagement has blocks of its own:
//  - tick 0, the reset: u from words 0 and 1 (P's height), u from words 2 and 3 (X's);
//  - tick t >= 1: u from words 0 and 1, then P's jitter from word 2, or from
//    word 3 when word 2 is rejected (one time in 2^30), and so on.
// Further draws of a tick (a restart's height) take the next words, and
// part 1, 2, ... of the tick's blocks once part 0 is used up. A target's or
// law's own draws (slotUniform) take words 0 and 1 of part SlotPart + slot,
// which the sequential draws never reach; slotUniformPair takes words 0 and 1,
// then 2 and 3, of that same block.
class CounterRandomSource final : public RandomSource
{
public:
    using Block = std::array<std::uint32_t, 4>;
    static constexpr std::uint32_t SlotPart = 0x8000;

    explicit CounterRandomSource(const StreamKey &key);

    // Starts the draws of `tick`: the reset is tick 0, the frame ticks 1, 2, ...
    void seekTick(std::uint32_t tick);
    void beginTick(std::uint32_t tick) override { seekTick(tick); }

    double uniform() override;
    int uniformInt(int low, int high) override;
    double slotUniform(int slot) override;
    UniformPair slotUniformPair(int slot) override;

    // The Philox4x32-10 block at `counter` under the 64-bit key `seed`.
    static Block block(std::uint64_t seed, const Block &counter);
    // u in [0, 1) from two words: the top 53 of their 64 bits, times 2^-53.
    static double uniformFromWords(std::uint32_t high, std::uint32_t low);
    // The value of the last of `count` sequential draws of `tick` in the
    // stream of `key`, the others drawn before it in order.
    static double replay(const StreamKey &key, std::uint32_t tick, const DrawRequest *draws,
                         int count);

private:
    std::uint32_t nextWord();
    Block slotBlock(int slot) const;

    StreamKey m_key;
    std::uint32_t m_tick = 0;
    std::uint32_t m_part = 0;
    Block m_words{};
    int m_used = 4;
};

} // namespace Pursuit

#endif // PURSUIT_COUNTERRANDOM_H
