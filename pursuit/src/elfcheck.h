#ifndef PURSUIT_ELFCHECK_H
#define PURSUIT_ELFCHECK_H

#include <cstddef>
#include <string>

namespace Pursuit {

// What keeps the bytes of a file from being handed to the dynamic loader as
// a shared library of this process, or an empty string when nothing does.
//
// The loader trusts the file: it maps segments that reach past a truncated
// file's end (SIGBUS on the first touch), follows the dynamic section's
// addresses and writes where the relocations say (SIGSEGV). So before a
// plugin is opened as a library its bytes are read once and checked here:
// an ELF header of this process's class, byte order and machine, a shared
// object; program headers inside the file; loadable segments in order, not
// overlapping, page-congruent, whose file part lies inside the file; a
// dynamic section inside a loaded segment whose tables (strings, symbols,
// hashes, relocations, init and fini arrays, versions) lie inside loaded
// memory, and whose relocations write inside it.
//
// When `entry` names a function the file defines, it must lie in executable
// memory, as must its initialisers and finalisers.
//
// The checks are of structure only: code that is damaged inside a valid
// structure still runs as it is.
std::string elfFault(const unsigned char *bytes, std::size_t size, const char *entry = nullptr);

} // namespace Pursuit

#endif // PURSUIT_ELFCHECK_H
