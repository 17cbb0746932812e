#!/usr/bin/env bash
# A sweep submitted through scripts/slurm/submit.sh to a real Slurm: a private
# single-node cluster (scripts/slurm/privatecluster.sh) on loopback, with its
# own munged, slurmctld and slurmd, all stopped at the end. Checks that
#  - the 4-task array and its merge give the bytes of one machine's run with
#    the same options and the seed submit.sh drew (CSV and heatmap), through
#    a run folder and file names that a shell would mangle;
#  - a task resubmitted alone through RUN/resubmit.sh writes the identical
#    part, and its new merge the identical CSV;
#  - options every task would refuse are refused before anything is submitted;
#  - a run whose tasks fail never runs its merge.
#
#   tst_slurmcluster.sh SWEEP_EXECUTABLE
#   tst_slurmcluster.sh --stand-in    a small bash stand-in for the program
#
# Exit status 77 (skipped) when not root; a missing Slurm or munge fails.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/slurm/privatecluster.sh
source "$root/scripts/slurm/privatecluster.sh"

program=${1:?usage: tst_slurmcluster.sh SWEEP_EXECUTABLE|--stand-in}
# Skipped only where it cannot run (not root); a missing program fails.
unusable=0
why=$(privatecluster_unusable) || unusable=$?
if ((unusable == 77)); then
    echo "SKIP: private Slurm cluster: $why"
    exit 77
elif ((unusable != 0)); then
    echo "FAIL: private Slurm cluster: $why" >&2
    exit 1
fi

work=$(mktemp -d)
cleanup() {
    privatecluster_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Logs of a run that went wrong.
show_logs() {
    local log
    for log in "$1"/logs/*; do
        [[ -f $log ]] || continue
        echo "--- $log" >&2
        tail -n 20 "$log" >&2
    done
}

# Stands in for interception-sweep's shards and merge: 8 cells, one row each
# naming the seed and the options as received; shard K of N holds the rows C
# with C % N == K, and the merge puts them back in order. -n 0 is refused.
write_stand_in() {
    cat >"$1" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
shard= out=- heatmap= metric=capture-rate seed=1 merge=0 options=() parts=()
while (($#)); do
    case $1 in
    --shard) shard=$2; shift 2 ;;
    -o | --output) out=$2; shift 2 ;;
    --heatmap) heatmap=$2; shift 2 ;;
    --heatmap-metric) metric=$2; shift 2 ;;
    -s | --seed) seed=$2; seeded=1; shift 2 ;;
    -j | --threads) shift 2 ;;
    -n) [[ $2 != 0 ]] || { echo "stand-in: --engagements: '0' is not a count" >&2; exit 2; }
        options+=("$1" "$2"); shift 2 ;;
    --merge) merge=1; shift ;;
    --merge-list) merge=1; mapfile -t listed <"$2"; parts+=("${listed[@]}"); shift 2 ;;
    *) if ((merge)); then parts+=("$1"); else options+=("$1"); fi; shift ;;
    esac
done
emit() {
    if [[ $1 == - ]]; then cat; else cat >"$1.tmp$$" && mv "$1.tmp$$" "$1"; fi
}
if ((merge)); then
    for part in "${parts[@]}"; do
        [[ -f $part ]] || { echo "stand-in: --merge: no part '$part'" >&2; exit 2; }
    done
    rows=$(for part in "${parts[@]}"; do tail -n +2 "$part"; done | sort -k2,2n)
else
    if [[ -n $shard && -z ${seeded:-} ]]; then echo "stand-in: --shard needs --seed" >&2; exit 2; fi
    k=${shard%/*} n=${shard#*/}
    rows=$(for ((c = 0; c < 8; c++)); do
        if [[ -z $shard ]] || ((c % n == k)); then
            printf 'cell %d: seed %s:' "$c" "$seed"; printf ' %q' "${options[@]}"; echo
        fi
    done)
    [[ -z $shard ]] || rows=$(printf 'shard %s\n%s' "$shard" "$rows")
fi
printf '%s\n' "$rows" | emit "$out"
[[ -z $heatmap ]] || { echo "$metric"; printf '%s\n' "$rows" | sha256sum; } | emit "$heatmap"
EOF
    chmod +x "$1"
}

if [[ $program == --stand-in ]]; then
    program=$work/bin/interception-sweep
    mkdir -p "$work/bin"
    write_stand_in "$program"
    echo "(with the stand-in program)"
fi

privatecluster_start "$work/cluster" || {
    echo "FAIL: the private cluster did not start" >&2
    exit 1
}

# Every wait for a job draws on one budget, so that the test ends (and stops
# its daemons) well within CTest's timeout even when jobs never finish.
deadline=$((SECONDS + 150))
wait_job() {
    local left=$((deadline - SECONDS))
    privatecluster_wait_job "$1" $((left > 1 ? left : 1))
}

submit=$root/scripts/slurm/submit.sh
grid=(-c 0:2:0.25 -t 0.5:10:1.5 -n 200)

# The field after "LABEL: " in submit.sh's output.
field() {
    sed -n "s/^$1: \([^ ]*\).*/\1/p" <<<"$2" | head -n 1
}

# --- the run: a folder and a heatmap name full of shell syntax ---------------
run="$work/run %j 'q' \$(touch pwned) dir"
mkdir -p "$work/here"
cd "$work/here" || exit 1
heatmap='heat map $(touch pwned).png'
if ! output=$(bash "$submit" --shards 4 --out "$run" --program "$program" --time 5 \
        -- "${grid[@]}" --heatmap "$heatmap" --heatmap-metric median-time 2>&1); then
    echo "$output" >&2
    echo "FAIL: submit.sh failed" >&2
    exit 1
fi
echo "$output"
seed=$(field seed "$output")
array=$(field "array job" "$output")
merge=$(field "merge job" "$output")
if [[ ! $seed =~ ^[0-9]+$ || ! $array =~ ^[0-9]+$ || ! $merge =~ ^[0-9]+$ ]]; then
    echo "FAIL: no seed or job ids in submit.sh's output" >&2
    exit 1
fi

state=$(wait_job "$merge")
if [[ $state != "COMPLETED x1" ]]; then
    show_logs "$run"
    echo "FAIL: merge job $merge: ${state:-did not end}" >&2
    exit 1
fi
echo "array job $array: $(wait_job "$array")"

"$program" "${grid[@]}" --seed "$seed" -o "$work/one.csv" \
    --heatmap "$work/one.png" --heatmap-metric median-time 2>"$work/one.err" \
    || { cat "$work/one.err" >&2; fail "the run on one machine failed"; }
cmp "$work/one.csv" "$run/sweep.csv" && echo "same CSV as one machine's run, seed $seed" \
    || fail "the merged CSV differs from one machine's"
cmp "$work/one.png" "$work/here/$heatmap" && echo "same heatmap" \
    || fail "the merged heatmap differs from one machine's"
for ((k = 0; k < 4; k++)); do
    [[ -s $run/parts/part-$k-of-4.part ]] || fail "part $k of 4 is missing"
done
if [[ -n $(find "$work" -name pwned) ]]; then
    fail "a file name was run by a shell"
fi

# --- one task again, alone ---------------------------------------------------
part=$run/parts/part-2-of-4.part
cp "$part" "$work/part-2.before"
rm -f "$part" "$run/sweep.csv"
if output=$(bash "$run/resubmit.sh" 2 2>&1); then
    echo "$output"
    merge=$(field "merge job" "$output")
    state=$(wait_job "${merge:-0}")
    if [[ $state == "COMPLETED x1" ]]; then
        cmp "$work/part-2.before" "$part" && echo "resubmitted task 2: the identical part" \
            || fail "the resubmitted task wrote another part"
        cmp "$work/one.csv" "$run/sweep.csv" && echo "the new merge: the same CSV" \
            || fail "the merge after the resubmission differs"
    else
        show_logs "$run"
        fail "merge job ${merge:-?} after the resubmission: ${state:-did not end}"
    fi
else
    echo "$output" >&2
    fail "resubmit.sh 2 failed"
fi
# Without tasks: those whose part is missing; here none.
output=$(bash "$run/resubmit.sh" 2>&1)
[[ $output == "every part is there"* ]] || fail "resubmit.sh with every part there: $output"

# --- options every task would refuse: nothing submitted -----------------------
refused=$work/refused
if output=$(bash "$submit" --shards 2 --out "$refused" --program "$program" -- -n 0 2>&1); then
    fail "submit.sh submitted a run with -n 0"
elif [[ $output != "interception-sweep: --engagements"* || -e $refused ]]; then
    echo "$output" >&2
    fail "submit.sh did not refuse -n 0 up front with the program's message"
else
    echo "options every task would refuse: nothing submitted"
fi

# --- failing tasks: no merge -------------------------------------------------
# A program that passes submit.sh's checks of the options and then fails in
# every task (those write RUN/parts/part-K-of-N.part), as a lost node or a
# full disk would make it.
failing=$work/failing-sweep
printf '#!/bin/bash\n[[ " $* " != *"/parts/part-"* ]] && exec %q "$@"\nexit 2\n' \
    "$program" >"$failing"
chmod +x "$failing"
failed=$work/failed
output=$(bash "$submit" --shards 2 --out "$failed" --program "$failing" -- -n 5 2>&1)
array=$(field "array job" "$output")
merge=$(field "merge job" "$output")
if [[ $array =~ ^[0-9]+$ && $merge =~ ^[0-9]+$ ]]; then
    state=$(wait_job "$merge")
    if [[ $state == "CANCELLED x1" ]]; then
        echo "failed tasks: merge job cancelled"
    else
        fail "merge after failed tasks: ${state:-did not end}, not cancelled"
    fi
    [[ ! -e $failed/sweep.csv ]] || fail "a CSV from tasks that failed"
    grep -q "shard 0 of 2 failed with exit status 2" "$failed"/logs/shard-0-*.log \
        || fail "the failed task's log does not say so"
else
    echo "$output" >&2
    fail "submit.sh of the failing run"
fi

if ((failures)); then
    exit 1
fi
echo "PASS"
