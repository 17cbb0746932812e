/*
 * Builds the sweep grids: every factory ends in the private constructor, which keeps the matchup
 * and hands the axes, settings, stream domain and the matchup's law and target ids and parameters
 * to m_core. Gain grids sweep gains, then turn speeds, then any parameter axes. Envelope grids
 * sweep one height axis twice, as target and as interceptor start height, and hold the gain and
 * turn speed fixed as settings. The first two axes are the outer and inner ones, which the
 * two-index cellIndex relies on.
 */
#include "pursuit/run/rungrid.h"

#include <cassert>
#include <cctype>

namespace Pursuit::Run {

namespace {

std::vector<GridAxis> joined(std::vector<GridAxis> axes, const std::vector<GridAxis> &more)
{
    axes.insert(axes.end(), more.begin(), more.end());
    return axes;
}

} // namespace

std::string inSentence(const GridQuantity &quantity)
{
    std::string title = quantity.title;
    // A title whose second character is an apostrophe keeps its first letter as written; any other
    // loses only the capital of its first letter, so "Turn speed" becomes "turn speed".
    if (title.size() > 1 && title[1] == '\'')
        return title;
    if (!title.empty())
        title[0] = char(std::tolower(static_cast<unsigned char>(title[0])));
    return title;
}

Grid Grid::create(std::vector<GridAxis> axes, std::vector<GridAxis> settings,
                  StreamKey::Domain domain, Matchup matchup)
{
    return Grid(std::move(axes), std::move(settings), domain, matchup);
}

Grid Grid::create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                  StreamKey::Domain domain, Matchup matchup)
{
    return create(std::vector<GridAxis>{std::move(outer), std::move(inner)}, std::move(settings),
                  domain, matchup);
}

Grid Grid::gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup,
                 const std::vector<GridAxis> &parameters)
{
    // The first axis must be the law's own gain quantity, compared by identity and not by name.
    assert(&gains.quantity() == &GridQuantities::gain(*matchup.law));
    return create(joined({gains, turnSpeeds}, parameters), {}, StreamKey::SweepCell, matchup);
}

Grid Grid::envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                    Matchup matchup, const std::vector<GridAxis> &parameters)
{
    assert(&gain.quantity() == &GridQuantities::gain(*matchup.law));
    // Both start-height axes take their values from the one heights axis, so the grid covers every
    // pair of target and interceptor heights.
    return create(joined({heights.as(GridQuantities::targetStartHeight()),
                          heights.as(GridQuantities::interceptorStartHeight())},
                         parameters),
                  {gain, turnSpeed}, StreamKey::EnvelopeCell, matchup);
}

Grid::Grid(std::vector<GridAxis> axes, std::vector<GridAxis> settings, StreamKey::Domain domain,
           Matchup matchup)
    : m_matchup(matchup),
      m_core(std::move(axes), std::move(settings), domain, matchup.law->id, matchup.target->id,
             matchup.params, matchup.lawParams)
{
    // The two-index cellIndex writes at[0] and at[1], so a grid needs at least two axes.
    assert(m_core.axes().size() >= 2);
}

std::vector<GridAxis> Grid::parameterAxes() const
{
    std::vector<GridAxis> found;
    for (const GridAxis &axis : axes()) {
        // Keeps only axes whose quantity has the Parameter role, in grid order.
        if (axis.quantity().role == CellRole::Parameter)
            found.push_back(axis);
    }
    return found;
}

int Grid::axisIndex(std::string_view name) const
{
    for (std::size_t a = 0; a < axes().size(); ++a) {
        if (axes()[a].quantity().name == name)
            return int(a);
    }
    // No axis has that name.
    return -1;
}

int Grid::cellIndex(int outerIndex, int innerIndex) const
{
    // Axes beyond the first two sit at index 0: on a three-axis grid, cellIndex(2, 5) looks up {2,
    // 5, 0}.
    std::vector<int> at(axes().size(), 0);
    at[0] = outerIndex;
    at[1] = innerIndex;
    return cellIndex(at);
}

CellJob Grid::cellJob(int index, std::uint64_t seed, int engagements) const
{
    return m_core.cellJob(index, seed, engagements);
}

} // namespace Pursuit::Run
