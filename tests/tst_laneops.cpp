// Every lane operation on every engine this machine runs, bit for bit
// against the scalar lane, over awkward values: signed zeros, subnormals,
// huge values, infinities, NaNs, halves, values near multiples of pi. And
// the scalar lane against the C++ library's meaning of each operation.
// Plain C++ with no Qt, so that the AArch64 cross test can build it and run
// it under QEMU as well. Exits 0 when everything agrees.

#include "pursuit/laneengine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace Pursuit;

namespace {

struct Operation
{
    MathFunction function;
    const char *name;
    int arguments;
    // The library's meaning, or empty where only the engines are compared.
    std::function<double(double, double, double)> meaning;
    bool exact; // the meaning holds to the bit; else to an ulp or so
};

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// std::fmod, except that SLEEF's gives NaN where the quotient a / b overflows.
double sleefFmod(double a, double b)
{
    // The division only tests for overflow: for a = 1e300 and b = 5e-324, a / b is infinite, so
    // this gives NaN where std::fmod gives a finite remainder. A finite a with b = 0 also lands
    // here, where fmod(a, 0) is NaN anyway.
    return std::isfinite(a) && std::isinf(a / b) ? std::numeric_limits<double>::quiet_NaN()
                                                  : std::fmod(a, b);
}

// Comparison rows are exact, so the scalar lane passes only by returning exactly 1.0 for true and
// 0.0 for false; this maps the bool to those doubles.
double truth(bool b)
{
    return b ? 1.0 : 0.0;
}

const std::vector<Operation> &operations()
{
    using F = MathFunction;
    // Each meaning takes three arguments and ignores those its operation does not use. Argument
    // order matters for the exact rows: std::min(a, b) returns a unless b < a, so min(0.0, -0.0)
    // is +0.0 and min(NaN, 1) is NaN while min(1, NaN) is 1. Clamp gives 3 for (5, 0, 3) and a
    // itself when a is NaN. Round uses std::nearbyint, which in the default rounding mode sends
    // halves to even, so 2.5 gives 2.0.
    static const std::vector<Operation> all = {
            {F::Atan2, "atan2", 2, [](double a, double b, double) { return std::atan2(a, b); }, false},
            {F::Sin, "sin", 1, [](double a, double, double) { return std::sin(a); }, false},
            {F::Cos, "cos", 1, [](double a, double, double) { return std::cos(a); }, false},
            {F::Fmod, "fmod", 2, [](double a, double b, double) { return sleefFmod(a, b); }, true},
            {F::Sqrt, "sqrt", 1, [](double a, double, double) { return std::sqrt(a); }, true},
            {F::Remainder360, "remainder360", 1,
             [](double a, double, double) { return std::fmod(a, 360.0); }, true},
            {F::SincosSin, "sincos's sin", 1, [](double a, double, double) { return std::sin(a); }, false},
            {F::SincosCos, "sincos's cos", 1, [](double a, double, double) { return std::cos(a); }, false},
            {F::Floor, "floor", 1, [](double a, double, double) { return std::floor(a); }, true},
            {F::Round, "round", 1, [](double a, double, double) { return std::nearbyint(a); }, true},
            {F::Min, "min", 2, [](double a, double b, double) { return std::min(a, b); }, true},
            {F::Max, "max", 2, [](double a, double b, double) { return std::max(a, b); }, true},
            {F::Clamp, "clamp", 3,
             [](double a, double b, double c) { return a < b ? b : c < a ? c : a; }, true},
            {F::Abs, "abs", 1, [](double a, double, double) { return std::fabs(a); }, true},
            {F::Hypot, "hypot", 2, [](double a, double b, double) { return std::hypot(a, b); }, false},
            {F::Exp, "exp", 1, [](double a, double, double) { return std::exp(a); }, false},
            {F::Log, "log", 1, [](double a, double, double) { return std::log(a); }, false},
            {F::Select, "select", 3, [](double a, double b, double c) { return b < c ? a : c; }, true},
            {F::Less, "less", 2, [](double a, double b, double) { return truth(a < b); }, true},
            {F::LessEqual, "lessEqual", 2, [](double a, double b, double) { return truth(a <= b); }, true},
            {F::Greater, "greater", 2, [](double a, double b, double) { return truth(a > b); }, true},
            {F::GreaterEqual, "greaterEqual", 2,
             [](double a, double b, double) { return truth(a >= b); }, true},
            {F::Equal, "equal", 2, [](double a, double b, double) { return truth(a == b); }, true},
            {F::NotEqual, "notEqual", 2, [](double a, double b, double) { return truth(a != b); }, true},
            {F::SincosU35Sin, "sincosU35's sin", 1, [](double a, double, double) { return std::sin(a); },
             false},
            {F::SincosU35Cos, "sincosU35's cos", 1, [](double a, double, double) { return std::cos(a); },
             false},
    };
    return all;
}

// 31 positive values, their 31 negations, then three NaNs: 65 in all. Negating 0.0 and inf
// supplies -0.0 and -inf.
std::vector<double> awkwardValues()
{
    constexpr double Pi = 3.141592653589793;
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double smallest = std::numeric_limits<double>::min();
    const double largest = std::numeric_limits<double>::max();
    // smallest - tiny is the largest subnormal, 0.49999999999999994 the largest double below one
    // half, 0x1.0p52 the point where doubles stop holding fractions, and 0x1.0p53 + 2 lies where
    // only even integers are exact. The nextafter pair is one ulp either side of the double
    // nearest pi.
    std::vector<double> values = {
            0.0, tiny, smallest - tiny, smallest, 1e-300, 0.1, 0.49999999999999994, 0.5, 1.0, 1.5,
            2.5, 3.7, 0x1.0p51 + 0.5, 0x1.0p52 - 0.5, 0x1.0p52, 0x1.0p53 + 2, 709.78, 710.0,
            745.2, 1e300, largest, inf, Pi / 2, Pi, std::nextafter(Pi, 0.0), std::nextafter(Pi, 4.0),
            2 * Pi, 100 * Pi, 1e6 * Pi, 1e15 * Pi, 1e22};
    const std::size_t positives = values.size();
    for (std::size_t i = 0; i < positives; ++i)
        values.push_back(-values[i]);
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    values.push_back(-std::numeric_limits<double>::quiet_NaN());
    values.push_back(fromBits(0x7ff8000000000123)); // a NaN with a payload
    return values;
}

// Every combination of `arguments` values from `values`, as three columns.
void combinations(const std::vector<double> &values, int arguments, std::vector<double> &a,
                  std::vector<double> &b, std::vector<double> &c)
{
    // A column that does not vary loops once. So a one-argument operation gets 65 rows, a
    // two-argument one 65 × 65 = 4,225, and a three-argument one 274,625, with a changing slowest.
    const std::size_t n = values.size();
    const std::size_t nb = arguments >= 2 ? n : 1;
    const std::size_t nc = arguments >= 3 ? n : 1;
    a.clear();
    b.clear();
    c.clear();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < nb; ++j) {
            for (std::size_t k = 0; k < nc; ++k) {
                a.push_back(values[i]);
                // Unused columns are still filled with 1.0, so b and c always have as many rows as
                // a when their pointers go to evaluate.
                b.push_back(arguments >= 2 ? values[j] : 1.0);
                c.push_back(arguments >= 3 ? values[k] : 1.0);
            }
        }
    }
}

// Within a few ulps of the library, or both NaN.
bool nearLibrary(double got, double want)
{
    if (std::isnan(got) || std::isnan(want))
        return std::isnan(got) && std::isnan(want);
    // inf - inf is NaN and would fail the test below, so equal infinities must pass here.
    if (got == want)
        return true;
    // The tolerance is 4 epsilon relative to want, floored at the smallest normal. For want = 1 it
    // allows about 8.9e-16. For a subnormal want it allows 2^-1072, four subnormal steps.
    const double size = std::max(std::fabs(want), std::numeric_limits<double>::min());
    return std::fabs(got - want) <= 4 * std::numeric_limits<double>::epsilon() * size;
}

// Counts every failed check but prints only the first MaxReported; main's exit status comes from
// failed().
class Checker
{
public:
    bool failed() const { return m_failures > 0; }

    void check(bool ok, const char *what, const char *operation, const char *engine, double a,
               double b, double c, double got, double want)
    {
        if (ok)
            return;
        if (++m_failures <= MaxReported) {
            // The bits are printed in hex beside %.17g because NaNs with different payloads print
            // alike there.
            std::fprintf(stderr,
                         "FAIL: %s, %s on %s at (%.17g, %.17g, %.17g): %.17g (%016llx), want "
                         "%.17g (%016llx)\n",
                         what, operation, engine, a, b, c, got, (unsigned long long)bitsOf(got),
                         want, (unsigned long long)bitsOf(want));
        }
    }

private:
    static constexpr int MaxReported = 40;
    int m_failures = 0;
};

std::vector<double> evaluated(const Operation &op, Engine engine, const std::vector<double> &a,
                              const std::vector<double> &b, const std::vector<double> &c)
{
    std::vector<double> out(a.size());
    evaluate(op.function, engine, a.data(), b.data(), c.data(), out.data(), int(a.size()));
    return out;
}

} // namespace

int main()
{
    const std::vector<double> values = awkwardValues();
    Checker checker;
    std::vector<Engine> engines;
    // Only engines that this build and CPU support are tested. The scalar lane is not in the list
    // because it is the reference for the others.
    for (Engine engine : {Engine::Sse2, Engine::Avx2, Engine::Avx512, Engine::Advsimd}) {
        if (engineSupported(engine))
            engines.push_back(engine);
    }
    // Fails rather than passing with nothing compared.
    if (engines.empty()) {
        std::fprintf(stderr, "FAIL: this build runs no vector engine on this CPU\n");
        return 1;
    }

    std::vector<double> a, b, c;
    for (const Operation &op : operations()) {
        combinations(values, op.arguments, a, b, c);
        // The scalar lane runs once per operation and is used twice: against the library's meaning
        // here, and as the reference for each engine below.
        const std::vector<double> scalar = evaluated(op, Engine::Scalar, a, b, c);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const double want = op.meaning(a[i], b[i], c[i]);
            // Exact rows compare raw bits, so -0.0 against +0.0 fails, but any NaN matches any
            // NaN. The engine check below then holds NaN bits to the scalar lane's.
            const bool ok = op.exact ? (bitsOf(scalar[i]) == bitsOf(want)
                                        || (std::isnan(scalar[i]) && std::isnan(want)))
                                     : nearLibrary(scalar[i], want);
            checker.check(ok, "the library's meaning", op.name, "scalar", a[i], b[i], c[i],
                          scalar[i], want);
        }
        for (Engine engine : engines) {
            const std::vector<double> lanes = evaluated(op, engine, a, b, c);
            const std::string name = engineName(engine);
            for (std::size_t i = 0; i < a.size(); ++i) {
                // The bits must be equal, NaN payloads and zero signs included; being within an
                // ulp of the scalar lane is not enough.
                checker.check(bitsOf(lanes[i]) == bitsOf(scalar[i]), "the scalar lane's bits",
                              op.name, name.c_str(), a[i], b[i], c[i], lanes[i], scalar[i]);
            }
        }
    }
    for (Engine engine : engines) {
        // The closing phrase appears only when no check failed, against the library or against the
        // scalar lane.
        std::printf("%s: %zu operations over %zu awkward values%s\n", engineName(engine).c_str(),
                    operations().size(), values.size(),
                    checker.failed() ? "" : ", the scalar lane's bits");
    }
    return checker.failed() ? 1 : 0;
}
