# Sourced by the scripts that need a private X server.
#
# start_xvfb WORKDIR NAME: starts Xvfb on a free display (-displayfd: Xvfb
# writes the display's number once it accepts clients), records its process
# id in xvfb_pid for the caller's cleanup, and exports DISPLAY. Exits with
# status 1 and Xvfb's log when it does not start within ten seconds.
start_xvfb() {
    local work=$1 name=$2
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    [[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "$name: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}
