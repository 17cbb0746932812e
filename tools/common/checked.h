#ifndef CHECKED_H
#define CHECKED_H

#include <QString>

#include <optional>
#include <utility>

namespace Tool {

// A value read from outside the program, or why it was refused: the one way
// the tools pass such a problem on, as a phrase that the caller puts behind
// the option or the file it names ("is truncated", "'2.5' is not a ...").
template<typename T>
class Checked
{
public:
    Checked(T value) : m_value(std::move(value)) {}
    static Checked refused(QString problem)
    {
        Checked checked;
        checked.m_problem = std::move(problem);
        return checked;
    }

    explicit operator bool() const { return m_value.has_value(); }
    // The value; only after the check above found one.
    const T &operator*() const { return value(); }
    T &operator*() { return const_cast<T &>(std::as_const(*this).value()); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &**this; }
    // Empty when there is a value.
    const QString &problem() const { return m_problem; }

private:
    Checked() = default;
    const T &value() const
    {
        Q_ASSERT_X(m_value, "Checked", "a refused value taken without checking");
        return *m_value;
    }

    std::optional<T> m_value;
    QString m_problem;
};

} // namespace Tool

#endif // CHECKED_H
