// The run layer writes the CSVs' and summaries' numbers without Qt, and
// every byte must stay as the programs wrote it with Qt's "C" rules: the
// shortest form that reads back ('g', FloatingPointShortest) and fixed
// decimals ('f'), whose rounding and sign rules differ from printf's.

#include "pursuit/run/outputnumber.h"

#include <QByteArray>
#include <QLocale>
#include <QRandomGenerator64>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

QByteArray shortest(double value)
{
    return QByteArray::fromStdString(Pursuit::Run::shortestNumber(value));
}

QByteArray fixed(double value, int decimals)
{
    return QByteArray::fromStdString(Pursuit::Run::fixedNumber(value, decimals));
}

} // namespace

class TestOutputNumber : public QObject
{
    Q_OBJECT

private slots:
    void writtenAsQtWrites_data();
    void writtenAsQtWrites();
    void manyValuesAsQtWrites();
};

void TestOutputNumber::writtenAsQtWrites_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("shortestText");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("fixedText");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << QByteArray("0") << 4 << QByteArray("0.0000");
    QTest::newRow("negative zero has no sign") << -0.0 << QByteArray("0") << 2 << QByteArray("0.00");
    QTest::newRow("exponent form shorter") << 0.0001 << QByteArray("1e-04") << 4 << QByteArray("0.0001");
    QTest::newRow("equal lengths stay decimal")
            << 0.00012345 << QByteArray("0.00012345") << 4 << QByteArray("0.0001");
    QTest::newRow("five digits decimal") << 10000.0 << QByteArray("10000") << 0 << QByteArray("10000");
    QTest::newRow("six digits exponent") << 100000.0 << QByteArray("1e+05") << 1 << QByteArray("100000.0");
    QTest::newRow("three exponent digits") << 1.5e300 << QByteArray("1.5e+300") << 0
                                           << fixed(1.5e300, 0);
    QTest::newRow("half away from zero") << 0.125 << QByteArray("0.125") << 2 << QByteArray("0.13");
    QTest::newRow("half of a negative") << -2.5 << QByteArray("-2.5") << 0 << QByteArray("-3");
    QTest::newRow("below half, written 2.675") << 2.675 << QByteArray("2.675") << 2 << QByteArray("2.67");
    QTest::newRow("carry past the point") << 9.9996 << QByteArray("9.9996") << 3 << QByteArray("10.000");
    QTest::newRow("negative rounds to zero, sign kept")
            << -0.00001 << QByteArray("-1e-05") << 4 << QByteArray("-0.0000");
    QTest::newRow("smallest subnormal") << 5e-324 << QByteArray("5e-324") << 3 << QByteArray("0.000");
    QTest::newRow("infinity") << -inf << QByteArray("-inf") << 2 << QByteArray("-inf");
    QTest::newRow("not a number") << std::nan("") << QByteArray("nan") << 2 << QByteArray("nan");
}

// A table of the cases where the two rules part from printf's, with the
// text the programs wrote for them.
void TestOutputNumber::writtenAsQtWrites()
{
    QFETCH(double, value);
    QFETCH(QByteArray, shortestText);
    QFETCH(int, decimals);
    QFETCH(QByteArray, fixedText);

    QCOMPARE(shortest(value), shortestText);
    QCOMPARE(shortest(value), QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    QCOMPARE(fixed(value, decimals), fixedText);
    QCOMPARE(fixed(value, decimals), QByteArray::number(value, 'f', decimals));
}

// Any double, and the kinds a run writes (positions, rates, ratios of
// counts), come out as Qt writes them.
void TestOutputNumber::manyValuesAsQtWrites()
{
    QRandomGenerator64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const quint64 bits = random.generate();
        double values[4];
        std::memcpy(&values[0], &bits, sizeof bits);
        values[1] = (random.generateDouble() - 0.5) * 2000;
        values[2] = double(random.bounded(100000)) / double(random.bounded(1, 5000));
        values[3] = std::ldexp(double(random.bounded(4000)), -int(random.bounded(30)));
        for (const double value : values) {
            QCOMPARE(shortest(value), QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
            for (int decimals = 0; decimals <= 4; ++decimals)
                QCOMPARE(fixed(value, decimals), QByteArray::number(value, 'f', decimals));
        }
    }
}

QTEST_APPLESS_MAIN(TestOutputNumber)
#include "tst_outputnumber.moc"
