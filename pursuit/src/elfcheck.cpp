/*
 * Checks the bytes of an ELF shared library before it is loaded as a plugin, and gives the reason
 * for the first fault found, or an empty string. Image::check() runs the steps in a fixed order,
 * and later steps rely on state that earlier ones record. The header yields the layout; the
 * program headers yield the loadable segments and the dynamic segment; the section headers yield
 * m_sections; the dynamic section yields m_entries, which value() reads; the tables yield the
 * string and symbol offsets; and the relocations yield m_relocated, which entryPoints() reads.
 * Every check leaves through fail(), whose Fault elfFault() catches and turns into its text.
 */
#include "elfcheck.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Pursuit {

namespace {

using Ehdr = ElfW(Ehdr);
using Shdr = ElfW(Shdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);
using Sym = ElfW(Sym);
using Addr = ElfW(Addr);
using Word = ElfW(Word);
#if __ELF_NATIVE_CLASS == 64
using Rela = Elf64_Rela;
using Rel = Elf64_Rel;
// Compared with the class byte of the file's identification, so a 32-bit plugin is refused by a
// 64-bit program and the reverse.
constexpr unsigned char NativeClass = ELFCLASS64;
// Takes the symbol index out of a relocation's r_info, in the layout of the program's class.
std::uint64_t relocationSymbol(std::uint64_t info) { return ELF64_R_SYM(info); }
#else
using Rela = Elf32_Rela;
using Rel = Elf32_Rel;
constexpr unsigned char NativeClass = ELFCLASS32;
std::uint64_t relocationSymbol(std::uint64_t info) { return ELF32_R_SYM(info); }
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char NativeData = ELFDATA2LSB;
#else
constexpr unsigned char NativeData = ELFDATA2MSB;
#endif

// The machine this process runs on, as the ELF header names it; 0 where the
// build does not know it, and then the loader's own check decides.
constexpr int nativeMachine()
{
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__arm__)
    return EM_ARM;
#elif defined(__riscv)
    return EM_RISCV;
#elif defined(__powerpc64__)
    return EM_PPC64;
#elif defined(__s390x__)
    return EM_S390;
#else
    return 0;
#endif
}

// Gives a readable name for the machines nativeMachine() knows, and null for any other. header()
// passes it the native machine only when that machine is known, so that call never gets null.
const char *machineName(int machine)
{
    switch (machine) {
    case EM_X86_64:
        return "x86-64";
    case EM_AARCH64:
        return "AArch64";
    case EM_386:
        return "i386";
    case EM_ARM:
        return "32-bit ARM";
    case EM_RISCV:
        return "RISC-V";
    case EM_PPC64:
        return "64-bit PowerPC";
    case EM_S390:
        return "s390x";
    }
    return nullptr;
}

// The relocation that adds the load address to its addend, on this machine;
// 0 where the build does not know it.
constexpr std::uint64_t relativeRelocation()
{
#if defined(__x86_64__)
    return R_X86_64_RELATIVE;
#elif defined(__aarch64__)
    return R_AARCH64_RELATIVE;
#else
    return 0;
#endif
}

#if __ELF_NATIVE_CLASS == 64
// Takes the relocation type out of r_info. It is compared with relativeRelocation() to tell which
// relocations add the load address.
std::uint64_t relocationType(std::uint64_t info) { return ELF64_R_TYPE(info); }
#else
std::uint64_t relocationType(std::uint64_t info) { return ELF32_R_TYPE(info); }
#endif

// Whether the loader writes into the dynamic section (it does except where
// the architecture keeps the section read-only).
#if defined(__riscv) || defined(__mips__)
constexpr bool WritesDynamicSection = false;
#else
constexpr bool WritesDynamicSection = true;
#endif

// Far beyond any plugin; keeps a damaged size from asking for the address space.
constexpr std::uint64_t MaxImageSize = std::uint64_t(1) << 30;
// MinLoadAlignment below is this value, so every loadable segment must be congruent modulo 4096
// between file and memory.
constexpr std::uint64_t PageSize = 4096;
// The largest page of the architectures above: loads congruent modulo it are
// congruent modulo the page of the machine that loads them.
constexpr std::uint64_t MinLoadAlignment = PageSize;

// The failure of a check: the text after "not a plugin: ".
struct Fault
{
    // The reason text of a fault. elfFault() returns it whole.
    std::string why;
};

// Holds a view of the file's bytes that it does not own, together with what the checks learn as
// they go. m_entry may be null, and then the entry check is skipped.
class Image
{
public:
    Image(const unsigned char *bytes, std::size_t size, const char *entry)
        : m_bytes(bytes), m_size(size), m_entry(entry)
    {
    }

    // The order matters. value() is empty until dynamicSection() has run, and tables() sets the
    // symbol and string offsets that relocations() and hashes() use. Checks after relocations()
    // dereference ranges that table() has already resolved.
    void check()
    {
        header();
        programHeaders();
        sectionHeaders();
        dynamicSection();
        tables();
        relocations();
        sectionsMatchDynamic();
        hashes();
        versions();
        entryPoints();
    }

private:
    // Every fault ends the whole check: nothing after it runs.
    [[noreturn]] static void fail(std::string why) { throw Fault{std::move(why)}; }

    // Whether [offset, offset + length) lies inside the file.
    bool inFile(std::uint64_t offset, std::uint64_t length) const
    {
        // Written so nothing can wrap around. offset + length might overflow 64 bits, but m_size -
        // offset cannot once offset <= m_size.
        return offset <= m_size && length <= m_size - offset;
    }

    template<typename T>
    T read(std::uint64_t offset) const
    {
        // memcpy reads values at any alignment. read() checks no bounds, so each caller must have
        // checked the range first.
        T value;
        std::memcpy(&value, m_bytes + offset, sizeof value);
        return value;
    }

    // The file offset of [address, address + length) when the file part of
    // one loaded segment holds it whole.
    std::optional<std::uint64_t> fileOffset(std::uint64_t address, std::uint64_t length) const
    {
        // Only the file-backed part of a segment (p_filesz) counts, never its zero-filled tail.
        // For example, a load at address 0x1000 and offset 0 with p_filesz 0x500 maps address
        // 0x1100 with length 0x10 to offset 0x100.
        for (const Phdr &load : m_loads) {
            if (address >= load.p_vaddr && address - load.p_vaddr <= load.p_filesz
                && length <= load.p_filesz - (address - load.p_vaddr))
                return load.p_offset + (address - load.p_vaddr);
        }
        return std::nullopt;
    }

    std::uint64_t fileOffsetOr(std::uint64_t address, std::uint64_t length, const char *what) const
    {
        const std::optional<std::uint64_t> offset = fileOffset(address, length);
        if (!offset)
            fail(std::string("its ") + what + " lies outside its loaded segments' file");
        return *offset;
    }

    // Whether [address, address + length) lies inside the memory of one
    // loaded segment that has every permission of `flags`.
    bool inMemory(std::uint64_t address, std::uint64_t length, Word flags = 0) const
    {
        // The memory size includes the zero-filled tail. With flags 0, any segment qualifies.
        return std::any_of(m_loads.begin(), m_loads.end(), [&](const Phdr &load) {
            return address >= load.p_vaddr && address - load.p_vaddr <= load.p_memsz
                    && length <= load.p_memsz - (address - load.p_vaddr)
                    && (load.p_flags & flags) == flags;
        });
    }

    bool textRelocations() const
    {
        // Text relocations are allowed by either the DT_TEXTREL entry or the DF_TEXTREL bit of
        // DT_FLAGS. When they are, relocationTarget() accepts read-only targets.
        return value(DT_TEXTREL) || (value(DT_FLAGS).value_or(0) & DF_TEXTREL);
    }

    void header()
    {
        if (m_size < EI_NIDENT || std::memcmp(m_bytes, ELFMAG, SELFMAG) != 0)
            fail("it is not an ELF file");
        if (m_size < sizeof(Ehdr))
            fail("its ELF header is cut short");
        m_header = read<Ehdr>(0);
        const unsigned char *ident = m_header.e_ident;
        if (ident[EI_CLASS] != NativeClass)
            fail(NativeClass == ELFCLASS64 ? "it is a 32-bit ELF file, this program is 64-bit"
                                           : "it is a 64-bit ELF file, this program is 32-bit");
        if (ident[EI_DATA] != NativeData)
            fail("its ELF file is of the other byte order");
        if (ident[EI_VERSION] != EV_CURRENT || m_header.e_version != EV_CURRENT)
            fail("its ELF header is of an unknown version");
        if (m_header.e_type != ET_DYN)
            fail("it is not a shared library");
        // When the build knows no machine number for itself, the machine is left to the loader.
        if (nativeMachine() != 0 && m_header.e_machine != nativeMachine()) {
            const char *theirs = machineName(m_header.e_machine);
            fail(std::string("it is built for ") + (theirs ? theirs : "another machine")
                 + ", this program runs on " + machineName(nativeMachine()));
        }
        // Program headers are read at sizeof(Phdr) strides, so their entry size must match
        // exactly.
        if (m_header.e_ehsize < sizeof(Ehdr) || m_header.e_phentsize != sizeof(Phdr))
            fail("its ELF header gives sizes of another layout");
    }

    void programHeaders()
    {
        const std::uint64_t count = m_header.e_phnum;
        // PN_XNUM would mean the real count lies elsewhere, so it is refused along with a count of
        // 0. Below it, count * sizeof(Phdr) cannot overflow.
        if (count == 0 || count >= PN_XNUM)
            fail("its program headers are missing or uncounted");
        if (!inFile(m_header.e_phoff, count * sizeof(Phdr)))
            fail("its program headers lie beyond the end of the file");
        for (std::uint64_t i = 0; i < count; ++i) {
            const Phdr phdr = read<Phdr>(m_header.e_phoff + i * sizeof(Phdr));
            if (phdr.p_type == PT_LOAD)
                m_loads.push_back(phdr);
            else if (phdr.p_type == PT_DYNAMIC) {
                // A second dynamic segment is refused, since only one would be followed.
                if (m_dynamic)
                    fail("it has two dynamic sections");
                m_dynamic = phdr;
            }
            if (phdr.p_filesz != 0 && !inFile(phdr.p_offset, phdr.p_filesz))
                fail("a segment of it lies beyond the end of the file (is it cut short?)");
            // Only loadable and thread-local segments are held to a file size within their memory
            // size.
            if (phdr.p_filesz > phdr.p_memsz && (phdr.p_type == PT_LOAD || phdr.p_type == PT_TLS))
                fail("a segment of it is larger in the file than in memory");
            // An alignment of 0 or 1 means none. Any larger alignment must have a single bit set.
            if (phdr.p_align > 1 && (phdr.p_align & (phdr.p_align - 1)) != 0)
                fail("a segment of it has an alignment that is not a power of two");
        }
        if (m_loads.empty())
            fail("it has no loadable segment");
        const Addr first = m_loads.front().p_vaddr;
        for (std::size_t i = 0; i < m_loads.size(); ++i) {
            const Phdr &load = m_loads[i];
            if (!(load.p_flags & PF_R))
                fail("a loadable segment of it cannot be read");
            // Every load must be aligned to at least 4096, with address and offset congruent
            // modulo 4096, so that its file pages can be mapped where it loads.
            if (load.p_align < MinLoadAlignment
                || (load.p_vaddr - load.p_offset) % MinLoadAlignment != 0)
                fail("a loadable segment of it is not aligned to pages");
            // Every load must start at or after the first one and end within MaxImageSize (2^30)
            // of it. For example, a load at first + 2^30 with any memory fails, because p_memsz >
            // 0 is left.
            if (load.p_vaddr < first || load.p_vaddr - first > MaxImageSize
                || load.p_memsz > MaxImageSize - (load.p_vaddr - first))
                fail("its loadable segments are out of order or span too much memory");
            if (i > 0) {
                // A linker lays the segments out in the file as in memory.
                const Phdr &before = m_loads[i - 1];
                // Each load must start after the previous one ends, both in memory and in the
                // file.
                if (load.p_vaddr < before.p_vaddr + before.p_memsz
                    || load.p_offset < before.p_offset + before.p_filesz)
                    fail("its loadable segments are out of order or overlap");
            }
        }
        // Segments that the loader reads through the loaded image.
        for (std::uint64_t i = 0; i < count; ++i) {
            // This second pass needs the full list of loads for inMemory(), so it cannot be folded
            // into the first.
            const Phdr phdr = read<Phdr>(m_header.e_phoff + i * sizeof(Phdr));
            if ((phdr.p_type == PT_TLS || phdr.p_type == PT_GNU_RELRO || phdr.p_type == PT_PHDR)
                && !inMemory(phdr.p_vaddr, phdr.p_memsz))
                fail("a segment of it lies outside its loaded segments");
            if (phdr.p_type == PT_TLS && phdr.p_filesz != 0
                && !fileOffset(phdr.p_vaddr, phdr.p_filesz))
                fail("its thread-local data lies outside its loaded segments' file");
        }
        if (!m_dynamic)
            fail("it has no dynamic section");
    }

    // The linker's sections, where the file keeps their table: each that
    // is allocated lies where the segments load it, code in executable
    // ones. A segment lost or moved by damage leaves sections outside.
    void sectionHeaders()
    {
        // The loader itself does not need section headers. They are required here so that
        // sectionsMatchDynamic() has something to compare the dynamic section with.
        if (m_header.e_shoff == 0)
            fail("it has no section headers");
        if (m_header.e_shentsize != sizeof(Shdr))
            fail("its section headers are of another size");
        if (!inFile(m_header.e_shoff, sizeof(Shdr)))
            fail("its section headers lie beyond the end of the file (is it cut short?)");
        std::uint64_t count = m_header.e_shnum;
        // An e_shnum of 0 means the real count is kept in the sh_size of section 0.
        if (count == 0)
            count = read<Shdr>(m_header.e_shoff).sh_size;
        // The count is first bounded by the file size, so count * sizeof(Shdr) cannot overflow.
        if (count > m_size / sizeof(Shdr) || !inFile(m_header.e_shoff, count * sizeof(Shdr)))
            fail("its section headers lie beyond the end of the file (is it cut short?)");
        std::uint64_t names = m_header.e_shstrndx;
        // SHN_XINDEX means the index of the name table is kept in the sh_link of section 0.
        if (names == SHN_XINDEX)
            names = read<Shdr>(m_header.e_shoff).sh_link;
        if (names == 0 || names >= count)
            fail("its section headers have no names");
        const Shdr nameTable = read<Shdr>(m_header.e_shoff + names * sizeof(Shdr));
        // The name table must end in a NUL byte, so every name read from it as a C string ends
        // within the table.
        if (!inFile(nameTable.sh_offset, nameTable.sh_size) || nameTable.sh_size == 0
            || m_bytes[nameTable.sh_offset + nameTable.sh_size - 1] != 0)
            fail("its section names lie beyond the end of the file");
        // Section 0 is the null section and is not recorded.
        for (std::uint64_t i = 1; i < count; ++i) {
            const Shdr section = read<Shdr>(m_header.e_shoff + i * sizeof(Shdr));
            if (section.sh_name >= nameTable.sh_size)
                fail("a section of it has no name");
            m_sections.push_back(
                    {section, reinterpret_cast<const char *>(m_bytes + nameTable.sh_offset
                                                             + section.sh_name)});
            if (!(section.sh_flags & SHF_ALLOC) || section.sh_size == 0)
                continue;
            // Executable sections must lie in executable segments. Other sections may lie in any
            // segment.
            const Word flags = (section.sh_flags & SHF_EXECINSTR) ? PF_X : 0;
            if (section.sh_type == SHT_NOBITS) {
                // Zero-filled sections occupy memory only. Thread-local ones are not placed
                // against the segments at all.
                if (!(section.sh_flags & SHF_TLS)
                    && !inMemory(section.sh_addr, section.sh_size, flags))
                    fail("a section of it lies outside its loaded segments");
                continue;
            }
            // A section with file contents must lie in a segment's file part, at the very offset
            // at which the segment maps its address.
            const bool loaded =
                    std::any_of(m_loads.begin(), m_loads.end(), [&](const Phdr &load) {
                        return (load.p_flags & flags) == flags && section.sh_addr >= load.p_vaddr
                                && section.sh_addr - load.p_vaddr <= load.p_filesz
                                && section.sh_size
                                        <= load.p_filesz - (section.sh_addr - load.p_vaddr)
                                && section.sh_offset
                                        == load.p_offset + (section.sh_addr - load.p_vaddr);
                    });
            if (!loaded)
                fail("a section of it lies outside its loaded segments");
        }
    }

    // The section of `type`, or named `name`, that is allocated; null
    // when there is none.
    const Shdr *section(Word type, std::string_view name = {}) const
    {
        // Gives the first allocated section with the given name, or, when no name is given, of the
        // given type.
        for (const Section &candidate : m_sections) {
            if ((candidate.header.sh_flags & SHF_ALLOC)
                && (name.empty() ? candidate.header.sh_type == type : candidate.name == name))
                return &candidate.header;
        }
        return nullptr;
    }

    // Whether a symbol table of the file has a function that starts at `address`.
    bool function(std::uint64_t address) const
    {
        // Both the full and the dynamic symbol table are searched. A table with an unexpected
        // entry size or bounds is skipped instead of failing.
        for (const Section &table : m_sections) {
            if ((table.header.sh_type != SHT_SYMTAB && table.header.sh_type != SHT_DYNSYM)
                || table.header.sh_entsize != sizeof(Sym)
                || !inFile(table.header.sh_offset, table.header.sh_size))
                continue;
            for (std::uint64_t at = 0; at + sizeof(Sym) <= table.header.sh_size;
                 at += sizeof(Sym)) {
                const Sym sym = read<Sym>(table.header.sh_offset + at);
                if (ELF64_ST_TYPE(sym.st_info) == STT_FUNC && sym.st_value == address)
                    return true;
            }
        }
        return false;
    }

    // The dynamic section says what the linker's sections say: the loader
    // follows only the former, so a tag lost or changed by damage leaves
    // tables unread (relocations not done) or points it elsewhere.
    void sectionsMatchDynamic() const
    {
        const auto same = [this](std::optional<std::uint64_t> address,
                                 std::optional<std::uint64_t> size, const Shdr *section,
                                 const char *what) {
            // A section that exists requires the tag to hold its address, and its size when a size
            // is given. A missing section requires the tag to be absent.
            const bool matches = section ? address == section->sh_addr
                            && (!size || section->sh_size == *size)
                                         : !address;
            if (!matches)
                fail(std::string("its dynamic section and its sections disagree on its ")
                     + what);
        };
        same(m_dynamic->p_vaddr, m_dynamic->p_filesz, section(SHT_DYNAMIC), "dynamic section");
        same(value(DT_SYMTAB), std::nullopt, section(SHT_DYNSYM), "symbol table");
        // The string table is found by name, since other string tables, such as the section names,
        // share its type.
        same(value(DT_STRTAB), value(DT_STRSZ), section(0, ".dynstr"), "string table");
        same(value(DT_GNU_HASH), std::nullopt, section(SHT_GNU_HASH), "hash table");
        same(value(DT_HASH), std::nullopt, section(SHT_HASH), "hash table");
        same(value(DT_VERSYM), std::nullopt, section(SHT_GNU_versym), "symbol versions");
        same(value(DT_VERNEED), std::nullopt, section(SHT_GNU_verneed), "version needs");
        same(value(DT_VERDEF), std::nullopt, section(SHT_GNU_verdef), "version definitions");
        same(value(DT_INIT_ARRAY), value(DT_INIT_ARRAYSZ), section(SHT_INIT_ARRAY),
             "initialisers");
        same(value(DT_FINI_ARRAY), value(DT_FINI_ARRAYSZ), section(SHT_FINI_ARRAY),
             "finalisers");
        // -init and -fini may name another function than the sections'.
        for (const auto &[tag, name] : {std::pair{DT_INIT, ".init"}, std::pair{DT_FINI, ".fini"}}) {
            // A DT_INIT or DT_FINI entry may point at its own section or at any function in a
            // symbol table.
            const std::optional<std::uint64_t> address = value(tag);
            const Shdr *own = section(0, name);
            if (address && !(own && own->sh_addr == *address) && !function(*address))
                fail("its dynamic section and its sections disagree on its initialiser or "
                     "finaliser");
        }
        // Every relocation section is a table the dynamic section names, whole.
        std::uint64_t relocationBytes = 0;
        for (const Section &candidate : m_sections) {
            const Shdr &header = candidate.header;
            if (!(header.sh_flags & SHF_ALLOC) || header.sh_size == 0
                || (header.sh_type != SHT_RELA && header.sh_type != SHT_REL))
                continue;
            relocationBytes += header.sh_size;
            // A RELA or REL table may span several sections, hence >=. The procedure linkage table
            // must match its section exactly. The total below then makes the sizes agree exactly.
            const bool named =
                    (value(DT_RELA) == header.sh_addr && value(DT_RELASZ) >= header.sh_size)
                    || (value(DT_REL) == header.sh_addr && value(DT_RELSZ) >= header.sh_size)
                    || (value(DT_JMPREL) == header.sh_addr
                        && value(DT_PLTRELSZ) == header.sh_size);
            if (!named)
                fail("its dynamic section and its sections disagree on its relocations");
        }
        // The sections' relocation bytes must equal what the three size tags together cover, so no
        // bytes can be missed in either direction.
        if (relocationBytes
            != value(DT_RELASZ).value_or(0) + value(DT_RELSZ).value_or(0)
                    + value(DT_PLTRELSZ).value_or(0))
            fail("its dynamic section and its sections disagree on its relocations");
        // The loader takes the first RELACOUNT relocations as relative
        // without looking at their type.
        if (relativeRelocation() != 0) {
            for (const auto &[tagged, table, entrySize] :
                 {std::tuple{DT_RELACOUNT, DT_RELA, sizeof(Rela)},
                  std::tuple{DT_RELCOUNT, DT_REL, sizeof(Rel)}}) {
                // A count of 0 or an absent count asks for nothing to be checked.
                const std::uint64_t count = value(tagged).value_or(0);
                if (count == 0)
                    continue;
                const std::optional<std::uint64_t> start = value(table);
                const std::uint64_t size =
                        value(table == DT_RELA ? DT_RELASZ : DT_RELSZ).value_or(0);
                if (!start || count > size / entrySize)
                    fail("it counts more relative relocations than it has");
                // This range is already resolved: relocations() passed it through table() earlier,
                // or failed.
                const std::uint64_t offset = *fileOffset(*start, size);
                for (std::uint64_t i = 0; i < count; ++i) {
                    // r_offset, then r_info, in either layout.
                    const auto info = read<ElfW(Xword)>(offset + i * entrySize + sizeof(Addr));
                    if (relocationType(info) != relativeRelocation())
                        fail("it counts more relative relocations than it has");
                }
            }
        }
    }

    void dynamicSection()
    {
        // The dynamic section must lie in the file part of a load.
        const std::uint64_t offset =
                fileOffsetOr(m_dynamic->p_vaddr, m_dynamic->p_filesz, "dynamic section");
        // On most architectures the loader writes into the dynamic section, so it must lie in
        // writable memory.
        if (WritesDynamicSection && !inMemory(m_dynamic->p_vaddr, m_dynamic->p_filesz, PF_W))
            fail("its dynamic section lies in memory the loader cannot write");
        // Entries are read up to the first DT_NULL. The segment's file size only bounds the scan.
        const std::uint64_t count = m_dynamic->p_filesz / sizeof(Dyn);
        for (std::uint64_t i = 0; i < count; ++i) {
            const Dyn entry = read<Dyn>(offset + i * sizeof(Dyn));
            // Anything after the terminating entry is ignored.
            if (entry.d_tag == DT_NULL) {
                m_terminated = true;
                break;
            }
            if (!knownTag(entry.d_tag))
                fail("its dynamic section has an entry of an unknown kind");
            // The loader keeps the last of two; the checks would see the first.
            if (entry.d_tag != DT_NEEDED && value(entry.d_tag))
                fail("its dynamic section has two entries of one kind");
            // m_entries holds the entries before the terminator. value() looks only at these.
            m_entries.push_back(entry);
        }
        if (!m_terminated)
            fail("its dynamic section has no end");
    }

    // The kinds of entry a linker writes into a shared library's dynamic
    // section. The loader files others by arithmetic on their number, and
    // the filters' (DT_AUXILIARY, DT_FILTER) would load other libraries.
    static bool knownTag(ElfW(Sxword) tag)
    {
        // The accepted tags are: the standard ones between DT_NULL and DT_NUM; the value and
        // address tags up to DT_VERNEEDNUM; and the first 0x100 processor-specific tags.
        return (tag > DT_NULL && tag < DT_NUM)
                || (tag >= DT_VALRNGLO && tag <= DT_VERNEEDNUM) // sizes, addresses, versions
                || (tag >= DT_LOPROC && tag < DT_LOPROC + 0x100);
    }

    // Returns the first entry of the tag. Only DT_NEEDED may appear more than once, so for any
    // other tag it is the only entry. Addresses are read through the d_val member of the same
    // union.
    std::optional<std::uint64_t> value(ElfW(Sxword) tag) const
    {
        for (const Dyn &entry : m_entries) {
            if (entry.d_tag == tag)
                return entry.d_un.d_val;
        }
        return std::nullopt;
    }

    // A table [address, address + size) that the loader reads whole.
    std::uint64_t table(ElfW(Sxword) addressTag, ElfW(Sxword) sizeTag, const char *what) const
    {
        // Returns 0 when the address tag is absent. Callers that use the offset check that the tag
        // is present first, since 0 is also a valid file offset.
        const std::optional<std::uint64_t> address = value(addressTag);
        if (!address)
            return 0;
        const std::optional<std::uint64_t> size = value(sizeTag);
        if (!size)
            fail(std::string("its ") + what + " has no size");
        return fileOffsetOr(*address, *size, what);
    }

    void tables()
    {
        // These addresses have no size tag. The global offset table needs its first three words in
        // writable memory; each of the others needs one byte in any loaded memory.
        static constexpr struct
        {
            ElfW(Sxword) tag;
            const char *what;
            std::uint64_t length;
            Word flags;
        } Addresses[] = {
            {DT_PLTGOT, "global offset table", 3 * sizeof(Addr), PF_W},
            {DT_INIT, "initialiser", 1, 0},
            {DT_FINI, "finaliser", 1, 0},
            {DT_VERSYM, "symbol versions", 1, 0},
            {DT_SYMTAB, "symbol table", 1, 0},
            {DT_HASH, "hash table", 1, 0},
            {DT_GNU_HASH, "hash table", 1, 0},
        };
        for (const auto &address : Addresses) {
            const std::optional<std::uint64_t> at = value(address.tag);
            if (at && !inMemory(*at, address.length, address.flags))
                fail(std::string("its ") + address.what + " lies outside its loaded segments");
        }
        // The loader needs a string table, a symbol table and at least one kind of hash table to
        // look up the entry.
        if (!value(DT_STRTAB) || !value(DT_SYMTAB))
            fail("it has no string or symbol table");
        if (!value(DT_HASH) && !value(DT_GNU_HASH))
            fail("it has no hash table");
        // m_strings is a file offset, not an address. DT_STRSZ exists here, since table() fails
        // without it.
        m_strings = table(DT_STRTAB, DT_STRSZ, "string table");
        m_stringsSize = *value(DT_STRSZ);
        // The last byte must be NUL, so a name at any offset below m_stringsSize ends inside the
        // table.
        if (m_stringsSize == 0 || m_bytes[m_strings + m_stringsSize - 1] != 0)
            fail("its string table does not end its last string");
        // Every entry that names a library or a path must point inside the string table.
        static constexpr ElfW(Sxword) Names[] = {DT_NEEDED, DT_SONAME, DT_RPATH, DT_RUNPATH};
        for (const Dyn &entry : m_entries) {
            if (std::find(std::begin(Names), std::end(Names), entry.d_tag) != std::end(Names))
                string(entry.d_un.d_val);
        }
        table(DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialisers");
        table(DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finalisers");
        table(DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, "initialisers");
        // The symbol table has no size tag, so its count runs to the end of the file part of its
        // segment. For example, symbols at 0x1000 in a segment at 0 with p_filesz 0x2000 give
        // 0x1000 / 24 = 170 symbols of 24 bytes.
        const Addr symbols = *value(DT_SYMTAB);
        if (value(DT_SYMENT) && *value(DT_SYMENT) != sizeof(Sym))
            fail("its symbol table has entries of another size");
        // The symbol table runs to its segment's end at most.
        for (const Phdr &load : m_loads) {
            // The loads do not overlap, so at most one segment holds the symbol table's address.
            if (symbols >= load.p_vaddr && symbols - load.p_vaddr < load.p_filesz) {
                m_symbols = load.p_offset + (symbols - load.p_vaddr);
                m_symbolCount = (load.p_filesz - (symbols - load.p_vaddr)) / sizeof(Sym);
            }
        }
        if (m_symbolCount == 0)
            fail("its symbol table lies outside its loaded segments' file");
    }

    void string(std::uint64_t offset) const
    {
        if (offset >= m_stringsSize)
            fail("a name of it lies outside its string table");
    }

    // Symbol `index`, which must lie in the symbol table and name a string of it.
    void symbol(std::uint64_t index) const
    {
        // The index must lie within the symbol table, and the symbol's name within the string
        // table.
        if (index >= m_symbolCount)
            fail("it refers to a symbol beyond its symbol table");
        string(read<Sym>(m_symbols + index * sizeof(Sym)).st_name);
    }

    void relocationTarget(std::uint64_t address) const
    {
        // Each target is a word of the program's size. It must lie in writable memory unless text
        // relocations are allowed.
        if (!inMemory(address, sizeof(Addr), textRelocations() ? 0 : PF_W))
            fail("a relocation of it writes outside its loaded segments' writable memory");
    }

    // What a relocation leaves at its target, where the checks below need it.
    struct Relocated
    {
        // The address a relocation writes to. entryPoints() matches it against the slots of the
        // initialiser and finaliser arrays.
        std::uint64_t address;
        bool known;          // the load address plus `value`
        std::uint64_t value; // when known
    };

    template<typename Entry>
    void relocationTable(std::uint64_t offset, std::uint64_t size)
    {
        // Only whole entries are read. A partial entry at the end of the table is ignored.
        for (std::uint64_t at = 0; at + sizeof(Entry) <= size; at += sizeof(Entry)) {
            const Entry entry = read<Entry>(offset + at);
            relocationTarget(entry.r_offset);
            symbol(relocationSymbol(entry.r_info));
            // Only a RELA relative relocation gives a known value: the load address plus its
            // addend. A REL entry keeps its addend at the target, so its value is treated as
            // unknown.
            const bool relative = relativeRelocation() != 0
                    && relocationType(entry.r_info) == relativeRelocation();
            if constexpr (std::is_same_v<Entry, Rela>)
                m_relocated.push_back({entry.r_offset, relative, std::uint64_t(entry.r_addend)});
            else
                m_relocated.push_back({entry.r_offset, false, 0});
        }
    }

    void relocations()
    {
        // An entry size that differs from the program's layout would misread every entry, so it is
        // refused.
        if (value(DT_RELAENT) && *value(DT_RELAENT) != sizeof(Rela))
            fail("its relocations have entries of another size");
        if (value(DT_RELENT) && *value(DT_RELENT) != sizeof(Rel))
            fail("its relocations have entries of another size");
        if (value(DT_RELA))
            relocationTable<Rela>(table(DT_RELA, DT_RELASZ, "relocations"), *value(DT_RELASZ));
        if (value(DT_REL))
            relocationTable<Rel>(table(DT_REL, DT_RELSZ, "relocations"), *value(DT_RELSZ));
        if (value(DT_JMPREL)) {
            const std::uint64_t offset = table(DT_JMPREL, DT_PLTRELSZ, "relocations");
            const std::optional<std::uint64_t> kind = value(DT_PLTREL);
            // DT_PLTREL tells which entry layout the procedure linkage relocations use.
            if (kind == std::uint64_t(DT_RELA))
                relocationTable<Rela>(offset, *value(DT_PLTRELSZ));
            else if (kind == std::uint64_t(DT_REL))
                relocationTable<Rel>(offset, *value(DT_PLTRELSZ));
            else
                fail("its procedure linkage relocations are of an unknown kind");
        }
#ifdef DT_RELR
        // In a RELR table, an even entry is an address to relocate. An odd entry is a bitmap of
        // the words after the last one covered. On a 64-bit build each bitmap covers 63 words. For
        // example, after address A the entry 0b101 relocates A + 8 + 8, the word at bit 1 of the
        // map, and then the covered position moves on by 63 words.
        if (value(DT_RELR)) {
            const std::uint64_t offset = table(DT_RELR, DT_RELRSZ, "relocations");
            const std::uint64_t size = *value(DT_RELRSZ);
            std::uint64_t where = 0;
            for (std::uint64_t at = 0; at + sizeof(Addr) <= size; at += sizeof(Addr)) {
                const Addr entry = read<Addr>(offset + at);
                if ((entry & 1) == 0) {
                    relocationTarget(entry);
                    m_relocated.push_back({entry, false, 0});
                    where = entry + sizeof(Addr);
                    continue;
                }
                const unsigned bits = 8 * sizeof(Addr) - 1;
                for (unsigned bit = 0; bit < bits; ++bit) {
                    if ((entry >> (bit + 1)) & 1) {
                        relocationTarget(where + bit * sizeof(Addr));
                        m_relocated.push_back({where + bit * sizeof(Addr), false, 0});
                    }
                }
                where += bits * sizeof(Addr);
            }
        }
#endif
    }

    void hashes()
    {
        // A SysV hash table holds its bucket and chain counts, then the buckets, then the chains.
        // Every index in either must be below the chain count.
        if (const std::optional<std::uint64_t> address = value(DT_HASH)) {
            const std::uint64_t header = fileOffsetOr(*address, 2 * sizeof(Word), "hash table");
            const std::uint64_t buckets = read<Word>(header);
            const std::uint64_t chains = read<Word>(header + sizeof(Word));
            // Both counts are 32-bit, so (2 + buckets + chains) * sizeof(Word) cannot overflow 64
            // bits.
            const std::uint64_t offset =
                    fileOffsetOr(*address, (2 + buckets + chains) * sizeof(Word), "hash table");
            // The chain count is the number of symbols the table reaches, so it may not exceed the
            // symbol table.
            if (chains > m_symbolCount)
                fail("its hash table counts more symbols than its symbol table holds");
            // m_hashedSymbols keeps the larger reach of the two kinds of hash table. entryPoints()
            // scans that many symbols.
            m_hashedSymbols = std::max(m_hashedSymbols, chains);
            for (std::uint64_t i = 0; i < buckets + chains; ++i) {
                if (read<Word>(offset + (2 + i) * sizeof(Word)) >= chains)
                    fail("its hash table refers to a symbol beyond its symbol table");
            }
        }
        if (const std::optional<std::uint64_t> address = value(DT_GNU_HASH)) {
            const std::uint64_t header = fileOffsetOr(*address, 4 * sizeof(Word), "hash table");
            const std::uint64_t buckets = read<Word>(header);
            const std::uint64_t bias = read<Word>(header + sizeof(Word));
            const std::uint64_t bloomWords = read<Word>(header + 2 * sizeof(Word));
            // The GNU hash header must have buckets and a number of bloom words that is a power of
            // two. The bloom words are of the program's word size.
            if (buckets == 0 || bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0)
                fail("its hash table is of another shape");
            const std::uint64_t bucketsAt = *address + 4 * sizeof(Word) + bloomWords * sizeof(Addr);
            const std::uint64_t bucketOffset =
                    fileOffsetOr(bucketsAt, buckets * sizeof(Word), "hash table");
            const Addr chainsAt = bucketsAt + buckets * sizeof(Word);
            // Symbols are sorted by bucket: the chains follow one another.
            std::uint64_t next = bias;
            for (std::uint64_t b = 0; b < buckets; ++b) {
                // A bucket of 0 is empty. Otherwise it holds the first symbol index of its chain.
                std::uint64_t index = read<Word>(bucketOffset + b * sizeof(Word));
                if (index == 0)
                    continue;
                // Chains must follow one another in ascending order and start at or after the
                // bias. Since next begins at the bias, a smaller index wraps around.
                if (index < next)
                    fail("its hash table's chains are out of order");
                // A chain runs until an entry with its lowest bit set.
                for (;;) {
                    symbol(index);
                    const std::uint64_t chain = fileOffsetOr(
                            chainsAt + (index - bias) * sizeof(Word), sizeof(Word), "hash table");
                    // A set lowest bit marks the chain's last symbol.
                    if (read<Word>(chain) & 1)
                        break;
                    ++index;
                }
                // next is one past the chain's last symbol. The following chain may not start
                // before it.
                next = index + 1;
                m_hashedSymbols = std::max(m_hashedSymbols, next);
            }
        }
    }

    void versions() const
    {
        // Version needs form a list linked by vn_next offsets, each with its own list of entries
        // linked by vna_next. Every name must lie in the string table.
        if (const std::optional<std::uint64_t> address = value(DT_VERNEED)) {
            const std::uint64_t count = value(DT_VERNEEDNUM).value_or(0);
            // The count is bounded by what the file could hold, so a damaged count cannot make the
            // loop run on for long.
            if (count > m_size / sizeof(ElfW(Verneed)))
                fail("its version needs count more entries than the file holds");
            Addr at = *address;
            for (std::uint64_t i = 0; i < count; ++i) {
                const auto need = read<ElfW(Verneed)>(
                        fileOffsetOr(at, sizeof(ElfW(Verneed)), "version needs"));
                string(need.vn_file);
                Addr auxAt = at + need.vn_aux;
                for (unsigned j = 0; j < need.vn_cnt; ++j) {
                    const auto aux = read<ElfW(Vernaux)>(
                            fileOffsetOr(auxAt, sizeof(ElfW(Vernaux)), "version needs"));
                    string(aux.vna_name);
                    auxAt += aux.vna_next;
                }
                at += need.vn_next;
            }
        }
        if (const std::optional<std::uint64_t> address = value(DT_VERDEF)) {
            const std::uint64_t count = value(DT_VERDEFNUM).value_or(0);
            // The same bound applies to the version definitions, whose entries link by vd_next and
            // vda_next.
            if (count > m_size / sizeof(ElfW(Verdef)))
                fail("its version definitions count more entries than the file holds");
            Addr at = *address;
            for (std::uint64_t i = 0; i < count; ++i) {
                const auto def = read<ElfW(Verdef)>(
                        fileOffsetOr(at, sizeof(ElfW(Verdef)), "version definitions"));
                Addr auxAt = at + def.vd_aux;
                for (unsigned j = 0; j < def.vd_cnt; ++j) {
                    const auto aux = read<ElfW(Verdaux)>(
                            fileOffsetOr(auxAt, sizeof(ElfW(Verdaux)), "version definitions"));
                    string(aux.vda_name);
                    auxAt += aux.vda_next;
                }
                at += def.vd_next;
            }
        }
    }

    // Whether the code at `address` can run.
    void code(std::uint64_t address, const char *what) const
    {
        // Code must start inside the file part of an executable load. Its zero-filled tail does
        // not count.
        const bool inCode = std::any_of(m_loads.begin(), m_loads.end(), [&](const Phdr &load) {
            return (load.p_flags & PF_X) && address >= load.p_vaddr
                    && address - load.p_vaddr < load.p_filesz;
        });
        if (!inCode)
            fail(std::string("its ") + what + " lies outside its executable segments' file");
    }

    // The functions the loader and this program call first: the initialisers
    // and finalisers (each slot's value, relocated or as the file holds it)
    // and the plugin's entry.
    void entryPoints() const
    {
        static constexpr struct
        {
            ElfW(Sxword) address, size;
        } Arrays[] = {{DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
                      {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
                      {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}};
        for (const auto &array : Arrays) {
            const std::optional<std::uint64_t> address = value(array.address);
            if (!address)
                continue;
            // tables() has already resolved this array through table(), or failed, so the offset
            // is present.
            const std::uint64_t offset = *fileOffset(*address, *value(array.size));
            for (std::uint64_t at = 0; at + sizeof(Addr) <= *value(array.size);
                 at += sizeof(Addr)) {
                const auto relocated = std::find_if(
                        m_relocated.begin(), m_relocated.end(),
                        [&](const Relocated &r) { return r.address == *address + at; });
                // A slot no relocation writes is checked as the file holds it. A RELA relative
                // slot is checked by its addend. Other relocated slots have no known value here
                // and are left unchecked.
                if (relocated == m_relocated.end())
                    code(read<Addr>(offset + at), "initialiser or finaliser");
                else if (relocated->known)
                    code(relocated->value, "initialiser or finaliser");
            }
        }
        // DT_INIT and DT_FINI, when present, must point at code as well.
        for (const ElfW(Sxword) function : {DT_INIT, DT_FINI}) {
            if (const std::optional<std::uint64_t> address = value(function))
                code(*address, "initialiser or finaliser");
        }
        if (!m_entry)
            return;
        const std::string_view entry = m_entry;
        // Only symbols 1 up to m_hashedSymbols - 1 can be found through the hash tables. Each
        // defined symbol with the entry's name must point at code.
        for (std::uint64_t i = 1; i < m_hashedSymbols; ++i) {
            const Sym sym = read<Sym>(m_symbols + i * sizeof(Sym));
            const char *name = reinterpret_cast<const char *>(m_bytes + m_strings + sym.st_name);
            // The name is compared up to its NUL byte, against the entry name.
            if (sym.st_shndx != SHN_UNDEF && name == entry)
                code(sym.st_value, "entry");
        }
    }

    // The file's bytes, owned by the caller. They must outlive the check, since the section names
    // point into them.
    const unsigned char *m_bytes;
    std::size_t m_size;
    // The name of the plugin's entry symbol, or null when the entry need not be checked.
    const char *m_entry;
    Ehdr m_header{};
    std::vector<Phdr> m_loads;
    std::optional<Phdr> m_dynamic;
    std::vector<Dyn> m_entries;
    bool m_terminated = false;
    // File offsets of the dynamic string table and the symbol table, set by tables().
    std::uint64_t m_strings = 0;
    std::uint64_t m_stringsSize = 0;
    std::uint64_t m_symbols = 0;
    std::uint64_t m_symbolCount = 0;
    std::uint64_t m_hashedSymbols = 0; // the symbols the hash tables reach
    // The targets written by relocations, filled by relocations() and read by entryPoints().
    std::vector<Relocated> m_relocated;
    struct Section
    {
        Shdr header;
        std::string_view name;
    };
    std::vector<Section> m_sections;
};

} // namespace

// Returns an empty string when every check passes. Exceptions other than Fault are not caught here
// and reach the caller.
std::string elfFault(const unsigned char *bytes, std::size_t size, const char *entry)
{
    try {
        Image(bytes, size, entry).check();
    } catch (const Fault &fault) {
        return fault.why;
    }
    return {};
}

} // namespace Pursuit
