#ifndef PURSUIT_RUN_CHECKED_H
#define PURSUIT_RUN_CHECKED_H

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace Pursuit::Run {

// A value read from outside the program, or why it was refused: the one way
// every client passes such a problem on, as a phrase that the caller puts
// behind the option, keyword or file it names ("is truncated", "'2.5' is
// not a whole number"). Exceptions are kept for what cannot happen and for
// a worker's failure reported as one line.
template<typename T>
class Checked
{
public:
    Checked(T value) : m_value(std::move(value)) {}
    static Checked refused(std::string problem)
    {
        Checked checked;
        checked.m_problem = std::move(problem);
        return checked;
    }
    // The same problem as another kind of value.
    template<typename U>
    static Checked refused(const Checked<U> &other)
    {
        return refused(other.problem());
    }

    explicit operator bool() const { return m_value.has_value(); }
    // The value; only after the check above found one.
    const T &operator*() const { return value(); }
    T &operator*() { return const_cast<T &>(std::as_const(*this).value()); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &**this; }
    // Empty when there is a value.
    const std::string &problem() const { return m_problem; }

private:
    Checked() = default;
    const T &value() const
    {
        assert(m_value && "a refused value taken without checking");
        return *m_value;
    }

    std::optional<T> m_value;
    std::string m_problem;
};

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_CHECKED_H
