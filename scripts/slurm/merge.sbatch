#!/usr/bin/env bash
# The merge job of a sweep submitted by submit.sh: joins RUN/parts/part-K-of-N.part,
# K = 0 to N-1, into the CSV (and the heatmap) recorded in RUN/run/merge-outputs.
# The program refuses (exit 2, one line) parts that are missing or that do not
# belong to one run.
#
#   sbatch ... merge.sbatch RUN
set -euo pipefail

run=${1:?usage: merge.sbatch RUN_FOLDER}

IFS= read -r -d '' program <"$run/run/program"
IFS= read -r -d '' shards <"$run/run/shards"
mapfile -t -d '' outputs <"$run/run/merge-outputs"

parts=()
for ((task = 0; task < shards; task++)); do
    parts+=("$run/parts/part-$task-of-$shards.part")
done
echo "merge of $shards parts on $(hostname -s), job ${SLURM_JOB_ID:-?}"

status=0
TIMEFORMAT="merge: %3R s elapsed, %3U s user, %3S s system"
time "$program" --merge "${parts[@]}" "${outputs[@]}" || status=$?
if ((status != 0)); then
    echo "merge failed with exit status $status" >&2
fi
exit "$status"
