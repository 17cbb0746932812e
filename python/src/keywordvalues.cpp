/*
 * Converts Python keyword values into the text of a single run-layer field. Each function checks
 * the value's Python type against the abstract classes of numbers, collections.abc and os, looked
 * up once. Strings are mostly passed on unchanged for the run layer's parser to judge. Numbers are
 * written as exact integers or as 12-significant-digit text. Sequences are read through
 * sequence(), which excludes strings, bytes and mappings. Type mismatches raise TypeError through
 * wrongType, and ValueError comes only from refuse. assignments builds on range and single to turn
 * a mapping into named entries.
 */
#include "keywordvalues.h"

#include <charconv>
#include <cmath>

namespace py = pybind11;

namespace Binding::KeywordValues {

namespace {

// Digits a number keeps as a field's text: enough for any slider step, few
// enough that 0.1 + 0.2 is written 0.3.
constexpr int SignificantDigits = 12;

// The abstract classes of Python's numbers and collections, looked up once
// (and kept to the interpreter's end).
struct Kinds
{
    py::object integral;
    py::object real;
    py::object mapping;
    py::object iterable;
    py::object pathLike;
};

const Kinds &kinds()
{
    // The lookup runs once on first use. The result is held through a pointer that is never
    // deleted, so no py::object destructor runs at process exit.
    static const Kinds *kinds = [] {
        const py::module_ numbers = py::module_::import("numbers");
        const py::module_ abc = py::module_::import("collections.abc");
        return new Kinds{numbers.attr("Integral"), numbers.attr("Real"), abc.attr("Mapping"),
                         abc.attr("Iterable"), py::module_::import("os").attr("PathLike")};
    }();
    return *kinds;
}

bool isInstance(const py::handle &value, const py::object &kind)
{
    return PyObject_IsInstance(value.ptr(), kind.ptr()) == 1;
}

bool isNumber(const py::handle &value)
{
    // bool subclasses int, so without this exclusion True would pass as the number 1.
    return isInstance(value, kinds().real) && !py::isinstance<py::bool_>(value);
}

std::string numberText(const py::handle &value)
{
    // Integers go through Python's own str, so they stay exact at any size, e.g. 10**30.
    if (isInstance(value, kinds().integral))
        return py::str(py::int_(py::reinterpret_borrow<py::object>(value)));
    // As "%.12g" writes it, whatever LC_NUMERIC the interpreter has set.
    char text[64];
    const std::to_chars_result written = std::to_chars(
            text, text + sizeof text, value.cast<double>(), std::chars_format::general,
            SignificantDigits);
    return std::string(text, written.ptr);
}

// The items of a list, tuple or NumPy array; none for anything else.
std::optional<py::list> sequence(const py::handle &value)
{
    // str and bytes are iterable but are not lists of numbers, and a mapping would yield only its
    // keys, so all three are excluded.
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)
        || isInstance(value, kinds().mapping) || !isInstance(value, kinds().iterable))
        return std::nullopt;
    return py::list(py::reinterpret_borrow<py::object>(value));
}

std::optional<std::string> single(const std::string &keyword, const py::handle &value)
{
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    if (isNumber(value))
        return numberText(value);
    // wrongType never returns, so no value is needed after it.
    wrongType(keyword, "a number or its text", value);
}

} // namespace

void wrongType(const std::string &keyword, const std::string &expected, const py::handle &value)
{
    const std::string type = py::str(value.get_type().attr("__name__"));
    throw py::type_error(keyword + ": expected " + expected + ", got " + type);
}

void refuse(const std::string &keyword, const std::string &problem)
{
    throw py::value_error(keyword + ": " + problem);
}

std::optional<std::string> text(const std::string &keyword, const py::handle &value)
{
    if (value.is_none())
        return std::nullopt;
    if (!py::isinstance<py::str>(value))
        wrongType(keyword, "a string", value);
    return value.cast<std::string>();
}

std::optional<std::string> number(const std::string &keyword, const py::handle &value,
                                  bool integral)
{
    if (value.is_none())
        return std::nullopt;
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    // With integral, a float such as 2.0 raises TypeError, and True fails isNumber in both modes.
    if ((integral && !isInstance(value, kinds().integral)) || !isNumber(value))
        wrongType(keyword, integral ? "an integer" : "a number", value);
    return numberText(value);
}

std::optional<std::string> pair(const std::string &keyword, const py::handle &value,
                                const std::string &expected)
{
    if (value.is_none())
        return std::nullopt;
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    // Only a tuple or list is accepted here, so a NumPy array of two numbers raises TypeError. The
    // items become "first,second", e.g. (0.5, 2) gives "0.5,2".
    const bool tupleOrList = py::isinstance<py::tuple>(value) || py::isinstance<py::list>(value);
    const std::optional<py::list> items = tupleOrList ? sequence(value) : std::nullopt;
    if (!items || items->size() != 2 || !isNumber((*items)[0]) || !isNumber((*items)[1]))
        wrongType(keyword, expected, value);
    return numberText((*items)[0]) + ',' + numberText((*items)[1]);
}

bool flag(const std::string &keyword, const py::handle &value)
{
    if (!py::isinstance<py::bool_>(value))
        wrongType(keyword, "a bool", value);
    return value.cast<bool>();
}

std::optional<std::string> range(const std::string &keyword, const py::handle &value)
{
    if (value.is_none())
        return std::nullopt;
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    if (isNumber(value))
        return numberText(value);
    const std::optional<py::list> items = sequence(value);
    // An empty sequence fails this check and raises TypeError, like a sequence holding a
    // non-number.
    bool numbers = items && !items->empty();
    for (std::size_t i = 0; numbers && i < items->size(); ++i)
        numbers = isNumber((*items)[i]);
    if (!numbers)
        wrongType(keyword, "\"from:to:step\", a number or a sequence of numbers", value);
    std::vector<double> values;
    for (const py::handle item : *items)
        values.push_back(item.cast<double>());
    if (values.size() == 1)
        return numberText(py::float_(values.front()));
    // The step as its field writes it, so that 0.1, 0.2, 0.3 steps by 0.1.
    const std::string stepText = numberText(py::float_(values[1] - values[0]));
    double step = 0;
    // Parsing the 12-digit text back rounds the step: 0.1 and 0.3 differ by 0.19999999999999998,
    // which is written "0.2" and read back as 0.2.
    std::from_chars(stepText.data(), stepText.data() + stepText.size(), step);
    // The tolerance is 1e-9 for steps up to 1 and scales with larger steps, which absorbs the
    // rounding of values such as 0.3 − 0.2.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(step));
    // Falling or repeated values give a step of zero or less and are refused. [1, 2, 4] is also
    // refused, because its second difference of 2 is not the step of 1.
    bool even = step > 0;
    for (std::size_t i = 1; even && i < values.size(); ++i)
        even = std::abs((values[i] - values[i - 1]) - step) <= tolerance;
    if (!even)
        refuse(keyword, "the values must rise in even steps, as from:to:step gives them");
    // [0.1, 0.2, 0.3] becomes "0.1:0.3:0.1".
    return numberText(py::float_(values.front())) + ':' + numberText(py::float_(values.back()))
            + ':' + numberText(py::float_(step));
}

std::vector<std::string> strings(const std::string &keyword, const py::handle &value,
                                 const std::string &expected)
{
    if (value.is_none())
        return {};
    if (py::isinstance<py::str>(value))
        return {value.cast<std::string>()};
    const std::optional<py::list> items = sequence(value);
    if (!items)
        wrongType(keyword, expected, value);
    std::vector<std::string> texts;
    for (const py::handle item : *items) {
        // One non-string item rejects the whole value, and the message names the type of the whole
        // value, not the item's.
        if (!py::isinstance<py::str>(item))
            wrongType(keyword, expected, value);
        texts.push_back(item.cast<std::string>());
    }
    return texts;
}

std::vector<std::string> paths(const std::string &keyword, const py::handle &value)
{
    if (value.is_none())
        return {};
    const auto isPath = [](const py::handle &item) {
        return py::isinstance<py::str>(item) || py::isinstance<py::bytes>(item)
                || isInstance(item, kinds().pathLike);
    };
    std::optional<py::list> items;
    // A single path is wrapped as a one-item list, so bytes and str are not iterated character by
    // character.
    if (isPath(value)) {
        items = py::list();
        items->append(value);
    } else {
        items = sequence(value);
    }
    if (!items)
        wrongType(keyword, "a path or a sequence of paths", value);
    // os.fsencode turns str and os.PathLike into the file system's bytes, and it leaves bytes as
    // they are.
    const py::object encode = py::module_::import("os").attr("fsencode");
    std::vector<std::string> files;
    for (const py::handle item : *items) {
        if (!isPath(item))
            wrongType(keyword, "a path or a sequence of paths", value);
        files.push_back(encode(item).cast<std::string>());
    }
    return files;
}

std::vector<Entry> assignments(const std::string &keyword, const py::handle &value, bool ranges)
{
    if (value.is_none())
        return {};
    if (!isInstance(value, kinds().mapping))
        wrongType(keyword, "a mapping of names to values", value);
    std::vector<Entry> entries;
    // Keys are read through keys() in the mapping's own order, which becomes the order of the
    // entries.
    for (const py::handle name : py::reinterpret_borrow<py::object>(value).attr("keys")()) {
        if (!py::isinstance<py::str>(name))
            wrongType(keyword, "names (strings) as keys", name);
        // repr quotes the name, so messages read e.g. params['gain'].
        const std::string entry = keyword + "[" + std::string(py::repr(name)) + "]";
        const py::object item = value[name];
        std::optional<std::string> text = ranges ? range(entry, item) : single(entry, item);
        // Only range returns none, for a None value; single raises its own TypeError instead.
        if (!text)
            wrongType(entry, "\"from:to:step\", a number or a sequence of numbers", item);
        entries.push_back({name.cast<std::string>(), *text, entry});
    }
    return entries;
}

std::string inKeywords(std::string problem)
{
    const std::string option = "--plugin FILE";
    // The replacement does not contain the option text, so each search starts at the replacement
    // and moves past it, and the loop ends.
    for (std::size_t at = problem.find(option); at != std::string::npos;
         at = problem.find(option, at))
        problem.replace(at, option.size(), "plugins=FILE");
    return problem;
}

} // namespace Binding::KeywordValues
