// Loads the plugin its argument names, as the programs do, and says how
// that went: exit 0 when it loaded, 2 with the refusal's line on standard
// error when it was refused. A damaged file must end it no other way.
#include "pursuit/plugins.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 64;
    try {
        Pursuit::loadPlugin(argv[1]);
    } catch (const Pursuit::PluginError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}
