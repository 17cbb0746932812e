#!/usr/bin/env bash
# The golden outputs (tests/golden/golden.txt) on this machine: every entry on
# every engine this CPU runs, at 1, 2 and 3 threads, and the digest of every
# law against every target motion (digest-LAW-TARGET) and every engagement
# model's digest (model-*) likewise. The trace replays one
# engagement on the one-lane reference and takes neither, so it runs once.
# pursuit-digest's hashing is checked against coreutils' sha256sum on the
# bytes it hashes.
#
#   tst_golden.sh [--quick] SWEEP TRACE DIGEST
# --quick (the sanitized build): the entries but the sweep, at 2 threads only.
set -euo pipefail

quick=0
if [[ ${1:-} == --quick ]]; then
    quick=1
    shift
fi
declare -A program=([interception-sweep]=$1 [interception-trace]=$2 [pursuit-digest]=$3)
# shellcheck source=golden/golden.sh
source "$(dirname "${BASH_SOURCE[0]}")/golden/golden.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t engines < <("${program[pursuit-digest]}" --list-engines)
threads=(1 2 3)
entries=(sweep envelope trace digest effort)
if ((quick)); then
    threads=(2)
    entries=(envelope trace digest effort)
fi
echo "engines: ${engines[*]}; threads: ${threads[*]}"

status=0
# check NAME EXTRA...: runs NAME's command with EXTRA arguments and compares.
check() {
    local name=$1 got
    shift
    local -a command
    read -r -a command <<<"$(golden_command "$name")"
    command[0]=${program[${command[0]}]}
    if ! "${command[@]}" "$@" >"$work/out" 2>"$work/err"; then
        echo "FAIL golden '$name': ${command[*]} $* failed:" >&2
        cat "$work/err" >&2
        status=1
        return
    fi
    if [[ $name == digest ]]; then
        got=$(cat "$work/out")
    else
        got=$(sha256sum <"$work/out" | cut -d' ' -f1)
    fi
    if [[ $got == "$(golden_value "$name")" ]]; then
        echo "same: $name $*"
    else
        golden_mismatch "$name" "$(golden_command "$name") $*" "$got"
        status=1
    fi
}

for name in "${entries[@]}"; do
    if [[ $name == trace ]]; then
        check "$name"
        continue
    fi
    for engine in "${engines[@]}"; do
        for count in "${threads[@]}"; do
            check "$name" --engine "$engine" -j "$count"
        done
    done
done

# Every law against every target motion that the digest lists, each with its
# line in the table, on every engine and thread count.
for count in "${threads[@]}"; do
    golden_digest_pairs "on this machine" "-j $count" "" -- "${program[pursuit-digest]}" || status=1
done
# And under the engagement models of the table's model-* lines.
for count in "${threads[@]}"; do
    golden_digest_models "on this machine" "-j $count" "" -- "${program[pursuit-digest]}" || status=1
done

# A pair's line that runs another pair's command fails before anything runs:
# a stand-in digest that lists one pair, against a table whose line for it
# was pasted from another.
stand_in() {
    case $1 in
    --list-laws) echo lead ;;
    --list-targets) echo weave ;;
    --list-engines) echo scalar ;;
    *) echo "ran $*" ;;
    esac
}
sed 's/^digest-lead-weave .*$/digest-lead-weave 00  pursuit-digest --law lead --target drift -n 72/' \
    "$GOLDEN_TABLE" >"$work/pasted.txt"
pasted=$(GOLDEN_TABLE=$work/pasted.txt golden_digest_pairs "pasted" "" "" -- stand_in 2>&1) \
    && echo "FAIL: a pair's line with another pair's command passed" >&2 && status=1
if [[ $pasted != *"runs"*"--target drift -n 72"*"instead of"*"--target weave -n 72"* \
    || $pasted == *"ran "* ]]; then
    printf 'FAIL: a pasted pair line was not refused before running:\n%s\n' "$pasted" >&2
    status=1
fi

# The digest's own SHA-256 against sha256sum, on the very bytes it hashed.
line=$("${program[pursuit-digest]}" --bytes "$work/bytes")
if [[ $line != "$(sha256sum <"$work/bytes" | cut -d' ' -f1)" ]]; then
    echo "FAIL: pursuit-digest prints $line, sha256sum of its bytes differs" >&2
    status=1
fi
exit $status
