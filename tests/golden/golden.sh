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
  with the new one and add a line to the README's "Golden outputs" section on what
  changed and why; otherwise this build changed an output that must not change.
MESSAGE
}
