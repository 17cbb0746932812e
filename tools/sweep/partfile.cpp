#include "partfile.h"

#include "pursuit/benchsettings.h"
#include "pursuit/engagement.h"

#include "argumenttext.h"
#include "grid.h"
#include "messagetext.h"
#include "pursuit/plugins.h"
#include "pursuit/sha256.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sweep::PartFile {

using Tool::Checked;
using Tool::GridAxis;
namespace Quantities = Tool::Quantities;

namespace {

const QByteArray Magic("interception-sweep part");
const QByteArray FormatOne("format 1");
const QByteArray FormatTwo("format 2");
const QByteArray FormatThree("format 3");
const QByteArray FormatFour("format 4");
const QByteArray AxesKey("axes");
const QByteArray SettingsKey("settings");
const QByteArray EffortKey("effort");
const QByteArray ChecksumKey("sha256 ");
const QByteArray None("-");
// The two sets of engagements of a comparison's cells, in the order of their cells.
const QByteArray CompareSets("selection estimate");

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17); // reads back to the same double
}

QByteArray optionalNumber(const std::optional<double> &value)
{
    return value ? number(*value) : None;
}

// A law or target of a plugin is named in a part with the SHA-256 of the
// plugin's file after this mark ("deviated@3fa4..."), so that parts written
// with another build of the plugin are told apart; a built-in one by its
// name alone, as every version wrote it.
constexpr char OriginMark = '@';

QByteArray originSuffix(const Pursuit::PluginOrigin *origin)
{
    return origin ? OriginMark + QByteArray::fromStdString(origin->digest) : QByteArray();
}

// The law with its parameters, if it has any, its name marked with the
// plugin's digest: "deviated@3fa4...:offset=2"; a law without parameters by
// its name alone, as every version wrote it.
QByteArray lawToken(const Tool::Matchup &matchup)
{
    const QByteArray written = QByteArray::fromStdString(matchup.lawSpec());
    const qsizetype nameEnd = qstrlen(matchup.law->name);
    return written.left(nameEnd) + originSuffix(Pursuit::lawOrigin(matchup.law->id))
            + written.mid(nameEnd);
}

// The target with its parameters, its name marked as lawToken() marks a
// law's: "step@3fa4...:amplitude=2".
QByteArray targetToken(const Tool::Matchup &matchup)
{
    const QByteArray written = QByteArray::fromStdString(matchup.targetSpec());
    const qsizetype nameEnd = qstrlen(matchup.target->name);
    return written.left(nameEnd) + originSuffix(Pursuit::targetOrigin(matchup.target->id))
            + written.mid(nameEnd);
}

// A name as a part writes it: the name, and the plugin's digest if marked.
struct MarkedName
{
    QByteArray name;
    std::optional<QByteArray> digest;

    explicit MarkedName(const QByteArray &token)
    {
        const qsizetype mark = token.indexOf(OriginMark);
        name = mark < 0 ? token : token.left(mark);
        if (mark >= 0)
            digest = token.mid(mark + 1);
    }

    // "the law 'deviated' of a plugin that is not loaded (give it with --plugin)".
    QByteArray unknown(const char *what) const
    {
        return QByteArray("names the ") + what + ' ' + quotedName() + " of a plugin that is not "
                "loaded (give the plugin with --plugin)";
    }

    // Why the law or target the program knows by this name, from `origin`
    // (null: built in), is not the one the part was written with; empty
    // when it is.
    std::optional<QByteArray> mismatch(const char *what,
                                       const Pursuit::PluginOrigin *origin) const
    {
        const QByteArray loaded = origin ? QByteArray::fromStdString(origin->digest) : QByteArray();
        if (digest.value_or(QByteArray()) == loaded)
            return std::nullopt;
        const QByteArray named = QByteArray(what) + ' ' + quotedName();
        if (!digest)
            return "names the built-in " + named + ", which a plugin gives here";
        if (!origin)
            return "names the " + named + " of a plugin, which is built in here";
        return "was written with another build of the plugin of the " + named
                + " than the one loaded (SHA-256 " + shortDigest(*digest) + " against "
                + shortDigest(loaded) + ')';
    }

private:
    QByteArray quotedName() const
    {
        return Tool::MessageText::quoted(QString::fromLatin1(name)).toUtf8();
    }

    // The first hex digits of a digest, enough to tell builds apart.
    static QByteArray shortDigest(const QByteArray &digest)
    {
        constexpr qsizetype Shown = 12;
        const bool hex = std::all_of(digest.begin(), digest.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
        return hex ? digest.left(Shown) + "..." : QByteArray("of another form");
    }
};

// No closest approach is farther than the scene's diagonal: both points are
// in the scene on the first tick.
const double SceneDiagonal = std::hypot(double(Pursuit::SceneWidth), double(Pursuit::SceneHeight));

QByteArray axisText(const GridAxis &axis)
{
    return QByteArray::number(axis.first()) + ':' + QByteArray::number(axis.last()) + ':'
            + QByteArray::number(axis.step());
}

// The digits from `p` on as `value`: where they end, or null without any,
// with more than 20 or beyond 64 bits. A cell's line is mostly numbers.
inline const char *digits(const char *p, const char *end, quint64 &value)
{
    const char *const start = p;
    value = 0;
    for (; p != end; ++p) {
        const unsigned digit = unsigned(uchar(*p)) - '0';
        if (digit > 9)
            break;
        if (p - start == 20 || __builtin_mul_overflow(value, 10u, &value)
            || __builtin_add_overflow(value, digit, &value))
            return nullptr;
    }
    return p == start ? nullptr : p;
}

// A whole number written plainly (digits only, no sign, no spaces), at most
// `maximum`. Not the run layer's NumberText::wholeNumber: this one reads a
// view of the file's bytes in place through digits(), as the cells' lines
// are read, with no string made per number.
std::optional<quint64> wholeNumber(QByteArrayView text, quint64 maximum)
{
    quint64 value = 0;
    const char *const end = text.data() + text.size();
    if (digits(text.data(), end, value) != end || text.isEmpty() || value > maximum)
        return std::nullopt;
    return value;
}

// A whole number written plainly, as QByteArray::number() writes an int: a
// minus sign in front of a negative one, no plus sign, no spaces, no "-0";
// at most `maximum` either way.
std::optional<qint64> signedNumber(QByteArrayView text, quint64 maximum)
{
    const bool negative = text.startsWith('-');
    const std::optional<quint64> size = wholeNumber(negative ? text.sliced(1) : text, maximum);
    if (!size || (negative && *size == 0))
        return std::nullopt;
    return negative ? -qint64(*size) : qint64(*size);
}

// Where `c` first is in `text`, or -1.
inline qsizetype find(QByteArrayView text, char c)
{
    const void *found = std::memchr(text.data(), c, std::size_t(text.size()));
    return found ? static_cast<const char *>(found) - text.data() : -1;
}

// The lines of a part, each with its newline, one at a time, read in blocks
// into one buffer allocated once: the work per byte is small and memory is
// bounded whatever the file holds. The line last returned stays in the
// buffer until the next call; the lines before it are hashed in bulk as the
// buffer moves on. The first problem sticks.
class LineSource
{
public:
    // Lines longer than `longest` bytes, the newline included, are refused
    // as `tooLong`.
    explicit LineSource(QIODevice &device, qsizetype longest = MaxLineBytes,
                        const char *tooLong = "has a line longer than any part file's")
        : m_device(device),
          m_longest(std::min(longest, qsizetype(MaxLineBytes))),
          m_tooLong(tooLong),
          m_buffer(BufferBytes, Qt::Uninitialized)
    {
    }

    // The next line, valid until the next call; nothing at the end or after
    // a problem.
    std::optional<QByteArrayView> next()
    {
        if (!m_problem.isEmpty())
            return std::nullopt;
        for (;;) {
            const char *data = m_buffer.constData();
            const void *newline =
                    std::memchr(data + m_scanned, '\n', std::size_t(m_end - m_scanned));
            if (newline)
                return take(static_cast<const char *>(newline) - data + 1);
            m_scanned = m_end;
            // No newline within the longest line's length, and more to come or not.
            if (m_end - m_lineEnd >= m_longest)
                return fail(m_tooLong);
            if (!refill()) {
                if (!m_problem.isEmpty() || m_lineEnd == m_end)
                    return std::nullopt;
                return take(m_end); // the last line, without its newline
            }
        }
    }
    // The line that next() returned last, while there is one.
    QByteArrayView lastLine() const
    {
        return QByteArrayView(m_buffer.constData() + m_lineStart, m_lineEnd - m_lineStart);
    }
    std::nullopt_t fail(const QByteArray &problem)
    {
        if (m_problem.isEmpty())
            m_problem = QString::fromLatin1(problem);
        return std::nullopt;
    }
    const QString &problem() const { return m_problem; }
    // The SHA-256 of the lines before the one next() returned last, in hex;
    // once.
    QByteArray checksum()
    {
        hashUpTo(m_lineStart);
        return QByteArray::fromStdString(m_hash.finishHex());
    }

private:
    // Room for the line last returned and one being read, both at their
    // longest, and as much again to read into.
    static constexpr qsizetype BufferBytes = 4 * MaxLineBytes;

    std::optional<QByteArrayView> take(qsizetype end)
    {
        if (end - m_lineEnd > m_longest)
            return fail(m_tooLong);
        m_lineStart = m_lineEnd;
        m_lineEnd = m_scanned = end;
        return lastLine();
    }
    void hashUpTo(qsizetype end)
    {
        m_hash.add(m_buffer.constData() + m_hashed, std::size_t(end - m_hashed));
        m_hashed = end;
    }
    // Moves the line last returned and what follows it to the front and
    // reads more behind them; false at the end or on an error.
    bool refill()
    {
        hashUpTo(m_lineStart);
        char *data = m_buffer.data();
        std::memmove(data, data + m_lineStart, std::size_t(m_end - m_lineStart));
        m_lineEnd -= m_lineStart;
        m_scanned -= m_lineStart;
        m_end -= m_lineStart;
        m_hashed = m_lineStart = 0;
        const qint64 read = m_device.read(data + m_end, BufferBytes - m_end);
        if (read < 0)
            fail("cannot be read to its end");
        if (read <= 0)
            return false;
        m_end += qsizetype(read);
        return true;
    }

    QIODevice &m_device;
    const qsizetype m_longest;
    const char *const m_tooLong;
    QByteArray m_buffer;
    qsizetype m_hashed = 0;    // the bytes before this one are hashed
    qsizetype m_lineStart = 0; // the line last returned
    qsizetype m_lineEnd = 0;
    qsizetype m_scanned = 0;   // no newline from m_lineEnd up to here
    qsizetype m_end = 0;       // the bytes read into the buffer end here
    Pursuit::Sha256 m_hash;
    QString m_problem;
};

// Reads the fields of a part one line after the other, the lines before the
// shard line kept as the run's name.
class LineReader
{
public:
    explicit LineReader(LineSource &source) : m_source(source) {}

    // The value of the next line, which must be "key value", valid until
    // the next line is read.
    std::optional<QByteArrayView> field(QByteArrayView key)
    {
        const std::optional<QByteArrayView> line = nextLine();
        if (!line)
            return fail("ends before its " + key.toByteArray() + " line");
        const QByteArrayView text = line->chopped(1);
        if (!text.startsWith(key) || text.size() == key.size() || text.at(key.size()) != ' ')
            return fail("has no " + key.toByteArray() + " line where one belongs");
        return text.sliced(key.size() + 1);
    }
    // The value of the next line if it is keyed `key`; otherwise nothing,
    // and the line is the next one read.
    std::optional<QByteArray> optionalValue(QByteArrayView key)
    {
        const std::optional<QByteArrayView> line = nextLine();
        if (!line)
            return std::nullopt;
        const QByteArrayView text = line->chopped(1);
        if (!text.startsWith(key) || text.size() == key.size() || text.at(key.size()) != ' ') {
            m_pending = line->toByteArray();
            return std::nullopt;
        }
        return text.sliced(key.size() + 1).toByteArray();
    }
    // The same, kept.
    std::optional<QByteArray> value(QByteArrayView key)
    {
        const std::optional<QByteArrayView> text = field(key);
        if (!text)
            return std::nullopt;
        return text->toByteArray();
    }
    // The next line without its newline, which must be there; the one that
    // optionalValue() left first.
    std::optional<QByteArray> line()
    {
        const std::optional<QByteArrayView> line = m_pending ? nextLine() : m_source.next();
        if (!line)
            return std::nullopt;
        return line->chopped(1).toByteArray();
    }
    // The run's lines end before the shard's.
    void endRun() { m_keepsRun = false; }
    const QByteArray &run() const { return m_run; }
    std::nullopt_t fail(const QByteArray &problem) { return m_source.fail(problem); }
    const QString &problem() const { return m_source.problem(); }

private:
    // The line that optionalValue() left, or the source's next one, kept
    // in the run's lines once.
    std::optional<QByteArrayView> nextLine()
    {
        if (m_pending) {
            m_held = std::move(*m_pending);
            m_pending.reset();
            return QByteArrayView(m_held);
        }
        const std::optional<QByteArrayView> line = m_source.next();
        if (line && m_keepsRun)
            m_run += *line;
        return line;
    }

    LineSource &m_source;
    QByteArray m_run;
    bool m_keepsRun = true;
    std::optional<QByteArray> m_pending;
    QByteArray m_held;
};

// FROM:TO:STEP in positions of `quantity`, from the line of `key`.
std::optional<GridAxis> axisOf(LineReader &reader, const Tool::Quantity &quantity,
                               const QByteArray &text, const QByteArray &key)
{
    const QList<QByteArray> parts = text.split(':');
    // FROM and TO are positions, below zero on a slider that goes there.
    std::optional<qint64> values[3];
    for (int i = 0; i < 2 && parts.size() == 3; ++i)
        values[i] = signedNumber(parts.at(i), 1000000);
    if (parts.size() == 3)
        values[2] = wholeNumber(parts.at(2), 1000000);
    if (parts.size() != 3 || !values[0] || !values[1] || !values[2])
        return reader.fail("has a " + key + " line that is not FROM:TO:STEP");
    const std::optional<GridAxis> axis =
            GridAxis::create(quantity, int(*values[0]), int(*values[1]), int(*values[2]));
    if (!axis)
        return reader.fail("has " + key + " that the grid cannot have");
    return axis;
}

std::optional<GridAxis> readAxis(LineReader &reader, const Tool::Quantity &quantity)
{
    const QByteArray key = quantity.partKey.toLatin1();
    const std::optional<QByteArray> text = reader.value(key);
    if (!text)
        return std::nullopt;
    return axisOf(reader, quantity, *text, key);
}

// The engagement parameters of an axes or settings line (parametersLine),
// and those of `law` (null: none): at least one, each a parameter this
// program knows, none twice.
std::optional<std::vector<GridAxis>> parameterAxesOf(LineReader &reader, const QByteArray *text,
                                                     const Pursuit::LawInfo *law)
{
    if (!text)
        return std::nullopt;
    std::vector<GridAxis> axes;
    for (const QByteArray &item : text->split(' ')) {
        const qsizetype equals = item.indexOf('=');
        const Tool::Quantity *named =
                equals < 0 || !law ? nullptr : Quantities::named(QString::fromLatin1(item.left(equals)), *law);
        const Pursuit::EngagementParameterInfo *info =
                equals < 0 ? nullptr
                           : Pursuit::findEngagementParameter(item.left(equals).toStdString());
        if (!info && !(named && named->isParameter()))
            return reader.fail("names an engagement parameter this program does not know");
        const Tool::Quantity &quantity = info ? Quantities::parameter(*info) : *named;
        for (const GridAxis &axis : axes) {
            if (&axis.quantity() == &quantity)
                return reader.fail("names an engagement parameter twice");
        }
        const std::optional<GridAxis> axis =
                axisOf(reader, quantity, item.mid(equals + 1), quantity.partKey.toLatin1());
        if (!axis)
            return std::nullopt;
        axes.push_back(*axis);
    }
    return axes;
}

// Format 3's axes of engagement parameters.
std::optional<std::vector<GridAxis>> readParameterAxes(LineReader &reader,
                                                       const Pursuit::LawInfo *law)
{
    const std::optional<QByteArray> text = reader.value(AxesKey);
    return parameterAxesOf(reader, text ? &*text : nullptr, law);
}

std::optional<double> readMiss(LineReader &reader, QByteArrayView text)
{
    if (text == None)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        reader.fail("has a cell with a miss distance that is not a number");
    else if (value > SceneDiagonal)
        reader.fail("has a cell with a miss distance beyond the scene");
    return value;
}

// What restored() cannot know of the bench: every escape runs until P
// crosses the scene, `escapeTicks` under the cell's parameters, and of the
// escapes' miss distances at least the nearest-rank 90 % are at most the
// p90, the rest at most the scene's diagonal, which bounds their mean.
bool possible(const CaptureStatistics::Saved &saved, std::int64_t escapeTicks)
{
    qint64 captured = 0;
    qint64 captureTicks = 0;
    for (const auto &[ticks, count] : saved.captures) {
        captured += count;
        captureTicks += qint64(ticks) * count;
    }
    const qint64 escapes = saved.engagements - captured;
    if (saved.ticksRun - captureTicks != escapes * escapeTicks)
        return false;
    if (escapes == 0)
        return true;
    const qint64 belowP90 = (escapes * 9 + 9) / 10; // ceil(0.9 * escapes)
    const double largestMean =
            (double(belowP90) * *saved.missP90 + double(escapes - belowP90) * SceneDiagonal)
            / double(escapes);
    // A mean sums in another order than the bound: a few ulps of slack.
    return *saved.missMean <= largestMean * (1 + 1e-12);
}

using CellFields = std::array<QByteArrayView, 8>;

// The 8 fields of a cell's line, split at single spaces.
std::optional<CellFields> cellFields(QByteArrayView text)
{
    CellFields fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const qsizetype space = find(text, ' ');
        const bool last = i == fields.size() - 1;
        if ((space < 0) != last)
            return std::nullopt;
        fields[i] = last ? text : text.first(space);
        text = last ? QByteArrayView() : text.sliced(space + 1);
    }
    return fields;
}

// A cell's capture times, "TICKS:COUNT,...", appended to `captures` in one
// pass; or what is wrong with them.
std::optional<QByteArray> readCaptures(QByteArrayView text, quint64 engagements,
                                       std::int64_t escapeTicks,
                                       decltype(CaptureStatistics::Saved::captures) &captures)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p != end) {
        quint64 ticks = 0;
        quint64 count = 0;
        p = digits(p, end, ticks);
        if (p && p != end && *p == ':')
            p = digits(p + 1, end, count);
        else
            p = nullptr;
        if (!p || (p != end && (*p != ',' || p + 1 == end))
            || ticks > quint64(CaptureStatistics::MaxTicks) || count > engagements)
            return QByteArray("has a cell whose capture times are not TICKS:COUNT,...");
        if (ticks >= quint64(escapeTicks))
            return QByteArray("has a cell with a capture after P has crossed the scene");
        captures.emplace_back(int(ticks), std::int64_t(count));
        if (p != end)
            ++p;
    }
    return std::nullopt;
}

// The next cell's line into `saved` (whose captures' room is reused from
// cell to cell), and the cell it restores; every escape of the cell lasts
// `escapeTicks` (Pursuit::escapeTicks under the cell's parameters).
std::optional<CaptureStatistics> readCell(LineReader &reader, int expectedIndex,
                                          qint64 engagements, std::int64_t escapeTicks,
                                          CaptureStatistics::Saved &saved)
{
    const std::optional<QByteArrayView> text = reader.field("cell");
    if (!text)
        return std::nullopt;
    const std::optional<CellFields> fields = cellFields(*text);
    if (!fields)
        return reader.fail("has a cell line without its 8 fields");
    const std::optional<quint64> index = wholeNumber((*fields)[0], PartFile::MaxCells);
    if (!index || qint64(*index) != expectedIndex)
        return reader.fail("does not hold the cells of its shard");

    const std::optional<quint64> count = wholeNumber((*fields)[1], quint64(engagements));
    const std::optional<quint64> ticksRun = wholeNumber(
            (*fields)[2], quint64(engagements) * quint64(CaptureStatistics::MaxTicks));
    if (!count || qint64(*count) != engagements || !ticksRun)
        return reader.fail("has a cell whose counts do not fit the run");
    saved.engagements = engagements;
    saved.ticksRun = qint64(*ticksRun);
    saved.captures.clear();
    if ((*fields)[3] != None) {
        const std::optional<QByteArray> problem =
                readCaptures((*fields)[3], quint64(engagements), escapeTicks, saved.captures);
        if (problem)
            return reader.fail(*problem);
    }
    saved.missMean = readMiss(reader, (*fields)[4]);
    saved.missMedian = readMiss(reader, (*fields)[5]);
    saved.missP90 = readMiss(reader, (*fields)[6]);
    saved.firstEscape.reset();
    if ((*fields)[7] != None) {
        const std::optional<quint64> first = wholeNumber((*fields)[7], quint64(engagements));
        if (!first)
            return reader.fail("has a cell whose first escape is not a count");
        saved.firstEscape = qint64(*first);
    }
    // X's control effort, on a line of its own after the cell's when the run
    // kept it (--figures effort): mean, median, share at the turn limit.
    saved.effortMean.reset();
    saved.effortMedian.reset();
    saved.limitShareMean.reset();
    if (const std::optional<QByteArray> effort = reader.optionalValue(EffortKey)) {
        const QList<QByteArray> values = effort->split(' ');
        std::optional<double> *into[] = {&saved.effortMean, &saved.effortMedian,
                                         &saved.limitShareMean};
        if (values.size() != 3)
            return reader.fail("has an effort line without its 3 fields");
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const double value = values[i].toDouble(&ok);
            if (!ok)
                return reader.fail("has an effort line with a field that is not a number");
            *into[i] = value;
        }
    }
    if (!reader.problem().isEmpty())
        return std::nullopt;
    std::optional<CaptureStatistics> cell = CaptureStatistics::restored(saved);
    if (!cell || !possible(saved, escapeTicks))
        return reader.fail("has a cell whose statistics contradict themselves");
    return cell;
}


// The lines that name a grid, from its axes and settings: each of its
// quantities' FROM:TO:STEP as positions. The format names the heights of a
// sweep of the gains too, which has none: the default ones, as every version
// wrote them.
QByteArray gridAxes(const Grid &grid)
{
    QByteArray text;
    QList<QString> written;
    const auto line = [&text, &written](const GridAxis &axis) {
        const QString &key = axis.quantity().partKey;
        if (written.contains(key))
            return;
        written.append(key);
        text += key.toLatin1() + ' ' + axisText(axis) + '\n';
    };
    for (const GridAxis &setting : grid.settings())
        line(setting);
    line(grid.outer());
    line(grid.inner());
    line(GridAxis::defaultHeights());
    return text;
}

// The line that names the axes of engagement parameters, in the grid's
// order: "axes noise=0:40:10 capture_radius=50:150:50", positions as the
// other axes' lines write them; keyed "settings" for the parameters fixed
// at one value.
QByteArray parametersLine(const QByteArray &key, const std::vector<GridAxis> &axes)
{
    QByteArray text = key;
    for (const GridAxis &axis : axes)
        text += ' ' + axis.quantity().name.toLatin1() + '=' + axisText(axis);
    return text + '\n';
}

// The format and the lines that name a run. A run of the lead law against
// the drift keeps format 1, which names neither, so that its parts read the
// same in every version; any other run is format 2, which an older program
// refuses as a format it does not read (`format` says which of 2 and 3):
//   a sweep or an envelope: its kind, "law NAME", "target SPEC", then its axes
//     as format 1 writes them, the gain's line keyed by the law's gain;
//   a comparison: "kind compare", "laws NAME ...", each law's gains in that
//     order, "targets SPEC ...", the turn speeds (over a parameter, its one
//     turn speed) and "sets selection estimate": its cells are those of both
//     sets, the selection's first.
QByteArray matchupRunLines(const Comparison &run, const QByteArray &format)
{
    const SweepResult first = run.section(0);
    if (!run.isComparison()) {
        const bool envelope = first.kind() == SweepResult::Kind::Envelope;
        const QByteArray kind = QByteArray("kind ") + (envelope ? "envelope" : "gains") + '\n';
        const Tool::Matchup &matchup = first.matchup();
        if (matchup.isStandard() && format == FormatTwo)
            return FormatOne + '\n' + kind + gridAxes(first.grid());
        return format + '\n' + kind + "law " + lawToken(matchup) + '\n' + "target "
                + targetToken(matchup) + '\n' + gridAxes(first.grid());
    }
    QByteArray text = format + '\n' + "kind compare\n" + "laws";
    const std::vector<const Pursuit::LawInfo *> laws = run.laws();
    // Every law's sections share its parameters: the first of them names it.
    for (std::size_t l = 0; l < laws.size(); ++l)
        text += ' ' + lawToken(run.sections()[l * run.targets().size()].matchup());
    text += '\n';
    for (std::size_t l = 0; l < laws.size(); ++l) {
        const GridAxis &gains = run.gains(int(l));
        text += gains.quantity().partKey.toLatin1() + ' ' + axisText(gains) + '\n';
    }
    text += targetsLine(run.targets());
    const GridAxis &turnSpeeds = run.turnSpeeds();
    return text + turnSpeeds.quantity().partKey.toLatin1() + ' ' + axisText(turnSpeeds) + '\n'
            + "sets " + CompareSets + '\n';
}

// The lines that name a run. A run over engagement parameters is format 3:
// format 2's lines, then the axes' line (parametersLine), which a program
// that knows no parameters refuses as a format it does not read. A
// comparison with parameters fixed at one value is format 4: format 3's
// lines (the axes' line only over a parameter), then the settings' line.
QByteArray runLines(const Comparison &run)
{
    const std::vector<GridAxis> parameters = run.section(0).grid().parameterAxes();
    const std::vector<GridAxis> fixed = run.fixedParameters();
    const QByteArray axes = parameters.empty() ? QByteArray() : parametersLine(AxesKey, parameters);
    if (!fixed.empty())
        return matchupRunLines(run, FormatFour) + axes + parametersLine(SettingsKey, fixed);
    if (parameters.empty())
        return matchupRunLines(run, FormatTwo);
    return matchupRunLines(run, FormatThree) + axes;
}

} // namespace

QByteArray targetsLine(const std::vector<Tool::Matchup> &targets)
{
    QByteArray text = "targets";
    for (const Tool::Matchup &target : targets)
        text += ' ' + targetToken(target);
    return text + '\n';
}

QByteArray write(const SweepResult &result, const ShardPlan &shard, const QByteArray &version,
                 bool effort)
{
    return write(Comparison(result), shard, version, effort);
}

QByteArray write(const Comparison &run, const ShardPlan &shard, const QByteArray &version,
                 bool effort)
{
    const QByteArray lines = runLines(run);
    // The format's line comes before the version's.
    const qsizetype formatEnd = lines.indexOf('\n') + 1;
    QByteArray text = Magic + '\n' + lines.left(formatEnd) + "version " + version + '\n'
            + lines.mid(formatEnd) + "engagements "
            + QByteArray::number(run.engagementsPerCell()) + '\n' + "seed "
            + QByteArray::number(run.seed()) + '\n' + "shard " + shard.text().toLatin1() + '\n';
    for (const int index : shard.cells(run.cellCount())) {
        const CaptureStatistics::Saved saved = run.cell(index).saved();
        QByteArray captures;
        for (const auto &[ticks, count] : saved.captures) {
            if (!captures.isEmpty())
                captures += ',';
            captures += QByteArray::number(ticks) + ':' + QByteArray::number(count);
        }
        text += "cell " + QByteArray::number(index) + ' ' + QByteArray::number(saved.engagements)
                + ' ' + QByteArray::number(saved.ticksRun) + ' '
                + (captures.isEmpty() ? None : captures) + ' ' + optionalNumber(saved.missMean)
                + ' ' + optionalNumber(saved.missMedian) + ' ' + optionalNumber(saved.missP90)
                + ' '
                + (saved.firstEscape ? QByteArray::number(*saved.firstEscape) : None) + '\n';
        if (effort) {
            text += EffortKey + ' ' + optionalNumber(saved.effortMean) + ' '
                    + optionalNumber(saved.effortMedian) + ' '
                    + optionalNumber(saved.limitShareMean) + '\n';
        }
    }
    return text + ChecksumKey
            + QByteArray::fromStdString(Pursuit::Sha256::hex(text.constData(), std::size_t(text.size())))
            + '\n';
}

namespace {

// The first pass: the file starts as a part, ends with its checksum line,
// and the checksum matches what comes before. Returns the checksum.
Checked<QByteArray> verify(QIODevice &device)
{
    LineSource source(device);
    const std::optional<QByteArrayView> first = source.next();
    if (!first || *first != Magic + '\n')
        return Checked<QByteArray>::refused("is not a part file of interception-sweep");
    while (source.next()) {
    }
    if (!source.problem().isEmpty())
        return Checked<QByteArray>::refused(source.problem().toStdString());
    const QByteArrayView last = source.lastLine();
    if (!last.startsWith(ChecksumKey) || !last.endsWith('\n'))
        return Checked<QByteArray>::refused("is truncated (it has no checksum at its end)");
    const QByteArray sum = source.checksum();
    if (last != ChecksumKey + sum + '\n')
        return Checked<QByteArray>::refused(
                "is damaged (its checksum does not match its contents)");
    return sum;
}

// The grid of a sweep or an envelope of `matchup` from the lines after
// its kind; the gain's line is keyed by the matchup's law.
std::optional<std::vector<Grid>> readGrid(LineReader &reader, const QByteArray &kind,
                                          const Tool::Matchup &matchup, bool withParameters)
{
    const std::optional<GridAxis> gains = readAxis(reader, Quantities::gain(*matchup.law));
    const std::optional<GridAxis> turnSpeeds = readAxis(reader, Quantities::turnSpeed());
    const std::optional<GridAxis> heights = readAxis(reader, Quantities::targetStartHeight());
    if (!reader.problem().isEmpty())
        return std::nullopt;
    std::vector<GridAxis> parameters;
    if (withParameters) {
        std::optional<std::vector<GridAxis>> axes = readParameterAxes(reader, matchup.law);
        if (!axes)
            return std::nullopt;
        parameters = std::move(*axes);
    }
    const bool envelope = kind == "envelope";
    if (!envelope && kind != "gains")
        return reader.fail("has a kind of grid this program does not know");
    if (envelope && (gains->count() != 1 || turnSpeeds->count() != 1))
        return reader.fail("is an envelope with more than one setting of the gains");
    qint64 cellCount = envelope ? qint64(heights->count()) * heights->count()
                                : qint64(gains->count()) * turnSpeeds->count();
    // Each axis holds at most 2^16 values: checked as it grows, the count
    // stays far from overflowing.
    for (const GridAxis &axis : parameters) {
        if (cellCount > MaxCells)
            break;
        cellCount *= axis.count();
    }
    if (cellCount > MaxCells)
        return reader.fail("has a grid larger than any run's");
    return std::vector<Grid>{
            envelope ? Grid::envelope(*gains, *turnSpeeds, *heights, matchup, parameters)
                     : Grid::gains(*gains, *turnSpeeds, matchup, parameters)};
}

// A law by its token, then its parameters; a plugin's only from a plugin
// file of the same digest.
std::optional<Tool::LawSpec::Law> readLaw(LineReader &reader, const QByteArray &token)
{
    const qsizetype colon = token.indexOf(':');
    const qsizetype nameEnd = colon < 0 ? token.size() : colon;
    const MarkedName marked(token.left(nameEnd));
    const Checked<const Pursuit::LawInfo *> known =
            Tool::LawText::parse(marked.name.toStdString());
    if (!known && marked.digest)
        return reader.fail(marked.unknown("law"));
    if (!known)
        return reader.fail("names a law this program does not know");
    const Checked<Tool::LawSpec::Law> law =
            Tool::LawSpec::parse((marked.name + token.mid(nameEnd)).toStdString());
    if (!law)
        return reader.fail("names the law "
                           + QByteArray::fromStdString(
                                   Pursuit::Run::MessageText::quoted(marked.name.toStdString()))
                           + " with parameters it cannot take");
    if (const std::optional<QByteArray> problem =
                marked.mismatch("law", Pursuit::lawOrigin(law->law->id)))
        return reader.fail(*problem);
    return *law;
}

// A target by its token, marked as a law's, then its parameters.
std::optional<Tool::Matchup> readTarget(LineReader &reader, const Tool::LawSpec::Law &law,
                                        const QByteArray &token)
{
    const qsizetype colon = token.indexOf(':');
    const qsizetype nameEnd = colon < 0 ? token.size() : colon;
    const MarkedName marked(token.left(nameEnd));
    const QByteArray unmarked = marked.name + token.mid(nameEnd);
    const Checked<Tool::TargetSpec::Target> target =
            Tool::TargetSpec::parse(unmarked.toStdString());
    if (!target && marked.digest && !Pursuit::findTarget(marked.name.toStdString()))
        return reader.fail(marked.unknown("target"));
    if (!target)
        return reader.fail("names a target motion this program does not know or cannot run");
    if (const std::optional<QByteArray> problem =
                marked.mismatch("target", Pursuit::targetOrigin(target->target->id)))
        return reader.fail(*problem);
    return Tool::Matchup{law.law, target->target, target->params, law.params};
}

// Format 2's sweep or envelope: the law's and the target's lines, then the
// grid; format 3's then its parameters' axes.
std::optional<std::vector<Grid>> readMatchupGrid(LineReader &reader, const QByteArray &kind,
                                                 bool withParameters)
{
    const std::optional<QByteArray> lawName = reader.value("law");
    const std::optional<QByteArray> spec = reader.value("target");
    if (!reader.problem().isEmpty())
        return std::nullopt;
    const std::optional<Tool::LawSpec::Law> law = readLaw(reader, *lawName);
    if (!law)
        return std::nullopt;
    const std::optional<Tool::Matchup> matchup = readTarget(reader, *law, *spec);
    if (!matchup)
        return std::nullopt;
    return readGrid(reader, kind, *matchup, withParameters);
}

// Format 4's parameters of a comparison: the one it runs over where the
// axes' line names one, and those its settings' line fixes, each at one
// value and none the one it runs over.
std::optional<std::vector<GridAxis>> readSettings(LineReader &reader, const Pursuit::LawInfo *law,
                                                  std::optional<std::vector<GridAxis>> &axes)
{
    const std::optional<QByteArray> axesText = reader.optionalValue(AxesKey);
    if (axesText) {
        axes = parameterAxesOf(reader, &*axesText, law);
        if (!axes)
            return std::nullopt;
    }
    const std::optional<QByteArray> text = reader.value(SettingsKey);
    std::optional<std::vector<GridAxis>> settings =
            parameterAxesOf(reader, text ? &*text : nullptr, law);
    if (!settings)
        return std::nullopt;
    for (const GridAxis &setting : *settings) {
        if (setting.count() != 1)
            return reader.fail("has a setting of more than one value");
        for (const GridAxis &axis : axes.value_or(std::vector<GridAxis>{})) {
            if (&axis.quantity() == &setting.quantity())
                return reader.fail("names an engagement parameter twice");
        }
    }
    return settings;
}

// A comparison: its laws, their gains, its targets and its turn speeds; a
// section for every law with every target. In format 3 the axes' line names
// the one parameter it runs over instead, at its one turn speed; format 4
// may name one and then names the parameters fixed for every cell.
std::optional<std::vector<Grid>> readComparison(LineReader &reader, bool withParameters,
                                                bool withSettings)
{
    const std::optional<QByteArray> lawNames = reader.value("laws");
    if (!lawNames)
        return std::nullopt;
    std::vector<Tool::LawSpec::Law> laws;
    for (const QByteArray &name : lawNames->split(' ')) {
        const std::optional<Tool::LawSpec::Law> law = readLaw(reader, name);
        if (!law)
            return std::nullopt;
        for (const Tool::LawSpec::Law &seen : laws) {
            if (seen.law == law->law)
                return reader.fail("names a law twice");
        }
        laws.push_back(*law);
    }
    // A law's parameter varies only where one law is compared.
    const Pursuit::LawInfo *parameterLaw = laws.size() == 1 ? laws.front().law : nullptr;
    std::vector<GridAxis> gains;
    for (const Tool::LawSpec::Law &law : laws) {
        const std::optional<GridAxis> axis = readAxis(reader, Quantities::gain(*law.law));
        if (!axis)
            return std::nullopt;
        gains.push_back(*axis);
    }
    const std::optional<QByteArray> specs = reader.value("targets");
    if (!specs)
        return std::nullopt;
    std::vector<Tool::Matchup> targets;
    for (const QByteArray &spec : specs->split(' ')) {
        const std::optional<Tool::Matchup> target = readTarget(reader, laws.front(), spec);
        if (!target)
            return std::nullopt;
        for (const Tool::Matchup &seen : targets) {
            if (seen == *target)
                return reader.fail("names a target twice");
        }
        targets.push_back(*target);
    }
    const std::optional<GridAxis> turnSpeeds = readAxis(reader, Quantities::turnSpeed());
    if (!turnSpeeds)
        return std::nullopt;
    const std::optional<QByteArray> sets = reader.value("sets");
    if (!sets)
        return std::nullopt;
    if (*sets != CompareSets)
        return reader.fail("has sets of engagements this program does not know");
    std::optional<GridAxis> over = turnSpeeds;
    std::optional<std::vector<GridAxis>> axes;
    std::vector<GridAxis> settings;
    if (withSettings) {
        std::optional<std::vector<GridAxis>> fixed = readSettings(reader, parameterLaw, axes);
        if (!fixed)
            return std::nullopt;
        settings = std::move(*fixed);
    } else if (withParameters) {
        axes = readParameterAxes(reader, parameterLaw);
        if (!axes)
            return std::nullopt;
    }
    if (axes) {
        if (axes->size() != 1 || turnSpeeds->count() != 1)
            return reader.fail("is a comparison over more than one quantity");
        over = axes->front();
        settings.insert(settings.begin(), *turnSpeeds);
    }
    qint64 cellCount = 0;
    for (const GridAxis &axis : gains)
        cellCount += 2 * qint64(axis.count()) * over->count() * qint64(targets.size());
    if (cellCount > MaxCells)
        return reader.fail("has a grid larger than any run's");
    std::vector<Grid> grids;
    for (std::size_t l = 0; l < laws.size(); ++l) {
        for (const Tool::Matchup &target : targets) {
            const Tool::Matchup matchup{laws[l].law, target.target, target.params,
                                        laws[l].params};
            grids.push_back(Grid::create(gains[l], *over, settings,
                                         Pursuit::StreamKey::SweepCell, matchup));
        }
    }
    return grids;
}

// How many ticks an escape lasts in each cell of a run's grids, from the
// cell's own engagement parameters (target_speed may be an axis); the last
// parameters asked about are remembered, as neighbouring cells mostly share
// them.
class EscapeTicks
{
public:
    EscapeTicks(const std::vector<Grid> &grids, bool compare) : m_grids(grids)
    {
        for (const Grid &grid : grids)
            m_setCells += grid.cellCount();
        if (!compare)
            m_setCells = std::numeric_limits<std::int64_t>::max();
    }

    // For cell `index` of the run: a comparison's estimate has the cells of
    // its selection again.
    std::optional<std::int64_t> of(std::int64_t index)
    {
        index %= m_setCells;
        for (const Grid &grid : m_grids) {
            if (index < grid.cellCount())
                return ofParameters(grid.cellJob(int(index), 0, 1));
            index -= grid.cellCount();
        }
        return std::nullopt;
    }

private:
    std::optional<std::int64_t> ofParameters(const Pursuit::CellJob &job)
    {
        if (!m_known || job.engagement != m_parameters || job.scene.width != m_width) {
            m_parameters = job.engagement;
            m_width = job.scene.width;
            m_ticks = Pursuit::escapeTicks(job.engagement, job.scene);
            m_known = true;
        }
        return m_ticks;
    }

    const std::vector<Grid> &m_grids;
    std::int64_t m_setCells = 0;
    bool m_known = false;
    Pursuit::EngagementParams m_parameters;
    int m_width = 0;
    std::optional<std::int64_t> m_ticks;
};

// The second pass: the fields, read line by line.
Checked<Part> parse(QIODevice &device, const QByteArray &sum)
{
    LineSource source(device);
    LineReader reader(source);
    const auto refused = [](const QString &problem) { return Checked<Part>::refused(problem.toStdString()); };
    const std::optional<QByteArray> magic = reader.line();
    const std::optional<QByteArray> format = reader.line();
    if (!magic
        || (format != FormatOne && format != FormatTwo && format != FormatThree
            && format != FormatFour))
        return refused(QStringLiteral("is of a format this program does not read"));
    const bool withParameters = format == FormatThree;
    const bool withSettings = format == FormatFour;
    const std::optional<QByteArray> version = reader.value("version");
    const std::optional<QByteArray> kind = reader.value("kind");
    if (!reader.problem().isEmpty())
        return refused(reader.problem());
    std::optional<std::vector<Grid>> grids;
    if (format == FormatOne)
        grids = readGrid(reader, *kind, Tool::Matchup(), false);
    else if (*kind == "compare")
        grids = readComparison(reader, withParameters, withSettings);
    else if (withSettings)
        return refused(QStringLiteral("has settings that only a comparison's part has"));
    else
        grids = readMatchupGrid(reader, *kind, withParameters);
    const std::optional<QByteArray> engagementsText = reader.value("engagements");
    const std::optional<QByteArray> seedText = reader.value("seed");
    reader.endRun();
    const std::optional<QByteArray> shardText = reader.value("shard");
    if (!reader.problem().isEmpty())
        return refused(reader.problem());

    const std::optional<quint64> engagements =
            wholeNumber(*engagementsText, Tool::MaxEngagementsPerCell);
    const std::optional<quint64> seed =
            wholeNumber(*seedText, std::numeric_limits<quint64>::max());
    const std::optional<ShardPlan> shard = ShardPlan::parse(QString::fromLatin1(*shardText));
    if (!engagements || *engagements < 1 || !seed || !shard)
        return refused(QStringLiteral("has an engagements, seed or shard line that cannot be"));

    int cellCount = 0;
    for (const Grid &grid : *grids)
        cellCount += grid.cellCount(); // each grid is below MaxCells, and so is their sum
    if (*kind == "compare")
        cellCount *= 2; // the selection's cells and the estimate's (below MaxCells too)

    Part part{reader.run(),
              std::move(*grids),
              *kind == "compare",
              int(*engagements),
              *seed,
              *shard,
              shard->cells(cellCount),
              {}};
    part.statistics.reserve(std::size_t(part.cells.size()));
    CaptureStatistics::Saved saved;
    EscapeTicks escapes(part.grids, *kind == "compare");
    for (const int index : part.cells) {
        const std::optional<std::int64_t> ticks = escapes.of(index);
        if (!ticks)
            return refused(QStringLiteral("has a cell in which P never crosses the scene"));
        std::optional<CaptureStatistics> cell =
                readCell(reader, index, qint64(*engagements), *ticks, saved);
        if (!cell)
            return refused(reader.problem());
        part.statistics.push_back(std::move(*cell));
    }
    // What follows the cells is the checksum line the first pass found.
    const std::optional<QByteArray> last = reader.line();
    if (!last || !last->startsWith(ChecksumKey))
        return refused(QStringLiteral("does not hold the cells of its shard"));
    if (source.checksum() != sum || reader.line())
        return refused(QStringLiteral("changed while it was read"));
    return part;
}

} // namespace

Checked<Part> read(QIODevice &device)
{
    const Checked<QByteArray> sum = verify(device);
    if (!sum)
        return Checked<Part>::refused(sum.problem());
    if (!device.seek(0))
        return Checked<Part>::refused("cannot be read a second time");
    return parse(device, *sum);
}

Checked<Part> read(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

namespace {

// Opens the file at `path` into `file` if it is a regular file; or says why
// not. Without blocking: a FIFO with no writer must not hold the merge.
QString openRegularFile(const QByteArray &path, QFile &file)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return QStringLiteral("cannot be read: ") + qt_error_string(errno);
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return QStringLiteral("is not a regular file");
    }
    // The reader reads in blocks of its own: no copy through QFile's buffer.
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return QStringLiteral("cannot be read: ") + file.errorString();
    }
    return QString();
}

} // namespace

Checked<Part> readFile(const QByteArray &path)
{
    QFile file;
    const QString problem = openRegularFile(path, file);
    if (!problem.isEmpty())
        return Checked<Part>::refused(problem.toStdString());
    return read(file);
}

Checked<QStringList> readList(const QByteArray &path)
{
    const auto refused = [](const QString &problem) {
        return Checked<QStringList>::refused(problem.toStdString());
    };
    QFile file;
    const QString problem = openRegularFile(path, file);
    if (!problem.isEmpty())
        return refused(problem);
    LineSource source(file, MaxListLineBytes, "has a line longer than any path");
    QStringList paths;
    while (const std::optional<QByteArrayView> line = source.next()) {
        if (paths.size() == MaxListedParts) {
            return refused(QStringLiteral("names more than %1 part files, more than a run has "
                                          "shards")
                                   .arg(MaxListedParts));
        }
        const QByteArrayView name = line->endsWith('\n') ? line->chopped(1) : *line;
        if (name.isEmpty())
            return refused(QStringLiteral("has an empty line (line %1)").arg(paths.size() + 1));
        // No path holds a NUL: read as a C string, "a.part\0b" would name a.part.
        if (name.contains('\0'))
            return refused(QStringLiteral("has a NUL byte in line %1, which no path holds")
                                   .arg(paths.size() + 1));
        paths.append(Tool::ArgumentText::decode(name.toByteArray()));
    }
    if (!source.problem().isEmpty())
        return refused(source.problem());
    if (paths.isEmpty())
        return refused(QStringLiteral("names no part files"));
    return paths;
}

Comparison Part::emptyResult() const
{
    if (compare)
        return Comparison(grids, engagements, seed);
    return Comparison(SweepResult(grids.front(), engagements, seed));
}

Comparison Part::result() const
{
    Comparison result = emptyResult();
    for (qsizetype i = 0; i < cells.size(); ++i)
        result.cell(cells.at(i)) = statistics[std::size_t(i)];
    return result;
}

} // namespace Sweep::PartFile
