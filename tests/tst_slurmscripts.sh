#!/usr/bin/env bash
# The Slurm scripts (scripts/slurm/) on their own, without a cluster: sbatch,
# squeue and scancel are stand-ins that record what would be submitted.
# Checks that
#  - submit.sh refuses, before submitting anything, merge options that would
#    fail the merge, shard counts the sweep does not take (also ones that wrap
#    around in bash's arithmetic), and that --out never lands in another
#    folder than the one named ("NAME\n" is not NAME, "-" is not "cd -"),
#    and heatmap options that only the whole run's grid refuses, with the
#    program's own line (its --check-only);
#  - submit.sh submits nothing for sweep options that make the program print
#    instead of run (its --help, --version, ...), and the scripts answer their
#    own --help and --version;
#  - --resubmit refuses task numbers outside the run, also ones that wrap
#    around in bash's arithmetic;
#  - merge.sbatch hands a run of 200,000 parts to the program in a list
#    file, not on a command line too long for exec;
#  - the run's records in RUN/run/ are read as data: a shard count that is an
#    arithmetic expression is refused, never evaluated;
#  - --plugin reaches the tasks and the merge by an absolute path, and a
#    plugin that does not load is refused before anything is submitted;
#  - --axis and --param reach the tasks and --heatmap-axes the merge, and an
#    --axis or --param the program refuses is refused before anything is
#    submitted.
#
#   tst_slurmscripts.sh SWEEP_EXECUTABLE [PLUGIN]
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath -- "${1:?usage: tst_slurmscripts.sh SWEEP_EXECUTABLE [PLUGIN]}")
plugin=${2:-}
submit=$root/scripts/slurm/submit.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# sbatch, squeue and scancel: each call of sbatch is a line in $work/sbatch.calls.
mkdir -p "$work/bin"
cat >"$work/bin/sbatch" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STANDIN_CALLS"
wc -l <"$STANDIN_CALLS"
EOF
printf '#!/bin/sh\nexit 0\n' >"$work/bin/squeue"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/scancel"
chmod +x "$work/bin"/*
export PATH=$work/bin:$PATH
export STANDIN_CALLS=$work/sbatch.calls
: >"$STANDIN_CALLS"

grid=(-c 0:1:0.5 -t 1.0 -n 5)
mkdir -p "$work/here"
cd "$work/here" || exit 1

# submit.sh ARGS... must exit 2 and submit nothing; LABEL names the case.
refused() {
    local label=$1 output status
    shift
    local before
    before=$(wc -l <"$STANDIN_CALLS")
    output=$(bash "$submit" --program "$program" "$@" 2>&1)
    status=$?
    if ((status != 2)); then
        fail "$label: exit status $status, not 2: $output"
    elif (($(wc -l <"$STANDIN_CALLS") != before)); then
        fail "$label: refused, but submitted: $output"
    else
        echo "refused, nothing submitted: $label: ${output##*$'\n'}"
    fi
}

# --- merge options that would fail the merge ---------------------------------
mkdir -p "$work/outputs"
refused "--heatmap-metric without --heatmap" \
    --out "$work/r1" -- "${grid[@]}" --heatmap-metric median-time
refused "an unknown --heatmap-metric" \
    --out "$work/r2" -- "${grid[@]}" --heatmap "$work/outputs/m.png" --heatmap-metric bogus
refused "-o into a folder that does not exist" \
    --out "$work/r3" -- "${grid[@]}" -o "$work/missing/sweep.csv"
refused "the CSV and the heatmap one file" \
    --out "$work/r4" -- "${grid[@]}" -o "$work/outputs/same" --heatmap "$work/outputs/./same"
refused "-o onto a part the merge reads" \
    --shards 2 --out "$work/r5" -- "${grid[@]}" -o "$work/r5/parts/part-1-of-2.part"
# The whole run's options, which a one-cell run cannot stand in for: the
# program's own --check-only refuses them in its one line, exit 2.
three_axes=(-c 0:1:0.5 -t 1.0:2.0:1.0 --axis noise=0:1:1 -n 5)
refused_line() {
    local label=$1 want=$2 output
    shift 2
    refused "$label" "$@"
    output=$(bash "$submit" --program "$program" "$@" 2>&1)
    [[ $output == "interception-sweep: $want"* && $output != *$'\n'* ]] \
        || fail "$label: not the program's one line: $output"
}
refused_line "--heatmap over three axes of several values" "--heatmap: " \
    --out "$work/r7" -- "${three_axes[@]}" --heatmap "$work/outputs/m.png"
refused_line "--heatmap-axes naming no axes" "--heatmap-axes: " \
    --out "$work/r8" -- "${grid[@]}" --heatmap "$work/outputs/m.png" --heatmap-axes foo,bar
refused_line "--heatmap-axes without --heatmap" "--heatmap-axes: needs --heatmap" \
    --out "$work/r9" -- "${grid[@]}" --heatmap-axes coefficient,turn_speed
refused_line "--heatmap-metric beside --compare" "--heatmap-metric: has no place beside --compare" \
    --out "$work/r10" -- --compare -c 0:1:0.5 -t 1.0 -n 5 --heatmap "$work/outputs/m.png" \
    --heatmap-metric median-time
for run in r1 r2 r3 r4 r5 r7 r8 r9 r10; do
    [[ -z $(ls -A "$work/$run" 2>/dev/null) ]] || fail "a refused run left files in $run"
done
# The run's own folder, still to be made, may take the CSV.
if output=$(bash "$submit" --program "$program" --out "$work/r6" -- "${grid[@]}" \
        -o "$work/r6/result.csv" 2>&1); then
    echo "-o into the run's folder, still to be made: submitted"
else
    fail "-o into the run's folder, still to be made: $output"
fi

# --- plugins ----------------------------------------------------------------------
echo "no plugin" >"$work/outputs/text.so"
refused "--plugin of a file that is no plugin" --out "$work/g1" -- "${grid[@]}" \
    --plugin "$work/outputs/text.so"
[[ ! -e $work/g1 ]] || fail "a run refused for its plugin left its folder"
if [[ -n $plugin ]]; then
    # Given by a relative name, the plugin is recorded by its absolute one,
    # for the tasks and for the merge.
    cp "$plugin" "$work/here/libown.so"
    if output=$(bash "$submit" --program "$program" --out "$work/g2" -- -c 0.5 -t 1.0 -n 5 \
            --plugin=libown.so 2>&1); then
        for record in sweep-options merge-outputs; do
            mapfile -t -d '' values <"$work/g2/run/$record"
            [[ " ${values[*]} " == *" --plugin $work/here/libown.so "* ]] \
                || fail "--plugin in $record: ${values[*]}"
        done
        echo "--plugin: recorded by its absolute path for the tasks and the merge"
    else
        fail "--plugin libown.so: $output"
    fi
fi

# --- axes of the grid -------------------------------------------------------------
refused "an --axis of no parameter" --out "$work/a1" -- "${grid[@]}" --axis speedy=1
if output=$(bash "$submit" --program "$program" --out "$work/a2" -- -c 0.5 -t 1.0:2.0 -n 5 \
        --axis capture_radius=5:15:5 --heatmap "$work/outputs/a.png" \
        --heatmap-axes turn_speed,capture_radius 2>&1); then
    mapfile -t -d '' values <"$work/a2/run/sweep-options"
    [[ " ${values[*]} " == *" --axis capture_radius=5:15:5 "* && " ${values[*]} " != *heatmap* ]] \
        || fail "--axis in the tasks' options: ${values[*]}"
    mapfile -t -d '' values <"$work/a2/run/merge-outputs"
    [[ " ${values[*]} " == *" --heatmap-axes turn_speed,capture_radius "* ]] \
        || fail "--heatmap-axes in the merge's outputs: ${values[*]}"
    echo "--axis: recorded for the tasks, --heatmap-axes for the merge"
else
    fail "--axis capture_radius=5:15:5: $output"
fi
# --param, the option's name, passes through as --axis, its former one, does;
# beside it, --axis of the same parameter is refused as the program refuses it.
if output=$(bash "$submit" --program "$program" --out "$work/a3" -- -c 0.5 -t 1.0:2.0 -n 5 \
        --param capture_radius=5:15:5 --param=lag=1 2>&1); then
    mapfile -t -d '' values <"$work/a3/run/sweep-options"
    [[ " ${values[*]} " == *" --param capture_radius=5:15:5 --param=lag=1 "* ]] \
        || fail "--param in the tasks' options: ${values[*]}"
    echo "--param: recorded for the tasks"
else
    fail "--param capture_radius=5:15:5: $output"
fi
refused_line "--param and --axis of one parameter" "--axis: 'lag' is given twice" \
    --out "$work/a4" -- "${grid[@]}" --param lag=0:1:1 --axis lag=1

# --- options that only print ----------------------------------------------------
# Every option of the sweep's help that shows something "and exit"s, and some
# that it does not know; placed after "--", and among the grid's options.
printing=()
while IFS= read -r line; do
    # "  -h, --help    Show this help and exit.": the names before the text.
    [[ $line =~ ^\ +(-[^\ ]+(,\ -[^\ ]+)*)\ \ .*and\ exit ]] || continue
    IFS=', ' read -r -a names <<<"${BASH_REMATCH[1]}"
    printing+=("${names[@]}")
done < <("$program" --help)
((${#printing[@]} >= 2)) || fail "no printing options found in the sweep's --help: ${printing[*]}"
for option in "${printing[@]}" --help-all -v -V; do
    refused "-- $option" --out "$work/p1" -- "$option"
    refused "$option among the grid's options" --out "$work/p2" -- -c 0:1:0.5 "$option" -t 1.0
done
[[ ! -e $work/p1 && ! -e $work/p2 ]] || fail "a run refused for a printing option left its folder"

# The scripts' own --help and --version, the version the programs print.
want_version=$("$program" --version)
want_version=${want_version##* }
for script in submit.sh sweep.sbatch merge.sbatch; do
    before=$(wc -l <"$STANDIN_CALLS")
    for option in -h --help --version; do
        output=$(bash "$root/scripts/slurm/$script" "$option" 2>&1)
        status=$?
        case $option in
        --version) want="$script $want_version" ;;
        *) want="Usage: $script *" ;;
        esac
        # shellcheck disable=SC2053
        if ((status != 0)) || [[ $output != $want ]]; then
            fail "$script $option: exit status $status: ${output:0:200}"
        fi
    done
    (($(wc -l <"$STANDIN_CALLS") == before)) || fail "$script --help or --version submitted jobs"
    echo "$script: its own --help and --version ($want_version), nothing submitted"
done

# --- shard counts --------------------------------------------------------------
refused "--shards beyond the sweep's 1000000" --out "$work/s1" --shards 1000001 -- "${grid[@]}"
refused "--shards 99999999999999999999" --out "$work/s2" --shards 99999999999999999999 -- "${grid[@]}"
refused "--shards 2^64 + 1, 1 when wrapped" --out "$work/s3" --shards 18446744073709551617 -- "${grid[@]}"
refused "--shards 0" --out "$work/s4" --shards 0 -- "${grid[@]}"

# --- --out names only its own folder -----------------------------------------
# The run lands in the folder named, never in another that a name's trailing
# newline or a leading "-" would reach.
mkdir -p "$work/here/full" "$work/elsewhere"
echo keep >"$work/here/full/mine"
for out in $'full\n' - --; do
    rm -rf "$work/elsewhere" && mkdir "$work/elsewhere"
    before=$(wc -l <"$STANDIN_CALLS")
    output=$(OLDPWD=$work/elsewhere bash "$submit" --program "$program" --shards 2 --out "$out" \
        -- "${grid[@]}" 2>&1)
    status=$?
    shown=$(printf '%q' "$out")
    if [[ $(ls -A "$work/here/full") != mine || -n $(ls -A "$work/elsewhere") ]]; then
        fail "--out $shown wrote into another folder: $output"
    elif ((status == 0)) && [[ ! -d $work/here/$out/run ]]; then
        fail "--out $shown: submitted, but not into $shown: $output"
    elif ((status != 0 && $(wc -l <"$STANDIN_CALLS") != before)); then
        fail "--out $shown: failed after submitting: $output"
    else
        echo "--out $shown: the run in its own folder (exit status $status)"
    fi
done

# A run folder made by hand, as submit.sh records one: RECORD VALUE pairs.
make_run() {
    local dir=$1
    shift
    mkdir -p "$dir/run" "$dir/parts" "$dir/logs"
    while (($#)); do
        printf '%s\0' "$2" >"$dir/run/$1"
        shift 2
    done
}

# --- a merge of 200,000 parts ---------------------------------------------------
# The stand-in program joins parts named in --merge-list FILE, one a line, or
# as arguments, and writes how many it got and the first and last.
lister=$work/bin/list-sweep
cat >"$lister" <<'EOF'
#!/usr/bin/env bash
parts=() out= how=arguments
while (($#)); do
    case $1 in
    --merge) shift ;;
    --merge-list) how=list; mapfile -t listed <"$2"; parts+=("${listed[@]}"); shift 2 ;;
    -o) out=$2; shift 2 ;;
    *) parts+=("$1"); shift ;;
    esac
done
printf '%s\n' "${#parts[@]}" "${parts[0]}" "${parts[-1]}" "$how" >"$out"
EOF
chmod +x "$lister"
big=$work/big-run
make_run "$big" program "$lister" shards 200000
printf '%s\0' -o "$work/merged.csv" >"$big/run/merge-outputs"
if ! output=$(cd "$big" && bash "$root/scripts/slurm/merge.sbatch" "$big" 2>&1); then
    fail "merge.sbatch of 200000 parts: $(tail -c 300 <<<"$output")"
else
    mapfile -t got <"$work/merged.csv"
    # Names relative to the run's folder, or absolute ones in it.
    if [[ ${got[0]} == 200000 && ${got[1]} == *parts/part-0-of-200000.part \
        && ${got[2]} == *parts/part-199999-of-200000.part && ${got[3]} == list ]]; then
        echo "merge.sbatch: 200000 parts through a list"
    else
        fail "merge.sbatch of 200000 parts gave the program: ${got[*]}"
    fi
fi

# A task or merge whose recorded options only print exits 0 without its
# output: the job fails, so that no merge starts on a missing part.
printer=$work/print-run
make_run "$printer" program "$program" seed 1 shards 2 sweep-options --version
printf '%s\0' -o "$work/printed.csv" >"$printer/run/merge-outputs"
if output=$(SLURM_ARRAY_TASK_ID=0 bash "$root/scripts/slurm/sweep.sbatch" "$printer" 2>&1); then
    fail "sweep.sbatch succeeded without writing its part: $output"
else
    echo "sweep.sbatch: a task that wrote no part fails: ${output##*$'\n'}"
fi
: >"$printer/parts/part-0-of-2.part"
: >"$printer/parts/part-1-of-2.part"
printf '#!/bin/sh\necho printed only\n' >"$work/bin/print-sweep"
chmod +x "$work/bin/print-sweep"
printf '%s\0' "$work/bin/print-sweep" >"$printer/run/program"
if output=$(bash "$root/scripts/slurm/merge.sbatch" "$printer" 2>&1); then
    fail "merge.sbatch succeeded without writing the CSV: $output"
else
    echo "merge.sbatch: a merge that wrote no CSV fails: ${output##*$'\n'}"
fi

# --- --resubmit's task numbers -----------------------------------------------
# Checked before any arithmetic: 2^64 - 1 would be task -1 in bash's.
tasks=$work/tasks-run
make_run "$tasks" program "$program" seed 1 job-name x shards 2 where ""
: >"$tasks/run/task-sbatch-options"
: >"$tasks/run/merge-sbatch-options"
: >"$tasks/run/jobs"
for task in 2 -1 18446744073709551615 9223372036854775809 0x1 ""; do
    before=$(wc -l <"$STANDIN_CALLS")
    output=$(bash "$submit" --resubmit "$tasks" "$task" 2>&1)
    status=$?
    if ((status != 2 || $(wc -l <"$STANDIN_CALLS") != before)); then
        fail "--resubmit RUN '$task': exit status $status: $output"
    else
        echo "--resubmit RUN '$task': refused, nothing submitted: $output"
    fi
done
if ! output=$(bash "$submit" --resubmit "$tasks" 0001 2>&1) \
    || [[ $(tail -n 2 "$STANDIN_CALLS") != *--array=1\ * ]]; then
    fail "--resubmit RUN 0001 did not submit task 1: $output"
fi

# --- records are data ------------------------------------------------------------
# bash evaluates an array subscript inside arithmetic, command substitution
# included: a record read into (( )) would run this.
evil=$work/evil-run
make_run "$evil" program "$program" seed 1 job-name x sweep-options "" merge-outputs "" \
    shards "BASH_VERSINFO[\$(touch $work/pwned)]"
: >"$evil/run/task-sbatch-options"
: >"$evil/run/merge-sbatch-options"
: >"$evil/run/jobs"
cp "$root/scripts/slurm/submit.sh" "$evil/run/"
checks=(
    "merge.sbatch|bash $root/scripts/slurm/merge.sbatch $evil"
    "sweep.sbatch|env SLURM_ARRAY_TASK_ID=0 bash $root/scripts/slurm/sweep.sbatch $evil"
    "--resubmit RUN 0|bash $submit --resubmit $evil 0"
    "--resubmit RUN|bash $submit --resubmit $evil"
)
for check in "${checks[@]}"; do
    label=${check%%|*}
    read -r -a command <<<"${check#*|}"
    before=$(wc -l <"$STANDIN_CALLS")
    if output=$("${command[@]}" 2>&1); then
        fail "$label accepted a shard count that is code: $output"
    elif [[ -e $work/pwned ]]; then
        fail "$label evaluated the shard count record as code"
        rm -f "$work/pwned"
    elif (($(wc -l <"$STANDIN_CALLS") != before)); then
        fail "$label submitted jobs for a run with a bad record"
    else
        echo "$label: a shard count record that is code is refused: ${output##*$'\n'}"
    fi
done

if ((failures)); then
    exit 1
fi
echo "PASS"
