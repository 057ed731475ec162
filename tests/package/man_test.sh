#!/bin/sh
# The man page as man's formatter reads it and, where installed, as mandoc
# lints it: not one warning from either; and the sections a reader looks
# for, each once.
#
# man_test.sh PAGE
set -eu
page=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v groff >/dev/null || { echo "skipped: groff is missing (Debian package groff-base)"; exit 77; }
said=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed: $said"
[ -z "$said" ] || fail "groff warns:
$said"
if command -v mandoc >/dev/null; then
    said=$(mandoc -Tlint "$page" 2>&1) || fail "mandoc -Tlint:
$said"
    [ -z "$said" ] || fail "mandoc -Tlint:
$said"
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS FILES 'EXIT STATUS' EXAMPLES \
    'SEE ALSO' BUGS; do
    [ "$(grep -cx "\.SH $section" "$page")" -eq 1 ] || fail "no section $section"
done
# Every crontab line runs on a board named by -C and writes under the
# board's user's own directories, never a fixed name in /tmp.
! grep -q '/tmp/' "$page" || fail "the page writes to a fixed name in /tmp"
grep '^[0-9*][0-9*]* [0-9*][0-9*]* ' "$page" | grep -v 'vfedit \\-C /srv/bbs' && fail "a crontab line without -C"
echo "passed"
