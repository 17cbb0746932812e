#!/usr/bin/env bash
# Installs a build into a scratch prefix (cmake --install --strip) and checks
# what a user gets from it, component by component: the window with its
# desktop entry and SVG icon; the headless programs with the Slurm scripts; a
# gzipped manual page with EXAMPLES and SEE ALSO for every command; each
# package's copyright file and changelog; stripped binaries; and nothing else.
# Where dpkg-deb is at hand it then builds both Debian packages from the same
# build and checks their files, their control fields and lintian's verdict.
#
#   tst_package.sh BUILD_DIR VERSION WINDOW_PROGRAM "COMMAND_PROGRAM..."
#
# The window's package is named after it, the headless one WINDOW-tools.
# CMAKE and CPACK name the build's own cmake and cpack (default: from PATH).
# Exits with 77 (skipped) when a tool the checks need is missing.
set -uo pipefail

build=$1
version=$2
window=$3
read -r -a commands <<<"$4"
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

bench_package=$window
tools_package=$window-tools
slurm_command=interception-sweep-slurm
slurm_dir=libexec/interception-bench/slurm

skip() {
    echo "SKIP: $*"
    exit 77
}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

command -v help2man >/dev/null || skip "help2man is missing, so the build has no manual pages"
command -v gzip >/dev/null || skip "gzip is missing"
command -v file >/dev/null || skip "file is missing"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The files of component $1 (bench, tools or all), relative to the prefix;
# the desktop id $2 is taken from the one desktop entry and must also name
# the icon.
expected_files() {
    local program
    if [[ $1 != tools ]]; then
        echo "bin/$window"
        echo "share/man/man1/$window.1.gz"
        echo "share/applications/$2.desktop"
        echo "share/icons/hicolor/scalable/apps/$2.svg"
        echo "share/doc/$bench_package/copyright"
        echo "share/doc/$bench_package/changelog.gz"
    fi
    if [[ $1 != bench ]]; then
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

entries=("$prefix"/share/applications/*.desktop)
if [[ ${#entries[@]} -ne 1 || ! -f ${entries[0]} ]]; then
    fail "expected one desktop entry, found: ${entries[*]}"
    exit 1
fi
entry=${entries[0]}
app_id=$(basename "$entry" .desktop)

if ! diff <(expected_files all "$app_id" | sort) <(installed_files "$prefix") >"$scratch/files.diff"; then
    fail "installed files differ from the expected ones (< expected, > installed):"
    cat "$scratch/files.diff" >&2
fi
# Each component alone: what each package holds.
for component in bench tools; do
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
        if ldd "$binary" | grep -q 'not found'; then
            fail "$binary: unresolved libraries: $(ldd "$binary" | grep 'not found' | tr -s ' \n' ' ')"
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

# --- the Debian packages -------------------------------------------------------
if ! command -v dpkg-deb >/dev/null; then
    echo "dpkg-deb not found: the Debian packages are not checked"
    exit $((failures > 0))
fi
((failures == 0)) || exit 1
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) is missing"

# What the package target runs, with the packages written to the scratch folder.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack failed"
    exit 1
fi
arch=$(dpkg --print-architecture)
bench_deb=$scratch/package/${bench_package}_${version}_$arch.deb
tools_deb=$scratch/package/${tools_package}_${version}_$arch.deb
for deb in "$bench_deb" "$tools_deb"; do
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
        [[ -L $binary ]] && continue
        stripped "$binary" || fail "$(basename "$deb"): ${binary##*/} is not stripped: $(file -b "$binary")"
    done
}
check_package_files "$bench_deb" bench
check_package_files "$tools_deb" tools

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
$tools_deb Depends     !(^|, )(libqt6widgets6|qt6-qpa-plugins|fonts-noto-cjk|libx11-[^ ,]+|libxcb[^ ,]*)( |,|\$)
$tools_deb Maintainer  $maintainer
$tools_deb Description ^[^ ].+
EOF

# lintian: no errors; its warnings and notes are shown.
if command -v lintian >/dev/null; then
    for deb in "$bench_deb" "$tools_deb"; do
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
