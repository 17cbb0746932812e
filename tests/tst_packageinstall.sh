#!/usr/bin/env bash
# Installs each of the build's Debian packages into a clean Debian 12
# (debootstrap --variant=minbase bookworm) with apt-get install ./PACKAGE.deb,
# as a user would, runs its programs there, removes it again with everything
# it pulled in, and prints the installed footprint of each. Checks that
#  - each package installs and its programs run (the headless one without a
#    display: a sweep with its PNG heatmap, a trace with an SVG picture, the
#    Slurm script's help);
#  - the SDK's -dev package, installed beside the headless one, builds the
#    example plugin it ships (share/doc/interception-bench-dev/examples,
#    copied out) and runs its law beside the built-in ones (run-example.sh,
#    the commands the README shows);
#  - the Python module's package, installed as the README installs it
#    (apt-get install --no-install-recommends ./PACKAGE.deb python3-pandas),
#    imports in Debian's python3 and runs a small sweep, a pandas DataFrame
#    with the sweep's columns, and takes at most MAX_PYTHON_MB by apt's
#    figure, with no compiler pulled in;
#  - the headless package pulls in no Qt GUI, Qt Widgets, platform plugins
#    or CJK font, and takes at most MAX_TOOLS_MB by apt's figure, recommends
#    included; X libraries pulled in through cairo are listed;
#  - purging it and what it pulled in leaves the system's package list and
#    files as they were.
#
#   tst_packageinstall.sh BUILD_DIR VERSION
#
# The clean system is made once, from the machine's configured Debian mirror,
# and kept in BUILD_DIR/debian-chroot/base with the packages apt downloaded,
# so that a second run neither rebuilds nor downloads it. Each run works on a
# copy. CPACK names the build's own cpack (default: from PATH). As root with
# debootstrap (scripts/setup.sh's test tools); exits with 77 (skipped)
# otherwise.
set -uo pipefail

build=$(realpath -- "${1:?usage: tst_packageinstall.sh BUILD_DIR VERSION}")
version=${2:?usage: tst_packageinstall.sh BUILD_DIR VERSION}
cpack=${CPACK:-cpack}
bench_package=interception-bench
tools_package=interception-bench-tools
dev_package=interception-bench-dev
python_package=python3-interception-bench
# The example plugin and its script, from the source tree of this test.
example=$(realpath -- "$(dirname -- "${BASH_SOURCE[0]}")/../examples/plugin")
# apt's megabytes that the headless package may add to a clean Debian 12, and
# the Python package as the README installs it, as tst_package.sh works them
# out offline.
max_tools_mb=100
max_python_mb=250

skip() {
    echo "SKIP: $*"
    exit 77
}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[[ $(id -u) -eq 0 ]] || skip "needs root: debootstrap and chroot"
for program in debootstrap chroot dpkg-deb; do
    command -v "$program" >/dev/null || skip "$program not found (scripts/setup.sh's test tools)"
done

cache=$build/debian-chroot
base=$cache/base
archives=$cache/archives
work=$cache/work
mkdir -p "$cache" "$archives"
cleanup() {
    rm -rf "$work" "$cache/package"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The Debian mirror and the security mirror of this machine's apt sources
# (one-line and deb822 formats), for bookworm.
mirror_for() {
    local suite=$1 file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        awk -v suite="$suite" '$1 == "deb" { i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/) i++
            if ($(i + 1) == suite) { print $i; exit } }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
            { uri = ""; ok = 0
              for (i = 1; i <= NF; i++) {
                  if ($i ~ /^URIs:/) { split($i, u, " "); uri = u[2] }
                  if ($i ~ /^Suites:/) { n = split($i, s, " "); for (j = 2; j <= n; j++) if (s[j] == suite) ok = 1 }
              }
              if (ok && uri != "") { print uri; exit } }' "$file"
    done
}

in_chroot() {
    chroot "$work" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

# --- the clean system, made once -------------------------------------------------
if [[ ! -f $base/.bench-ready ]]; then
    rm -rf "$base"
    mirror=$(mirror_for bookworm | head -n 1)
    security=$(mirror_for bookworm-security | head -n 1)
    mirror=${mirror:-http://deb.debian.org/debian}
    echo "making a clean Debian 12 in $base from $mirror (once)"
    if ! debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1; then
        tail -n 20 "$cache/debootstrap.log" >&2
        rm -rf "$base"
        fail "debootstrap failed"
        exit 1
    fi
    {
        echo "deb $mirror bookworm main"
        echo "deb $mirror bookworm-updates main"
        [[ -z $security ]] || echo "deb $security bookworm-security main"
    } >"$base/etc/apt/sources.list"
    # The newest packages of every suite, as an administrator would have them.
    if ! chroot "$base" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
            sh -c 'apt-get update -qq && apt-get upgrade -y -qq && apt-get clean' \
            >"$cache/update.log" 2>&1; then
        tail -n 20 "$cache/update.log" >&2
        rm -rf "$base"
        fail "apt-get update in the clean system failed"
        exit 1
    fi
    touch "$base/.bench-ready"
fi

# --- the packages ------------------------------------------------------------------
rm -rf "$cache/package"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$cache/package" >"$cache/cpack.log" 2>&1; then
    cat "$cache/cpack.log" >&2
    fail "cpack failed"
    exit 1
fi
arch=$(dpkg --print-architecture)

# Kilobytes in the system's files, apt's own caches and lists left out (its
# downloads and package caches, which apt-get clean removes).
footprint() {
    local total caches
    total=$(du -sxk "$work" | cut -f1)
    caches=$(du -sxkc "$work/var/cache/apt" "$work/var/lib/apt/lists" | tail -n 1 | cut -f1)
    echo $((total - caches))
}
packages() {
    in_chroot dpkg-query -W -f '${Package}\n' | sort
}

# install PACKAGE CHECK [ALSO...]: into a fresh copy of the clean system,
# with the packages ALSO beside it; sets pulled (the packages they brought)
# and prints the footprint. Then runs CHECK (a function). With ARCHIVE set
# (names of the archive's packages, installed beside it and purged with it)
# and WITHOUT_RECOMMENDS=1, it installs as
# apt-get install --no-install-recommends ./PACKAGE.deb ARCHIVE... does.
install_and_remove() {
    local package=$1 check=$2 deb before after files apt_line size lean left audit name
    local debs=() archive=() options=()
    read -r -a archive <<<"${ARCHIVE:-}"
    [[ ${WITHOUT_RECOMMENDS:-0} == 1 ]] && options=(--no-install-recommends)
    shift 2
    closure=()
    rm -rf "$work"
    cp -a "$base" "$work"
    for name in "$package" "$@"; do
        deb=$cache/package/${name}_${version}_$arch.deb
        [[ -f $deb ]] || { fail "cpack wrote no $(basename "$deb")"; return; }
        cp "$deb" "$work/root/"
        debs+=("/root/${deb##*/}")
    done
    deb=${debs[0]}
    # A throwaway system: dpkg need not sync every file it writes.
    echo force-unsafe-io >"$work/etc/dpkg/dpkg.cfg.d/bench-unsafe-io"
    cp "$archives"/*.deb "$work/var/cache/apt/archives/" 2>/dev/null
    packages >"$cache/before.list"
    before=$(footprint)
    find "$work/usr" -xdev ! -type d -printf '%P\n' | sort >"$cache/before.files"

    # What the package depends on, without anything merely recommended, and
    # apt's estimate of its size.
    in_chroot apt-get install -s --no-install-recommends "${debs[@]}" >"$cache/closure.log" 2>&1
    mapfile -t closure < <(awk '$1 == "Inst" { print $2 }' "$cache/closure.log")
    lean=$(in_chroot apt-get install --assume-no --no-install-recommends "${debs[@]}" 2>&1 \
        | sed -n 's/^After this operation, \(.*\) of additional disk space will be used\./\1/p')
    debs+=("${archive[@]}")
    if ! in_chroot apt-get install -y "${options[@]}" "${debs[@]}" >"$cache/install.log" 2>&1; then
        tail -n 30 "$cache/install.log" >&2
        fail "apt-get install ${options[*]} ./${deb##*/} ${archive[*]} failed in a clean Debian 12"
        return
    fi
    cp -n "$work"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null
    after=$(footprint)
    apt_line=$(grep -m1 'After this operation' "$cache/install.log")
    mapfile -t pulled < <(comm -13 "$cache/before.list" <(packages))
    size=$(((after - before + 512) / 1024))
    echo "$package: ${#pulled[@]} packages, $size MB installed in a clean Debian 12 with" \
        "$(echo apt-get install "${options[@]}" "./${deb##*/}" "${archive[@]}") (apt: ${apt_line:-?})"
    printf '%s\n' "$package: $size MB, ${#pulled[@]} packages (apt's estimate without recommends: ${lean:-?})" \
        >>"$cache/footprints"

    "$check"

    if ! in_chroot apt-get purge -y --autoremove "$package" "$@" "${archive[@]}" >"$cache/remove.log" 2>&1; then
        tail -n 30 "$cache/remove.log" >&2
        fail "apt-get purge --autoremove $package failed"
        return
    fi
    # apt keeps what a package of the clean system recommends once something
    # pulled it in (apt recommends ca-certificates, libc-bin manpages): that
    # stays by the clean system's choice, not the package's, and goes by hand,
    # with what it pulled in.
    local kept=() by
    for name in $(comm -13 "$cache/before.list" <(packages)); do
        by=$(in_chroot apt-cache rdepends --installed --no-suggests --no-depends --no-pre-depends \
            --no-enhances --no-replaces --no-conflicts --no-breaks "$name" \
            | sed '1,2d;s/^ *|\{0,1\}//' | sort -u | comm -12 - "$cache/before.list")
        [[ -z $by ]] && continue
        kept+=("$name")
        echo "$package: apt keeps $name, which $(echo $by) of the clean system recommends"
    done
    if ((${#kept[@]})) && ! in_chroot apt-get purge -y --autoremove "${kept[@]}" >>"$cache/remove.log" 2>&1; then
        tail -n 30 "$cache/remove.log" >&2
        fail "apt-get purge --autoremove ${kept[*]} failed"
    fi
    # What apt-get install marked as pulled in automatically goes again.
    left=$(comm -13 "$cache/before.list" <(packages))
    [[ -z $left ]] || fail "after removing $package these stay: $(echo $left)"
    audit=$(in_chroot dpkg --audit)
    [[ -z $audit ]] || fail "dpkg --audit after removing $package: $audit"
    # Under /usr nothing new stays. (Elsewhere the packages pulled in leave
    # what Debian keeps after a purge: /etc/machine-id, the passwd backups.)
    files=$(comm -13 "$cache/before.files" <(find "$work/usr" -xdev ! -type d -printf '%P\n' | sort))
    [[ -z $files ]] || fail "files left in /usr after removing $package: $(head -n 10 <<<"$files" | tr '\n' ' ')"
    echo "$package: removed cleanly"
}

# Prints those of the packages named that a headless machine does without:
# with $1 = desktop, Qt GUI and Widgets, platform plugins, CJK fonts and GTK; with
# $1 = x, X libraries.
unwanted() {
    local kind=$1 package
    shift
    for package in "$@"; do
        case $kind:$package in
        desktop:libqt6gui6 | desktop:libqt6svg6 | desktop:libqt6widgets6 | desktop:qt6-qpa-plugins | desktop:fonts-noto-cjk* | \
            desktop:qt6-gtk-platformtheme | desktop:libgtk*) echo "$package" ;;
        x:libx11-* | x:libxcb* | x:libxkbcommon-x11* | x:libxext* | x:libxrender*) echo "$package" ;;
        esac
    done
}

check_tools() {
    local desktop
    # What the package depends on must bring none; what its libraries merely
    # recommend, and X libraries that cairo needs, are listed.
    desktop=$(unwanted desktop "${closure[@]}")
    [[ -z $desktop ]] || fail "$tools_package depends on $(echo $desktop)"
    desktop=$(unwanted desktop "${pulled[@]}")
    [[ -z $desktop ]] || echo "$tools_package: recommended by its libraries and installed: $(echo $desktop)"
    desktop=$(unwanted x "${closure[@]}")
    [[ -z $desktop ]] || echo "$tools_package: X libraries it depends on through cairo: $(echo $desktop)"
    # apt's own figure for the install, recommends included.
    local megabytes
    megabytes=$(sed -n 's/^After this operation, \([0-9.]*\) MB of additional.*/\1/p' <<<"$apt_line")
    if [[ -z $megabytes ]]; then
        fail "$tools_package: no size in megabytes in apt's line '$apt_line'"
    elif ! awk -v mb="$megabytes" -v most="$max_tools_mb" 'BEGIN { exit !(mb <= most) }'; then
        fail "$tools_package: $megabytes MB by apt's figure, more than $max_tools_mb MB"
    fi
    if ! in_chroot sh -c 'cd /root && interception-sweep -c 0:1:0.5 -t 1.0 -n 20 --seed 1 -o sweep.csv \
            --heatmap map.png && test -s map.png && test -s sweep.csv' >"$cache/run.log" 2>&1; then
        fail "interception-sweep with a heatmap, headless in the clean system: $(tail -n 5 "$cache/run.log")"
    fi
    if ! in_chroot sh -c 'cd /root && interception-trace -c 1.2 -t 1.0 --seed 1 -o trace.csv \
            --picture trace.svg && test -s trace.svg' >"$cache/run.log" 2>&1; then
        fail "interception-trace with a picture, headless in the clean system: $(tail -n 5 "$cache/run.log")"
    fi
    # The Slurm script from PATH, with a stand-in sbatch: it finds its batch
    # scripts through the link and copies them into the run's record.
    printf '#!/bin/sh\necho 7\n' >"$work/usr/local/bin/sbatch"
    chmod +x "$work/usr/local/bin/sbatch"
    if ! in_chroot sh -c 'cd /root && PATH=/usr/local/bin:$PATH \
            && interception-sweep-slurm --shards 2 --out run -- -c 0.5 -t 1.0 -n 5 \
            && test -f run/run/sweep.sbatch && test -f run/run/merge.sbatch' >"$cache/run.log" 2>&1; then
        fail "interception-sweep-slurm in the clean system: $(tail -n 5 "$cache/run.log")"
    fi
    rm -f "$work/usr/local/bin/sbatch"
}

# The example plugin built against the installed SDK, in a folder of its
# own outside any tree of the bench, and run by the installed programs.
check_dev() {
    rm -rf "$work/root/plugin"
    if ! in_chroot sh -c "cp -r /usr/share/doc/$dev_package/examples/plugin /root/plugin" \
            >"$cache/run.log" 2>&1; then
        fail "$dev_package ships no examples/plugin: $(tail -n 3 "$cache/run.log")"
        return
    fi
    diff -r -x build -x "*.csv" -x "*.svg" "$example" "$work/root/plugin" >"$cache/example.diff" 2>&1 \
        || fail "$dev_package's example plugin is not examples/plugin: $(head -n 5 "$cache/example.diff")"
    if ! in_chroot sh -c 'cd /root/plugin && sh ./run-example.sh' >"$cache/run.log" 2>&1; then
        fail "$dev_package: the example plugin did not build or run: $(tail -n 8 "$cache/run.log")"
    fi
}

# A sweep of 2 x 2 cells from Debian's python3, with the package's files
# where Debian's layout puts them; apt's figure for the install as the
# README gives it, and no compiler pulled in.
check_python() {
    local megabytes compilers name
    megabytes=$(sed -n 's/^After this operation, \([0-9.]*\) MB of additional.*/\1/p' <<<"$apt_line")
    if [[ -z $megabytes ]]; then
        fail "$python_package: no size in megabytes in apt's line '$apt_line'"
    elif ! awk -v mb="$megabytes" -v most="$max_python_mb" 'BEGIN { exit !(mb <= most) }'; then
        fail "$python_package: $megabytes MB by apt's figure, more than $max_python_mb MB"
    fi
    compilers=()
    for name in "${pulled[@]}"; do
        case $name in gcc* | g++* | cpp* | clang* | llvm* | libllvm*) compilers+=("$name") ;; esac
    done
    ((${#compilers[@]} == 0)) || fail "$python_package pulls in ${compilers[*]}"
    if ! in_chroot python3 -c '
import interception_bench as bench
table = bench.sweep(coefficients="0.5:1.0:0.5", turn_speeds="1.0:2.0:1.0", engagements=20, seed=1)
assert bench.__file__ == "/usr/lib/python3/dist-packages/interception_bench/__init__.py", bench.__file__
assert type(table).__name__ == "DataFrame", type(table)
assert len(table) == 4 and list(table.columns[:3]) == ["coefficient", "turn_speed", "engagements"], table
assert (table["engagements"] == 20).all(), table
print(bench.to_csv(table), end="")
' >"$cache/run.log" 2>&1; then
        fail "$python_package: a sweep from python3 in the clean system: $(tail -n 8 "$cache/run.log")"
    fi
}

check_bench() {
    local missing
    missing=$(in_chroot ldd /usr/bin/interception-bench | grep 'not found')
    [[ -z $missing ]] || fail "interception-bench: unresolved libraries: $missing"
    # A second of the window on the offscreen platform, without a display.
    in_chroot timeout 2 interception-bench -platform offscreen >"$cache/run.log" 2>&1
    (($? == 124)) || fail "interception-bench did not run: $(tail -n 5 "$cache/run.log")"
}

: >"$cache/footprints"
install_and_remove "$tools_package" check_tools
install_and_remove "$bench_package" check_bench
install_and_remove "$dev_package" check_dev "$tools_package"
ARCHIVE=python3-pandas WITHOUT_RECOMMENDS=1 install_and_remove "$python_package" check_python
echo "installed footprints in a clean Debian 12 (apt-get install ./PACKAGE.deb; the Python" \
    "package with --no-install-recommends and python3-pandas, as the README installs it):"
cat "$cache/footprints"

if ((failures)); then
    exit 1
fi
echo "PASS"
