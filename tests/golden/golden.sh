# Reads the golden table (golden.txt beside this file); sourced by the tests
# that compare outputs with it.
#
#   golden_value NAME      its SHA-256
#   golden_command NAME    its command: the program's name, then its arguments
#                          (words without blanks or quotes)
#   golden_mismatch NAME WHAT GOT   the failure message, on standard error

GOLDEN_TABLE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/golden.txt

golden_line() {
    local line
    line=$(awk -v name="$1" '$1 == name { print; exit }' "$GOLDEN_TABLE")
    if [[ -z $line ]]; then
        echo "golden: no entry '$1' in $GOLDEN_TABLE" >&2
        return 1
    fi
    printf '%s\n' "$line"
}

golden_value() {
    golden_line "$1" | awk '{ print $2 }'
}

golden_command() {
    golden_line "$1" | awk '{ $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

golden_mismatch() {
    local name=$1 what=$2 got=$3 want
    want=$(golden_value "$name")
    cat >&2 <<MESSAGE
FAIL golden '$name': $what
    gives  $got
    table  $want  ($GOLDEN_TABLE)
  If the output changed on purpose, replace the table's value on the line of '$name'
  with the new one and add a line to the "Golden outputs" section of docs/sweep.md on
  what changed and why; otherwise this build changed an output that must not change.
MESSAGE
}

# golden_has NAME        whether the table has a line for NAME
golden_has() {
    awk -v name="$1" '$1 == name { found = 1 } END { exit !found }' "$GOLDEN_TABLE"
}

# A pair's digest runs 72 engagements per cell instead of 200, short enough to
# run every pair on every engine under QEMU: a cell is one piece of 64
# engagements and one that starts mid-cell, as the default grid's cells are.
GOLDEN_PAIR_OPTIONS="-n 72"

# golden_digest_pairs WHERE EXTRA ENGINES -- RUN...
# The digest of every law against every target motion, each at its defaults,
# that the digest run as RUN... lists (--list-laws, --list-targets), on the
# engines ENGINES names (words; empty: every one it lists, --list-engines),
# with the words of EXTRA after each; each against its line digest-LAW-TARGET
# of the table. A pair without a line fails with the line to add, one whose
# command is not "pursuit-digest --law LAW --target TARGET" and the options
# above (a line pasted from another pair) fails before it is run. WHERE
# names the machine in messages. Prints one line per pair and engine;
# returns 1 when any differs or is missing.
golden_digest_pairs() {
    local where=$1 extra=$2 only=$3
    shift 4
    local -a laws targets engines command extras
    read -r -a extras <<<"$extra"
    # Standard error apart here and below: QEMU warns there of features it lacks.
    mapfile -t laws < <("$@" --list-laws 2>/dev/null)
    mapfile -t targets < <("$@" --list-targets 2>/dev/null)
    if [[ -n $only ]]; then
        read -r -a engines <<<"$only"
    else
        mapfile -t engines < <("$@" --list-engines 2>/dev/null)
    fi
    if ((${#laws[@]} == 0 || ${#targets[@]} == 0 || ${#engines[@]} == 0)); then
        echo "FAIL: the digest $where lists no laws, targets or engines" >&2
        return 1
    fi
    local status=0 law target engine name got start errors want
    errors=$(mktemp)
    for law in "${laws[@]}"; do
        for target in "${targets[@]}"; do
            name=digest-$law-$target
            want="pursuit-digest --law $law --target $target $GOLDEN_PAIR_OPTIONS"
            if ! golden_has "$name"; then
                read -r -a command <<<"${want#pursuit-digest }"
                got=$("$@" "${command[@]}" --engine "${engines[0]}" 2>"$errors") || cat "$errors" >&2
                cat >&2 <<MESSAGE
FAIL golden: no line '$name' for the law $law against the target $target in
  $GOLDEN_TABLE; if its output below is right, add this line:
$(printf '%-20s %s  %s' "$name" "$got" "pursuit-digest ${command[*]}")
MESSAGE
                status=1
                continue
            fi
            if [[ $(golden_command "$name") != "$want" ]]; then
                cat >&2 <<MESSAGE
FAIL golden: the line '$name' in $GOLDEN_TABLE runs
    $(golden_command "$name")
  instead of
    $want
MESSAGE
                status=1
                continue
            fi
            read -r -a command <<<"$want"
            golden_on_engines "$name" "$where" "$errors" -- "$@" "${command[@]:1}" || status=1
        done
    done
    rm -f "$errors"
    return $status
}

# golden_on_engines NAME WHERE ERRORS -- RUN...
# Runs RUN... --engine E EXTRA... for every engine E of the caller's
# `engines`, EXTRA its `extras`, and compares each output with the table's
# line NAME; standard error goes to the file ERRORS. Prints one line per
# engine; returns 1 when any differs.
golden_on_engines() {
    local name=$1 where=$2 errors=$3
    shift 4
    local engine got start status=0
    for engine in "${engines[@]}"; do
        start=$SECONDS
        got=$("$@" --engine "$engine" "${extras[@]}" 2>"$errors") || true
        if [[ $got == "$(golden_value "$name")" ]]; then
            echo "same: $name $where --engine $engine ${extras[*]} ($((SECONDS - start)) s)"
        else
            cat "$errors" >&2
            golden_mismatch "$name" "pursuit-digest ${*:2} $where --engine $engine ${extras[*]}" "$got"
            status=1
        fi
    done
    return $status
}

# golden_digest_models WHERE EXTRA ENGINES -- RUN...
# The digest of every line model-* of the table (a law and target under an
# engagement model other than the default), its command run as RUN... in
# place of pursuit-digest, on the engines ENGINES names (words; empty: every
# one it lists, --list-engines), with the words of EXTRA after. WHERE names
# the machine in messages. Prints one line per model and engine; returns 1
# when any differs, or when the table has no such line.
golden_digest_models() {
    local where=$1 extra=$2 only=$3
    shift 4
    local -a models engines command extras
    read -r -a extras <<<"$extra"
    mapfile -t models < <(awk '$1 ~ /^model-/ { print $1 }' "$GOLDEN_TABLE")
    if [[ -n $only ]]; then
        read -r -a engines <<<"$only"
    else
        mapfile -t engines < <("$@" --list-engines 2>/dev/null)
    fi
    if ((${#models[@]} == 0 || ${#engines[@]} == 0)); then
        echo "FAIL: no model-* line in $GOLDEN_TABLE, or the digest $where lists no engines" >&2
        return 1
    fi
    local status=0 name engine got start errors
    errors=$(mktemp)
    for name in "${models[@]}"; do
        read -r -a command <<<"$(golden_command "$name")"
        if [[ ${command[0]} != pursuit-digest ]]; then
            echo "FAIL golden: the line '$name' runs ${command[0]}, not pursuit-digest" >&2
            status=1
            continue
        fi
        golden_on_engines "$name" "$where" "$errors" -- "$@" "${command[@]:1}" || status=1
    done
    rm -f "$errors"
    return $status
}
