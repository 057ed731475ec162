#!/bin/bash
# The bash completion, loaded into bash as bash-completion loads it, against
# the built program: after each command it offers exactly the options that
# the command's --help names, not one already given, the values that --help
# names for --format and --conference, and directories after -C and --board.
#
# completion_test.sh COMPLETION-FILE VFEDIT-BINARY WORK-DIR
set -eu
completion=$1
vfedit=$2
work=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=/dev/null
. "$completion"
complete -p vfedit | grep -qx 'complete -F _vfedit vfedit' || fail "vfedit is not completed by _vfedit"

# What completing the last word of the line offers, sorted, one a line.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vfedit
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() { # expected (one a line, sorted) and the words of the line
    expected=$1
    shift
    got=$(offers "$@")
    [ "$got" = "$expected" ] || fail "'$*' offers
$got
not
$expected"
}

expect "$(printf '%s\n' --board --help --version -C add check list | sort)" vfedit ""
for command in check list add; do
    # The options --help lists, each at the start of its line.
    options=$("$vfedit" "$command" --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' | sort -u)
    [ -n "$options" ] || fail "$command --help names no option"
    expect "$options" vfedit "$command" ""
    expect "$options" vfedit -C "$work" "$command" ""
    expect "$(echo "$options" | grep -vx -- --help)" vfedit "$command" --help ""
done
formats=$("$vfedit" list --help | sed -n 's/.*\[--format \([a-z|]*\)\].*/\1/p' | tr '|' '\n' | sort)
[ -n "$formats" ] || fail "list --help names no format"
expect "$formats" vfedit list --format ""
expect "$(echo "$formats" | grep '^c')" vfedit list --format = c
expect "$(printf '%s\n' 1 2 3 4 5)" vfedit add --conference ""
# --exclude may be given again, so it is offered again.
expect "--exclude" vfedit add --exclude "*.TMP" --ex

rm -rf "$work"
mkdir -p "$work/boards/one" "$work/boards/two"
: >"$work/boards/file"
cd "$work"
expect "$(printf '%s\n' boards/one boards/two)" vfedit -C boards/
expect "$(printf '%s\n' boards/one boards/two)" vfedit --board = boards/
expect "boards/file" vfedit list --format files --output boards/f
echo "passed"
