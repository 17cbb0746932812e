// A plugin of this ABI version built against other built-in laws: its ids
// for them would not be the host's, so it is refused.

#include "plugintable.h"

namespace {
const char *const Laws[] = {"lead"};
const char *const Targets[] = {"drift", "weave", "jink"};
} // namespace

extern "C" __attribute__((visibility("default"))) const Pursuit::PluginTable *
interception_bench_plugin()
{
    static const Pursuit::PluginTable table{
            Pursuit::PluginAbiVersion, 1, Laws, 3, Targets, 0, nullptr, 0, nullptr, {}, {}};
    return &table;
}
