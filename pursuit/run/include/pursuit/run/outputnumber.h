#ifndef PURSUIT_RUN_OUTPUTNUMBER_H
#define PURSUIT_RUN_OUTPUTNUMBER_H

#include <string>

namespace Pursuit::Run {

// How the run's outputs (the trace's and the sweep's CSV, the summaries)
// write a double, byte for byte as the programs always have (Qt's "C"
// locale rules), so that every client writes the same text.

// The shortest text that reads back to `value`: its shortest digits, in
// decimal form ("0.00012345", "10000") unless the exponent form is shorter
// ("1e-04", "1e+05", two exponent digits at least); zero as "0" whatever its
// sign; "inf", "-inf", "nan".
std::string shortestNumber(double value);

// `value` with exactly `decimals` decimals (none: no point), its exact
// binary value rounded half away from zero ("0.125" to 2 is "0.13"); a
// negative value that rounds to zero keeps its sign ("-0.0000"), zero
// itself has none.
std::string fixedNumber(double value, int decimals);

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_OUTPUTNUMBER_H
