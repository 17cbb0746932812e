/*
 * Draws scalar random numbers from counter-based Philox blocks. The counter of each block is
 * (tick, engagement, cell, domain in the high 16 bits with a part number below). Any draw can
 * therefore be recomputed from its key, its tick and its position, with no state carried from
 * earlier ticks. Sequential draws take words one at a time from parts 0, 1, and so on. Slot draws
 * take their own part from SlotPart + slot, so they neither use nor move the sequential position.
 * seekTick() restarts the sequence at a tick, and replay() uses this to recompute a single draw.
 */
#include "pursuit/counterrandom.h"

#include "draws.h"
#include "scalarlanes.h"

namespace Pursuit {

CounterRandomSource::CounterRandomSource(const StreamKey &key)
    : m_key(key)
{
    seekTick(0);
}

void CounterRandomSource::seekTick(std::uint32_t tick)
{
    m_tick = tick;
    m_part = 0;
    // A used count of 4 makes the next word compute a fresh block, here the one of part 0.
    m_used = 4;
}

CounterRandomSource::Block CounterRandomSource::block(std::uint64_t seed, const Block &counter)
{
    const Kernel::Block<ScalarLanes> words =
            Kernel::philox<ScalarLanes>(counter[0], counter[1], counter[2], counter[3], seed);
    return {std::uint32_t(words.w0), std::uint32_t(words.w1), std::uint32_t(words.w2),
            std::uint32_t(words.w3)};
}

double CounterRandomSource::uniformFromWords(std::uint32_t high, std::uint32_t low)
{
    return Kernel::uniformFromWords<ScalarLanes>(high, low);
}

std::uint32_t CounterRandomSource::nextWord()
{
    if (m_used == 4) {
        // The part number counts up from 0 within the tick. The domain in the top 16 bits keeps
        // the streams of different domains apart.
        const std::uint32_t part = (std::uint32_t(m_key.domain) << 16) | m_part++;
        m_words = block(m_key.seed, {m_tick, m_key.engagement, m_key.cell, part});
        m_used = 0;
    }
    return m_words[std::size_t(m_used++)];
}

double CounterRandomSource::uniform()
{
    // The high word is taken in its own statement, because the order in which function arguments
    // are evaluated is unspecified.
    const std::uint32_t high = nextWord();
    return uniformFromWords(high, nextWord());
}

int CounterRandomSource::uniformInt(int low, int high)
{
    for (;;) {
        // A rejected word is consumed, and the next word is tried. The result is therefore
        // unbiased, but the number of words used varies.
        if (const std::optional<int> value = intFromWord(nextWord(), low, high))
            return *value;
    }
}

CounterRandomSource::Block CounterRandomSource::slotBlock(int slot) const
{
    // A slot's block depends only on the tick, the key and the slot, whatever sequential draws
    // came before.
    const std::uint32_t part = (std::uint32_t(m_key.domain) << 16) | (SlotPart + std::uint32_t(slot));
    return block(m_key.seed, {m_tick, m_key.engagement, m_key.cell, part});
}

double CounterRandomSource::slotUniform(int slot)
{
    const Block words = slotBlock(slot);
    return uniformFromWords(words[0], words[1]);
}

UniformPair CounterRandomSource::slotUniformPair(int slot)
{
    const Block words = slotBlock(slot);
    UniformPair pair;
    pair.first = uniformFromWords(words[0], words[1]);
    pair.second = uniformFromWords(words[2], words[3]);
    return pair;
}

// Replays `count` draws from the start of `tick` under `key`, in order, each integer or uniform as
// requested, and returns the last one. With count 0 it returns 0.
double CounterRandomSource::replay(const StreamKey &key, std::uint32_t tick,
                                   const DrawRequest *draws, int count)
{
    CounterRandomSource random(key);
    random.seekTick(tick);
    double value = 0;
    for (int i = 0; i < count; ++i)
        value = draws[i].integer ? random.uniformInt(draws[i].low, draws[i].high) : random.uniform();
    return value;
}

} // namespace Pursuit
