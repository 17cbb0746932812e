// Loads the plugins its arguments name, one after another, as the programs
// do, and says how each went on a line of its own on standard output:
// "loaded", or "refused " and the refusal's line. A damaged file must end
// it no other way; whoever runs it learns which file did from the lines
// written before it ended. Exit 0 when every file loaded, 2 otherwise.
#include "pursuit/plugins.h"

#include <cstdio>

int main(int argc, char **argv)
{
    int code = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            Pursuit::loadPlugin(argv[i]);
            std::printf("loaded\n");
        } catch (const Pursuit::PluginError &error) {
            std::printf("refused %s\n", error.what());
            code = 2;
        }
        std::fflush(stdout);
    }
    return code;
}
