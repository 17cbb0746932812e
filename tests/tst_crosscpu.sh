#!/usr/bin/env bash
# The sweep gives the same CSV bytes on other x86-64 CPUs: run under QEMU's
# user-mode emulation as a CPU without AVX or FMA (Westmere, so the SSE2
# engine) and as one with AVX2 and FMA (Haswell), and compare with this
# machine's run on every engine it has. With pursuit-digest, also the golden
# sweep and digest (tests/golden/golden.txt) as Westmere runs them, on its
# widest engine (SSE2), and the digest on the scalar one too; and the digest
# of every law against every target motion and under every engagement model
# of the table (model-*) on every engine of Westmere and of Haswell.
#
#   tst_crosscpu.sh SWEEP_EXECUTABLE [DIGEST_EXECUTABLE]
# Exit status 77 (skipped) only where the check cannot run: on a machine that
# is not x86-64, whose sweep QEMU's x86-64 emulation cannot run. On x86-64 a
# missing qemu-x86_64 is a failure.
set -euo pipefail

sweep=$1
digest=${2:-}
if [[ $(uname -m) != x86_64 ]]; then
    echo "skipped: the other x86-64 CPUs run this machine's sweep, and this one is $(uname -m)"
    exit 77
fi
if ! command -v qemu-x86_64 >/dev/null; then
    echo "FAIL: qemu-x86_64 not found (Debian's qemu-user; BENCH_TEST_TOOLS=1" \
        "scripts/setup.sh --install-only installs it)" >&2
    exit 1
fi

arguments=(--seed 2026 -c 0:2:0.5 -t 0.5:10:3 -n 100)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$sweep" "${arguments[@]}" --engine scalar -o "$work/here.csv" 2>/dev/null
status=0
compare() {
    local label=$1
    shift
    if "$@" "${arguments[@]}" -o "$work/$label.csv" 2>"$work/$label.err" \
            && cmp -s "$work/here.csv" "$work/$label.csv"; then
        echo "same CSV: $label"
    else
        echo "FAIL: $label differs or failed:" >&2
        cat "$work/$label.err" >&2
        status=1
    fi
}
for engine in avx2 avx512; do
    if "$sweep" --engine "$engine" -n 1 -c 1 -t 1 -o /dev/null 2>/dev/null; then
        compare "this CPU, $engine" "$sweep" --engine "$engine"
    fi
done
compare "Westmere (no AVX, no FMA), its widest engine" qemu-x86_64 -cpu Westmere "$sweep"
compare "Haswell (AVX2, FMA), avx2" qemu-x86_64 -cpu Haswell "$sweep" --engine avx2

if [[ -n $digest ]]; then
    # shellcheck source=golden/golden.sh
    source "$(dirname "${BASH_SOURCE[0]}")/golden/golden.sh"
    read -r -a sweepArguments <<<"$(golden_command sweep)"
    what="Westmere, golden sweep, --engine sse2"
    got=$(qemu-x86_64 -cpu Westmere "$sweep" "${sweepArguments[@]:1}" --engine sse2 \
              2>"$work/golden.err" | sha256sum | cut -d' ' -f1) || true
    if [[ $got == "$(golden_value sweep)" ]]; then
        echo "same as the table: $what"
    else
        cat "$work/golden.err" >&2
        golden_mismatch sweep "$what" "$got"
        status=1
    fi
    for engine in sse2 scalar; do
        what="Westmere, digest, --engine $engine"
        got=$(qemu-x86_64 -cpu Westmere "$digest" --engine "$engine" 2>&1) || true
        if [[ $got == "$(golden_value digest)" ]]; then
            echo "same as the table: $what"
        else
            golden_mismatch digest "$what" "$got"
            status=1
        fi
    done
    # Every law against every target motion, on every engine of each CPU.
    start=$SECONDS
    golden_digest_pairs "on Westmere" "-j 2" "" -- qemu-x86_64 -cpu Westmere "$digest" || status=1
    golden_digest_pairs "on Haswell" "-j 2" "" -- qemu-x86_64 -cpu Haswell "$digest" || status=1
    echo "every law against every target under QEMU: $((SECONDS - start)) s"
    # The engagement models' digests, on every engine of each CPU.
    golden_digest_models "on Westmere" "-j 2" "" -- qemu-x86_64 -cpu Westmere "$digest" || status=1
    golden_digest_models "on Haswell" "-j 2" "" -- qemu-x86_64 -cpu Haswell "$digest" || status=1
fi
exit $status
