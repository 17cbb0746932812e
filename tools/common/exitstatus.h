#ifndef EXITSTATUS_H
#define EXITSTATUS_H

namespace Tool {

// How every headless program ends: 0 when all went well, 2 for input it
// refuses (an option, a part file), before any output is written, and 1 when
// an output cannot be completed.
enum ExitStatus { Success = 0, Failure = 1, BadInput = 2 };

} // namespace Tool

#endif // EXITSTATUS_H
