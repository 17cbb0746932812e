#ifndef CSVWRITER_H
#define CSVWRITER_H

#include "comparison.h"
#include "sweepresult.h"

#include "pursuit/run/sweepcsv.h"

#include <QByteArray>

// The run's CSVs as the run layer writes them (pursuit/run/sweepcsv.h), as
// the bytes the program's outputs take.
namespace Sweep::CsvWriter {

QByteArray header(const Tool::Grid &grid);
QByteArray format(const Pursuit::Run::SweepResult &result);
QByteArray comparisonHeader(const Pursuit::Run::Comparison &run);
QByteArray comparisonProvenance(const Pursuit::Run::Comparison &run);
QByteArray format(const Pursuit::Run::Comparison &run);
// What the program writes for a run: a comparison's CSV, or that of the
// one section of a sweep or an envelope.
QByteArray formatRun(const Pursuit::Run::Comparison &run,
                     Pursuit::Run::SweepCsv::Figures figures = {});

} // namespace Sweep::CsvWriter

#endif // CSVWRITER_H
