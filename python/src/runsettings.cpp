/*
 * Turns a keyword's text into a run setting: an engine this CPU supports, or a whole number within
 * bounds. Each helper returns the value, or refuses it through KeywordValues::refuse with the
 * keyword and the reason.
 */
#include "runsettings.h"

#include "keywordvalues.h"

#include "pursuit/run/messagetext.h"
#include "pursuit/run/numbertext.h"

#include <algorithm>
#include <cctype>

namespace Binding::RunSettings {

namespace NumberText = Pursuit::Run::NumberText;

Pursuit::Engine engine(const std::string &name)
{
    // Tries the four engines in order by name. A name that matches an unsupported engine is
    // refused with the name in capitals, so "avx2" gives "needs a CPU with AVX2".
    for (const Pursuit::Engine engine : {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2,
                                         Pursuit::Engine::Avx2, Pursuit::Engine::Avx512}) {
        if (name != Pursuit::engineName(engine))
            continue;
        if (!Pursuit::engineSupported(engine)) {
            std::string upper = name;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
            KeywordValues::refuse("engine", Pursuit::Run::MessageText::quoted(name)
                                          + " needs a CPU with " + upper
                                          + ", which this one lacks");
        }
        return engine;
    }
    KeywordValues::refuse("engine", Pursuit::Run::MessageText::quoted(name)
                                  + " is not scalar, sse2, avx2 or avx512");
}

int count(const std::string &keyword, const std::string &text, int maximum)
{
    // The lower bound is 1, so "0" threads or engagements is refused. The result fits in an int
    // because maximum is an int.
    const Pursuit::Run::Checked<std::uint64_t> value =
            NumberText::wholeNumberIn(text, 1, std::uint64_t(maximum));
    if (!value)
        KeywordValues::refuse(keyword, value.problem());
    return int(*value);
}

std::uint64_t wholeNumber(const std::string &keyword, const std::string &text,
                          std::uint64_t maximum)
{
    // The lower bound here is 0, and seed= passes the uint64_t maximum, so every 64-bit seed is
    // accepted.
    const Pursuit::Run::Checked<std::uint64_t> value = NumberText::wholeNumberIn(text, 0, maximum);
    if (!value)
        KeywordValues::refuse(keyword, value.problem());
    return *value;
}

} // namespace Binding::RunSettings
