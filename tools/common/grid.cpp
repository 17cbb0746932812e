/*
 * Wraps the run layer's grid so the tools see Qt texts for each axis and setting. Every factory
 * turns the GridAxis arguments into core axes and builds a Pursuit::Run::Grid. The private
 * constructor then rebuilds the texted axes from that grid's own axes and settings, so the texts
 * follow the run grid's order. Lookups by role or by name answer from these copies or from the run
 * grid.
 */
#include "grid.h"

namespace Tool {

namespace {

// Drops the texts, keeping each axis's core in the same order.
std::vector<Pursuit::GridAxis> coreAxes(const std::vector<GridAxis> &axes)
{
    std::vector<Pursuit::GridAxis> core;
    for (const GridAxis &axis : axes)
        core.push_back(axis.core());
    return core;
}

// Puts back texts for each core axis, through the quantity that axis names.
std::vector<GridAxis> withTexts(const std::vector<Pursuit::GridAxis> &axes)
{
    std::vector<GridAxis> texts;
    for (const Pursuit::GridAxis &axis : axes)
        texts.push_back(GridAxis::of(axis));
    return texts;
}

} // namespace

Grid Grid::create(std::vector<GridAxis> axes, std::vector<GridAxis> settings,
                  Pursuit::StreamKey::Domain domain, Matchup matchup)
{
    return Grid(Pursuit::Run::Grid::create(coreAxes(axes), coreAxes(settings), domain, matchup));
}

Grid Grid::create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                  Pursuit::StreamKey::Domain domain, Matchup matchup)
{
    // The two axes in this order: the outer first, the inner second, as outer() and inner() read
    // them.
    return create(std::vector<GridAxis>{std::move(outer), std::move(inner)}, std::move(settings),
                  domain, matchup);
}

Grid Grid::gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup,
                 const std::vector<GridAxis> &parameters)
{
    return Grid(Pursuit::Run::Grid::gains(gains.core(), turnSpeeds.core(), matchup,
                                          coreAxes(parameters)));
}

Grid Grid::envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                    Matchup matchup, const std::vector<GridAxis> &parameters)
{
    return Grid(Pursuit::Run::Grid::envelope(gain.core(), turnSpeed.core(), heights.core(),
                                             matchup, coreAxes(parameters)));
}

// m_run is declared before m_axes and m_settings, so it is built first and their texts can be read
// from it.
Grid::Grid(Pursuit::Run::Grid run)
    : m_run(std::move(run)), m_axes(withTexts(m_run.axes())), m_settings(withTexts(m_run.settings()))
{
}

std::vector<GridAxis> Grid::parameterAxes() const
{
    return withTexts(m_run.parameterAxes());
}

const GridAxis *Grid::find(Role role) const
{
    // The axes are searched before the settings, so an axis wins over a setting of the same role.
    // Role::Parameter never matches, and gives null, since several parameter axes can share that
    // role.
    for (const std::vector<GridAxis> *list : {&m_axes, &m_settings}) {
        for (const GridAxis &axis : *list) {
            if (axis.quantity().role == role && role != Role::Parameter)
                return &axis;
        }
    }
    return nullptr;
}

int Grid::axisIndex(const QString &name) const
{
    // The run grid takes the name as a std::string.
    return m_run.axisIndex(name.toStdString());
}

} // namespace Tool
