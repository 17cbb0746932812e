#ifndef RUNSETTINGS_H
#define RUNSETTINGS_H

#include "pursuit/laneengine.h"

#include <cstdint>
#include <string>

// How a run's cells run, as every function of the module reads it: the
// engine, the worker threads, the engagements and the seed, each from its
// keyword's text with the run layer's grammar and interception-sweep's
// limits. A value refused raises ValueError naming the keyword.
namespace Binding::RunSettings {

// The most worker threads a run takes, as interception-sweep allows.
constexpr int MaxThreads = 1024;

// engine=: "scalar", "sse2", "avx2" or "avx512", one that this CPU has.
Pursuit::Engine engine(const std::string &name);
// A whole number from 1 to `maximum` (engagements=, threads=).
int count(const std::string &keyword, const std::string &text, int maximum);
// A whole number from 0 to `maximum` (seed=, engagement=).
std::uint64_t wholeNumber(const std::string &keyword, const std::string &text,
                          std::uint64_t maximum);

} // namespace Binding::RunSettings

#endif // RUNSETTINGS_H
