/*
 * Hands the trace command's run to the shared headless application entry.
 */
#include "tracecommand.h"
#include "toolapplication.h"

int main(int argc, char *argv[])
{
    Trace::TraceCommand command;
    return Tool::ToolApplication::exec(
            argc, argv, [&command](const QStringList &arguments) { return command.run(arguments); });
}
