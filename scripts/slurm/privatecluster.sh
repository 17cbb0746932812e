# shellcheck shell=bash
# A private single-node Slurm cluster on this machine, for the tests and the
# benchmarks: its own munged (own key and socket), slurmctld and slurmd with a
# generated slurm.conf, every file in one folder, free local ports chosen at
# start, the controller and the node on a loopback address. It shares nothing
# with a Slurm or munge that the machine may already run, and starts no
# service through an init system.
#
# Source this file from bash, then:
#
#   privatecluster_unusable           prints why the cluster cannot run here,
#                                     or nothing (status 0); status 77 when it
#                                     cannot be helped (not root), 1 when a
#                                     program is missing (setup installs it)
#   privatecluster_start DIR          starts the daemons with their files in DIR
#                                     (an empty folder, mode 0700) and waits until
#                                     the node takes jobs; exports SLURM_CONF, so
#                                     sbatch, squeue, scontrol and scancel talk
#                                     to this cluster only
#   privatecluster_wait_job ID SECS   waits until job ID has ended (every task
#                                     of an array), prints its final state(s)
#   privatecluster_stop               cancels the cluster's jobs, then stops the
#                                     daemons it started, by their process ids
#
# Call privatecluster_stop from an EXIT trap: it stops whatever was started,
# also after a failed start, and may be called more than once. The daemons
# are children of the calling shell.
#
# PRIVATECLUSTER_PARTITION names the one partition (and the node's CPUs are
# those `slurmd -C` reports). Messages go to standard error.

PRIVATECLUSTER_PARTITION=${PRIVATECLUSTER_PARTITION:-bench}
PRIVATECLUSTER_DIR=
# Process ids of the daemons this shell started, in the order they started.
PRIVATECLUSTER_PIDS=()

privatecluster_unusable() {
    local program
    if [[ $(id -u) -ne 0 ]]; then
        echo "needs root: slurmd runs jobs as their users and munged runs on a private key"
        return 77
    fi
    for program in munged mungekey slurmctld slurmd sbatch squeue sinfo scontrol scancel hostname getent; do
        if ! command -v "$program" >/dev/null; then
            echo "$program not found (Debian's slurm-wlm and munge; BENCH_TEST_TOOLS=1 scripts/setup.sh installs them)"
            return 1
        fi
    done
}

_privatecluster_log() {
    echo "privatecluster: $*" >&2
}

# Local TCP ports in use, any state, IPv4 and IPv6.
_privatecluster_used_ports() {
    local file local_address rest
    for file in /proc/net/tcp /proc/net/tcp6; do
        [[ -r $file ]] || continue
        # Lines after the header: "sl local_address:port remote_address ..." in hex.
        while read -r _ local_address rest; do
            [[ $local_address == *:* ]] && echo $((16#${local_address##*:}))
        done < <(tail -n +2 "$file")
    done
}

# Prints COUNT distinct ports from 20000 to 59999 that nothing on this machine
# holds now.
_privatecluster_free_ports() {
    local count=$1 port
    local -A used=()
    local -a chosen=()
    while read -r port; do
        used[$port]=1
    done < <(_privatecluster_used_ports)
    while ((${#chosen[@]} < count)); do
        port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        [[ -z ${used[$port]:-} ]] || continue
        used[$port]=1
        chosen+=("$port")
    done
    echo "${chosen[@]}"
}

# Whether process PID still runs (a zombie does not).
_privatecluster_alive() {
    local state
    kill -0 "$1" 2>/dev/null || return 1
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ $state != Z ]]
}

# Starts a daemon in the background with its output in LOG and records its pid.
_privatecluster_spawn() {
    local log=$1
    shift
    "$@" >>"$log" 2>&1 </dev/null &
    PRIVATECLUSTER_PIDS+=("$!")
}

# Waits up to SECS seconds for COMMAND to succeed, checking that the daemons
# are still alive in between.
_privatecluster_until() {
    local seconds=$1 pid deadline
    shift
    deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        for pid in "${PRIVATECLUSTER_PIDS[@]}"; do
            if ! _privatecluster_alive "$pid"; then
                _privatecluster_log "a daemon (pid $pid) has exited"
                return 1
            fi
        done
        if ((SECONDS >= deadline)); then
            return 1
        fi
        sleep 0.2
    done
}

_privatecluster_node_idle() {
    local state
    state=$(sinfo -h -n "$PRIVATECLUSTER_NODE" -o %t 2>/dev/null) || return 1
    [[ $state == idle ]]
}

_privatecluster_show_logs() {
    local log
    for log in "$PRIVATECLUSTER_DIR"/log/*.log; do
        [[ -f $log ]] || continue
        echo "--- ${log##*/} (last lines)" >&2
        tail -n 15 "$log" >&2
    done
}

privatecluster_start() {
    local dir=$1
    local node address resolved ctld_port slurmd_port node_line bind=
    PRIVATECLUSTER_DIR=$dir
    # Client settings from the environment (another cluster's, or those of a
    # job this runs in) would steer sbatch and squeue elsewhere.
    local variable
    for variable in $(compgen -e); do
        case $variable in
        SLURM_* | SBATCH_* | SALLOC_* | SRUN_* | SQUEUE_* | SINFO_* | SCANCEL_* | SCONTROL_*)
            unset "$variable" ;;
        esac
    done
    mkdir -p "$dir"/{munge,log,run,state,spool}
    chmod 0700 "$dir" "$dir"/munge

    # munged with a key of its own and its socket in the folder. As root it
    # runs only with --force (it would rather run as the munge user).
    local munge=$dir/munge
    if ! mungekey --create --keyfile="$munge/munge.key" 2>>"$dir/log/munged.log"; then
        dd if=/dev/urandom of="$munge/munge.key" bs=1024 count=1 status=none
    fi
    chmod 0400 "$munge/munge.key"
    _privatecluster_spawn "$dir/log/munged.out" munged --foreground --force \
        --socket="$munge/munge.socket" --key-file="$munge/munge.key" \
        --pid-file="$munge/munged.pid" --log-file="$dir/log/munged.log" \
        --seed-file="$munge/munged.seed"
    if ! _privatecluster_until 10 test -S "$munge/munge.socket"; then
        _privatecluster_log "munged did not start"
        _privatecluster_show_logs
        return 1
    fi

    # The controller and the node are this host, on a loopback address: its
    # own if its short name resolves to one, 127.0.0.1 otherwise. Either way
    # the daemons listen on that address only, never on every interface.
    node=$(hostname -s)
    address=127.0.0.1
    resolved=$(getent ahostsv4 "$node" 2>/dev/null | awk 'NR == 1 { print $1 }')
    if [[ $resolved == 127.* ]]; then
        address=$resolved
    fi
    bind="CommunicationParameters=NoCtldInAddrAny,NoInAddrAny"
    PRIVATECLUSTER_NODE=$node

    read -r ctld_port slurmd_port <<<"$(_privatecluster_free_ports 2)"
    # The node as slurmd sees it (CPUs, sockets, cores, threads, memory).
    node_line=$(slurmd -C | awk 'NR == 1' | sed 's/^NodeName=[^ ]*//')
    if [[ $node_line != *CPUs=* ]]; then
        _privatecluster_log "slurmd -C did not describe this node: $node_line"
        return 1
    fi

    export SLURM_CONF=$dir/slurm.conf
    cat >"$SLURM_CONF" <<EOF
# Private single-node cluster (scripts/slurm/privatecluster.sh).
ClusterName=private$$
SlurmctldHost=$node($address)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
$bind
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
SwitchType=switch/none
MailProg=/bin/true
ReturnToService=2
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=1
CompleteWait=0
KillWait=5
MinJobAge=600
NodeName=$node NodeAddr=$address NodeHostname=$node$node_line State=UNKNOWN
PartitionName=$PRIVATECLUSTER_PARTITION Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF

    _privatecluster_spawn "$dir/log/slurmctld.out" slurmctld -D -i -f "$SLURM_CONF"
    if ! _privatecluster_until 20 scontrol ping; then
        _privatecluster_log "slurmctld did not answer"
        _privatecluster_show_logs
        return 1
    fi
    _privatecluster_spawn "$dir/log/slurmd.out" slurmd -D -N "$node" -f "$SLURM_CONF"
    if ! _privatecluster_until 30 _privatecluster_node_idle; then
        _privatecluster_log "node $node did not become idle"
        _privatecluster_show_logs
        return 1
    fi
    _privatecluster_log "up: controller $node($address):$ctld_port, slurmd port $slurmd_port, files in $dir"
}

# The states of job ID (one line per array task), empty once the controller
# has forgotten it.
privatecluster_job_states() {
    squeue -h -t all -j "$1" -o %T 2>/dev/null
}

privatecluster_wait_job() {
    local id=$1 seconds=$2 deadline states
    deadline=$((SECONDS + seconds))
    while :; do
        states=$(privatecluster_job_states "$id")
        if [[ -n $states ]] && ! grep -qvE '^(COMPLETED|FAILED|CANCELLED|TIMEOUT|OUT_OF_MEMORY|NODE_FAIL|PREEMPTED|BOOT_FAIL|DEADLINE)$' <<<"$states"; then
            sort <<<"$states" | uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " } END { print "" }'
            return 0
        fi
        if ((SECONDS >= deadline)); then
            _privatecluster_log "job $id has not ended within $seconds s: $(tr '\n' ' ' <<<"$states")"
            return 1
        fi
        sleep 0.5
    done
}

privatecluster_stop() {
    local pid deadline jobs
    if [[ -n ${SLURM_CONF:-} && -n $PRIVATECLUSTER_DIR && $SLURM_CONF == "$PRIVATECLUSTER_DIR"/* ]] \
        && ((${#PRIVATECLUSTER_PIDS[@]} >= 3)); then
        # Jobs first, while slurmd can still end their steps: a running job's
        # processes would outlive the daemons.
        jobs=$(squeue -h -o %A 2>/dev/null)
        if [[ -n $jobs ]]; then
            # shellcheck disable=SC2086
            scancel $jobs 2>/dev/null
            deadline=$((SECONDS + 20))
            while [[ -n $(squeue -h -o %A 2>/dev/null) ]] && ((SECONDS < deadline)); do
                sleep 0.5
            done
        fi
    fi
    # Daemons in reverse order of start: slurmd, slurmctld, munged.
    local i
    for ((i = ${#PRIVATECLUSTER_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PRIVATECLUSTER_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        deadline=$((SECONDS + 15))
        while _privatecluster_alive "$pid" && ((SECONDS < deadline)); do
            sleep 0.2
        done
        if _privatecluster_alive "$pid"; then
            _privatecluster_log "pid $pid did not stop on SIGTERM; SIGKILL"
            kill -9 "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
    done
    PRIVATECLUSTER_PIDS=()
}
