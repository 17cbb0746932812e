#ifndef PURSUIT_CELLSLIDERS_H
#define PURSUIT_CELLSLIDERS_H

#include "pursuit/benchsettings.h"
#include "pursuit/celljob.h"

// How the sliders' positions make a cell's engagements: a position becomes
// the value its slider yields (SliderScale::value) and sets what its role
// stands for, and the cell's two positions make the word of its streams
// (StreamCell). The tools' grids, the window's replay and pursuit-digest all
// form their cells here, so that one position gives one gain and one stream
// wherever it is run.
namespace Pursuit {

// What one of a cell's settings sets in its engagements: the law's gain, the
// turn speed, a starting height, or one of the engagement's parameters (which
// one its quantity says: GridQuantity::parameter).
enum class CellRole { Gain, TurnSpeed, TargetStartY, InterceptorStartY, Parameter };

// Starting heights of an envelope: whole scene units from the top of the
// scene to its bottom edge.
constexpr SliderScale StartHeightScale{0, SceneHeight, 1.0, 0};

namespace CellSliders {

// Sets what `role` stands for in the engagements of `job` to `value`; a
// starting height fixes both starts. A parameter is set by its id instead
// (setParameter): here it changes nothing.
void set(CellJob &job, CellRole role, double value);
// Sets engagement parameter `id` of `job` to `value`; from
// MaxEngagementParameters on, the law's parameter id - MaxEngagementParameters.
void setParameter(CellJob &job, int id, double value);
// The same at `position` of `scale`: the value the slider yields there.
void setAt(CellJob &job, CellRole role, const SliderScale &scale, int position);
// Puts `job` on the cell of positions (outer, inner): the word of its
// streams. False, with `job` unchanged, when a position has no half of the
// word (StreamCell::fits).
bool place(CellJob &job, int outer, int inner);

} // namespace CellSliders

} // namespace Pursuit

#endif // PURSUIT_CELLSLIDERS_H
