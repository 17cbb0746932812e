/*
 * Replays a test's scripted draws in order through nextScripted and logs every value it hands out.
 * Once the script runs out, values come from the fallback, or from a fixed value when there is
 * none.
 */
#include "scriptedrandomsource.h"

#include <QTest>

ScriptedRandomSource::ScriptedRandomSource(std::unique_ptr<Pursuit::RandomSource> fallback)
    : m_fallback(std::move(fallback))
{
}

ScriptedRandomSource &ScriptedRandomSource::u(double value)
{
    m_script.append({Draw::Uniform, value});
    return *this;
}

ScriptedRandomSource &ScriptedRandomSource::k(int value)
{
    m_script.append({Draw::Integer, double(value)});
    return *this;
}

// Past the end it returns null, failing the test only when there is no fallback. A draw of the
// wrong kind fails the test but is still returned and used up.
const ScriptedRandomSource::Draw *ScriptedRandomSource::nextScripted(Draw::Kind kind)
{
    if (m_next >= m_script.size()) {
        if (!m_fallback)
            QTest::qFail("draw past the end of the script", __FILE__, __LINE__);
        return nullptr;
    }
    const Draw *draw = &m_script.at(m_next++);
    if (draw->kind != kind)
        QTest::qFail("draw of the wrong kind", __FILE__, __LINE__);
    return draw;
}

double ScriptedRandomSource::uniform()
{
    const Draw *draw = nextScripted(Draw::Uniform);
    // With neither a script entry nor a fallback it returns 0.5.
    const double value = draw ? draw->value : (m_fallback ? m_fallback->uniform() : 0.5);
    m_log.append({Draw::Uniform, value});
    return value;
}

int ScriptedRandomSource::uniformInt(int low, int high)
{
    const Draw *draw = nextScripted(Draw::Integer);
    // A scripted integer is returned as written, even outside low and high; with no fallback the
    // value is low.
    const int value = draw ? int(draw->value) : (m_fallback ? m_fallback->uniformInt(low, high) : low);
    m_log.append({Draw::Integer, double(value), low, high});
    return value;
}
