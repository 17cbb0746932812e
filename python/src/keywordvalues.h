#ifndef KEYWORDVALUES_H
#define KEYWORDVALUES_H

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The Python values of the module's keyword arguments as the text of one
// field of the run layer's grammar ("0.5:2:0.25", "weave:period=90", "7"),
// checked for their Python type first: a value of a type the field never
// takes raises TypeError ("engagements: expected an integer, got float").
// None is "not given" throughout.
namespace Binding::KeywordValues {

// "keyword: expected <expected>, got <type of value>" as TypeError.
[[noreturn]] void wrongType(const std::string &keyword, const std::string &expected,
                            const pybind11::handle &value);
// "keyword: problem" as ValueError.
[[noreturn]] void refuse(const std::string &keyword, const std::string &problem);

// A name or spec: a string, as it is.
std::optional<std::string> text(const std::string &keyword, const pybind11::handle &value);
// A count, a seed or a single value: a number (integers only with
// `integral`), or its text.
std::optional<std::string> number(const std::string &keyword, const pybind11::handle &value,
                                  bool integral = false);
// Two numbers as "first,second" (P's and X's starting heights), from a
// tuple or list of two numbers, or the text itself; `expected` says what
// the keyword takes when the type is wrong.
std::optional<std::string> pair(const std::string &keyword, const pybind11::handle &value,
                                const std::string &expected);
// A switch: True or False only.
bool flag(const std::string &keyword, const pybind11::handle &value);
// An axis's values: "from:to:step", one number, or a sequence of numbers
// rising in even steps.
std::optional<std::string> range(const std::string &keyword, const pybind11::handle &value);
// A string or a sequence of strings, each as it is; empty for None.
std::vector<std::string> strings(const std::string &keyword, const pybind11::handle &value,
                                 const std::string &expected);
// Paths: a str, bytes or os.PathLike, or a sequence of them, each as the
// file system's bytes.
std::vector<std::string> paths(const std::string &keyword, const pybind11::handle &value);

// A mapping of names to values, in its order: each value as a range or,
// without `ranges`, as a single value. `entry` is how a message names one
// entry: keyword['name'].
struct Entry
{
    std::string name;
    std::string text;
    std::string entry;
};
std::vector<Entry> assignments(const std::string &keyword, const pybind11::handle &value,
                               bool ranges);

// `problem` of the run layer with the options it names as the module's
// keywords ("--plugin FILE" as "plugins=FILE").
std::string inKeywords(std::string problem);

} // namespace Binding::KeywordValues

#endif // KEYWORDVALUES_H
