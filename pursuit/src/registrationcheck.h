#ifndef PURSUIT_REGISTRATIONCHECK_H
#define PURSUIT_REGISTRATIONCHECK_H

// What a law's or a target motion's registration must hold, written once:
// the built-in ones are checked as registration.h compiles, a plugin's as
// the SDK compiles it (pluginkit.h), and a loaded plugin's table again at
// run time, where nothing of it is trusted. Each check gives what is wrong,
// or null when nothing is. Strings are read up to a bound only, so a missing
// terminator or a null pointer is a fault, never a read out of bounds.
//
// Only constants and templates live here (see lawseam.h).

#include "pursuit/registry.h"
#include "pursuit/reservednames.h"
#include "pursuit/streamcell.h"

#include <string_view>

namespace Pursuit::Check {

// A name on the command line, in a --target or --compare list, in a part
// file: [a-z0-9][a-z0-9-]*, at most this long.
constexpr int MaxNameLength = 32;
// A title, a unit, a description: at most this many bytes.
constexpr int MaxTextLength = 1024;

constexpr bool isLowerOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Null for a name of 1 to MaxNameLength characters of [a-z0-9] and, after
// the first, '-' (and '_' if `underscore`, for a CSV column).
constexpr const char *nameFault(const char *name, bool underscore = false)
{
    if (!name)
        return "has no name";
    if (!isLowerOrDigit(name[0]))
        return "has a name that does not start with a-z or 0-9";
    for (int i = 1; i <= MaxNameLength; ++i) {
        const char c = name[i];
        if (c == '\0')
            return nullptr;
        if (!isLowerOrDigit(c) && c != '-' && !(underscore && c == '_'))
            return "has a name of other characters than a-z, 0-9 and '-'";
    }
    return "has a name longer than 32 characters";
}

// The length of the column's name at `name`, which ends at '\0' or at `end`:
// 1 to MaxNameLength characters of [a-z0-9_], the first not '_'; -1 for
// anything else.
constexpr int columnLength(const char *name, char end = '\0')
{
    if (!isLowerOrDigit(name[0]))
        return -1;
    for (int i = 1; i <= MaxNameLength; ++i) {
        const char c = name[i];
        if (c == '\0' || c == end)
            return i;
        if (!isLowerOrDigit(c) && c != '_')
            return -1;
    }
    return -1;
}

// Null for a name that a law or target adds to a CSV's columns, a part's
// keys or the names beside the engagement parameters: [a-z0-9_] and none of
// the names the programs already give (pursuit/reservednames.h). `what`
// picks the messages: 0 a gain, 1 a rate, 2 a target's parameter.
constexpr const char *columnFault(const char *name, int length, int what)
{
    constexpr const char *characters[] = {
            "has a gain name that is not 1 to 32 characters of a-z, 0-9 and '_'",
            "has rateNames that are not one or two names of 1 to 32 characters of a-z, 0-9 "
            "and '_', separated by a comma",
            "has a parameter whose name is not [a-z0-9][a-z0-9_]* of at most 32 characters"};
    constexpr const char *taken[] = {
            "has a gain name that a CSV column, a part file's key or an engagement parameter "
            "already has",
            "has a rate name that a CSV column, a part file's key or an engagement parameter "
            "already has",
            "has a parameter whose name a CSV column, a part file's key or an engagement "
            "parameter already has"};
    if (length < 0)
        return characters[what];
    const std::string_view text(name, std::size_t(length));
    if (ReservedNames::contains(text) || (what == 0 && ReservedNames::containsAsKey(text)))
        return taken[what];
    return nullptr;
}

// Null for LawInfo::rateNames: empty, or one or two column names apart from
// each other and from the reserved ones, none ending as the trace's filtered
// rates' columns do.
constexpr const char *rateNamesFault(const char *names)
{
    if (!names)
        return "has rateNames that are missing (null)";
    if (names[0] == '\0')
        return nullptr;
    const int first = columnLength(names, ',');
    if (const char *fault = columnFault(names, first, 1))
        return fault;
    int count = 1;
    std::string_view rates[2] = {std::string_view(names, std::size_t(first)), {}};
    if (names[first] == ',') {
        const char *second = names + first + 1;
        const int length = columnLength(second);
        if (const char *fault = columnFault(second, length, 1))
            return fault;
        rates[1] = std::string_view(second, std::size_t(length));
        count = 2;
        if (rates[0] == rates[1])
            return "has rateNames that name one rate twice";
    }
    const std::string_view suffix = ReservedNames::FilteredSuffix;
    for (int i = 0; i < count; ++i) {
        if (rates[i].size() >= suffix.size()
            && rates[i].substr(rates[i].size() - suffix.size()) == suffix)
            return "has a rate name that ends in _filtered, as the trace's filtered rates do";
    }
    return nullptr;
}

// The length of the UTF-8 sequence that starts with `lead`; 0 for none.
constexpr int utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// Whether the `length` bytes at `text` form one valid UTF-8 character
// (no overlong form, no surrogate, nothing above U+10FFFF).
constexpr bool utf8Character(const char *text, int length)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    for (int i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
            return false;
    }
    const unsigned char second = static_cast<unsigned char>(text[length > 1 ? 1 : 0]);
    if (lead == 0xe0 && second < 0xa0)
        return false;
    if (lead == 0xed && second >= 0xa0)
        return false;
    if (lead == 0xf0 && second < 0x90)
        return false;
    if (lead == 0xf4 && second >= 0x90)
        return false;
    return true;
}

// Null for valid UTF-8 without control characters, at most MaxTextLength
// bytes, empty only if `mayBeEmpty`.
constexpr const char *textFault(const char *text, bool mayBeEmpty)
{
    if (!text)
        return "has a text that is missing (null)";
    if (!mayBeEmpty && text[0] == '\0')
        return "has an empty title";
    int i = 0;
    while (i <= MaxTextLength) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\0')
            return nullptr;
        if (c < 0x20 || c == 0x7f)
            return "has a text with a control character";
        const int length = utf8Length(c);
        if (length == 0)
            return "has a text that is not valid UTF-8";
        for (int k = 1; k < length; ++k) {
            if (text[i + k] == '\0')
                return "has a text that is not valid UTF-8";
        }
        if (!utf8Character(text + i, length))
            return "has a text that is not valid UTF-8";
        i += length;
    }
    return "has a text longer than 1024 bytes";
}

constexpr bool finite(double value)
{
    return value == value && value - value == 0;
}

// The first fault of a slider, or null.
constexpr const char *sliderFault(const SliderScale &scale)
{
    if (scale.minimum > scale.maximum)
        return "has a gain slider whose minimum exceeds its maximum";
    if (!finite(scale.divisor) || !(scale.divisor > 0))
        return "has a gain slider whose divisor is not a finite number above 0";
    if (!StreamCell::spans(scale.minimum, scale.maximum))
        return "has a gain slider beyond -32768 to 65535 or of 65536 positions or more";
    if (scale.decimals < 0 || scale.decimals > 9)
        return "has a gain slider with decimals outside 0 to 9";
    return nullptr;
}

// Whether `gain` is exactly a position of `scale` (a checked slider).
constexpr bool onSlider(const SliderScale &scale, double gain)
{
    if (!finite(gain))
        return false;
    const double scaled = gain * scale.divisor;
    if (!(scaled > scale.minimum - 1.0 && scaled < scale.maximum + 1.0))
        return false;
    const int position = scale.position(gain);
    return scale.contains(position) && scale.value(position) == gain;
}

constexpr const char *parameterFault(const TargetParameter &parameter)
{
    const char *fault = parameter.name
            ? columnFault(parameter.name, columnLength(parameter.name), 2)
            : columnFault(nullptr, -1, 2);
    if (!fault)
        fault = textFault(parameter.unit, true);
    if (!fault)
        fault = textFault(parameter.description, true);
    if (fault)
        return fault;
    if (!finite(parameter.minimum) || !finite(parameter.maximum)
        || !finite(parameter.defaultValue))
        return "has a parameter whose default, minimum or maximum is not finite";
    if (parameter.minimum > parameter.maximum)
        return "has a parameter whose minimum exceeds its maximum";
    if (parameter.defaultValue < parameter.minimum || parameter.defaultValue > parameter.maximum)
        return "has a parameter whose default lies outside its minimum and maximum";
    return nullptr;
}

constexpr bool sameText(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr const char *targetFault(const TargetInfo &target)
{
    const char *fault = nameFault(target.name);
    if (!fault)
        fault = textFault(target.title, false);
    if (!fault)
        fault = textFault(target.description, true);
    if (fault)
        return fault;
    if (target.parameterCount < 0 || target.parameterCount > MaxTargetParameters)
        return "has a parameter count outside 0 to 4";
    for (int i = 0; i < target.parameterCount; ++i) {
        if (const char *parameter = parameterFault(target.parameters[i]))
            return parameter;
        for (int other = 0; other < i; ++other) {
            if (sameText(target.parameters[i].name, target.parameters[other].name))
                return "has two parameters of one name";
        }
    }
    return nullptr;
}

// The first fault of a law's parameters, or null: as a target's, none named
// as its gain, and each within -1000000 to 1000000, so that a sweep's axis
// of it has slider positions (GridQuantities::lawParameter).
constexpr const char *lawParametersFault(const LawInfo &law)
{
    if (law.parameterCount < 0 || law.parameterCount > MaxLawParameters)
        return "has a parameter count outside 0 to 4";
    for (int i = 0; i < law.parameterCount; ++i) {
        const LawParameter &parameter = law.parameters[i];
        if (const char *fault = parameterFault(parameter))
            return fault;
        if (sameText(parameter.name, law.gainName))
            return "has a parameter named as its gain";
        if (parameter.minimum < -MaxLawParameterSize || parameter.maximum > MaxLawParameterSize)
            return "has a parameter beyond -1000000 to 1000000";
        for (int other = 0; other < i; ++other) {
            if (sameText(parameter.name, law.parameters[other].name))
                return "has two parameters of one name";
        }
    }
    return nullptr;
}

constexpr const char *lawFault(const LawInfo &law)
{
    const char *fault = nameFault(law.name);
    if (!fault)
        fault = textFault(law.title, false);
    if (!fault)
        fault = law.gainName ? columnFault(law.gainName, columnLength(law.gainName), 0)
                             : "has no gain name";
    if (!fault)
        fault = textFault(law.gainTitle, false);
    if (!fault)
        fault = textFault(law.gainUnit, true);
    if (!fault)
        fault = textFault(law.description, true);
    if (!fault)
        fault = sliderFault(law.gainScale);
    if (!fault)
        fault = rateNamesFault(law.rateNames);
    if (!fault && !onSlider(law.gainScale, law.startGain))
        return "has a starting gain that is not a position of its gain slider";
    const SliderGrid &grid = law.sweepGains;
    if (!fault && grid.step != 0
        && !(grid.step > 0 && grid.first <= grid.last && law.gainScale.contains(grid.first)
             && law.gainScale.contains(grid.last)))
        return "has sweepGains not from first to last by a positive step on its gain slider";
    if (fault)
        return fault;
    return lawParametersFault(law);
}

// The first fault of the infos of T..., or null.
template<typename... T>
constexpr const char *lawsFault()
{
    const char *faults[] = {nullptr, lawFault(T::info)...};
    for (const char *fault : faults) {
        if (fault)
            return fault;
    }
    return nullptr;
}

template<typename... T>
constexpr const char *targetsFault()
{
    const char *faults[] = {nullptr, targetFault(T::info)...};
    for (const char *fault : faults) {
        if (fault)
            return fault;
    }
    return nullptr;
}

} // namespace Pursuit::Check

#endif // PURSUIT_REGISTRATIONCHECK_H
