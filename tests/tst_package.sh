#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a user gets from it: the
# programs, a gzipped manual page for each, the bench's desktop entry and its
# SVG icon, and nothing else. Where dpkg-deb is at hand it then builds the
# Debian package from the same build and checks its files and control fields.
#
#   tst_package.sh BUILD_DIR VERSION WINDOW_PROGRAM "COMMAND_PROGRAM..."
#
# CMAKE and CPACK name the build's own cmake and cpack (default: from PATH).
# Exits with 77 (skipped) when a tool the checks need is missing.
set -uo pipefail

build=$1
version=$2
window=$3
read -r -a commands <<<"$4"
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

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

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The files a user gets, relative to the prefix; the desktop id is taken from
# the one desktop entry and must also name the icon.
expected_files() {
    local program
    for program in "$window" "${commands[@]}"; do
        echo "bin/$program"
        echo "share/man/man1/$program.1.gz"
    done
    echo "share/applications/$1.desktop"
    echo "share/icons/hicolor/scalable/apps/$1.svg"
}

# --- cmake --install ---------------------------------------------------------
prefix=$scratch/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
    exit 1
fi

entries=("$prefix"/share/applications/*.desktop)
if [[ ${#entries[@]} -ne 1 || ! -f ${entries[0]} ]]; then
    fail "expected one desktop entry, found: ${entries[*]}"
    exit 1
fi
entry=${entries[0]}
app_id=$(basename "$entry" .desktop)

if ! diff <(expected_files "$app_id" | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$scratch/files.diff"; then
    fail "installed files differ from the expected ones (< expected, > installed):"
    cat "$scratch/files.diff" >&2
fi

for program in "$window" "${commands[@]}"; do
    binary=$prefix/bin/$program
    [[ -x $binary ]] || fail "$binary is not executable"
    # The install drops the build's RPATH: every library must still resolve.
    if ldd "$binary" | grep -q 'not found'; then
        fail "$binary: unresolved libraries: $(ldd "$binary" | grep 'not found' | tr -s ' \n' ' ')"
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
done

for program in "${commands[@]}"; do
    "$prefix/bin/$program" --help >"$scratch/help.txt" 2>&1 || fail "installed $program --help failed: $(cat "$scratch/help.txt")"
done

exec_line=$(grep -m1 '^Exec=' "$entry")
icon_line=$(grep -m1 '^Icon=' "$entry")
[[ $exec_line == "Exec=$window" || $exec_line == "Exec=$window "* ]] || fail "$entry: '$exec_line' does not start $window"
[[ $icon_line == "Icon=$app_id" ]] || fail "$entry: '$icon_line' is not the entry's id $app_id"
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

# --- the Debian package --------------------------------------------------------
if ! command -v dpkg-deb >/dev/null; then
    echo "dpkg-deb not found: the Debian package is not checked"
    exit $((failures > 0))
fi
((failures == 0)) || exit 1
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) is missing"
command -v file >/dev/null || skip "file is missing"

# What the package target runs, with the package written to the scratch folder.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack failed"
    exit 1
fi
deb=$scratch/package/interception-bench_${version}_$(dpkg --print-architecture).deb
if [[ ! -f $deb ]]; then
    fail "no $(basename "$deb"); cpack wrote: $(cd "$scratch/package" && echo *.deb)"
    exit 1
fi

if ! diff <(expected_files "$app_id" | sed 's|^|usr/|' | sort) \
        <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) >"$scratch/deb.diff"; then
    fail "the package's files differ from the expected ones (< expected, > packaged):"
    cat "$scratch/deb.diff" >&2
fi

# field, and an extended regular expression its value must match
while read -r field pattern; do
    value=$(dpkg-deb -f "$deb" "$field")
    grep -Eq -- "$pattern" <<<"$value" || fail "$field: '$value' does not match $pattern"
done <<EOF
Package     ^interception-bench$
Version     ^${version//./\\.}$
Section     ^science$
Depends     (^|, )libqt6widgets6( |,|$)
Depends     (^|, )qt6-qpa-plugins( |,|$)
Depends     (^|, )fonts-noto-cjk( |,|$)
Maintainer  ^.+ <.+@.+>$
Description ^[^ ].+
EOF

exit $((failures > 0))
