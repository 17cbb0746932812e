#ifndef SWEEPTABLE_H
#define SWEEPTABLE_H

#include "pursuit/run/cellfigures.h"
#include "pursuit/run/comparison.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Binding {

// The result of a sweep, an envelope or a comparison as the module hands it
// to Python: the run itself, which writes the program's CSV, and its table's
// columns, each as the program's CSV would give it back read as a table:
// whole numbers without an empty field as int64, other numbers as float64
// (a figure a cell lacks as NaN), text as str; with the decimals the CSV
// writes each number column with. The number columns are NumPy arrays over
// the result's own memory, which they keep alive.
class SweepTable
{
public:
    explicit SweepTable(Pursuit::Run::Comparison run);

    const Pursuit::Run::Comparison &run() const { return m_run; }
    std::uint64_t seed() const { return m_run.seed(); }
    // The program's CSV of the run, byte for byte.
    std::string csv() const;
    // A comparison's comment lines ("# ..."), without their line ends.
    std::vector<std::string> comments() const;
    // (name, values, decimals) per column, in the CSV's order: values an
    // array over `self`'s memory, or a list of str; decimals None, one
    // number, or a list by row where the rows are written with different
    // decimals.
    static pybind11::list columns(const pybind11::object &self);

    static void bind(pybind11::module_ &module);

private:
    enum class Type { Int, Float, Text };
    struct Column
    {
        std::string name;
        Type type = Type::Float;
        const void *data = nullptr;
        std::vector<std::string> texts;
        std::optional<std::vector<int>> decimals; // none; one for all; one per row
    };

    void addSweepColumns(const Pursuit::Run::SweepResult &result);
    void addComparisonColumns();
    // Numbers written with `rowDecimals` each (NaN: an empty field), typed
    // as a table read from the CSV types them.
    void addNumbers(const std::string &name, std::vector<double> values,
                    const std::vector<int> &rowDecimals);
    void addView(const std::string &name, const std::vector<double> &values, int decimals);
    void addView(const std::string &name, const std::vector<std::int64_t> &values);
    void addInts(const std::string &name, std::vector<std::int64_t> values);
    void addTexts(const std::string &name, std::vector<std::string> texts);

    Pursuit::Run::Comparison m_run;
    Pursuit::Run::CellTable m_figures;
    std::size_t m_rows = 0;
    std::deque<std::vector<double>> m_doubles;
    std::deque<std::vector<std::int64_t>> m_ints;
    std::vector<Column> m_columns;
};

} // namespace Binding

#endif // SWEEPTABLE_H
