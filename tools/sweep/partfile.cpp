#include "partfile.h"

#include <QCryptographicHash>

#include <charconv>
#include <limits>

namespace Sweep {

namespace {

const QByteArray Magic("interception-sweep part");
const QByteArray Format("format 1");
const QByteArray ChecksumKey("sha256 ");
const QByteArray None("-");

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17); // reads back to the same double
}

QByteArray optionalNumber(const std::optional<double> &value)
{
    return value ? number(*value) : None;
}

QByteArray axisText(const SliderAxis &axis)
{
    return QByteArray::number(axis.first()) + ':' + QByteArray::number(axis.last()) + ':'
            + QByteArray::number(axis.step());
}

QByteArray checksum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A whole number written plainly (digits only, no sign, no spaces), at most `maximum`.
std::optional<quint64> wholeNumber(QByteArrayView text, quint64 maximum)
{
    if (text.isEmpty() || text.size() > 20 || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    quint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > maximum)
        return std::nullopt;
    return value;
}

// Reads the lines of a part one after the other; the first problem sticks.
class LineReader
{
public:
    explicit LineReader(const QList<QByteArray> &lines) : m_lines(lines) {}

    // The value of the next line, which must be "key value".
    std::optional<QByteArray> value(const QByteArray &key)
    {
        if (m_next >= m_lines.size())
            return fail("ends before its " + key + " line");
        const QByteArray &line = m_lines.at(m_next++);
        if (!line.startsWith(key + ' '))
            return fail("has no " + key + " line where one belongs");
        return line.mid(key.size() + 1);
    }
    bool atEnd() const { return m_next >= m_lines.size(); }
    std::nullopt_t fail(const QByteArray &problem)
    {
        if (m_problem.isEmpty())
            m_problem = QString::fromLatin1(problem);
        return std::nullopt;
    }
    const QString &problem() const { return m_problem; }

private:
    const QList<QByteArray> &m_lines;
    qsizetype m_next = 0;
    QString m_problem;
};

std::optional<SliderAxis> readAxis(LineReader &reader, const QByteArray &key,
                                   const SliderScale &scale)
{
    const std::optional<QByteArray> text = reader.value(key);
    if (!text)
        return std::nullopt;
    const QList<QByteArray> parts = text->split(':');
    std::optional<quint64> values[3];
    for (int i = 0; i < 3 && parts.size() == 3; ++i)
        values[i] = wholeNumber(parts.at(i), 1000000);
    if (parts.size() != 3 || !values[0] || !values[1] || !values[2])
        return reader.fail("has a " + key + " line that is not FROM:TO:STEP");
    const std::optional<SliderAxis> axis =
            SliderAxis::create(scale, int(*values[0]), int(*values[1]), int(*values[2]));
    if (!axis)
        return reader.fail("has " + key + " that the grid cannot have");
    return axis;
}

std::optional<double> readMiss(LineReader &reader, const QByteArray &text)
{
    if (text == None)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        reader.fail("has a cell with a miss distance that is not a number");
    return value;
}

std::optional<CaptureStatistics> readCell(LineReader &reader, int expectedIndex,
                                          qint64 engagements)
{
    const std::optional<QByteArray> text = reader.value("cell");
    if (!text)
        return std::nullopt;
    const QList<QByteArray> fields = text->split(' ');
    if (fields.size() != 8)
        return reader.fail("has a cell line without its 8 fields");
    const std::optional<quint64> index = wholeNumber(fields.at(0), PartFile::MaxCells);
    if (!index || qint64(*index) != expectedIndex)
        return reader.fail("does not hold the cells of its shard");

    CaptureStatistics::Saved saved;
    const std::optional<quint64> count = wholeNumber(fields.at(1), quint64(engagements));
    const std::optional<quint64> ticksRun = wholeNumber(
            fields.at(2), quint64(engagements) * quint64(CaptureStatistics::MaxTicks));
    if (!count || qint64(*count) != engagements || !ticksRun)
        return reader.fail("has a cell whose counts do not fit the run");
    saved.engagements = engagements;
    saved.ticksRun = qint64(*ticksRun);
    if (fields.at(3) != None) {
        QByteArrayView rest(fields.at(3));
        while (!rest.isEmpty()) {
            const qsizetype comma = rest.indexOf(',');
            const QByteArrayView pair = comma < 0 ? rest : rest.first(comma);
            rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
            const qsizetype colon = pair.indexOf(':');
            const std::optional<quint64> ticks = colon < 0
                    ? std::nullopt
                    : wholeNumber(pair.first(colon), CaptureStatistics::MaxTicks);
            const std::optional<quint64> captures = colon < 0
                    ? std::nullopt
                    : wholeNumber(pair.sliced(colon + 1), quint64(engagements));
            if (!ticks || !captures || (comma >= 0 && rest.isEmpty()))
                return reader.fail("has a cell whose capture times are not TICKS:COUNT,...");
            saved.captures.emplace_back(int(*ticks), qint64(*captures));
        }
    }
    saved.missMean = readMiss(reader, fields.at(4));
    saved.missMedian = readMiss(reader, fields.at(5));
    saved.missP90 = readMiss(reader, fields.at(6));
    if (fields.at(7) != None) {
        const std::optional<quint64> first = wholeNumber(fields.at(7), quint64(engagements));
        if (!first)
            return reader.fail("has a cell whose first escape is not a count");
        saved.firstEscape = qint64(*first);
    }
    if (!reader.problem().isEmpty())
        return std::nullopt;
    std::optional<CaptureStatistics> cell = CaptureStatistics::restored(saved);
    if (!cell)
        return reader.fail("has a cell whose statistics contradict themselves");
    return cell;
}

} // namespace

QByteArray PartFile::write(const SweepResult &result, const ShardPlan &shard,
                           const QByteArray &version)
{
    const bool envelope = result.kind() == SweepResult::Kind::Envelope;
    const SliderAxis heights = envelope ? result.outerAxis() : SliderAxis::defaultHeights();
    QByteArray text = Magic + '\n' + Format + '\n' + "version " + version + '\n' + "kind "
            + (envelope ? "envelope" : "gains") + '\n' + "coefficients "
            + axisText(result.coefficients()) + '\n' + "turn-speeds "
            + axisText(result.turnSpeeds()) + '\n' + "heights " + axisText(heights) + '\n'
            + "engagements " + QByteArray::number(result.engagementsPerCell()) + '\n' + "seed "
            + QByteArray::number(result.seed()) + '\n' + "shard " + shard.text().toLatin1() + '\n';
    for (const int index : shard.cells(result.cellCount())) {
        const CaptureStatistics::Saved saved = result.cell(index).saved();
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
    }
    return text + ChecksumKey + checksum(text) + '\n';
}

std::variant<PartFile::Part, QString> PartFile::read(const QByteArray &bytes)
{
    if (!bytes.startsWith(Magic + '\n'))
        return QStringLiteral("is not a part file of interception-sweep");
    const qsizetype sum = bytes.lastIndexOf('\n' + ChecksumKey);
    if (sum < 0 || !bytes.endsWith('\n'))
        return QStringLiteral("is truncated (it has no checksum at its end)");
    const QByteArray body = bytes.left(sum + 1);
    if (bytes.mid(sum + 1) != ChecksumKey + checksum(body) + '\n')
        return QStringLiteral("is damaged (its checksum does not match its contents)");

    QList<QByteArray> lines = body.split('\n');
    lines.removeLast(); // after the last newline
    if (lines.value(1) != Format)
        return QStringLiteral("is of a format this program does not read");
    lines.remove(0, 2);
    LineReader reader(lines);
    const std::optional<QByteArray> version = reader.value("version");
    const std::optional<QByteArray> kind = reader.value("kind");
    const std::optional<SliderAxis> coefficients = readAxis(reader, "coefficients", CoefficientSlider);
    const std::optional<SliderAxis> turnSpeeds = readAxis(reader, "turn-speeds", TurnSpeedSlider);
    const std::optional<SliderAxis> heights = readAxis(reader, "heights", StartHeightScale);
    const std::optional<QByteArray> engagementsText = reader.value("engagements");
    const std::optional<QByteArray> seedText = reader.value("seed");
    const std::optional<QByteArray> shardText = reader.value("shard");
    if (!reader.problem().isEmpty())
        return reader.problem();

    const bool envelope = *kind == "envelope";
    if (!envelope && *kind != "gains")
        return QStringLiteral("has a kind of grid this program does not know");
    if (envelope && (coefficients->count() != 1 || turnSpeeds->count() != 1))
        return QStringLiteral("is an envelope with more than one setting of the gains");
    const std::optional<quint64> engagements = wholeNumber(*engagementsText, 1000000000);
    const std::optional<quint64> seed =
            wholeNumber(*seedText, std::numeric_limits<quint64>::max());
    const std::optional<ShardPlan> shard = ShardPlan::parse(QString::fromLatin1(*shardText));
    if (!engagements || *engagements < 1 || !seed || !shard)
        return QStringLiteral("has an engagements, seed or shard line that cannot be");

    const SliderAxis &outer = envelope ? *heights : *coefficients;
    const SliderAxis &inner = envelope ? *heights : *turnSpeeds;
    const qint64 cellCount = qint64(outer.count()) * inner.count();
    if (cellCount > MaxCells)
        return QStringLiteral("has a grid larger than any run's");

    Part part{QByteArray(),
              envelope ? SweepResult::Kind::Envelope : SweepResult::Kind::Gains,
              *coefficients,
              *turnSpeeds,
              *heights,
              int(*engagements),
              *seed,
              *shard,
              shard->cells(int(cellCount)),
              {}};
    part.statistics.reserve(std::size_t(part.cells.size()));
    for (const int index : part.cells) {
        std::optional<CaptureStatistics> cell = readCell(reader, index, qint64(*engagements));
        if (!cell)
            return reader.problem();
        part.statistics.push_back(std::move(*cell));
    }
    if (!reader.atEnd())
        return QStringLiteral("does not hold the cells of its shard");
    // Everything before the shard line names the run.
    part.run = body.left(body.indexOf("\nshard ") + 1);
    return part;
}

SweepResult PartFile::Part::emptyResult() const
{
    if (kind == SweepResult::Kind::Envelope)
        return SweepResult::envelope(coefficients, turnSpeeds, heights, engagements, seed);
    return SweepResult(coefficients, turnSpeeds, engagements, seed);
}

SweepResult PartFile::Part::result() const
{
    SweepResult result = emptyResult();
    for (qsizetype i = 0; i < cells.size(); ++i)
        result.cell(cells.at(i)) = statistics[std::size_t(i)];
    return result;
}

} // namespace Sweep
