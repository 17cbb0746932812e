#!/usr/bin/env bash
# The sweep on a Slurm cluster against the same sweep on one machine, on a
# private single-node cluster (scripts/slurm/privatecluster.sh): the full
# slider grid (201 x 100 cells) as 2 array tasks through scripts/slurm/submit.sh
# beside one run of one thread, and the merge of the tasks' 2 parts. Prints
# the figures; asserts nothing about time (it fails only when the cluster's CSV
# differs from one machine's or a job fails).
#
#   bench/slurm/cluster-bench.sh [--engagements N] [--smoke] [SWEEP]
#
# SWEEP defaults to the build's (BUILD_DIR, default build/). --engagements sets
# the engagements per cell (default 100); --smoke runs a small grid for a
# moment. Needs root (exit 77 otherwise), slurm-wlm and munge (exit 1 without).
#
# CPU time: without accounting there is no sacct, so every task times its
# program with bash's time (user and system seconds of the process and its
# threads, in the task's log, see sweep.sbatch); the run on one machine is
# timed the same way. Each task and the one-machine run get one thread.
set -uo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/slurm/privatecluster.sh
source "$ROOT/scripts/slurm/privatecluster.sh"

engagements=100
smoke=0
sweep=
while (($#)); do
    case $1 in
    --engagements) engagements=${2:?--engagements needs a count}; shift 2 ;;
    --smoke) smoke=1; shift ;;
    -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) sweep=$1; shift ;;
    esac
done
sweep=${sweep:-${BUILD_DIR:-$ROOT/build}/tools/sweep/interception-sweep}
[[ -x $sweep ]] || { echo "cluster-bench: no program at $sweep" >&2; exit 1; }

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

if ((smoke)); then
    grid=(-c 0:2:0.5 -t 0.1:10:4.9 -n 10)
else
    grid=(-c 0:2:0.01 -t 0.1:10:0.1 -n "$engagements")
fi
seed=20260101
shards=2

work=$(mktemp -d)
cleanup() {
    privatecluster_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

privatecluster_start "$work/cluster" || exit 1

now() {
    date +%s.%N
}
# Elapsed, user and system seconds of the command, as three numbers on stdout.
timed() {
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1
}
# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "cores: $(nproc), load average before: $(cut -d' ' -f1 /proc/loadavg)"
echo "sweep: ${grid[*]}, seed $seed; $shards array tasks of 1 CPU against one run of 1 thread"

# --- one machine -------------------------------------------------------------
read -r one_real one_user one_sys < <(timed "$sweep" "${grid[@]}" -j 1 --seed "$seed" -o "$work/one.csv")
[[ -s $work/one.csv ]] || { echo "cluster-bench: the run on one machine failed" >&2; exit 1; }

# --- the array ---------------------------------------------------------------
run=$work/run
start=$(now)
output=$(bash "$ROOT/scripts/slurm/submit.sh" --shards "$shards" --cpus-per-task 1 \
    --out "$run" --program "$sweep" -- "${grid[@]}" --seed "$seed") \
    || { echo "cluster-bench: submit.sh failed: $output" >&2; exit 1; }
merge=$(sed -n 's/^merge job: \([0-9]*\).*/\1/p' <<<"$output")
# A smoke run must end (and stop the daemons) within a test's timeout.
state=$(privatecluster_wait_job "${merge:-0}" $((smoke ? 120 : 3600)))
finish=$(now)
if [[ $state != "COMPLETED x1" ]]; then
    echo "cluster-bench: merge job ${merge:-?}: ${state:-did not end}" >&2
    tail -n 5 "$run"/logs/* >&2
    exit 1
fi
if ! cmp -s "$work/one.csv" "$run/sweep.csv"; then
    echo "cluster-bench: the cluster's CSV differs from one machine's" >&2
    exit 1
fi

# "shard K of N: R s elapsed, U s user, S s system" in each task's log.
shard_rows=()
sum_user=0
sum_sys=0
for ((k = 0; k < shards; k++)); do
    line=$(grep -h "^shard $k of $shards: " "$run"/logs/shard-"$k"-*.log | tail -n 1)
    read -r real user sys < <(sed 's/.*: \([0-9.]*\) s elapsed, \([0-9.]*\) s user, \([0-9.]*\) s system/\1 \2 \3/' <<<"$line")
    shard_rows+=("$k $real $user $sys")
    sum_user=$(awk -v a="$sum_user" -v b="$user" 'BEGIN { print a + b }')
    sum_sys=$(awk -v a="$sum_sys" -v b="$sys" 'BEGIN { print a + b }')
done
merge_job=$(grep -h '^merge: ' "$run"/logs/merge-*.log | sed 's/merge: \([0-9.]*\) s elapsed.*/\1/')

# --- the merge of the full grid's parts, here, 5 times --------------------------
parts=()
for ((k = 0; k < shards; k++)); do
    parts+=("$run/parts/part-$k-of-$shards.part")
done
merges=()
for _ in 1 2 3 4 5; do
    merges+=("$(timed "$sweep" --merge "${parts[@]}" -o "$work/merged.csv")")
done
cmp -s "$work/one.csv" "$work/merged.csv" || { echo "cluster-bench: the merge here differs" >&2; exit 1; }
merge_real=$(printf '%s\n' "${merges[@]}" | awk '{ print $1 }' | median)
merge_cpu=$(printf '%s\n' "${merges[@]}" | awk '{ print $2 + $3 }' | median)
part_bytes=$(cat "${parts[@]}" | wc -c)

# --- figures -----------------------------------------------------------------
one_cpu=$(awk -v u="$one_user" -v s="$one_sys" 'BEGIN { print u + s }')
tasks_cpu=$(awk -v u="$sum_user" -v s="$sum_sys" 'BEGIN { print u + s }')
echo
echo "| run | elapsed (s) | user (s) | system (s) | CPU (s) | CPU / one machine's |"
echo "|---|---:|---:|---:|---:|---:|"
printf '| one machine, 1 thread | %.2f | %.2f | %.2f | %.2f | 1.000 |\n' \
    "$one_real" "$one_user" "$one_sys" "$one_cpu"
for row in "${shard_rows[@]}"; do
    read -r k real user sys <<<"$row"
    printf '| task %d of %d | %.2f | %.2f | %.2f | %.2f | |\n' "$k" "$shards" "$real" "$user" "$sys" \
        "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')"
done
printf '| %d tasks together | %.2f (submission to merged CSV) | %.2f | %.2f | %.2f | %.3f |\n' \
    "$shards" "$(awk -v a="$start" -v b="$finish" 'BEGIN { print b - a }')" "$sum_user" "$sum_sys" \
    "$tasks_cpu" "$(awk -v a="$tasks_cpu" -v b="$one_cpu" 'BEGIN { print (b > 0) ? a / b : 0 }')"
echo
echo "| merge of the $shards parts ($part_bytes bytes) | elapsed (s) | CPU (s) |"
echo "|---|---:|---:|"
printf '| here, median of 5 | %.3f | %.3f |\n' "$merge_real" "$merge_cpu"
printf '| the merge job | %.3f | |\n' "${merge_job:-0}"
echo
printf 'tasks CPU / one machine CPU: %.3f (target: within 5 %%, 0.95 to 1.05)\n' \
    "$(awk -v a="$tasks_cpu" -v b="$one_cpu" 'BEGIN { print (b > 0) ? a / b : 0 }')"
printf 'merge of the parts: %.3f s (target: under 1 s)\n' "$merge_real"
echo "CSV from the cluster: the same bytes as one machine's"
