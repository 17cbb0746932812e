#!/usr/bin/env bash
# One array task of a sweep submitted by submit.sh: task K computes shard K of
# N into RUN/parts/part-K-of-N.part (written whole or not at all), with the
# program, seed and options recorded in RUN/run/. Resubmitting a task writes
# the identical part.
#
#   sbatch --array=K ... sweep.sbatch RUN
#
# The sweep runs one thread per CPU of the task unless its options say
# otherwise (its own --threads comes later and wins). Its timing line goes to
# the task's log: elapsed, user and system seconds.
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
    echo "sweep.sbatch ${version:-(version unknown)}"
}

case ${1:-} in
-h | --help)
    cat <<'EOF'
Usage: sweep.sbatch RUN   (as an array task: sbatch --array=K ... sweep.sbatch RUN)

One array task of a sweep that interception-sweep-slurm (submit.sh) submitted:
task K (SLURM_ARRAY_TASK_ID) computes shard K of N into
RUN/parts/part-K-of-N.part, with the program, seed and options recorded in
RUN/run/. Submit sweeps with submit.sh, which runs this.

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
run=${1:?usage: sweep.sbatch RUN_FOLDER}
task=${SLURM_ARRAY_TASK_ID:?not an array task}

# The most shards interception-sweep --shard takes.
max_shards=1000000

# The records are data: the shard count is checked, not evaluated.
IFS= read -r -d '' program <"$run/run/program"
IFS= read -r -d '' seed <"$run/run/seed"
IFS= read -r -d '' shards <"$run/run/shards" || true
if [[ ! $shards =~ ^0*([1-9][0-9]{0,6})$ ]] || ((10#${BASH_REMATCH[1]} > max_shards)); then
    echo "sweep.sbatch: '$run/run/shards' does not hold a shard count" >&2
    exit 2
fi
mapfile -t -d '' options <"$run/run/sweep-options"

threads=${SLURM_CPUS_PER_TASK:-${SLURM_CPUS_ON_NODE:-1}}
part=$run/parts/part-$task-of-$shards.part
echo "shard $task of $shards on $(hostname -s), job ${SLURM_JOB_ID:-?}, $threads thread(s): $part"

status=0
TIMEFORMAT="shard $task of $shards: %3R s elapsed, %3U s user, %3S s system"
time "$program" --threads "$threads" "${options[@]}" \
    --seed "$seed" --shard "$task/$shards" -o "$part" || status=$?
if ((status != 0)); then
    echo "shard $task of $shards failed with exit status $status" >&2
elif [[ ! -s $part ]]; then
    # An option in the records that only prints (--help, --version) exits 0
    # too: without its part the task has not done its work.
    echo "shard $task of $shards: the program exited 0 but wrote no part" >&2
    status=1
fi
exit "$status"
