#!/usr/bin/env bash
# Installs a build into a scratch prefix (cmake --install --strip) and checks
# what a user gets from it, component by component: the window with its
# desktop entry and SVG icon; the headless programs with the Slurm scripts;
# the SDK of plugins (headers, a CMake package and the example plugin under
# share/doc, nothing else); the Python
# package in Debian's layout (every Python file and stub of its source folder
# and the extension under Debian's python3's suffix, stripped, without an
# RPATH, importable from the prefix); a gzipped manual page with EXAMPLES and
# SEE ALSO for every command; each package's copyright file and changelog;
# stripped binaries; and nothing else. The headless programs and the Python
# extension link no Qt GUI or Qt SVG. Where dpkg-deb is at hand it then builds
# the four Debian packages from the same build and checks their files, their
# control fields and lintian's verdict (the window's, the headless programs',
# the SDK's -dev package and the Python module's), imports the module from
# an unpacked copy of its package, and prints the headless
# package's footprint in a clean minbase Debian 12 with recommends (at most
# MAX_TOOLS_MB) and the Python package's as the README installs it, with
# pandas and without recommends (at most MAX_PYTHON_MB), worked out from
# this machine's apt lists without any download (tst_packageinstall.sh
# measures them in a real one).
#
#   tst_package.sh BUILD_DIR VERSION WINDOW_PROGRAM "COMMAND_PROGRAM..."
#
# The window's package is named after it, the headless one WINDOW-tools,
# the SDK WINDOW-dev, the Python module python3-WINDOW.
# CMAKE and CPACK name the build's own cmake and cpack (default: from PATH),
# PYTHON the interpreter the module is built for (default: Debian's).
# A tool the checks need that is missing is a failure: scripts/setup.sh's
# test tools install every one of them.
set -uo pipefail

build=$1
version=$2
window=$3
read -r -a commands <<<"$4"
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

bench_package=$window
tools_package=$window-tools
dev_package=$window-dev
python_package=python3-$window
python=${PYTHON:-/usr/bin/python3}
# The Python package's folder in Debian's layout, and its source files.
python_dir=lib/python3/dist-packages/interception_bench
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
python_sources=$source_dir/python/interception_bench
# apt's megabytes (10^6 bytes) that the headless package may take, with
# everything it pulls in, in a clean minbase Debian 12; and the Python package
# as the README installs it: with pandas, without recommends.
max_tools_mb=100
max_python_mb=250
# What the README installs beside the Python package.
python_companions=python3-pandas
slurm_command=interception-sweep-slurm
slurm_dir=libexec/interception-bench/slurm

missing() {
    echo "FAIL: $* (BENCH_TEST_TOOLS=1 scripts/setup.sh --install-only installs it)" >&2
    exit 1
}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

command -v help2man >/dev/null || missing "help2man is missing, so the build has no manual pages"
command -v gzip >/dev/null || missing "gzip is missing"
command -v file >/dev/null || missing "file is missing"
[[ -x $python ]] || missing "$python is missing"
# The extension's file name ends in the suffix the interpreter looks for.
python_suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
python_version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The files of component $1 (bench, tools or all), relative to the prefix;
# the desktop id $2 is taken from the one desktop entry and must also name
# the icon.
expected_files() {
    local program
    if [[ $1 == all || $1 == bench ]]; then
        echo "bin/$window"
        echo "share/man/man1/$window.1.gz"
        echo "share/applications/$2.desktop"
        echo "share/icons/hicolor/scalable/apps/$2.svg"
        echo "share/doc/$bench_package/copyright"
        echo "share/doc/$bench_package/changelog.gz"
    fi
    if [[ $1 == all || $1 == tools ]]; then
        for program in "${commands[@]}" "$slurm_command"; do
            echo "bin/$program"
            echo "share/man/man1/$program.1.gz"
        done
        echo "$slurm_dir/submit.sh"
        echo "$slurm_dir/sweep.sbatch"
        echo "$slurm_dir/merge.sbatch"
        echo "share/doc/$tools_package/copyright"
        echo "share/doc/$tools_package/changelog.gz"
    fi
    if [[ $1 == all || $1 == dev ]]; then
        cat "$scratch/dev.files"
    fi
    if [[ $1 == all || $1 == python ]]; then
        (cd "$python_sources" && find . -maxdepth 1 -type f \( -name '*.py' -o -name '*.pyi' -o -name py.typed \)) \
            | sed "s|^\./|$python_dir/|"
        echo "$python_dir/_core$python_suffix"
        echo "share/doc/$python_package/copyright"
        echo "share/doc/$python_package/changelog.gz"
    fi
}
installed_files() {
    (cd "$1" && find . ! -type d | sed 's|^\./||' | sort)
}
# $1 is an ELF executable without a symbol table.
stripped() {
    [[ $(file -b "$1") == ELF*", stripped"* ]]
}

# --- cmake --install --------------------------------------------------------
prefix=$scratch/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" --strip >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install --strip failed"
    exit 1
fi

# The SDK's files are the plugin mechanism's to choose; they are held to a
# rule instead of a list: headers, the plugins' static runtime, the CMake
# package and the package's documents only, with at least one header and the
# package's config file.
if ! "$cmake" --install "$build" --prefix "$scratch/dev" --component dev >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install --component dev failed"
    exit 1
fi
installed_files "$scratch/dev" >"$scratch/dev.files"
while read -r file; do
    [[ $file == include/* || $file == lib/cmake/* || $file == lib/*/cmake/* \
        || $file == lib/interception-bench/*.a || $file == share/doc/$dev_package/examples/plugin/* \
        || $file == share/doc/$dev_package/copyright || $file == share/doc/$dev_package/changelog.gz ]] \
        || fail "the SDK installs $file, which is no header, runtime, part of its CMake package or example"
done <"$scratch/dev.files"
# The example plugin: its sources, project, README and script as they are
# in the source tree.
examples=share/doc/$dev_package/examples/plugin
if ! diff <(cd "$source_dir/examples/plugin" && find . -maxdepth 1 -type f \
            \( -name '*.h' -o -name '*.cpp' -o -name CMakeLists.txt -o -name '*.md' -o -name '*.sh' \) \
            | sed "s|^\./|$examples/|" | sort) \
        <(grep "^$examples/" "$scratch/dev.files") >"$scratch/examples.diff"; then
    fail "the SDK's example plugin differs from examples/plugin (< source, > installed):"
    cat "$scratch/examples.diff" >&2
fi
for file in run-example.sh CMakeLists.txt plugin.cpp; do
    cmp -s "$source_dir/examples/plugin/$file" "$scratch/dev/$examples/$file" \
        || fail "the SDK's $examples/$file is not examples/plugin/$file"
done
for pattern in '^include/.*\.h$' '^lib/(.*/)?cmake/.*([Cc]onfig|-config)\.cmake$' \
    "^share/doc/$dev_package/copyright\$"; do
    grep -E "$pattern" "$scratch/dev.files" >/dev/null || fail "the SDK installs no file matching $pattern"
done

entries=("$prefix"/share/applications/*.desktop)
if [[ ${#entries[@]} -ne 1 || ! -f ${entries[0]} ]]; then
    fail "expected one desktop entry, found: ${entries[*]}"
    exit 1
fi
entry=${entries[0]}
app_id=$(basename "$entry" .desktop)

# The SDK's files (component dev) are those its rule above took; tst_pluginsdk
# builds a plugin against them.
if ! diff <(expected_files all "$app_id" | sort) <(installed_files "$prefix") >"$scratch/files.diff"; then
    fail "installed files differ from the expected ones (< expected, > installed):"
    cat "$scratch/files.diff" >&2
fi
# Each component alone: what each package holds.
for component in bench tools python; do
    if ! "$cmake" --install "$build" --prefix "$scratch/$component" --component "$component" \
            >"$scratch/install.log" 2>&1; then
        cat "$scratch/install.log" >&2
        fail "cmake --install --component $component failed"
    elif ! diff <(expected_files "$component" "$app_id" | sort) \
            <(installed_files "$scratch/$component") >"$scratch/files.diff"; then
        fail "component $component: files differ from the expected ones (< expected, > installed):"
        cat "$scratch/files.diff" >&2
    fi
done

for program in "$window" "${commands[@]}" "$slurm_command"; do
    binary=$prefix/bin/$program
    [[ -x $binary ]] || fail "$binary is not executable"
    if [[ $program == "$slurm_command" ]]; then
        # A relative link to the script beside its batch scripts.
        [[ -L $binary && $(readlink "$binary") != /* \
            && $(readlink -f "$binary") == "$prefix/$slurm_dir/submit.sh" ]] \
            || fail "$binary is not a relative link to $slurm_dir/submit.sh"
    else
        stripped "$binary" || fail "cmake --install --strip left $binary unstripped: $(file -b "$binary")"
        # The install drops the build's RPATH: every library must still resolve.
        if ldd "$binary" | grep 'not found' >/dev/null; then
            fail "$binary: unresolved libraries: $(ldd "$binary" | grep 'not found' | tr -s ' \n' ' ')"
        fi
    fi

    # The headless programs paint with cairo: Qt GUI would bring the whole
    # graphics stack (OpenGL, Mesa, LLVM) to machines without a display.
    # (pursuit-digest paints nothing and links no Qt at all.)
    if [[ $program != "$window" && $program != "$slurm_command" ]]; then
        needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
        gui=$(grep -E '^libQt6(Gui|Svg|Widgets)' <<<"$needed")
        [[ -z $gui ]] || fail "$program links $(echo $gui)"
        if [[ $program == pursuit-digest ]]; then
            ! grep -E '^libQt6' <<<"$needed" >/dev/null || fail "$program links Qt: $(echo $needed)"
        else
            grep -E '^libcairo\.so' <<<"$needed" >/dev/null || fail "$program does not link cairo: $(echo $needed)"
        fi
    fi

    page=$prefix/share/man/man1/$program.1.gz
    [[ -f $page ]] || continue
    if ! gzip -t "$page"; then
        fail "$page is not gzip"
        continue
    fi
    # gzip -n: no name and no time stamp in the header, so the page is reproducible.
    [[ $(od -An -tx1 -j4 -N4 "$page" | tr -d ' ') == 00000000 ]] || fail "$page has a time stamp in its gzip header"
    roff=$(gzip -dc "$page")
    grep -Eq "^\.TH \"?${program^^}\"? \"?1\"?( |$)" <<<"$roff" || fail "$page: no .TH line for ${program^^} in section 1"
    name_line=$(sed -n '/^\.SH "\{0,1\}NAME"\{0,1\}$/{n;p;q}' <<<"$roff")
    [[ $name_line == "$program \\- "* ]] || fail "$page: NAME section reads '$name_line'"
    ! grep -qF "$build" <<<"$roff" || fail "$page mentions the build folder $build"
    for section in EXAMPLES '"SEE ALSO"'; do
        grep -q "^\.SH $section\$" <<<"$roff" || fail "$page has no $section section"
    done
done

# The Python extension: stripped, no RPATH, no Qt GUI, every library
# resolved; and the package imports from the prefix, with the build's version.
extension=$prefix/$python_dir/_core$python_suffix
if [[ -f $extension ]]; then
    stripped "$extension" || fail "cmake --install --strip left $extension unstripped: $(file -b "$extension")"
    ! readelf -d "$extension" | grep -E '\((RPATH|RUNPATH)\)' >/dev/null \
        || fail "$extension keeps an RPATH: $(readelf -d "$extension" | grep -E 'RPATH|RUNPATH')"
    ! ldd "$extension" | grep 'not found' >/dev/null \
        || fail "$extension: unresolved libraries: $(ldd "$extension" | grep 'not found' | tr -s ' \n' ' ')"
    gui=$(readelf -d "$extension" | sed -n 's/.*(NEEDED).*\[\(libQt6\(Gui\|Svg\|Widgets\)[^]]*\)\]/\1/p')
    [[ -z $gui ]] || fail "the Python extension links $(echo $gui)"
fi
# $1: the folder holding interception_bench. Imports it there, from a folder
# of its own and without writing bytecode, and checks where from and its version.
imports() {
    local root=$1 where preload=()
    # A sanitized build's module loads only with the runtime loaded first.
    if [[ ${BENCH_SANITIZED:-0} == 1 ]]; then
        preload=(LD_PRELOAD="$BENCH_SANITIZER_PRELOAD" ASAN_OPTIONS=detect_leaks=0)
    fi
    where=$(cd "$scratch" && env -u PYTHONHOME "${preload[@]}" PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 "$python" -c \
        'import interception_bench as m; print(m.__file__); print(m.__version__)' 2>&1)
    [[ $where == "$root/interception_bench/__init__.py"$'\n'"$version" ]] \
        || fail "import interception_bench from $root: $where"
}
imports "$prefix/${python_dir%/*}"

for program in "${commands[@]}" "$slurm_command"; do
    "$prefix/bin/$program" --help >"$scratch/help.txt" 2>&1 || fail "installed $program --help failed: $(cat "$scratch/help.txt")"
done

exec_line=$(grep -m1 '^Exec=' "$entry")
icon_line=$(grep -m1 '^Icon=' "$entry")
[[ $exec_line == "Exec=$window" || $exec_line == "Exec=$window "* ]] || fail "$entry: '$exec_line' does not start $window"
[[ $icon_line == "Icon=$app_id" ]] || fail "$entry: '$icon_line' is not the entry's id $app_id"
# One main category, so that the menu shows the bench once.
main_categories=" AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility "
IFS=';' read -r -a categories <<<"$(sed -n 's/^Categories=//p' "$entry")"
mains=()
for category in "${categories[@]}"; do
    [[ $main_categories == *" $category "* ]] && mains+=("$category")
done
((${#mains[@]} == 1)) || fail "$entry: main categories '${mains[*]}', not one"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$entry does not validate"
else
    echo "desktop-file-validate not found: the desktop entry is not validated"
fi

icon=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
if [[ -f $icon ]]; then
    grep -q '<svg[[:space:]>]' "$icon" || fail "$icon has no <svg> element"
    if command -v xmllint >/dev/null; then
        [[ $(xmllint --xpath 'local-name(/*)' "$icon") == svg ]] || fail "$icon is not well-formed SVG"
    fi
fi

# The manual's page of plugins shows the example plugin's commands as its
# script runs them, which the package install test runs against the -dev
# package.
shown=$(sed -n '/^cd "\$(dirname "\$0")"$/,$p' "$source_dir/examples/plugin/run-example.sh" \
    | sed '1d;/^$/d;s/^/    /')
plugins_page=$(<"$source_dir/docs/plugins.md")
[[ -n $shown && $plugins_page == *"$shown"* ]] \
    || fail "docs/plugins.md does not show the commands of examples/plugin/run-example.sh as they are"

# --- the Debian packages -------------------------------------------------------
if ! command -v dpkg-deb >/dev/null; then
    echo "dpkg-deb not found: the Debian packages are not checked"
    exit $((failures > 0))
fi
((failures == 0)) || exit 1
command -v dpkg-shlibdeps >/dev/null || missing "dpkg-shlibdeps (dpkg-dev) is missing"

# What the package target runs, with the packages written to the scratch folder.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack failed"
    exit 1
fi
arch=$(dpkg --print-architecture)
bench_deb=$scratch/package/${bench_package}_${version}_$arch.deb
tools_deb=$scratch/package/${tools_package}_${version}_$arch.deb
dev_deb=$scratch/package/${dev_package}_${version}_$arch.deb
python_deb=$scratch/package/${python_package}_${version}_$arch.deb
for deb in "$bench_deb" "$tools_deb" "$dev_deb" "$python_deb"; do
    if [[ ! -f $deb ]]; then
        fail "no $(basename "$deb"); cpack wrote: $(cd "$scratch/package" && echo *.deb)"
        exit 1
    fi
done

# The files of package $1, component $2, and its binaries stripped.
check_package_files() {
    local deb=$1 component=$2 binary
    if ! diff <(expected_files "$component" "$app_id" | sed 's|^|usr/|' | sort) \
            <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) \
            >"$scratch/deb.diff"; then
        fail "$(basename "$deb"): files differ from the expected ones (< expected, > packaged):"
        cat "$scratch/deb.diff" >&2
    fi
    rm -rf "$scratch/unpacked"
    dpkg-deb -x "$deb" "$scratch/unpacked"
    for binary in "$scratch"/unpacked/usr/bin/*; do
        [[ -L $binary || ! -e $binary ]] && continue
        stripped "$binary" || fail "$(basename "$deb"): ${binary##*/} is not stripped: $(file -b "$binary")"
    done
}
check_package_files "$bench_deb" bench
check_package_files "$tools_deb" tools
check_package_files "$dev_deb" dev
check_package_files "$python_deb" python
[[ -f $scratch/unpacked/usr/$python_dir/_core$python_suffix ]] \
    && ! stripped "$scratch/unpacked/usr/$python_dir/_core$python_suffix" \
    && fail "$(basename "$python_deb"): the extension is not stripped"
imports "$scratch/unpacked/usr/${python_dir%/*}"

# package, field, and an extended regular expression its value must match
# (or, after a !, must not match)
maintainer='^[^<]*[^ <] <[^ <>@]+@[^ <>@]+\.[a-z]+>$'
while read -r deb field pattern; do
    value=$(dpkg-deb -f "$deb" "$field")
    if [[ $pattern == !* ]]; then
        ! grep -Eq -- "${pattern#!}" <<<"$value" \
            || fail "$(basename "$deb"): $field: '$value' matches ${pattern#!}"
    else
        grep -Eq -- "$pattern" <<<"$value" \
            || fail "$(basename "$deb"): $field: '$value' does not match $pattern"
    fi
done <<EOF
$bench_deb Package     ^$bench_package\$
$bench_deb Version     ^${version//./\\.}\$
$bench_deb Section     ^science\$
$bench_deb Depends     (^|, )libqt6widgets6( |,|\$)
$bench_deb Depends     (^|, )qt6-qpa-plugins( |,|\$)
$bench_deb Depends     (^|, )fonts-noto-cjk( |,|\$)
$bench_deb Recommends  ^$tools_package\$
$bench_deb Maintainer  $maintainer
$bench_deb Description ^[^ ].+
$tools_deb Package     ^$tools_package\$
$tools_deb Version     ^${version//./\\.}\$
$tools_deb Section     ^science\$
$tools_deb Depends     (^|, )libqt6core6( |,|\$)
$tools_deb Depends     (^|, )libcairo2( |,|\$)
$tools_deb Depends     (^|, )fonts-dejavu-core( |,|\$)
$tools_deb Depends     !(^|, )(libqt6gui6|libqt6svg6|libqt6widgets6|qt6-qpa-plugins|fonts-noto-cjk|libx11-[^ ,]+|libxcb[^ ,]*)( |,|\$)
$tools_deb Maintainer  $maintainer
$tools_deb Description ^[^ ].+
$dev_deb   Package     ^$dev_package\$
$dev_deb   Version     ^${version//./\\.}\$
$dev_deb   Section     ^libdevel\$
$dev_deb   Depends     (^|, )cmake( |,|\$)
$dev_deb   Depends     (^|, )g\+\+( |,|\$)
$dev_deb   Depends     (^|, )pkg-config( |,|\$)
$dev_deb   Depends     (^|, )libsleef-dev( |,|\$)
$dev_deb   Depends     (^|, )librandom123-dev( |,|\$)
$dev_deb   Recommends  ^$tools_package \(= ${version//./\\.}\)\$
$dev_deb   Maintainer  $maintainer
$dev_deb   Description ^[^ ].+
$python_deb Package     ^$python_package\$
$python_deb Version     ^${version//./\\.}\$
$python_deb Architecture ^$arch\$
$python_deb Section     ^python\$
$python_deb Depends     (^|, )python3 \(>= ${python_version//./\\.}\)(,|\$)
$python_deb Depends     (^|, )python3 \(<< ${python_version%.*}\\.$((${python_version#*.} + 1))\)(,|\$)
$python_deb Depends     (^|, )python3-numpy(,|\$)
$python_deb Depends     !(^|, )(libqt6[^ ,]*|qt6-qpa-plugins|fonts-noto-cjk)( |,|\$)
$python_deb Recommends  ^\$
$python_deb Suggests    ^python3-pandas\$
$python_deb Maintainer  $maintainer
$python_deb Description ^[^ ].+
EOF

# --- the headless package's footprint, offline -----------------------------------
# What apt-get install ./PACKAGE.deb adds to a clean minbase Debian 12 (its
# required packages and apt, with their dependencies), recommends included:
# the package and the closure of its Depends, Pre-Depends and Recommends over
# this machine's apt lists, each alternative by its first satisfiable choice,
# summed as apt sums them (Installed-Size, KiB, shown in 10^6 bytes).
# Prints "size name" in KiB for each package pulled in.
#   pulled_in DEB [recommends|no-recommends [PACKAGE...]]
# no-recommends: as apt-get install --no-install-recommends does it, with
# the archive's PACKAGEs installed beside the package.
pulled_in() {
    local deb=$1 mode=${2:-recommends} also=""
    shift
    (($#)) && shift
    (($#)) && also=$(printf ', %s' "$@")
    local recommends=""
    [[ $mode == recommends ]] && recommends=$(dpkg-deb -f "$deb" Recommends)
    apt-cache dumpavail | awk -v native="$(dpkg --print-architecture)" \
        -v root_depends="$(dpkg-deb -f "$deb" Depends), $(dpkg-deb -f "$deb" Pre-Depends)$also" \
        -v root_recommends="$recommends" -v follow="$([[ $mode == recommends ]] && echo 1)" '
        function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
        # The package that satisfies a clause "a (>= 1) | b": the first
        # alternative known, a virtual one by its first provider.
        function satisfier(clause,    alts, n, i, name) {
            n = split(clause, alts, "|")
            for (i = 1; i <= n; i++) {
                name = trim(alts[i]); sub(/[ (].*/, "", name); sub(/:.*/, "", name)
                if (name in size) return name
                if (name in provider) return provider[name]
            }
            return ""
        }
        # Queues the packages that the clauses of `list` need.
        function need(list,    clauses, n, i, found) {
            n = split(list, clauses, ",")
            for (i = 1; i <= n; i++) {
                found = satisfier(clauses[i])
                if (found != "" && !(found in seen)) { seen[found] = 1; queue[++tail] = found }
            }
        }
        function stanza(    n, j, name, provided) {
            if (pkg != "" && (arch == native || arch == "all") && !(pkg in size)) {
                size[pkg] = isize + 0; dep[pkg] = depends; pre[pkg] = predepends; rec[pkg] = recommends
                if (priority == "required") required[pkg] = 1
                n = split(provides, provided, ",")
                for (j = 1; j <= n; j++) {
                    name = trim(provided[j]); sub(/[ (].*/, "", name)
                    if (!(name in provider)) provider[name] = pkg
                }
            }
            pkg = arch = priority = isize = depends = predepends = recommends = provides = ""
        }
        /^$/ { stanza(); next }
        /^Package: / { pkg = $2 }
        /^Architecture: / { arch = $2 }
        /^Priority: / { priority = $2 }
        /^Installed-Size: / { isize = $2 }
        /^Depends: / { depends = substr($0, 10) }
        /^Pre-Depends: / { predepends = substr($0, 14) }
        /^Recommends: / { recommends = substr($0, 13) }
        /^Provides: / { provides = substr($0, 11) }
        END {
            stanza()
            # minbase: the required packages and apt, and what they depend on.
            head = 1; tail = 0
            for (p in required) { seen[p] = 1; queue[++tail] = p }
            if (!("apt" in seen)) { seen["apt"] = 1; queue[++tail] = "apt" }
            while (head <= tail) { p = queue[head++]; need(dep[p]); need(pre[p]) }
            # On top of it, what the package needs and recommends, and so on.
            base = tail
            need(root_depends); need(root_recommends)
            while (head <= tail) { p = queue[head++]; need(dep[p]); need(pre[p]); if (follow) need(rec[p]) }
            for (i = base + 1; i <= tail; i++) print size[queue[i]], queue[i]
        }'
}
if [[ -z $(apt-cache dumpavail | head -n 1) ]]; then
    fail "apt has no package lists (apt-get update): the headless footprint cannot be worked out"
else
    pulled_in "$tools_deb" >"$scratch/pulled"
    own_kib=$(dpkg-deb -f "$tools_deb" Installed-Size)
    total_kib=$(awk -v own="$own_kib" '{ s += $1 } END { print s + own }' "$scratch/pulled")
    total_mb=$(awk -v kib="$total_kib" 'BEGIN { printf "%.1f", kib * 1024 / 1e6 }')
    echo "$tools_package: $total_mb MB with $(wc -l <"$scratch/pulled") packages pulled in, in a" \
        "clean minbase Debian 12 with recommends (from this machine's apt lists); the largest:"
    sort -rn "$scratch/pulled" | head -n 8 | awk '{ printf "  %7.1f MB  %s\n", $1 * 1024 / 1e6, $2 }'
    if [[ ${BENCH_SANITIZED:-0} == 1 ]]; then
        # Its binaries link the sanitizers' runtimes, which pull in more than
        # any release package does; the limit is the normal build's.
        echo "$tools_package: a sanitized build, so its footprint is not held to $max_tools_mb MB"
    else
        awk -v mb="$total_mb" -v most="$max_tools_mb" 'BEGIN { exit !(mb <= most) }' \
            || fail "$tools_package takes $total_mb MB in a clean Debian 12, more than $max_tools_mb MB"
    fi
    # The Python package as the README installs it: with pandas, without
    # recommends, and so without the compilers that pandas's recommends bring.
    read -r -a companions <<<"$python_companions"
    pulled_in "$python_deb" no-recommends "${companions[@]}" >"$scratch/pulled"
    own_kib=$(dpkg-deb -f "$python_deb" Installed-Size)
    total_kib=$(awk -v own="$own_kib" '{ s += $1 } END { print s + own }' "$scratch/pulled")
    total_mb=$(awk -v kib="$total_kib" 'BEGIN { printf "%.1f", kib * 1024 / 1e6 }')
    echo "$python_package: $total_mb MB with $(wc -l <"$scratch/pulled") packages pulled in, in a" \
        "clean minbase Debian 12 with ${companions[*]} and without recommends (from this machine's" \
        "apt lists); the largest:"
    sort -rn "$scratch/pulled" | head -n 8 | awk '{ printf "  %7.1f MB  %s\n", $1 * 1024 / 1e6, $2 }'
    compilers=$(awk '$2 ~ /^(gcc|g\+\+|cpp|clang|llvm|libllvm)/ { print $2 }' "$scratch/pulled")
    [[ -z $compilers ]] || fail "$python_package as the README installs it pulls in $(echo $compilers)"
    if [[ ${BENCH_SANITIZED:-0} == 1 ]]; then
        echo "$python_package: a sanitized build, so its footprint is not held to $max_python_mb MB"
    else
        awk -v mb="$total_mb" -v most="$max_python_mb" 'BEGIN { exit !(mb <= most) }' \
            || fail "$python_package takes $total_mb MB in a clean Debian 12, more than $max_python_mb MB"
    fi
fi


if command -v lintian >/dev/null; then
    for deb in "$bench_deb" "$tools_deb" "$dev_deb" "$python_deb"; do
        # lintian leaves temporary files behind: in the scratch folder, they go with it.
        mkdir -p "$scratch/lintian-tmp"
        TMPDIR=$scratch/lintian-tmp lintian "$deb" >"$scratch/lintian.log" 2>&1
        if grep -q '^E: ' "$scratch/lintian.log"; then
            fail "lintian reports errors in $(basename "$deb"):"
            grep '^E: ' "$scratch/lintian.log" >&2
        fi
        grep '^[WI]: ' "$scratch/lintian.log"
    done
else
    echo "lintian not found: the packages are not checked by it"
fi

exit $((failures > 0))
