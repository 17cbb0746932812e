#!/bin/sh
# Builds this example plugin against the installed SDK (the
# interception-bench-dev package, or a `cmake --install` of the bench found
# through CMAKE_PREFIX_PATH) in build/ beside this script, and runs its law
# "deviated" and its target "step" beside the built-in ones with the
# installed programs, writing their outputs here. The manual's page
# docs/plugins.md shows the commands after `cd`, line for line
# (tst_package.sh checks it); the package test runs them.
#
#   sh run-example.sh
set -eu
cd "$(dirname "$0")"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build
interception-sweep --compare --plugin build/deviated.so --law lead,deviated --target drift,step \
    -t 1.0:3.0:1.0 -n 100 --seed 1 -o compare.csv
interception-trace --plugin build/deviated.so --law deviated -g 30 --target step -t 2.0 --seed 1 \
    -o trace.csv --picture trace.svg
INTERCEPTION_BENCH_PLUGIN_PATH="$PWD/build" \
    interception-sweep --law deviated -g 0:60:20 -t 2.0 -n 100 --seed 1 -o sweep.csv
