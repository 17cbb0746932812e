#!/usr/bin/env bash
# Runs a big interception-sweep on a Slurm cluster: an array job whose task K
# computes shard K of N, and a merge job that joins the parts into the CSV
# that one machine would have written. See usage() below.
set -euo pipefail

# The batch scripts are beside this one, also when it is started through a
# link (as interception-sweep-slurm on PATH).
here=$(dirname -- "$(readlink -f -- "${BASH_SOURCE[0]}")")
me=${BASH_SOURCE[0]##*/}

# The most shards interception-sweep --shard takes.
max_shards=1000000

# The project's version, as its programs print it: filled in when installed,
# else read from the source tree this script is part of.
version=@PROJECT_VERSION@
if [[ ! $version =~ ^[0-9][0-9.]*$ ]]; then
    version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt" \
        2>/dev/null) || true
fi

usage() {
    cat <<EOF
Usage: $me [OPTIONS] [--] [SWEEP OPTIONS]
  or:  $me --resubmit RUN [TASK...]

Submits interception-sweep to Slurm as an array job of N tasks, task K writing
shard K of N to RUN/parts/part-K-of-N.part, and a merge job that starts when
every task has succeeded and writes RUN/sweep.csv, the very bytes that the
same sweep writes on one machine (and the heatmap, if asked for). Prints the
seed, both job ids and where the result will be.

Options (anywhere before a "--"):
  --shards N           number of shards, one array task each (default 8; at
                       most $max_shards, and the cluster's MaxArraySize,
                       often 1001)
  --out RUN            the run's folder, on a file system every node sees; it
                       must not exist or be empty (default: a new folder
                       sweep-DATE-TIME-XXXX in the current directory)
  --program PATH       the interception-sweep to run, at the same path on every
                       node (default: \$SWEEP if set, else the one on PATH)
  --partition NAME     partition of every job
  --account NAME       account of every job
  --qos NAME           quality of service of every job
  --time LIMIT         time limit of each task, as sbatch --time takes it
  --merge-time LIMIT   time limit of the merge job
  --cpus-per-task N    CPUs of each task; the sweep runs as many threads
                       (default 1)
  --mem SIZE           memory of each task, as sbatch --mem takes it
  --max-running M      at most M tasks at a time
  --job-name NAME      name of the array job; the merge is NAME-merge
                       (default interception-sweep)
  --sbatch OPTION      one more sbatch option for every job, e.g.
                       --sbatch=--constraint=avx512 (repeatable)
  --resubmit RUN [TASK...]
                       submits tasks of the run in RUN again, exactly as
                       recorded there (default: every task whose part is
                       missing), and a new merge job; the same as
                       bash RUN/resubmit.sh [TASK...]
  -h, --help           this help
  --version            the version

Sweep options are interception-sweep's (see interception-sweep --help), e.g.
-c 0:2:0.01 -t 0.1:10:0.1 -n 1000 --seed 42 --heatmap map.png. The tasks get
the grid options (--param, or its former name --axis, and --over among them);
-o/--output FILE (default RUN/sweep.csv), --heatmap FILE, --heatmap-metric M
and --heatmap-axes A,B go to the merge, relative names taken from the current
directory. Before
anything is submitted, interception-sweep --check-only checks every option
against the whole run (the heatmap's axes against its grid among them) and a
merge of a one-cell run checks the outputs. --plugin FILE
goes to the tasks and to the merge, made absolute: the plugin must be at that
path on every node (as must the folders of INTERCEPTION_BENCH_PLUGIN_PATH,
which the jobs get with the rest of the environment). Options that
run no sweep (--help, --version) are refused: nothing is submitted. Every task
runs with one seed: --seed's, or one drawn here and printed. The options reach
the program as given, never through a shell; they are recorded in RUN/run/
with the program and the seed, and read back as data.

In RUN: parts/ (the parts), logs/ (one log per task and per merge, with the
time each took), resubmit.sh, commands.txt (the commands the jobs run, and the
merge by hand: bash RUN/run/merge.sbatch RUN, which runs the merge job's
command on this machine).
EOF
}

fail() {
    echo "$me: $*" >&2
    exit 2
}

# Quoted for a shell, for the lines a user may copy.
quoted() {
    local out
    printf -v out '%q ' "$@"
    echo "${out% }"
}

# NUL-terminated records: read back by sweep.sbatch and merge.sbatch without
# any shell evaluation.
write_records() {
    local file=$1
    shift
    if (($#)); then
        printf '%s\0' "$@" >"$file"
    else
        : >"$file"
    fi
}

read_record() {
    IFS= read -r -d '' "$1" <"$2"
}

# Sets the variable named $1 to the name $2 made absolute, from the current
# directory. Through printf -v, not $( ): a name may end in a newline.
absolute() {
    if [[ $2 == /* ]]; then
        printf -v "$1" '%s' "$2"
    else
        printf -v "$1" '%s' "$PWD/$2"
    fi
}

# Sets the variable named $1 to the physical path of the folder $2, trailing
# newlines kept, and never taking "-" for cd's previous folder.
physical_dir() {
    local dir=$2 path
    [[ $dir == /* ]] || dir=./$dir
    path=$(cd -- "$dir" && pwd -P && echo .) || return 1
    printf -v "$1" '%s' "${path%$'\n.'}"
}

# A shard count read back from a run's record, checked as data: bash would
# evaluate anything else in arithmetic, command substitutions included.
read_shards() {
    read_record shards "$1/run/shards" && valid_shards "$shards" \
        || fail "'$1/run/shards' does not hold a shard count; is this a run of $me?"
    shards=$((10#$shards))
}

# Whether $1 is a count of shards the sweep takes: 1 to max_shards, in
# decimal digits (leading zeros allowed), checked before any arithmetic.
valid_shards() {
    [[ $1 =~ ^0*([1-9][0-9]{0,6})$ ]] && ((10#${BASH_REMATCH[1]} <= max_shards))
}

# The job id from sbatch --parsable (which may add ";cluster").
submit_job() {
    local out
    out=$(sbatch --parsable "$@") || return 1
    echo "${out%%;*}"
}

# The merge job of the run in $run, waiting on DEPENDENCY ($1); sets merge.
# If sbatch refuses it, the array job $2 (described as $3) is cancelled.
submit_merge() {
    if ! merge=$(submit_job --dependency="$1" --kill-on-invalid-dep=yes \
        --job-name="$name-merge" --output="$(log_pattern "$run/logs")/merge-%j.log" \
        "${merge_options[@]}" "$run/run/merge.sbatch" "$run"); then
        scancel "$2" 2>/dev/null || true
        echo "$me: sbatch refused the merge job; $3 cancelled" >&2
        exit 1
    fi
    echo "merge $merge" >>"$run/run/jobs"
}

# sbatch treats % in file names as a pattern.
log_pattern() {
    echo "${1//%/%%}"
}

# --- resubmission ------------------------------------------------------------
resubmit() {
    local run=$1
    shift
    [[ -d $run/run ]] || fail "--resubmit: '$run' is not a run folder of $me (no run/ in it)"
    physical_dir run "$run" || fail "--resubmit: cannot enter '$run'"
    local shards task name
    read_shards "$run"
    local tasks=()
    if (($#)); then
        local -A seen=()
        for task in "$@"; do
            # At most 7 digits before any arithmetic: bash wraps longer numbers around.
            [[ $task =~ ^0*([0-9]{1,7})$ ]] && ((10#${BASH_REMATCH[1]} < shards)) \
                || fail "--resubmit: '$task' is not a task of this run (0 to $((shards - 1)))"
            task=$((10#${BASH_REMATCH[1]}))
            [[ -n ${seen[$task]:-} ]] || tasks+=("$task")
            seen[$task]=1
        done
    else
        for ((task = 0; task < shards; task++)); do
            [[ -e $run/parts/part-$task-of-$shards.part ]] || tasks+=("$task")
        done
        if ((${#tasks[@]} == 0)); then
            echo "every part is there; merge by hand with: $(<"$run/run/merge-command")"
            return 0
        fi
    fi
    read_record name "$run/run/job-name"
    local task_options merge_options
    mapfile -t -d '' task_options <"$run/run/task-sbatch-options"
    mapfile -t -d '' merge_options <"$run/run/merge-sbatch-options"

    # Jobs of this run still queued: a merge still pending would wait for a
    # task that failed, and the new merge must also wait for tasks still
    # running.
    local kind id waiting=() stale=()
    while read -r kind id; do
        [[ -n $(squeue -h -j "$id" -t PENDING,RUNNING,CONFIGURING,COMPLETING,SUSPENDED -o %i 2>/dev/null) ]] \
            || continue
        if [[ $kind == array ]]; then
            waiting+=("$id")
        elif [[ -n $(squeue -h -j "$id" -t PENDING -o %i 2>/dev/null) ]]; then
            stale+=("$id")
        fi
    done <"$run/run/jobs"

    local list array merge dependency
    list=$(IFS=,; echo "${tasks[*]}")
    array=$(submit_job --array="$list" --job-name="$name" \
        --output="$(log_pattern "$run/logs")/shard-%a-%A.log" \
        "${task_options[@]}" "$run/run/sweep.sbatch" "$run") \
        || { echo "$me: sbatch refused the tasks" >&2; exit 1; }
    echo "array $array" >>"$run/run/jobs"
    dependency=afterok:$array
    for id in "${waiting[@]}"; do
        dependency+=",afterany:$id"
    done
    submit_merge "$dependency" "$array" "tasks $list"
    if ((${#stale[@]})); then
        scancel "${stale[@]}" 2>/dev/null || true
    fi
    echo "tasks: $list of $shards, array job $array"
    echo "merge job: $merge${stale[*]:+ (replaces pending merge job ${stale[*]})}"
    cat "$run/run/where"
}

# --- a new run ---------------------------------------------------------------
shards=8
out=
program=${SWEEP:-}
name=interception-sweep
cpus=1
max_running=
common=()
task_only=()
merge_only=()
sweep_args=()

# Submit options anywhere before "--"; everything else is the sweep's.
need() {
    (($2 >= 2)) || fail "$1 needs a value (see --help)"
}
while (($#)); do
    option=$1
    value=
    has_value=0
    if [[ $option == --?*=* ]]; then
        value=${option#*=}
        option=${option%%=*}
        has_value=1
    fi
    case $option in
    --shards | --out | --program | --partition | --account | --qos | --time | --merge-time | \
        --cpus-per-task | --mem | --max-running | --job-name | --sbatch)
        if ((has_value)); then
            shift
        else
            need "$option" $#
            value=$2
            shift 2
        fi
        case $option in
        --shards) shards=$value ;;
        --out) out=$value ;;
        --program) program=$value ;;
        --partition | --account | --qos) common+=("$option=$value") ;;
        --time | --mem) task_only+=("$option=$value") ;;
        --merge-time) merge_only+=("--time=$value") ;;
        --cpus-per-task) cpus=$value ;;
        --max-running) max_running=$value ;;
        --job-name) name=$value ;;
        --sbatch) common+=("$value") ;;
        esac
        ;;
    --resubmit)
        ((has_value)) && fail "--resubmit RUN [TASK...]: the folder comes as its own argument"
        need "$option" $#
        shift
        resubmit "$@"
        exit 0
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    --version)
        echo "$me ${version:-(version unknown)}"
        exit 0
        ;;
    --)
        shift
        sweep_args+=("$@")
        break
        ;;
    *)
        sweep_args+=("$1")
        shift
        ;;
    esac
done

valid_shards "$shards" || fail "--shards: '$shards' is not a count from 1 to $max_shards"
shards=$((10#$shards))
[[ $cpus =~ ^[1-9][0-9]*$ ]] || fail "--cpus-per-task: '$cpus' is not a count of 1 or more"
if [[ -n $max_running ]]; then
    [[ $max_running =~ ^[1-9][0-9]*$ ]] || fail "--max-running: '$max_running' is not a count of 1 or more"
fi

# The program, by an absolute path (the jobs may start elsewhere).
if [[ -z $program ]]; then
    program=$(command -v interception-sweep) \
        || fail "interception-sweep is not on PATH; name it with --program PATH or SWEEP=PATH"
elif [[ $program != */* ]]; then
    program=$(command -v -- "$program") || fail "--program: '$program' not found on PATH"
fi
absolute program "$program"
[[ -f $program && -x $program ]] || fail "--program: '$program' is not an executable file"

# Sorts the sweep's options: the seed, the merge's outputs, the tasks' grid.
# Short options may carry their value (-s42, -s=42) as the program allows.
seed=
seed_given=0
csv=
merge_outputs=()
checked_outputs=()
shard_options=()
i=0
take_value() {
    # $1: the option as written; sets value and advances i past it.
    if ((has_inline)); then
        value=$inline
    else
        ((i + 1 < ${#sweep_args[@]})) || fail "$1 needs a value"
        value=${sweep_args[i + 1]}
        i=$((i + 1))
    fi
}
while ((i < ${#sweep_args[@]})); do
    arg=${sweep_args[i]}
    inline=
    has_inline=1
    case $arg in
    --*=*) key=${arg%%=*} inline=${arg#*=} ;;
    -[a-z]?*) key=${arg:0:2} inline=${arg:2} inline=${inline#=} ;;
    *) key=$arg has_inline=0 ;;
    esac
    case $key in
    -s | --seed)
        take_value "$key"
        seed=$value
        seed_given=1
        ;;
    -o | --output)
        take_value "$key"
        [[ -n $value && $value != - ]] \
            || fail "$key: the result must go to a file (default RUN/sweep.csv), not '$value'"
        absolute csv "$value"
        ;;
    --heatmap)
        take_value "$key"
        [[ -n $value && $value != - ]] || fail "--heatmap: not '$value': give a file"
        absolute value "$value"
        merge_outputs+=(--heatmap "$value")
        checked_outputs+=(--heatmap "$value")
        ;;
    --heatmap-metric | --heatmap-axes)
        take_value "$key"
        merge_outputs+=("$key" "$value")
        checked_outputs+=("$key" "$value")
        ;;
    --plugin)
        take_value "$key"
        [[ -n $value ]] || fail "--plugin: empty file name"
        absolute value "$value"
        shard_options+=(--plugin "$value")
        merge_outputs+=(--plugin "$value")
        ;;
    --shard | --merge)
        fail "$key: $me makes the shards and the merge itself"
        ;;
    -h | --help)
        fail "$key among the sweep's options: see interception-sweep --help, or $me --help"
        ;;
    *)
        shard_options+=("$arg")
        ;;
    esac
    i=$((i + 1))
done

# The whole run's options checked by the program itself, the merge's outputs
# among them (--heatmap-axes against the run's grid, --heatmap-metric against
# --compare), before anything is made or submitted: its one line and exit 2.
check_run_options() {
    local status=0 err
    err=$("$program" "${shard_options[@]}" "${checked_outputs[@]}" --check-only 2>&1 >/dev/null) \
        || status=$?
    if ((status != 0)); then
        [[ -z $err ]] || printf '%s\n' "$err" >&2
        exit 2
    fi
}

seed_note=
if ((seed_given)); then
    [[ $seed =~ ^[0-9]+$ ]] || fail "--seed: '$seed' is not a seed (0 to 2^64 - 1)"
else
    seed=$(od -An -N8 -tu8 /dev/urandom | tr -d ' \n')
    seed_note=" (drawn here; give --seed $seed to run it again)"
fi

# The tasks' options checked here, before anything is submitted: the last
# shard of a million holds no cell of any grid, so this runs no engagement
# and fails, with the program's own message, exactly where a task would.
# Success is not enough: an option that only prints (--help, --version, and
# whatever the program adds of the kind) exits 0 too, and every task would
# then "succeed" without a part. So the check asks for the proof of a run,
# the part file itself, rather than matching options against a list of
# printing ones that would go stale as the program grows.
check_task_options() {
    local scratch status=0
    scratch=$(mktemp -d) || fail "cannot make a scratch folder to check the sweep's options"
    "$program" "${shard_options[@]}" --seed "$seed" --shard 999999/1000000 \
        -o "$scratch/check.part" >/dev/null 2>"$scratch/err" || status=$?
    if ((status != 0)); then
        grep -v ': seed ' "$scratch/err" >&2 || true
        rm -rf -- "$scratch"
        fail "the sweep's options above would fail in every task; nothing submitted"
    fi
    if [[ ! -s $scratch/check.part ]]; then
        rm -rf -- "$scratch"
        fail "the sweep's options $(quoted "${shard_options[@]}") run no sweep" \
            "(an option that only prints, such as --help or --version?); nothing submitted"
    fi
    rm -rf -- "$scratch"
}
check_run_options
check_task_options

# The run's folder: new, or empty. Slurm reads a backslash in a log's name as
# "no patterns here", so the folder's name must not have one.
created=1
absolute out_path "${out:-$PWD}"
[[ $out_path != *\\* ]] \
    || fail "--out: '${out:-$PWD}' has a backslash, which Slurm's log names cannot take"

# The merge's outputs, checked before anything is made: the program's own
# check of the merge options, on a one-cell run's part and with the outputs'
# names in a scratch folder; then where the outputs really go: into an
# existing folder, two different files, neither of them a part.
check_merge_outputs() {
    local scratch status=0 outputs=() options=() i name path paths=()
    [[ -z $csv ]] || outputs+=(-o "$csv")
    outputs+=("${merge_outputs[@]}")
    scratch=$(mktemp -d) || fail "cannot make a scratch folder to check the merge options"
    mkdir "$scratch/outputs"
    for ((i = 0; i < ${#outputs[@]}; i++)); do
        # The heatmap's axes are the run's: the merge checks them against
        # its parts, which a one-cell run cannot stand in for.
        if [[ ${outputs[i]} == --heatmap-axes ]]; then
            i=$((i + 1))
            continue
        fi
        options+=("${outputs[i]}")
        case ${outputs[i]} in
        -o | --heatmap)
            i=$((i + 1))
            name=${outputs[i]##*/}
            mkdir "$scratch/outputs/$i"
            options+=("$scratch/outputs/$i/${name:-x}")
            paths+=("${outputs[i - 1]}" "${outputs[i]}")
            ;;
        esac
    done
    if ! "$program" -c 0 -t 1.0 -n 1 --seed 0 --shard 0/1 -o "$scratch/check.part" \
        >/dev/null 2>"$scratch/err" \
        || ! "$program" --merge "$scratch/check.part" "${options[@]}" >/dev/null 2>"$scratch/err"; then
        status=1
        sed "s|$scratch/outputs/[0-9]*/||g" "$scratch/err" >&2
    fi
    rm -rf -- "$scratch"
    ((status == 0)) || fail "the merge options above would fail the merge; nothing submitted"

    # The run's folder and its parts/ are made below; outputs may go into the
    # former, not the latter.
    local run_dir= seen=()
    [[ -z $out ]] || run_dir=$(realpath -m -- "$out_path" && echo .)
    run_dir=${run_dir%$'\n.'}
    for ((i = 0; i < ${#paths[@]}; i += 2)); do
        path=$(realpath -m -- "${paths[i + 1]}" && echo .)
        path=${path%$'\n.'}
        if [[ -n $run_dir && ${path%/*} == "$run_dir/parts" ]]; then
            fail "${paths[i]}: '${paths[i + 1]}' is in the parts' folder, which the merge reads"
        elif [[ ${path%/*} != "$run_dir" ]]; then
            [[ -d ${path%/*} ]] || fail "${paths[i]}: the folder of '${paths[i + 1]}' does not exist"
            [[ -w ${path%/*} || (-e $path && -w $path) ]] \
                || fail "${paths[i]}: cannot write '${paths[i + 1]}'"
        fi
        for name in "${seen[@]}"; do
            [[ $name != "$path" && ! ($name -ef $path) ]] \
                || fail "${paths[i]}: '${paths[i + 1]}' is also another output of the merge"
        done
        seen+=("$path")
    done
}
check_merge_outputs
if [[ -z $out ]]; then
    out=$(mktemp -d "$PWD/sweep-$(date +%Y%m%d-%H%M%S)-XXXX")
else
    if [[ -e $out_path && ! -d $out_path ]]; then
        fail "--out: '$out' exists and is not a folder"
    fi
    [[ -e $out_path ]] && created=0
    mkdir -p -- "$out_path" || fail "--out: cannot make the folder '$out'"
    [[ -z $(ls -A -- "$out_path") ]] || fail "--out: '$out' is not empty (a run needs a folder of its own)"
fi
physical_dir run "$out" || fail "--out: cannot enter '$out'"
csv=${csv:-$run/sweep.csv}
merge_outputs=(-o "$csv" "${merge_outputs[@]}")
mkdir -p "$run"/{run,parts,logs}

# The record of the run: everything a task or a resubmission needs.
cp "$here/sweep.sbatch" "$here/merge.sbatch" "$here/submit.sh" "$run/run/"
write_records "$run/run/program" "$program"
write_records "$run/run/seed" "$seed"
write_records "$run/run/shards" "$shards"
write_records "$run/run/job-name" "$name"
write_records "$run/run/sweep-options" "${shard_options[@]}"
write_records "$run/run/merge-outputs" "${merge_outputs[@]}"
task_options=(--chdir="$run" --cpus-per-task="$cpus" "${common[@]}" "${task_only[@]}")
merge_options=(--chdir="$run" --cpus-per-task=1 "${common[@]}" "${merge_only[@]}")
write_records "$run/run/task-sbatch-options" "${task_options[@]}"
write_records "$run/run/merge-sbatch-options" "${merge_options[@]}"
: >"$run/run/jobs"

shard_line=$(quoted "$program" --threads "$cpus" "${shard_options[@]}" --seed "$seed")
# The merge job's own script: it hands the parts over in a list file, so it
# works for a million of them, where a glob on a command line would not.
manual_merge="bash $(quoted "$run/run/merge.sbatch" "$run")"
printf '%s\n' "$manual_merge" >"$run/run/merge-command"
{
    echo "# Task K of $shards (K = 0 to $((shards - 1))):"
    echo "$shard_line --shard K/$shards -o $(quoted "$run/parts/")part-K-of-$shards.part"
    echo "# The merge, also by hand once every part is there:"
    echo "$manual_merge"
} >"$run/commands.txt"
{
    echo "result: $csv"
    for ((i = 0; i < ${#merge_outputs[@]}; i++)); do
        [[ ${merge_outputs[i]} == --heatmap ]] && echo "heatmap: ${merge_outputs[i + 1]}"
    done
    echo "logs: $run/logs"
    echo "resubmit failed tasks: bash $(quoted "$run/resubmit.sh") [TASK...]"
    echo "merge by hand: $manual_merge"
} >"$run/run/where"
cat >"$run/resubmit.sh" <<EOF
#!/usr/bin/env bash
# Submits tasks of this sweep again, exactly as first recorded, and a new merge:
#   bash resubmit.sh [TASK...]     (default: every task whose part is missing)
exec bash $(quoted "$run/run/submit.sh") --resubmit $(quoted "$run") "\$@"
EOF
chmod +x "$run/resubmit.sh"

array_spec=0-$((shards - 1))${max_running:+%$max_running}
if ! array=$(submit_job --array="$array_spec" --job-name="$name" \
    --output="$(log_pattern "$run/logs")/shard-%a-%A.log" \
    "${task_options[@]}" "$run/run/sweep.sbatch" "$run"); then
    # Nothing submitted: no run folder either.
    if ((created)); then
        rm -rf -- "$run"
    else
        find "$run" -mindepth 1 -delete
    fi
    echo "$me: sbatch refused the array job; nothing submitted" >&2
    exit 1
fi
echo "array $array" >>"$run/run/jobs"
submit_merge "afterok:$array" "$array" "array job $array"

echo "seed: $seed$seed_note"
echo "array job: $array ($shards tasks, parts in $run/parts)"
echo "merge job: $merge (starts when every task has succeeded)"
cat "$run/run/where"
