#!/usr/bin/env bash
# The merge job of a sweep submitted by submit.sh: joins RUN/parts/part-K-of-N.part,
# K = 0 to N-1, into the CSV (and the heatmap) recorded in RUN/run/merge-outputs.
# The program refuses (exit 2, one line) parts that are missing or that do not
# belong to one run. The record holds the run's --plugin options too: the
# merge reads a plugin's law only with that very plugin loaded.
#
# The parts' names go to the program in a file, RUN/run/merge-parts (one a
# line, relative to RUN, where the program runs), through --merge-list: as
# arguments, a hundred thousand of them would already be too long a command
# line for exec.
#
#   sbatch ... merge.sbatch RUN
set -euo pipefail

# The project's version, as its programs print it: filled in when installed,
# else read from the source tree this script is part of. Each script holds
# its own copy: Slurm runs a batch script from a copy of its own, alone.
print_version() {
    local version=@PROJECT_VERSION@ here
    if [[ ! $version =~ ^[0-9][0-9.]*$ ]]; then
        here=$(dirname -- "$(readlink -f -- "${BASH_SOURCE[0]}")")
        version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' \
            "$here/../../CMakeLists.txt" 2>/dev/null) || true
    fi
    echo "merge.sbatch ${version:-(version unknown)}"
}

case ${1:-} in
-h | --help)
    cat <<'EOF'
Usage: merge.sbatch RUN   (as a job: sbatch ... merge.sbatch RUN)

The merge job of a sweep that interception-sweep-slurm (submit.sh) submitted:
joins RUN/parts/part-K-of-N.part, K = 0 to N-1, into the CSV (and heatmap)
recorded in RUN/run/merge-outputs. Submit sweeps with submit.sh, which runs
this.

  -h, --help   this help
  --version    the version
EOF
    exit 0
    ;;
--version)
    print_version
    exit 0
    ;;
esac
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
# The names by seq, not a loop of bash's: a million of them in 0.2 CPU seconds
# rather than 6.
list=run/merge-parts
seq -f "parts/part-%.0f-of-$shards.part" 0 $((shards - 1)) >"$list"
time "$program" --merge-list "$list" "${outputs[@]}" || status=$?
if ((status != 0)); then
    echo "merge failed with exit status $status" >&2
elif [[ ${outputs[0]:-} == -o && ! -e ${outputs[1]:-} ]]; then
    # An option in the records that only prints exits 0 too.
    echo "merge: the program exited 0 but wrote no '${outputs[1]:-}'" >&2
    status=1
fi
exit "$status"
