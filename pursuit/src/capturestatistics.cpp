/*
 * Collects the outcomes of engagements into capture and escape statistics. For each outcome it
 * keeps counts, a histogram of capture ticks indexed by tick, exact sums of effort, limit share
 * and miss distance, and PrintedValues holders from which the effort and miss medians are taken.
 * Parts built over separate runs of engagements are combined with merge(), then finish() turns the
 * sums into means and medians and releases them. saved() packs the figures into a sorted (ticks,
 * count) list, and restored() checks such a list and rebuilds from it. A restored list stays in
 * m_captureList until spreadCaptures() folds it into the histogram, which happens on the first add
 * or merge that needs the histogram.
 */
#include "pursuit/capturestatistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Pursuit {

void CaptureStatistics::add(const Pursuit::EngagementOutcome &outcome)
{
    // The index is the engagement's number across every part: this part's first engagement plus
    // how many it has seen. This lets merge() compare the first escapes of two parts directly.
    const std::int64_t index = m_firstEngagement + m_engagements++;
    m_ticksRun += outcome.ticks;
    m_efforts.add(outcome.effort);
    m_effortSum.add(outcome.effort);
    // The limit share is the fraction of ticks spent at the limit. For example, 30 of 120 ticks
    // gives 0.25. An engagement that ran no ticks counts as 0 instead of dividing by zero.
    m_limitShareSum.add(outcome.ticks > 0 ? double(outcome.ticksAtLimit) / double(outcome.ticks)
                                          : 0.0);
    if (!outcome.captured) {
        // Only the earliest escape's index is kept. Later escapes leave it as it is.
        if (!m_firstEscape)
            m_firstEscape = index;
        m_missSum.add(outcome.closestApproach);
        m_misses.add(outcome.closestApproach);
        return;
    }
    ++m_captured;
    m_captureTicks += outcome.ticks;
    // A capture at tick t needs a histogram of size t + 1. For example, t = 7 grows a size-5
    // histogram to 8. A restored list is spread in first, so that its counts land in the grown
    // histogram.
    if (std::size_t(outcome.ticks) >= m_histogram.size()) {
        spreadCaptures(); // a restored list is kept only while the histogram is empty
        m_histogram.resize(std::max(m_histogram.size(), std::size_t(outcome.ticks) + 1));
    }
    ++m_histogram[std::size_t(outcome.ticks)];
}

void CaptureStatistics::merge(CaptureStatistics part)
{
    // An empty receiver takes the part whole, including its first engagement number and any
    // restored list that has not been spread.
    if (!m_engagements) {
        *this = std::move(part);
        return;
    }
    // The merged part starts where the earlier of the two starts, so escape indices stay
    // comparable.
    m_firstEngagement = std::min(m_firstEngagement, part.m_firstEngagement);
    m_engagements += part.m_engagements;
    m_captured += part.m_captured;
    m_captureTicks += part.m_captureTicks;
    m_ticksRun += part.m_ticksRun;
    // Both sides fold in any restored list before the histograms are added bin by bin. Otherwise
    // the restored captures would be dropped from the sum.
    spreadCaptures();
    part.spreadCaptures();
    if (part.m_histogram.size() > m_histogram.size())
        m_histogram.resize(part.m_histogram.size());
    for (std::size_t ticks = 0; ticks < part.m_histogram.size(); ++ticks)
        m_histogram[ticks] += part.m_histogram[ticks];
    // The earliest escape of the two wins. An absent escape never replaces a present one.
    if (part.m_firstEscape && (!m_firstEscape || *part.m_firstEscape < *m_firstEscape))
        m_firstEscape = part.m_firstEscape;
    m_efforts.merge(part.m_efforts);
    m_effortSum.add(part.m_effortSum);
    m_limitShareSum.add(part.m_limitShareSum);
    m_missSum.add(part.m_missSum);
    m_misses.merge(part.m_misses);
}

void CaptureStatistics::PrintedValues::add(double value)
{
    ++m_count;
    // Values are kept exactly until MissesKeptExactly of them are held. From then on, and for as
    // long as bins exist, every value goes into a bin. binKept() first moves any exactly kept
    // values into bins, and does nothing once they are gone.
    if (m_bins.empty() && m_values.size() < MissesKeptExactly) {
        m_values.push_back(value);
    } else {
        binKept();
        bin(value);
    }
}

// Kept as they are while both parts' values together fit, in bins beyond,
// as adding them one by one would keep them.
void CaptureStatistics::PrintedValues::merge(PrintedValues &part)
{
    // The counts are added first. A total within the limit means neither side can have binned yet,
    // so their exact lists are simply joined.
    m_count += part.m_count;
    if (std::size_t(m_count) <= MissesKeptExactly) {
        m_values.insert(m_values.end(), part.m_values.begin(), part.m_values.end());
        return;
    }
    binKept();
    for (double value : part.m_values)
        bin(value);
    // Page by page, a page this side lacks is copied whole. Otherwise each non-empty source bin
    // widens the destination's smallest and largest values and adds its count.
    for (const auto &[page, bins] : part.m_bins) {
        std::vector<Bin> &into = m_bins[page];
        if (into.empty()) {
            into = bins;
            continue;
        }
        for (std::size_t i = 0; i < bins.size(); ++i) {
            const Bin &from = bins[i];
            Bin &bin = into[i];
            // Empty source bins are skipped, so their default smallest and largest values never
            // enter the result.
            if (!from.count)
                continue;
            if (!bin.count || from.smallest < bin.smallest)
                bin.smallest = from.smallest;
            if (!bin.count || from.largest > bin.largest)
                bin.largest = from.largest;
            bin.count += from.count;
        }
    }
}

void CaptureStatistics::spreadCaptures()
{
    // Without a restored list there is nothing to fold in. The histogram is left as it is.
    if (m_captureList.empty())
        return;
    // The list is sorted by ticks (restored() requires strictly increasing ticks), so its last
    // entry gives the size the histogram needs.
    m_histogram.resize(std::max(m_histogram.size(),
                                std::size_t(m_captureList.back().first) + 1));
    for (const auto &[ticks, count] : m_captureList)
        m_histogram[std::size_t(ticks)] += count;
    // Swapping with an empty list frees its memory. An empty list is also what later calls test
    // for.
    Captures().swap(m_captureList);
}

void CaptureStatistics::PrintedValues::binKept()
{
    for (double value : m_values)
        bin(value);
    // Swapping with an empty vector frees the capacity, not just the contents.
    std::vector<double>().swap(m_values);
}

namespace {

// What `value` prints as with 3 decimals, as a whole number of thousandths.
std::int64_t thousandths(double value)
{
    // The value is printed with 3 decimals, and the digits are read back with the point skipped.
    // For example, "12.345" gives 12345 and "-2.500" gives -2500. "-0.000" gives 0, so it shares a
    // key with "0.000".
    char text[64];
    const std::to_chars_result printed =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::int64_t whole = 0;
    bool negative = false;
    for (const char *c = text; c != printed.ptr; ++c) {
        if (*c == '-')
            negative = true;
        else if (*c >= '0' && *c <= '9')
            whole = whole * 10 + (*c - '0');
    }
    return negative ? -whole : whole;
}

} // namespace

void CaptureStatistics::PrintedValues::bin(double value)
{
    // The key is the value as printed in thousandths. Values that print alike share a bin.
    const std::int64_t key = thousandths(value);
    // Floor division, so that negative keys (never a distance) stay in order too.
    const std::int64_t page = key >= 0 ? key / BinsPerPage : -((-key - 1) / BinsPerPage) - 1;
    std::vector<Bin> &bins = m_bins[page];
    // Pages are created on first use, each at its full BinsPerPage bins.
    if (bins.empty())
        bins.resize(BinsPerPage);
    Bin &bin = bins[std::size_t(key - page * BinsPerPage)];
    // An empty bin takes the value as both its smallest and its largest value. After that, only a
    // smaller or larger value replaces them.
    if (!bin.count || value < bin.smallest)
        bin.smallest = value;
    if (!bin.count || value > bin.largest)
        bin.largest = value;
    ++bin.count;
}

// Exact sums, and the median as the miss distances' is taken (PrintedValues): the same
// bits however the engagements were split, in bounded memory.
void CaptureStatistics::finishEffort()
{
    // With no engagements, the effort figures stay empty instead of dividing by zero.
    if (!m_efforts.count())
        return;
    const double count = double(m_efforts.count());
    m_effortMean = m_effortSum.value() / count;
    m_limitShareMean = m_limitShareSum.value() / count;
    // Only the median of the pair is used. finish() of the holder also releases its values or
    // bins.
    m_effortMedian = m_efforts.finish().first;
    // The sums are reset to release their memory once their means are known.
    m_effortSum = ExactSum();
    m_limitShareSum = ExactSum();
}

void CaptureStatistics::finish()
{
    finishEffort();
    // Miss distances are recorded only for escapes. With none, the miss figures stay empty.
    if (!m_misses.count())
        return;
    m_missMean = m_missSum.value() / double(m_misses.count());
    m_missSum = ExactSum();
    const auto [median, p90] = m_misses.finish();
    m_missMedian = median;
    m_missP90 = p90;
}

// This requires at least one value: count 0 would make middle wrap around. The callers call it
// only after checking count().
std::pair<double, double> CaptureStatistics::PrintedValues::finish()
{
    if (!m_bins.empty())
        return finishFromBins();
    const std::size_t count = m_values.size();
    std::sort(m_values.begin(), m_values.end());
    // For example, with 10 values middle is 4, and the median is the mean of sorted values 4 and
    // 5. With 1 value, middle is 0.
    const std::size_t middle = (count - 1) / 2;
    const double median =
            count % 2 ? m_values[middle] : (m_values[middle] + m_values[middle + 1]) / 2.0;
    // This is a nearest-rank 90th percentile. With 10 values, rank (900 + 99) / 100 = 9 gives
    // sorted value 8. With 1 value, rank 1 gives value 0.
    const std::size_t rank = (90 * count + 99) / 100; // ceil(0.9 * count)
    const double p90 = m_values[std::max<std::size_t>(rank, 1) - 1];
    std::vector<double>().swap(m_values);
    return {median, p90};
}

// Every value of a bin prints alike, and so does the mean of any two of them;
// two middle values in different bins are the largest of the one and the
// smallest of the next, known exactly. So each figure prints as it would from
// the values themselves.
std::pair<double, double> CaptureStatistics::PrintedValues::finishFromBins()
{
    const std::int64_t count = m_count;
    // The lambda counts through the non-empty bins until `rank` values have been passed. It
    // returns the bin holding the rank-th value and whether that value is the bin's last. If the
    // rank is never reached, it returns the last non-empty bin.
    const auto binAt = [this](std::int64_t rank) {
        std::int64_t seen = 0;
        const Bin *last = nullptr;
        for (const auto &[page, bins] : m_bins) {
            for (const Bin &bin : bins) {
                if (!bin.count)
                    continue;
                seen += bin.count;
                last = &bin;
                if (seen >= rank)
                    return std::pair<const Bin *, bool>(&bin, seen == rank);
            }
        }
        return std::pair<const Bin *, bool>(last, true);
    };
    const std::int64_t middle = (count + 1) / 2;
    const auto [lower, lowerIsLast] = binAt(middle);
    double median = 0;
    // With an odd count, or with both middle values in one bin, any value of that bin prints as
    // the median would.
    if (count % 2 || !lowerIsLast) {
        median = lower->smallest;
    } else {
        // With an even count and the lower middle value the last of its bin, the upper middle
        // value is the first of the next non-empty bin. For example, with count 4 and rank 2
        // ending a bin, rank 3 is looked up.
        const auto [upper, unused] = binAt(middle + 1);
        (void)unused;
        median = (lower->largest + upper->smallest) / 2.0;
    }
    const std::int64_t rank = (90 * count + 99) / 100;
    // The 90th percentile uses the same nearest rank as the exact path. Any value of its bin
    // prints alike, so the smallest one stands in.
    const double p90 = binAt(std::max<std::int64_t>(rank, 1)).first->smallest;
    // The bins are released once the figures are taken, as the exact path releases its values.
    m_bins.clear();
    return {median, p90};
}

// Returns the Wilson score interval around the capture rate, with WilsonZ as its z. It is empty
// when there are no engagements.
std::optional<CaptureStatistics::Interval> CaptureStatistics::captureRateInterval() const
{
    if (!m_engagements)
        return std::nullopt;
    const double n = double(m_engagements);
    const double rate = captureRate();
    const double z2 = WilsonZ * WilsonZ;
    const double denominator = 1 + z2 / n;
    const double centre = (rate + z2 / (2 * n)) / denominator;
    // The half width combines the binomial variance with the z^2 / (4n^2) term, and is scaled by
    // the same denominator as the centre.
    const double half = WilsonZ * std::sqrt(rate * (1 - rate) / n + z2 / (4 * n * n)) / denominator;
    // Rounding must not put the rate outside, nor the ends outside [0, 1].
    return Interval{std::clamp(std::min(centre - half, rate), 0.0, 1.0),
                    std::clamp(std::max(centre + half, rate), 0.0, 1.0)};
}

double CaptureStatistics::captureRate() const
{
    // With no engagements the rate is 0, not a division by zero.
    return m_engagements ? double(m_captured) / double(m_engagements) : 0.0;
}

std::optional<double> CaptureStatistics::meanTicks() const
{
    if (!m_captured)
        return std::nullopt;
    return double(m_captureTicks) / double(m_captured);
}

std::optional<double> CaptureStatistics::medianTicks() const
{
    if (!m_captured)
        return std::nullopt;
    // For example, 4 captures give middle 2, and the median is the mean of the capture ticks at
    // ranks 2 and 3. 5 captures give rank 3 alone.
    const std::int64_t middle = (m_captured + 1) / 2;
    if (m_captured % 2)
        return double(ticksAtRank(middle));
    return (double(ticksAtRank(middle)) + double(ticksAtRank(middle + 1))) / 2.0;
}

std::optional<double> CaptureStatistics::percentileTicks(int percent) const
{
    if (!m_captured)
        return std::nullopt;
    // For example, 90 percent of 7 captures gives rank (630 + 99) / 100 = 7. 0 percent gives rank
    // 0, which is raised to 1.
    const std::int64_t rank = (std::int64_t(percent) * m_captured + 99) / 100; // ceil(p/100 * count)
    return double(ticksAtRank(std::max<std::int64_t>(rank, 1)));
}

int CaptureStatistics::ticksAtRank(std::int64_t rank) const
{
    // A restored list, while present, answers alone, because the histogram is empty until it is
    // spread. Ranks past the last capture give the largest ticks seen.
    std::int64_t seen = 0;
    for (const auto &[ticks, count] : m_captureList) {
        seen += count;
        if (seen >= rank)
            return ticks;
    }
    if (!m_captureList.empty())
        return m_captureList.back().first;
    for (std::size_t ticks = 0; ticks < m_histogram.size(); ++ticks) {
        seen += m_histogram[ticks];
        if (seen >= rank)
            return int(ticks);
    }
    return int(m_histogram.size()) - 1;
}

CaptureStatistics::Saved CaptureStatistics::saved() const
{
    // The histogram's non-zero entries are appended to any restored list. One of the two is empty,
    // so the result stays in ascending tick order. The figures saved are the finished means and
    // medians, not the sums, so they are empty unless finish() ran.
    Saved saved;
    saved.engagements = m_engagements;
    saved.ticksRun = m_ticksRun;
    saved.captures = m_captureList;
    for (std::size_t ticks = 0; ticks < m_histogram.size(); ++ticks) {
        if (m_histogram[ticks])
            saved.captures.emplace_back(int(ticks), m_histogram[ticks]);
    }
    saved.missMean = m_missMean;
    saved.missMedian = m_missMedian;
    saved.missP90 = m_missP90;
    saved.firstEscape = m_firstEscape;
    saved.effortMean = m_effortMean;
    saved.effortMedian = m_effortMedian;
    saved.limitShareMean = m_limitShareMean;
    return saved;
}

std::optional<CaptureStatistics> CaptureStatistics::restored(const Saved &saved)
{
    CaptureStatistics cell;
    // Every engagement ran at least one tick, so ticksRun can never be below the engagement count.
    if (saved.engagements < 1 || saved.ticksRun < saved.engagements)
        return std::nullopt;
    int previous = 0;
    for (const auto &[ticks, count] : saved.captures) {
        // Ticks must strictly increase from above 0 and stay within MaxTicks. Each count must be
        // positive, and the captures together may not exceed the engagements.
        if (ticks <= previous || ticks > MaxTicks || count < 1
            || count > saved.engagements - cell.m_captured)
            return std::nullopt;
        previous = ticks;
        cell.m_captured += count;
        cell.m_captureTicks += std::int64_t(ticks) * count;
    }
    // Every escape ran at least one tick.
    const std::int64_t escapes = saved.engagements - cell.m_captured;
    // For example, 5 engagements with 2 captures at tick 3 give 6 capture ticks and 3 escapes, so
    // ticksRun must be at least 9.
    if (saved.ticksRun - cell.m_captureTicks < escapes)
        return std::nullopt;

    const auto missFine = [](const std::optional<double> &value) {
        // A miss or effort figure must be present, finite and not negative.
        return value && std::isfinite(*value) && *value >= 0;
    };
    if (escapes > 0) {
        // With escapes, all three miss figures and a first escape index within the engagements
        // must be present, and the median may not exceed the 90th percentile. Without escapes,
        // none may be present.
        if (!missFine(saved.missMean) || !missFine(saved.missMedian) || !missFine(saved.missP90)
            || *saved.missMedian > *saved.missP90 || !saved.firstEscape || *saved.firstEscape < 0
            || *saved.firstEscape >= saved.engagements)
            return std::nullopt;
    } else if (saved.missMean || saved.missMedian || saved.missP90 || saved.firstEscape) {
        return std::nullopt;
    }
    // The effort figures come all three or not at all.
    const bool effort = saved.effortMean.has_value();
    if (saved.effortMedian.has_value() != effort || saved.limitShareMean.has_value() != effort)
        return std::nullopt;
    if (effort
        && (!missFine(saved.effortMean) || !missFine(saved.effortMedian)
            || !missFine(saved.limitShareMean) || *saved.limitShareMean > 1))
        return std::nullopt;
    cell.m_effortMean = saved.effortMean;
    cell.m_effortMedian = saved.effortMedian;
    cell.m_limitShareMean = saved.limitShareMean;
    // The list is kept as it is, not spread into the histogram. spreadCaptures() folds it in on
    // the first add or merge that needs it. m_firstEngagement keeps its default.
    cell.m_captureList = saved.captures;
    cell.m_engagements = saved.engagements;
    cell.m_ticksRun = saved.ticksRun;
    cell.m_missMean = saved.missMean;
    cell.m_missMedian = saved.missMedian;
    cell.m_missP90 = saved.missP90;
    cell.m_firstEscape = saved.firstEscape;
    return cell;
}

} // namespace Pursuit
