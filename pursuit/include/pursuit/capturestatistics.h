#ifndef PURSUIT_CAPTURESTATISTICS_H
#define PURSUIT_CAPTURESTATISTICS_H

#include "pursuit/benchsettings.h"
#include "pursuit/celljob.h"
#include "pursuit/exactsum.h"

#include <cstdint>

#include <map>
#include <optional>
#include <vector>

namespace Pursuit {

// The outcomes of the engagements of one cell, added in engagement order.
// Capture times are kept as a histogram by tick count, so adding an outcome
// never sorts and rarely allocates, and the statistics are exact. A cell
// restored from its saved form keeps them as the (ticks, count) list it was
// saved as, a few pairs where the dense histogram would be kilobytes. The miss
// distances of the escapes are kept as they are up to MissesKeptExactly of
// them; beyond, in bins of what they print as with 3 decimals (a count and the
// smallest and largest value of each), so a cell takes bounded memory however
// many engagements it has, and its miss figures still print exactly as they
// would from every value. A cell's engagements can be added in parts, each
// from the engagement it starts at, and the parts merged in any order: every
// figure is exact (the miss distances' sum too), so the finished statistics
// are the same bits however the cell was split.
class CaptureStatistics
{
public:
    CaptureStatistics() = default;
    // The part of a cell whose first outcome is that of engagement
    // `firstEngagement` (0-based within the cell).
    explicit CaptureStatistics(std::int64_t firstEngagement) : m_firstEngagement(firstEngagement) {}

    // Adds the next engagement's outcome, in engagement order.
    void add(const Pursuit::EngagementOutcome &outcome);
    // Takes in another part of the same cell, engagements that this one does
    // not have; both unfinished.
    void merge(CaptureStatistics part);

    std::int64_t engagements() const { return m_engagements; }
    std::int64_t captured() const { return m_captured; }
    // Every tick run, escapes included.
    std::int64_t ticksRun() const { return m_ticksRun; }
    // captured / engagements; 0 for no engagement.
    double captureRate() const;

    // Over the captured engagements only; empty when there is none.
    std::optional<double> meanTicks() const;
    // The middle value, or the mean of the two middle values for an even count.
    std::optional<double> medianTicks() const;
    // Nearest rank: the smallest n such that at least `percent` % of the
    // captures took n ticks or fewer (percent in 1..100).
    std::optional<double> percentileTicks(int percent) const;

    // The Wilson score interval at 95 % around the capture rate, within
    // [0, 1] and always containing the rate; empty for no engagement.
    struct Interval
    {
        double low;
        double high;
    };
    std::optional<Interval> captureRateInterval() const;
    static constexpr double WilsonZ = 1.959963984540054;

    // Sums up the miss distances and lets go of them; call once all
    // outcomes are in, before reading the miss statistics.
    void finish();
    // Escapes whose miss distances are kept as they are; more go into bins.
    static constexpr std::size_t MissesKeptExactly = std::size_t(1) << 16;
    // The escapes' closest approaches (their miss distances), in scene units:
    // the mean, the median (or the mean of the two middle values) and the
    // nearest-rank 90th percentile; empty when nothing escaped.
    std::optional<double> missMean() const { return m_missMean; }
    std::optional<double> missMedian() const { return m_missMedian; }
    std::optional<double> missP90() const { return m_missP90; }
    // The 0-based index of the first engagement that escaped.
    std::optional<std::int64_t> firstEscape() const { return m_firstEscape; }

    // X's control effort over every engagement (EngagementOutcome::effort),
    // degrees: the mean and the median (or the mean of the two middle
    // values); and the mean over the engagements of the share of their ticks
    // at the turn limit. Empty until finish(), or for no engagement.
    std::optional<double> effortMean() const { return m_effortMean; }
    std::optional<double> effortMedian() const { return m_effortMedian; }
    std::optional<double> limitShareMean() const { return m_limitShareMean; }

    // Capture times as (ticks, count) pairs in ascending ticks, counts above 0.
    using Captures = std::vector<std::pair<int, std::int64_t>>;

    // Everything the statistics rest on, for a part file of a sharded run:
    // the counts, the captures' histogram as Captures, and the finished miss
    // statistics.
    struct Saved
    {
        std::int64_t engagements = 0;
        std::int64_t ticksRun = 0;
        Captures captures;
        std::optional<double> missMean;
        std::optional<double> missMedian;
        std::optional<double> missP90;
        std::optional<std::int64_t> firstEscape;
        // The finished effort figures; empty in a part that does not keep them.
        std::optional<double> effortMean;
        std::optional<double> effortMedian;
        std::optional<double> limitShareMean;
    };
    Saved saved() const;
    // The finished statistics that `saved` describes, or nothing when it
    // contradicts itself (counts, ticks or miss fields that cannot be).
    static std::optional<CaptureStatistics> restored(const Saved &saved);
    // More ticks than any engagement takes: P, starting at x = 50, passes
    // the right edge within 616 ticks at its default speed and within 12,301
    // at its slowest, 0.1 a tick (escapeTicks, engagement.h).
    static constexpr int MaxTicks = 16384;

private:
    // The tick count of the capture at 1-based `rank` in ascending order.
    int ticksAtRank(std::int64_t rank) const;
    // Moves the restored list into the histogram, for more outcomes to come.
    void spreadCaptures();

    std::vector<std::int64_t> m_histogram; // [n]: captures after n ticks
    Captures m_captureList; // instead of the histogram, in a restored cell
    std::int64_t m_firstEngagement = 0;
    std::int64_t m_engagements = 0;
    std::int64_t m_captured = 0;
    std::int64_t m_captureTicks = 0;
    std::int64_t m_ticksRun = 0;
    // Values whose median and 90th percentile are read as they print with 3
    // decimals: kept as they are up to MissesKeptExactly of them, beyond in
    // bins of their printed value (a count and the smallest and largest value
    // of each), so they take bounded memory however many there are.
    class PrintedValues
    {
    public:
        void add(double value);
        // Takes in another part's values.
        void merge(PrintedValues &part);
        std::int64_t count() const { return m_count; }
        // The median (or the mean of the two middle values) and the
        // nearest-rank 90th percentile, each printing as it would from every
        // value; at least one value. Lets go of them.
        std::pair<double, double> finish();

    private:
        struct Bin
        {
            std::int64_t count = 0;
            double smallest = 0;
            double largest = 0;
        };
        // Bins in pages of consecutive printed values, made as values reach them.
        static constexpr int BinsPerPage = 512;
        void bin(double value);
        void binKept();
        std::pair<double, double> finishFromBins();

        std::vector<double> m_values; // until there are too many
        std::map<std::int64_t, std::vector<Bin>> m_bins; // pages of BinsPerPage
        std::int64_t m_count = 0;
    };

    PrintedValues m_misses; // until finish()
    ExactSum m_missSum; // until finish()
    std::optional<double> m_missMean;
    std::optional<double> m_missMedian;
    std::optional<double> m_missP90;
    std::optional<std::int64_t> m_firstEscape;

    void finishEffort();
    PrintedValues m_efforts;       // until finish()
    ExactSum m_effortSum;          // until finish()
    ExactSum m_limitShareSum;      // until finish()
    std::optional<double> m_effortMean;
    std::optional<double> m_effortMedian;
    std::optional<double> m_limitShareMean;
};

} // namespace Pursuit

#endif // PURSUIT_CAPTURESTATISTICS_H
