#!/usr/bin/env bash
# What the documents say of the laws, target motions and engagement
# parameters is what their registrations say: the manual's page of the
# comparisons (docs/compare.md) holds the tables that registry-text markdown
# writes, between the lines that mark them, and the window's manual page gets
# an entry in its Law menu for every law and target; the manual pages that
# help2man writes from --help hold an entry for each of the three in their
# tables.
#
#   tst_registrytexts.sh REGISTRY_TEXT TABLES_PAGE MANUAL_TEMPLATE [PAGE.1.gz...]
set -euo pipefail

registry_text=$1
tables_page=$2
template=$3
shift 3
pages=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

"$registry_text" markdown >"$work/tables"
begin=$(head -n 1 "$work/tables")
end=$(tail -n 1 "$work/tables")
awk -v begin="$begin" -v end="$end" '$0 == begin { on = 1 } on { print } $0 == end { on = 0 }' \
    "$tables_page" >"$work/page"
if cmp -s "$work/tables" "$work/page"; then
    echo "same: $tables_page's tables of the laws, target motions and engagement parameters"
else
    {
        echo "FAIL: $tables_page's tables of the laws, target motions and engagement parameters are"
        echo "not their registrations'."
        echo "Paste these lines into $tables_page, in place of those from the line"
        echo "  $begin"
        echo "to the line"
        echo "  $end"
        echo "(under its heading \"Laws, targets and engagement parameters\"):"
        cat "$work/tables"
        echo "The lines that differ (<: $tables_page, >: the registrations):"
        diff "$work/page" "$work/tables" || true
    } >&2
    status=1
fi

# The manual page: every law's and target's title in the Law menu's entries;
# the help's pages: an entry for every law, target and engagement parameter.
# The tables come in that order, a blank line between two.
"$registry_text" window-manual "$template" "$work/page.1"
laws=$(grep '^\.B "Law \\(-> [^T]' "$work/page.1" || true)
targets=$(grep '^\.B "Law \\(-> Target' "$work/page.1" || true)
sections=(laws targets parameters)
section=0
while IFS= read -r row; do
    [[ -z $row ]] && { section=$((section + 1)); continue; }
    [[ $row == '| `'* ]] || continue
    # "| `pn`: Proportional navigation | ..." gives pn and "Proportional navigation".
    name=${row#| \`}
    name=${name%%\`*}
    for page in "${pages[@]}"; do
        # roff writes a name's hyphens as "\-".
        if zcat "$page" | grep -x -F -e "${name//-/\\-}" >/dev/null; then
            echo "same: $(basename "$page") has an entry for $name"
        else
            echo "FAIL: $page has no entry for $name in its tables" >&2
            status=1
        fi
    done
    [[ ${sections[section]} == parameters ]] && continue
    title=${row#*\`: }
    title=${title%% |*}
    title=${title% (the default)}
    if [[ ${sections[section]} == laws ]]; then menu=$laws; else menu=$targets; fi
    if [[ $menu == *"$title"* ]]; then
        echo "same: the manual's Law menu holds $title"
    else
        echo "FAIL: the window's manual page has no entry for $title in its Law menu" >&2
        status=1
    fi
done <"$work/tables"

# A template without its marker line is refused, not written without the entries.
grep -v '^\.\\" The Law menu' "$template" >"$work/unmarked.1.in"
if "$registry_text" window-manual "$work/unmarked.1.in" "$work/unmarked.1" 2>"$work/err"; then
    echo "FAIL: registry-text wrote a manual page from a template without its marker" >&2
    status=1
else
    echo "refused: $(cat "$work/err")"
fi
exit $status
