#!/usr/bin/env bash
# The merge job of a sweep submitted by submit.sh: joins RUN/parts/part-K-of-N.part,
# K = 0 to N-1, into the CSV (and the heatmap) recorded in RUN/run/merge-outputs.
# The program refuses (exit 2, one line) parts that are missing or that do not
# belong to one run.
#
# The parts' names go to the program in a file, RUN/run/merge-parts (one a
# line, relative to RUN, where the program runs): a million of them would not
# fit on a command line. A program without --merge-list gets them as
# arguments.
#
#   sbatch ... merge.sbatch RUN
set -euo pipefail

run=${1:?usage: merge.sbatch RUN_FOLDER}

# The most shards interception-sweep --shard takes.
max_shards=1000000

# The records are data: the shard count is checked before any arithmetic.
IFS= read -r -d '' program <"$run/run/program"
IFS= read -r -d '' shards <"$run/run/shards" || true
if [[ ! $shards =~ ^0*([1-9][0-9]{0,6})$ ]] || ((10#${BASH_REMATCH[1]} > max_shards)); then
    echo "merge.sbatch: '$run/run/shards' does not hold a shard count" >&2
    exit 2
fi
shards=$((10#${BASH_REMATCH[1]}))
mapfile -t -d '' outputs <"$run/run/merge-outputs"

[[ $run == /* ]] || run=./$run
cd -- "$run"
echo "merge of $shards parts on $(hostname -s), job ${SLURM_JOB_ID:-?}"

status=0
TIMEFORMAT="merge: %3R s elapsed, %3U s user, %3S s system"
help=$("$program" --help 2>/dev/null) || true
if [[ $help == *--merge-list* ]]; then
    list=run/merge-parts
    for ((task = 0; task < shards; task++)); do
        echo "parts/part-$task-of-$shards.part"
    done >"$list"
    time "$program" --merge-list "$list" "${outputs[@]}" || status=$?
else
    parts=()
    for ((task = 0; task < shards; task++)); do
        parts+=("parts/part-$task-of-$shards.part")
    done
    time "$program" --merge "${parts[@]}" "${outputs[@]}" || status=$?
fi
if ((status != 0)); then
    echo "merge failed with exit status $status" >&2
fi
exit "$status"
