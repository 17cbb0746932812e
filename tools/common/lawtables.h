#ifndef LAWTABLES_H
#define LAWTABLES_H

#include <QString>

// What the programs and their documents say of every law, target motion and
// engagement parameter, made from their registrations alone (Pursuit::laws(),
// Pursuit::targets(), Pursuit::engagementParameters()),
// so that a new one appears everywhere with nothing but its own header: the
// help's tables (and through help2man the manual pages), the README's
// tables and the window manual's entries of the Law menu.
namespace Tool::LawTables {

// The help's three sections, each entry wrapped to 79 columns:
//   Laws (--law NAME), each with its gain (-g):
//     lead    Lead (the default): X turns toward where P will be ...
//   Target motions (--target NAME[:PARAM=VALUE,...]):
//     drift   Drift (the default): a random vertical step every tick. No
//             parameters.
//   Engagement parameters (--param NAME=...):
//     noise    Seeker noise (scene units): the standard deviation ...
QString help();
// The README's three tables in Markdown, between the lines that mark them.
QString markdown();
// The first and last lines of markdown(), where the README holds it.
QString markdownBegin();
QString markdownEnd();
// The window manual's entries of the Law menu and its Target submenu, in roff.
QString windowManual();

} // namespace Tool::LawTables

#endif // LAWTABLES_H
