#!/usr/bin/env bash
# Installs what the bench needs on Debian 12 (only what is missing), then
# configures and builds it. Quick on a second run: nothing to install, and the
# build is incremental.
#
#   BUILD_DIR     build folder (default: build)
#   BUILD_TYPE    CMake build type (default: RelWithDebInfo)
#   CMAKE_EXTRA   further CMake arguments
#   BENCH_TEST_TOOLS=1   also the tests' tools (X server, QEMU, Slurm, packaging)
#   BENCH_PEERS=1        also the sweep benchmark's Python peers (numpy, numba)
#
#   scripts/setup.sh --install-only   installs the packages and builds nothing
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}

# What the build and the programs need.
PACKAGES=(
    g++ cmake ninja-build pkg-config    # build tools
    qt6-base-dev libgl-dev               # Qt 6 Widgets and Test
    qt6-qpa-plugins                      # xcb and offscreen platforms
    fonts-dejavu-core fonts-noto-cjk     # Latin and the Japanese captions
    libx11-dev                           # the tests' X window helper
    help2man                             # manual pages
    libsleef-dev librandom123-dev        # deterministic maths, counter-based draws
    nettle-dev                           # SHA-256: plugins, pursuit-digest, part files
    qt6-svg-dev                          # the window's SVG icon and picture
    libcairo2-dev                        # the headless programs' PNG and SVG pictures
    pybind11-dev python3-dev             # the Python module, for Debian's python3
    python3-numpy                        # the module's arrays
)
# What the tests, the screenshot and the package need besides
# (BENCH_TEST_TOOLS=1, as scripts/test.sh and scripts/screenshot.sh set it).
TEST_PACKAGES=(
    xvfb xauth x11-utils                 # a real X server for the window's tests
    dpkg-dev file lintian                # the Debian packages' dependencies and checks
    desktop-file-utils                   # the desktop entry's check
    debootstrap                          # a clean Debian 12 to install the packages in
    qemu-user                            # the sweep on other x86-64 CPUs and on AArch64, emulated
    slurm-wlm munge                      # the sweep on Slurm: a private test cluster
    python3-pytest python3-pandas        # the Python module's tests, its frames
    python3-matplotlib                   # the Python example's figure
)
# The AArch64 cross build of the core and pursuit-digest (tests/tst_crossarch.sh):
# Debian's cross compiler, and arm64 SLEEF and nettle (the core's SHA-256)
# from multiarch (Random123 is headers only, the same for every architecture).
# On amd64 machines only.
CROSS_PACKAGES=(
    g++-aarch64-linux-gnu libsleef-dev:arm64 nettle-dev:arm64
)
# What only the sweep benchmark's peers need (BENCH_PEERS=1): the same
# engagement written in Python, compiled by numba and in numpy lockstep, run by
# Debian's own python3 (/usr/bin/python3), which is where these packages land.
PEER_PACKAGES=(
    python3 python3-numpy python3-numba
)
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
cross=0
if [[ ${BENCH_TEST_TOOLS:-0} == 1 ]]; then
    PACKAGES+=("${TEST_PACKAGES[@]}")
    if [[ $(dpkg --print-architecture) == amd64 ]]; then
        cross=1
        PACKAGES+=("${CROSS_PACKAGES[@]}")
        # arm64 packages need the architecture added to dpkg once; the next
        # apt-get update (below, as the packages are then missing) fetches its lists.
        if ! dpkg --print-foreign-architectures | grep -x arm64 >/dev/null; then
            echo "Adding the arm64 architecture for the AArch64 cross build" >&2
            "${sudo[@]}" dpkg --add-architecture arm64
        fi
    fi
fi
if [[ ${BENCH_PEERS:-0} == 1 ]]; then
    PACKAGES+=("${PEER_PACKAGES[@]}")
fi

missing=()
for package in "${PACKAGES[@]}"; do
    if [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) != *'install ok installed'* ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    "${sudo[@]}" apt-get update -qq
    # Sources limited to other architectures (Architectures: amd64) serve no
    # arm64 lists: then the rest is still installed and built, and the AArch64
    # test fails, naming what is missing.
    if ((cross)) && [[ " ${missing[*]} " == *" libsleef-dev:arm64 "* ]] \
        && [[ $(apt-cache policy libsleef-dev:arm64 2>/dev/null) != *'Candidate: '[0-9]* ]]; then
        echo "No arm64 packages in the apt sources (see /etc/apt/sources.list.d): the" \
             "AArch64 cross build is left out, and its test (tst_crossarch) fails" >&2
        kept=()
        for package in "${missing[@]}"; do
            [[ " ${CROSS_PACKAGES[*]} " == *" $package "* ]] || kept+=("$package")
        done
        missing=("${kept[@]}")
    fi
fi
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    # munge and Slurm come with system services; the tests run private
    # daemons of their own, so the packages must not start the system's. A
    # policy-rc.d that refuses every start does that while apt-get runs,
    # unless the machine already has one of its own.
    policy=/usr/sbin/policy-rc.d
    own_policy=0
    if [[ ! -e $policy ]]; then
        printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
        "${sudo[@]}" chmod 755 "$policy"
        own_policy=1
    fi
    # Through env, so that sudo (which resets the environment) passes it on.
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2 || status=$?
    if ((own_policy)); then
        "${sudo[@]}" rm -f "$policy"
    fi
    ((status == 0)) || exit "$status"
fi

# --install-only: the packages, not the build.
if [[ ${1:-} == --install-only ]]; then
    exit 0
fi

# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_EXTRA:-} >/dev/null
cmake --build "$BUILD_DIR" >&2
