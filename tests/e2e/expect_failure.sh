#!/usr/bin/env bash
# Runs a scenario that is wrong on purpose: the runner must fail it (status 1) and show the
# expected and actual screens side by side, the differing rows marked.
#   usage: expect_failure.sh RUNNER PROGRAM SCENARIO
set -uo pipefail
out=$("$1" "$2" "$3")
status=$?
echo "$out"
# The runner keeps a failed scenario's files for a person to look at; nobody will here.
kept=$(sed -n 's/.*the transcript and files are kept in //p' <<<"$out")
[ -z "$kept" ] || rm -rf "$kept"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$status" = 1 ] || fail "the runner ended with status $status, not 1"
grep -q 'screen after event 1 differs' <<<"$out" || fail "no screen difference reported"
grep -qF '  expected' <<<"$out" || fail "no side-by-side heading"
grep -qF '* |IN  : q             |   |IN  : p             |' <<<"$out" || fail "the differing row is not shown side by side"
grep -qF 'exit status 0, expected 5' <<<"$out" || fail "the wrong exit status is not reported"
grep -qF "rows differ" <<<"$out" || fail "the wrong rows are not reported"
echo "the runner reported the wrong scenario as it should"
