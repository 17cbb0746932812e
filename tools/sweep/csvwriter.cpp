/*
 * Wraps each of the run layer's CSV functions so that the program's outputs receive bytes. Every
 * function hands its argument straight to the matching SweepCsv function and copies the returned
 * std::string into a QByteArray, adding no formatting of its own. header takes the run from the
 * grid before asking for its header.
 */
#include "csvwriter.h"

#include "pursuit/run/sweepcsv.h"

namespace Sweep::CsvWriter {

namespace SweepCsv = Pursuit::Run::SweepCsv;

QByteArray header(const Tool::Grid &grid)
{
    return QByteArray::fromStdString(SweepCsv::header(grid.run()));
}

QByteArray format(const Pursuit::Run::SweepResult &result)
{
    return QByteArray::fromStdString(SweepCsv::format(result));
}

QByteArray comparisonHeader(const Pursuit::Run::Comparison &run)
{
    return QByteArray::fromStdString(SweepCsv::comparisonHeader(run));
}

QByteArray comparisonProvenance(const Pursuit::Run::Comparison &run)
{
    return QByteArray::fromStdString(SweepCsv::comparisonProvenance(run));
}

QByteArray format(const Pursuit::Run::Comparison &run)
{
    return QByteArray::fromStdString(SweepCsv::format(run));
}

QByteArray formatRun(const Pursuit::Run::Comparison &run, SweepCsv::Figures figures)
{
    return QByteArray::fromStdString(SweepCsv::formatRun(run, figures));
}

} // namespace Sweep::CsvWriter
