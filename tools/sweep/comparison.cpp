/*
 * Adapts the run layer's comparison for the Qt tools. Each constructor builds the base first, then
 * wraps the base's gain, over and turn-speed axes as GridAxis members. The free functions turn the
 * run layer's report and picture texts into QString.
 */
#include "comparison.h"

namespace Sweep {

namespace {

std::vector<Pursuit::Run::Grid> runGrids(const std::vector<Grid> &grids)
{
    std::vector<Pursuit::Run::Grid> run;
    run.reserve(grids.size());
    for (const Grid &grid : grids)
        run.push_back(grid.run());
    return run;
}

std::vector<GridAxis> lawGains(const Pursuit::Run::Comparison &run)
{
    std::vector<GridAxis> gains;
    for (int l = 0; l < int(run.laws().size()); ++l)
        gains.push_back(GridAxis::of(run.Pursuit::Run::Comparison::gains(l)));
    return gains;
}

} // namespace

Comparison::Comparison(const std::vector<Grid> &grids, int engagementsPerCell, quint64 seed)
    : Pursuit::Run::Comparison(runGrids(grids), engagementsPerCell, seed),
      m_gains(lawGains(*this)),
      m_over(GridAxis::of(Pursuit::Run::Comparison::over())),
      m_turnSpeeds(GridAxis::of(Pursuit::Run::Comparison::turnSpeeds()))
{
}

Comparison::Comparison(const SweepResult &section)
    : Pursuit::Run::Comparison(static_cast<const Pursuit::Run::SweepResult &>(section)),
      m_gains(lawGains(*this)),
      m_over(GridAxis::of(Pursuit::Run::Comparison::over())),
      m_turnSpeeds(GridAxis::of(Pursuit::Run::Comparison::turnSpeeds()))
{
}

SweepResult Comparison::section(int index) const
{
    return SweepResult(sections()[std::size_t(index)]);
}

const GridAxis &Comparison::gains(int lawIndex) const
{
    // m_gains holds one axis per law, in run.laws() order, as lawGains built them.
    return m_gains[std::size_t(lawIndex)];
}

std::vector<GridAxis> Comparison::fixedParameters() const
{
    return toolAxes(Pursuit::Run::Comparison::fixedParameters());
}

QString chosenGainMethod(const Comparison &run)
{
    return QString::fromStdString(Pursuit::Run::chosenGainMethod(run));
}

QString reachedReport(const Comparison &run, const QString &programName)
{
    return QString::fromStdString(Pursuit::Run::reachedReport(run, programName.toStdString()));
}

QString pictureSubtitle(const Comparison &run)
{
    return QString::fromStdString(Pursuit::Run::pictureSubtitle(run));
}

QString overName(const Comparison &run)
{
    return QString::fromStdString(Pursuit::Run::overName(run));
}

QString heldValues(const Comparison &run)
{
    return QString::fromStdString(Pursuit::Run::heldValues(run));
}

} // namespace Sweep
