// A plugin built for the next ABI version: its table is refused before
// anything else of it is read.

#include "plugintable.h"

extern "C" __attribute__((visibility("default"))) const Pursuit::PluginTable *
interception_bench_plugin()
{
    static const Pursuit::PluginTable table{
            Pursuit::PluginAbiVersion + 1, Pursuit::PluginKernelRevision, 0, nullptr, 0, nullptr,
            nullptr, 0, nullptr, 0, nullptr, {}, {}};
    return &table;
}
