/*
 * Makes QCOMPARE bit exact: same() compares doubles, points and lines with ==, format() prints
 * them to 17 significant digits, and compareValues() hands both to QTest::compare_helper. The
 * compare overloads choose the type, first turning a Vec2 into a QPointF. QCOMPARE_EXACT passes
 * the expressions' text and returns from the test function on a mismatch, as QCOMPARE does.
 */
#ifndef EXACTCOMPARE_H
#define EXACTCOMPARE_H

#include "pursuit/vec2.h"

#include <QByteArray>
#include <QLineF>
#include <QPointF>

#include <QTest>

// QCOMPARE treats doubles and points as equal within a relative 1e-12; the
// law's results are checked bit for bit instead, and shown with 17 digits.
namespace ExactCompare {

inline bool same(double actual, double expected)
{
    // With == a 0.0 equals -0.0 and a NaN never equals itself, not even another NaN.
    return actual == expected;
}

inline bool same(const QPointF &actual, const QPointF &expected)
{
    return actual.x() == expected.x() && actual.y() == expected.y();
}

inline bool same(const QLineF &actual, const QLineF &expected)
{
    return same(actual.p1(), expected.p1()) && same(actual.p2(), expected.p2());
}

inline QByteArray format(double value)
{
    // 17 significant digits round-trip a double, so two values that differ also print differently.
    return QByteArray::number(value, 'g', 17);
}

inline QByteArray format(const QPointF &point)
{
    return "QPointF(" + format(point.x()) + ", " + format(point.y()) + ')';
}

inline QByteArray format(const QLineF &line)
{
    return "QLineF(" + format(line.p1()) + ", " + format(line.p2()) + ')';
}

template <typename T>
bool compareValues(const T &actual, const T &expected, const char *actualText,
                   const char *expectedText, const char *file, int line)
{
    // qstrdup copies the text out of the temporary QByteArray, which is gone once the lambda
    // returns.
    return QTest::compare_helper(
            same(actual, expected), "Compared values are not exactly the same",
            [&] { return qstrdup(format(actual).constData()); },
            [&] { return qstrdup(format(expected).constData()); }, actualText, expectedText, file,
            line);
}

inline bool compare(double actual, double expected, const char *actualText,
                    const char *expectedText, const char *file, int line)
{
    // Plain overloads, not one template, let an argument convert, such as an int literal to
    // double.
    return compareValues(actual, expected, actualText, expectedText, file, line);
}

inline bool compare(const QPointF &actual, const QPointF &expected, const char *actualText,
                    const char *expectedText, const char *file, int line)
{
    return compareValues(actual, expected, actualText, expectedText, file, line);
}

inline bool compare(const QLineF &actual, const QLineF &expected, const char *actualText,
                    const char *expectedText, const char *file, int line)
{
    return compareValues(actual, expected, actualText, expectedText, file, line);
}

// The core's points as the window's, and back.
inline QPointF point(const Pursuit::Vec2 &p)
{
    // A Vec2 is compared and printed through its QPointF, so it shows as QPointF in a failure.
    return QPointF(p.x, p.y);
}

inline Pursuit::Vec2 vec(const QPointF &p)
{
    return {p.x(), p.y()};
}

inline bool compare(const Pursuit::Vec2 &actual, const QPointF &expected, const char *actualText,
                    const char *expectedText, const char *file, int line)
{
    return compareValues(point(actual), expected, actualText, expectedText, file, line);
}

inline bool compare(const QPointF &actual, const Pursuit::Vec2 &expected, const char *actualText,
                    const char *expectedText, const char *file, int line)
{
    return compareValues(actual, point(expected), actualText, expectedText, file, line);
}

inline bool compare(const Pursuit::Vec2 &actual, const Pursuit::Vec2 &expected,
                    const char *actualText, const char *expectedText, const char *file, int line)
{
    return compareValues(point(actual), point(expected), actualText, expectedText, file, line);
}

} // namespace ExactCompare

// The do-while makes the macro a single statement inside if and else; its return allows it only in
// functions returning void.
#define QCOMPARE_EXACT(actual, expected)                                                   \
    do {                                                                                   \
        if (!ExactCompare::compare(actual, expected, #actual, #expected, __FILE__, __LINE__)) \
            return;                                                                        \
    } while (false)

#endif // EXACTCOMPARE_H
