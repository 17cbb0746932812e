#ifndef SCRIPTEDRANDOMSOURCE_H
#define SCRIPTEDRANDOMSOURCE_H

#include "pursuit/randomsource.h"

#include <QList>

#include <memory>

// A random source whose draws a test chooses, in order. Every draw is logged
// with its kind and bounds. A draw of the wrong kind, or past the end of the
// script with no fallback, fails the running test.
class ScriptedRandomSource final : public Pursuit::RandomSource
{
public:
    struct Draw
    {
        enum Kind { Uniform, Integer };
        Kind kind;
        double value;
        int low = 0;  // bounds asked for by an integer draw
        int high = 0;
    };

    ScriptedRandomSource() = default;
    // Once the script is used up, further draws come from `fallback`.
    explicit ScriptedRandomSource(std::unique_ptr<Pursuit::RandomSource> fallback);

    // Appends the next uniform draw u in [0, 1).
    ScriptedRandomSource &u(double value);
    // Appends the next integer draw.
    ScriptedRandomSource &k(int value);
    // Appends one tick of P's motion: u, then k.
    ScriptedRandomSource &step(double uValue, int kValue) { return u(uValue).k(kValue); }

    double uniform() override;
    int uniformInt(int low, int high) override;

    qsizetype pending() const { return m_script.size() - m_next; }
    const QList<Draw> &log() const { return m_log; }
    void clearLog() { m_log.clear(); }

private:
    const Draw *nextScripted(Draw::Kind kind);

    QList<Draw> m_script;
    qsizetype m_next = 0;
    QList<Draw> m_log;
    std::unique_ptr<Pursuit::RandomSource> m_fallback;
};

#endif // SCRIPTEDRANDOMSOURCE_H
