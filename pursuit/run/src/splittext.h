#ifndef PURSUIT_RUN_SPLITTEXT_H
#define PURSUIT_RUN_SPLITTEXT_H

#include <string_view>
#include <vector>

namespace Pursuit::Run {

// The pieces of `text` between its separators, empty ones included: the
// parts of a range (FROM:TO:STEP) and a target spec's assignments.
inline std::vector<std::string_view> splitText(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos;
         start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_SPLITTEXT_H
