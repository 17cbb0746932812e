#include "pursuit/counterrandom.h"

#include <Random123/philox.h>

namespace Pursuit {

CounterRandomSource::CounterRandomSource(const StreamKey &key)
    : m_key(key)
{
    seekTick(0);
}

void CounterRandomSource::seekTick(quint32 tick)
{
    m_tick = tick;
    m_part = 0;
    m_used = 4;
}

CounterRandomSource::Block CounterRandomSource::block(quint64 seed, const Block &counter)
{
    const r123::Philox4x32_R<10>::ctr_type ctr = {{counter[0], counter[1], counter[2], counter[3]}};
    const r123::Philox4x32_R<10>::key_type key = {{quint32(seed), quint32(seed >> 32)}};
    const r123::Philox4x32_R<10>::ctr_type words = r123::Philox4x32_R<10>()(ctr, key);
    return {words[0], words[1], words[2], words[3]};
}

quint32 CounterRandomSource::nextWord()
{
    if (m_used == 4) {
        const quint32 part = (quint32(m_key.domain) << 16) | m_part++;
        m_words = block(m_key.seed, {m_tick, m_key.engagement, m_key.cell, part});
        m_used = 0;
    }
    return m_words[std::size_t(m_used++)];
}

double CounterRandomSource::uniform()
{
    const quint32 high = nextWord();
    return uniformFromWords(high, nextWord());
}

int CounterRandomSource::uniformInt(int low, int high)
{
    for (;;) {
        if (const std::optional<int> value = intFromWord(nextWord(), low, high))
            return *value;
    }
}

} // namespace Pursuit
