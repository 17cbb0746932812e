// The run layer's grammar of the command lines, called directly: ranges of
// a slider, engagement parameters as NAME=VALUE in the programs' and the
// digest's wording, target specs, and user text echoed in the messages.
// Each refusal is compared word for word: the programs print it behind
// their option's name, and scripts and users read it.

#include "pursuit/run/matchup.h"
#include "pursuit/run/messagetext.h"
#include "pursuit/run/numbertext.h"
#include "pursuit/run/parametertext.h"

#include "pursuit/gridquantity.h"
#include "pursuit/registry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

using namespace Pursuit;
using namespace Pursuit::Run;

namespace {

// Wraps the array's bytes without copying, using the explicit size so embedded zero bytes stay in;
// the view is only good while the QByteArray it points into is alive, so callers pass row data
// that outlives the call.
std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// Turns the std::string results (problems, quoted text, names) into QByteArray, so QCOMPARE checks
// them against the table's columns and prints both sides when they differ.
QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// A slider wider than a stream's cell word can number: 0 to 100000 by one.
const GridQuantity &wideQuantity()
{
    // Built once on first use; the function-local static keeps the returned reference valid for
    // every row. With step 1 and no decimals, each value is its own position, so 0:70000 spans
    // 70001 positions.
    static const GridQuantity quantity{"width",
                                       "Width",
                                       "",
                                       "widths",
                                       "width the test slider can take",
                                       SliderScale{0, 100000, 1.0, 0},
                                       CellRole::Gain};
    return quantity;
}

const GridQuantity &quantityNamed(const QByteArray &name)
{
    // "width" is not a registered quantity, so it is served here; every other row name is looked
    // up among the quantities of the "lead" law, and the assert catches a row that names none.
    if (name == "width")
        return wideQuantity();
    const GridQuantity *quantity = GridQuantities::named(view(name), *findLaw("lead"));
    Q_ASSERT(quantity);
    return *quantity;
}

} // namespace

// Each *_data slot fills a table, and QTest runs the slot of the same name once per row, fetching
// the columns by name.
class TestRunGrammar : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void assignments_data();
    void assignments();
    void targetSpecs_data();
    void targetSpecs();
    void quoting_data();
    void quoting();
};

// Positions are slider steps, not values: the rows show the coefficient at two decimals (0.5 is
// position 50) and bias at one (-45 is -450). For example "0.5:1.5:0.25" gives first 50, last 150
// and step 25. A range without a step moves by one position, and a single value is a range of one.
void TestRunGrammar::ranges_data()
{
    QTest::addColumn<QByteArray>("quantity");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("problem"); // empty: accepted
    QTest::addColumn<QList<int>>("positions"); // first, last, step

    // Appended to the problems of text that cannot be split into a range at all.
    const QByteArray syntax = "; expected FROM:TO:STEP, FROM:TO or a single VALUE";
    // Follows the quoted bound for any bound that is off the slider or falls between its
    // positions.
    const QByteArray notCoefficient =
            " is not a tracking coefficient the slider can take (0.00 to 2.00 in steps of 0.01)";
    const QByteArray stepProblem = " is not a positive multiple of 0.01";
    const QList<int> none;

    QTest::newRow("from, to and step") << QByteArray("coefficient") << QByteArray("0.5:1.5:0.25")
                                       << QByteArray() << QList<int>{50, 150, 25};
    QTest::newRow("from and to by one position")
            << QByteArray("coefficient") << QByteArray("0:2") << QByteArray()
            << QList<int>{0, 200, 1};
    QTest::newRow("single value") << QByteArray("coefficient") << QByteArray("0.75") << QByteArray()
                                  << QList<int>{75, 75, 1};
    QTest::newRow("leading and trailing zeros")
            << QByteArray("coefficient") << QByteArray("00.50:1.500:0.10") << QByteArray()
            << QList<int>{50, 150, 10};
    // A step of 200 positions is wider than the 0:1 span of 100 and still accepted; only a step
    // wider than the whole slider, as 2.01 in a later row, is refused.
    QTest::newRow("step as wide as the slider")
            << QByteArray("coefficient") << QByteArray("0:1:2") << QByteArray()
            << QList<int>{0, 100, 200};
    QTest::newRow("signed where the slider goes below zero")
            << QByteArray("bias") << QByteArray("-45:45:90") << QByteArray()
            << QList<int>{-450, 450, 900};

    QTest::newRow("empty") << QByteArray("coefficient") << QByteArray()
                           << "empty range" + syntax << none;
    QTest::newRow("four parts") << QByteArray("coefficient") << QByteArray("0:1:0.1:2")
                                << "'0:1:0.1:2' is not a range" + syntax << none;
    QTest::newRow("beyond the slider") << QByteArray("coefficient") << QByteArray("0:2.5")
                                       << "'2.5'" + notCoefficient << none;
    QTest::newRow("between positions") << QByteArray("coefficient") << QByteArray("0.005:1")
                                       << "'0.005'" + notCoefficient << none;
    // Zero with a minus sign is refused on a slider that starts at zero; together with the '+1'
    // and '1e0' rows this pins the accepted form to plain digits, with a minus only where the
    // slider goes below zero.
    QTest::newRow("minus zero on a slider from zero")
            << QByteArray("coefficient") << QByteArray("-0:1") << "'-0'" + notCoefficient << none;
    QTest::newRow("plus sign") << QByteArray("coefficient") << QByteArray("+1")
                               << "'+1'" + notCoefficient << none;
    QTest::newRow("exponent") << QByteArray("coefficient") << QByteArray("1e0")
                              << "'1e0'" + notCoefficient << none;
    QTest::newRow("empty end") << QByteArray("coefficient") << QByteArray("0::0.1")
                               << "''" + notCoefficient << none;
    // Unlike the bound problems, the reversed range echoes the text without quotes, so this row
    // keeps its wording whole.
    QTest::newRow("reversed") << QByteArray("coefficient") << QByteArray("1.5:0.50")
                              << QByteArray("range 1.5:0.50 is reversed (FROM is greater than TO)")
                              << none;
    QTest::newRow("zero step") << QByteArray("coefficient") << QByteArray("0:1:0")
                               << "step '0'" + stepProblem << none;
    QTest::newRow("negative step") << QByteArray("coefficient") << QByteArray("0:1:-0.1")
                                   << "step '-0.1'" + stepProblem << none;
    QTest::newRow("step between positions") << QByteArray("coefficient") << QByteArray("0:1:0.001")
                                            << "step '0.001'" + stepProblem << none;
    QTest::newRow("step wider than the slider")
            << QByteArray("coefficient") << QByteArray("0:1:2.01") << "step '2.01'" + stepProblem
            << none;
    QTest::newRow("empty step") << QByteArray("coefficient") << QByteArray("0:1:")
                                << "step ''" + stepProblem << none;
    // Uses the wide slider, since the coefficient's 201 positions cannot come near the limit a
    // stream's cell sets.
    QTest::newRow("more positions than a stream's cell holds")
            << QByteArray("width") << QByteArray("0:70000")
            << QByteArray("range '0:70000' spans more positions than a stream's cell holds")
            << none;
}

// The problem is compared first so a failing row shows the two wordings; then the result must be
// accepted exactly when the row expects no problem, and only an accepted axis is read.
void TestRunGrammar::ranges()
{
    QFETCH(QByteArray, quantity);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, problem);
    QFETCH(QList<int>, positions);

    const Checked<GridAxis> axis = NumberText::sliderRange(view(text), quantityNamed(quantity));
    QCOMPARE(bytes(axis.problem()), problem);
    QCOMPARE(bool(axis), problem.isEmpty());
    if (axis) {
        QCOMPARE(bytes(axis->quantity().name), quantity);
        QCOMPARE((QList<int>{axis->first(), axis->last(), axis->step()}), positions);
    }
}

// Each row feeds its items to one reader in order. Full wording, the programs', adds an example
// and the unit; brief wording, the digest's, leaves both out and names the parameter after the
// value.
void TestRunGrammar::assignments_data()
{
    QTest::addColumn<bool>("brief");
    QTest::addColumn<QByteArrayList>("given");
    // The refusal of the last one, the ones before accepted; empty: all accepted.
    // "%names" stands for the parameters' names as the wording lists them.
    QTest::addColumn<QByteArray>("problem");
    QTest::addColumn<QByteArray>("parameter"); // set by the last one
    QTest::addColumn<double>("value");

    const bool full = false;
    const bool brief = true;
    QTest::newRow("whole value") << full << QByteArrayList{"noise=2"} << QByteArray()
                                 << QByteArray("noise") << 2.0;
    // Zeros past the scale's two decimals are accepted, while a nonzero digit there, as in the
    // '1.501' row, is refused.
    QTest::newRow("zeros past the scale's decimals")
            << brief << QByteArrayList{"noise=1.50000"} << QByteArray() << QByteArray("noise")
            << 1.5;
    // delay is accepted first, then bias; the parameter and value columns always describe the last
    // item only.
    QTest::newRow("signed where the scale goes below zero")
            << full << QByteArrayList{"delay=3", "bias=-12.5"} << QByteArray()
            << QByteArray("bias") << -12.5;

    QTest::newRow("no equals sign") << full << QByteArrayList{"noise"}
                                    << QByteArray("'noise' is not NAME=VALUE, e.g. noise=2")
                                    << QByteArray() << 0.0;
    QTest::newRow("no equals sign, briefly")
            << brief << QByteArrayList{"noise"} << QByteArray("'noise' is not NAME=VALUE")
            << QByteArray() << 0.0;
    QTest::newRow("unknown name")
            << full << QByteArrayList{"speed=2"}
            << QByteArray("'speed' is not an engagement parameter (%names)") << QByteArray()
            << 0.0;
    // An empty name is refused as an unknown parameter rather than as a missing NAME.
    QTest::newRow("empty name, briefly")
            << brief << QByteArrayList{"=2"}
            << QByteArray("'' is not an engagement parameter (%names)") << QByteArray() << 0.0;
    QTest::newRow("beyond the scale")
            << full << QByteArrayList{"noise=60"}
            << QByteArray("noise '60' is not a value it can take (0.00 to 50.00 in steps of "
                          "0.01 scene units)")
            << QByteArray() << 0.0;
    QTest::newRow("beyond the scale, briefly")
            << brief << QByteArrayList{"noise=60"}
            << QByteArray("'60' is not a value of noise (0.00 to 50.00 in steps of 0.01)")
            << QByteArray() << 0.0;
    QTest::newRow("digits past the scale's decimals")
            << brief << QByteArrayList{"noise=1.501"}
            << QByteArray("'1.501' is not a value of noise (0.00 to 50.00 in steps of 0.01)")
            << QByteArray() << 0.0;
    QTest::newRow("minus zero where the scale starts at zero")
            << full << QByteArrayList{"delay=-0"}
            << QByteArray("delay '-0' is not a value it can take (0 to 30 in steps of 1 ticks)")
            << QByteArray() << 0.0;
    QTest::newRow("exponent, briefly")
            << brief << QByteArrayList{"delay=1e1"}
            << QByteArray("'1e1' is not a value of delay (0 to 30 in steps of 1)") << QByteArray()
            << 0.0;
    QTest::newRow("empty value")
            << full << QByteArrayList{"delay="}
            << QByteArray("delay '' is not a value it can take (0 to 30 in steps of 1 ticks)")
            << QByteArray() << 0.0;
    // Duplicates are found by parameter, not by text, so '1' and '1.00' clash although equal; the
    // full wording echoes both texts.
    QTest::newRow("given twice")
            << full << QByteArrayList{"noise=1", "delay=2", "noise=1.00"}
            << QByteArray("noise given twice ('1' and '1.00'); give each parameter once")
            << QByteArray() << 0.0;
    QTest::newRow("given twice, briefly")
            << brief << QByteArrayList{"noise=1", "noise=2"} << QByteArray("noise is given twice")
            << QByteArray() << 0.0;
    // A refused item does not mark noise as given, so the later noise=2 is accepted and sets the
    // value.
    QTest::newRow("a refused one counts as not given")
            << full << QByteArrayList{"noise=60", "noise=2"} << QByteArray()
            << QByteArray("noise") << 2.0;
}

void TestRunGrammar::assignments()
{
    QFETCH(bool, brief);
    QFETCH(QByteArrayList, given);
    QFETCH(QByteArray, problem);
    QFETCH(QByteArray, parameter);
    QFETCH(double, value);

    // The programs name the parameters as alternatives ("a, b or c"), the
    // digest as a list ("a, b, c").
    const std::vector<std::string> names = ParameterText::nameList();
    // For names a, b and c this builds "a, b or c" and "a, b, c"; with one name both are just that
    // name.
    QByteArray alternatives;
    QByteArray list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool lastName = i + 1 == names.size();
        alternatives += QByteArray(i == 0 ? "" : lastName ? " or " : ", ") + bytes(names[i]);
        list += QByteArray(i == 0 ? "" : ", ") + bytes(names[i]);
    }
    // Rows without the placeholder are left unchanged by the replace.
    problem.replace("%names", brief ? list : alternatives);

    // One reader takes every item of the row, so a name given twice is caught across separate
    // add() calls.
    ParameterText::Assignments read(brief ? ParameterText::Wording::Brief
                                          : ParameterText::Wording::Full);
    // Keeps the first refusal of the row, which parse() must report below since it stops there.
    QByteArray firstProblem;
    QByteArrayList setNames;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const Checked<const EngagementParameterInfo *> added = read.add(view(given[i]));
        if (firstProblem.isEmpty())
            firstProblem = bytes(added.problem());
        // Every accepted name, the earlier ones included, is kept out of the default check.
        if (added)
            setNames.append((*added)->name);
        // An earlier refusal is allowed only in rows whose last item is accepted, as in "a refused
        // one counts as not given"; in any other row every item before the last must pass.
        if (i + 1 < given.size()) {
            // Those before the last are accepted, but for one refused on purpose.
            QVERIFY(added || problem.isEmpty());
            continue;
        }
        QCOMPARE(bytes(added.problem()), problem);
        if (added)
            QCOMPARE(QByteArray((*added)->name), parameter);
    }
    if (problem.isEmpty()) {
        const EngagementParameterInfo *info = findEngagementParameter(view(parameter));
        QVERIFY(info);
        // Values are indexed by the parameter's id, so the name from the row is looked up first.
        QCOMPARE(read.params()[info->id], value);
        // The others keep their defaults.
        const EngagementParams defaults = defaultEngagementParams();
        for (const EngagementParameterInfo &each : engagementParameters()) {
            if (!setNames.contains(each.name))
                QCOMPARE(read.params()[each.id], defaults[each.id]);
        }
    }

    // parse() reads a whole list in the programs' wording, stopping at the
    // first refusal.
    if (!brief) {
        // Brief rows are skipped because parse() reads in the programs' wording only.
        std::vector<std::string> all;
        for (const QByteArray &each : given)
            all.push_back(each.toStdString());
        const Checked<EngagementParams> parsed = ParameterText::parse(all);
        // In the "a refused one counts as not given" row the list still fails here, since parse()
        // stops at noise=60 even though the reader accepted the row's last item.
        QCOMPARE(bytes(parsed.problem()), firstProblem);
    }
}

// A spec is a target name, optionally followed by a colon and NAME=VALUE items joined by commas.
// The values column lists every parameter of the target in its order, and omitted ones come back
// at their defaults, which the rows show as 2 and 120 for weave.
void TestRunGrammar::targetSpecs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("problem"); // empty: accepted
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QList<double>>("values");

    const QByteArray weaveTakes = " (weave takes amplitude or period)";
    QTest::newRow("every parameter") << QByteArray("weave:amplitude=3,period=90") << QByteArray()
                                     << QByteArray("weave") << QList<double>{3, 90};
    QTest::newRow("name alone: defaults") << QByteArray("weave") << QByteArray()
                                          << QByteArray("weave") << QList<double>{2, 120};
    QTest::newRow("one given, the other at its default")
            << QByteArray("weave:period=90.5") << QByteArray() << QByteArray("weave")
            << QList<double>{2, 90.5};
    // A leading zero is accepted in a whole number, and jink's other parameter keeps its default
    // of 2.
    QTest::newRow("whole number where only those go")
            << QByteArray("jink:interval=030") << QByteArray() << QByteArray("jink")
            << QList<double>{2, 30};
    QTest::newRow("a target without parameters") << QByteArray("drift") << QByteArray()
                                                 << QByteArray("drift") << QList<double>{};
    // A value this small must survive the round trip in targetSpecs() and read back equal.
    QTest::newRow("a value as small as written back without an exponent")
            << QByteArray("weave:amplitude=0.00001") << QByteArray() << QByteArray("weave")
            << QList<double>{0.00001, 120};

    const QList<double> none;
    QTest::newRow("unknown target")
            << QByteArray("zig:amplitude=3")
            << QByteArray("'zig' is not a target motion (drift, weave or jink)") << QByteArray()
            << none;
    // Target names are matched case for case, and the refusal lists the targets as alternatives.
    QTest::newRow("names are not folded")
            << QByteArray("Weave")
            << QByteArray("'Weave' is not a target motion (drift, weave or jink)") << QByteArray()
            << none;
    QTest::newRow("unknown parameter")
            << QByteArray("weave:amplitude=3,speed=2")
            << "'speed' is not a parameter of weave" + weaveTakes << QByteArray() << none;
    QTest::newRow("parameter of a target that takes none")
            << QByteArray("drift:amplitude=1")
            << QByteArray("'amplitude' is not a parameter of drift (drift takes none)")
            << QByteArray() << none;
    QTest::newRow("no value") << QByteArray("weave:amplitude")
                              << "'amplitude' is not NAME=VALUE" + weaveTakes << QByteArray()
                              << none;
    // An empty item, whether after the colon or after a trailing comma, is refused as not
    // NAME=VALUE.
    QTest::newRow("nothing after the colon")
            << QByteArray("weave:") << "'' is not NAME=VALUE" + weaveTakes << QByteArray() << none;
    QTest::newRow("trailing comma") << QByteArray("weave:amplitude=3,")
                                    << "'' is not NAME=VALUE" + weaveTakes << QByteArray() << none;
    // Target parameters have plain inclusive bounds and no steps; 50.01 is just over weave's
    // amplitude.
    QTest::newRow("above the range")
            << QByteArray("weave:amplitude=50.01")
            << QByteArray("weave's amplitude '50.01' is not a number from 0 to 50") << QByteArray()
            << none;
    QTest::newRow("below the range")
            << QByteArray("weave:period=1.5")
            << QByteArray("weave's period '1.5' is not a number from 2 to 100000") << QByteArray()
            << none;
    QTest::newRow("minus zero where the range starts at zero")
            << QByteArray("weave:amplitude=-0")
            << QByteArray("weave's amplitude '-0' is not a number from 0 to 50") << QByteArray()
            << none;
    QTest::newRow("exponent")
            << QByteArray("weave:period=1e3")
            << QByteArray("weave's period '1e3' is not a number from 2 to 100000") << QByteArray()
            << none;
    // A 401-character value is echoed cut: the quote keeps the 1 and 59 zeros, sixty characters,
    // then the mark quoted() appends and the total length.
    QTest::newRow("beyond a double's range")
            << "weave:amplitude=1" + QByteArray(400, '0')
            << "weave's amplitude '1" + QByteArray(59, '0')
                    + "\xe2\x80\xa6' (401 characters) is not a number from 0 to 50"
            << QByteArray()
            << none;
    // interval takes whole numbers only, so a fraction inside its bounds is still refused.
    QTest::newRow("fraction where only whole numbers go")
            << QByteArray("jink:interval=2.5")
            << QByteArray("jink's interval '2.5' is not a whole number from 1 to 100000")
            << QByteArray() << none;
    // Within a spec the duplicate wording names only the parameter, unlike the engagement
    // assignments.
    QTest::newRow("duplicate") << QByteArray("weave:amplitude=3,period=90,amplitude=3")
                               << QByteArray("'amplitude' given twice") << QByteArray() << none;
}

void TestRunGrammar::targetSpecs()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, problem);
    QFETCH(QByteArray, target);
    QFETCH(QList<double>, values);

    const Checked<TargetSpec::Target> parsed = TargetSpec::parse(view(text));
    QCOMPARE(bytes(parsed.problem()), problem);
    QCOMPARE(bool(parsed), problem.isEmpty());
    if (!parsed)
        return;
    QCOMPARE(QByteArray(parsed->target->name), target);
    // The row must list exactly as many values as the target has parameters, so the drift row
    // lists none.
    QCOMPARE(parsed->target->parameterCount, int(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(parsed->params.values[i], values[i]);

    // The matchup writes it back with every parameter, and that reads back the same.
    Matchup matchup;
    matchup.target = parsed->target;
    matchup.params = parsed->params;
    const Checked<TargetSpec::Target> again = TargetSpec::parse(matchup.targetSpec());
    QVERIFY2(again, again.problem().c_str());
    QCOMPARE(again->target, parsed->target);
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(again->params.values[i], values[i]);
}

void TestRunGrammar::quoting_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("a byte that starts nothing") << QByteArray("\xff") << QByteArray("'\\xff'");
    QTest::newRow("among valid text") << QByteArray("w\xffve \xc3\xa9t\xc3\xa9")
                                      << QByteArray("'w\\xffve \xc3\xa9t\xc3\xa9'");
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80z") << QByteArray("'a\\x80z'");
    QTest::newRow("a sequence cut short") << QByteArray("x\xe2\x82") << QByteArray("'x\\xe2\\x82'");
    QTest::newRow("an overlong form of '/'") << QByteArray("\xc0\xaf") << QByteArray("'\\xc0\\xaf'");
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("'\\xed\\xa0\\x80'");
    QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << QByteArray("'\\xf4\\x90\\x80\\x80'");
    QTest::newRow("four bytes, valid") << QByteArray("\xf0\x9f\x98\x80")
                                       << QByteArray("'\xf0\x9f\x98\x80'");
    QTest::newRow("control characters")
            << QByteArray("a\nb\tc\x1b\x7f") << QByteArray("'a\\nb\\tc\\x1b\\x7f'");
    QTest::newRow("C1 control and bidi override")
            << QByteArray("\xc2\x85\xe2\x80\xae") << QByteArray("'\\u0085\\u202e'");
    // 59 letters and one stray byte make exactly sixty characters, so nothing is cut. In the next
    // row 58 letters, one two-byte character, two stray bytes and a y count 62, so the cut keeps
    // the first stray byte as the sixtieth and adds the mark and the count.
    QTest::newRow("sixty characters, whole")
            << QByteArray(59, 'x') + "\xff" << "'" + QByteArray(59, 'x') + "\\xff'";
    // Cut at sixty characters, each byte outside UTF-8 counting as one.
    QTest::newRow("cut after sixty characters")
            << QByteArray(58, 'x') + "\xc3\xa9\xff\xffy"
            << "'" + QByteArray(58, 'x') + "\xc3\xa9\\xff\xe2\x80\xa6' (62 characters)";
}

void TestRunGrammar::quoting()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, quoted);

    // No value here is a target name, so parsing any of them is refused as an unknown target, and
    // the echo must match quoted() byte for byte.
    QCOMPARE(bytes(MessageText::quoted(view(value))), quoted);
    // The grammar's messages echo the user's text as quoted() writes it.
    QCOMPARE(bytes(TargetSpec::parse(view(value)).problem()),
             quoted + " is not a target motion (drift, weave or jink)");
}

// Runs the slots without creating an application object, since none of them needs an event loop.
QTEST_APPLESS_MAIN(TestRunGrammar)

#include "tst_rungrammar.moc"
