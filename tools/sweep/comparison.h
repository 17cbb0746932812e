#ifndef COMPARISON_H
#define COMPARISON_H

#include "sweepresult.h"

#include "pursuit/run/comparison.h"

#include <QString>

#include <vector>

namespace Sweep {

using Pursuit::Run::BestGain;
using Pursuit::Run::ChosenGain;
using Pursuit::Run::ReachedPercent;
using Pursuit::Run::reaches;
using Pursuit::Run::smallestReachingTurnSpeed;

// The run layer's comparison (Pursuit::Run::Comparison: the sections, their
// cells and jobs, the best gain's selection and its re-estimate) with its
// axes' Qt texts, as the programs' painters and part files name them.
class Comparison : public Pursuit::Run::Comparison
{
public:
    // A comparison of laws and targets, one grid per section.
    Comparison(const std::vector<Grid> &grids, int engagementsPerCell, quint64 seed);
    // A sweep or an envelope: a run of one section and no comparison.
    explicit Comparison(const SweepResult &section);

    // Section `index` of the selection with its texts, its cells copied.
    SweepResult section(int index) const;
    const GridAxis &gains(int lawIndex) const;
    const GridAxis &over() const { return m_over; }
    const GridAxis &turnSpeeds() const { return m_turnSpeeds; }
    std::vector<GridAxis> fixedParameters() const;

private:
    std::vector<GridAxis> m_gains; // of each law
    GridAxis m_over;
    GridAxis m_turnSpeeds;
};

// The run layer's texts of a comparison (pursuit/run/comparison.h), as Qt
// text for the report and the picture.
QString chosenGainMethod(const Comparison &run);
QString reachedReport(const Comparison &run, const QString &programName);
QString pictureSubtitle(const Comparison &run);
QString overName(const Comparison &run);
QString heldValues(const Comparison &run);

} // namespace Sweep

#endif // COMPARISON_H
