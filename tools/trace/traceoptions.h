#ifndef TRACEOPTIONS_H
#define TRACEOPTIONS_H

#include "gridaxis.h"
#include "grid.h"

#include "pursuit/laneengine.h"

#include <QString>

#include <optional>

namespace Trace {

enum class PictureFormat { Png, Svg };

// One trace as the command line asks for it: which engagement of which
// cell of a sweep (or of an envelope) to replay, and where its outputs go.
struct TraceOptions
{
    // An envelope's cell: P's and X's starting heights, whole scene units.
    struct StartHeights
    {
        int target = 0;
        int interceptor = 0;
    };

    // The law and the target motion; the bench's own unless given.
    Tool::Matchup matchup;
    // The gains, single values; the law's starting ones unless given.
    Tool::GridAxis gain = startGain(Tool::Matchup::standardLaw());
    Tool::GridAxis turnSpeed =
            Tool::GridAxis::single(Tool::Quantities::turnSpeed(), Pursuit::StartTurnSpeed);
    std::optional<StartHeights> start; // none: a cell of a sweep of the gains
    bool estimate = false; // the sweep's cell as a comparison's second set runs it
    // The engagement model: the speeds, the capture radius, the seeker and
    // the airframe; the bench's own unless given.
    Pursuit::EngagementParams parameters = Pursuit::defaultEngagementParams();
    quint64 seed = 0;
    quint32 engagement = 0;            // 0-based, within the cell
    QString csvPath;                   // empty: standard output
    QString picturePath;               // empty: no picture
    bool effortFigures = false;        // --figures effort: the turn and at_limit columns
    PictureFormat pictureFormat = PictureFormat::Png;

    static Tool::GridAxis startGain(const Pursuit::LawInfo &law);

    // The cell's engagements, 0 to `engagement`, exactly as the sweep (or
    // the envelope) runs them with `seed`, under `parameters`.
    Pursuit::CellJob cellJob() const;

private:
    // The cell's job as its grid builds it, at the default engagement.
    Pursuit::CellJob gridCellJob() const;
};

} // namespace Trace

#endif // TRACEOPTIONS_H
