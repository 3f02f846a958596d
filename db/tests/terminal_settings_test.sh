#!/usr/bin/env bash
# The terminals' role writes, of the pack-house's settings and counters, only what the programs
# write: the user that signed in last (tblSharedGlobal.DefJazUser), a counter moved on
# (tblAutoIDMeta.LastID), a stream's next number (tblNumberStreams._NextNum) and its codes taken,
# given back and committed (tblNumberStreamAlloc). Every other write there is refused: the switch
# to passwords, the grace period, a counter or a stream added, renamed or removed, a code
# renamed. The programs' own writes (the sign-in's, the drawing of identifiers and of stream
# codes through the schema's functions, as the role) still go through. So on a fresh load, and
# again after the grants file ran on a database that an earlier version granted the whole
# tables in.
#   terminal_settings_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" terminal-settings

admin -d postgres -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel

# What the administrator set, to see that no refused write changed it.
settings() {
  admin -d ostrel -c "SELECT (SELECT string_agg(format('%s', g), ';') FROM tblSharedGlobal g),
                             (SELECT string_agg(format('%s|%s|%s', TableName, KeyTable, KeyColumn), ';' ORDER BY TableName)
                                FROM tblAutoIDMeta),
                             (SELECT string_agg(format('%s|%s|%s|%s|%s|%s', NumberStreamID, PrefixText, DigitCount,
                                                       StartNumber, EndNumber, StrictIncrease), ';' ORDER BY 1)
                                FROM tblNumberStreams)"
}

# Each refused, as the role, with the server's "permission denied": TABLE|STATEMENT.
refused_writes=(
  "tblSharedGlobal|UPDATE tblSharedGlobal SET JAZSignIn = 0, DefJazUser = 'packer'"
  "tblSharedGlobal|UPDATE tblSharedGlobal SET LostSessionGraceSecs = 0"
  "tblSharedGlobal|UPDATE tblSharedGlobal SET DatabaseID = 2"
  "tblSharedGlobal|INSERT INTO tblSharedGlobal (SharedGlobalID, JAZSignIn) VALUES (2, 0)"
  "tblSharedGlobal|DELETE FROM tblSharedGlobal"
  "tblAutoIDMeta|INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn) VALUES ('planted', 'tblItems', 'ItemXID')"
  "tblAutoIDMeta|INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn)
                 SELECT 'planted ' || n, 'tblItems', 'ItemXID' FROM generate_series(1, 20000) n"
  "tblAutoIDMeta|UPDATE tblAutoIDMeta SET KeyTable = 'tblUsers', KeyColumn = 'Password' WHERE TableName = 'tblItems'"
  "tblAutoIDMeta|UPDATE tblAutoIDMeta SET TableName = 'gone' WHERE TableName = 'Session'"
  "tblAutoIDMeta|DELETE FROM tblAutoIDMeta WHERE TableName = 'tblItems'"
  "tblNumberStreams|UPDATE tblNumberStreams SET PrefixText = 'X', DigitCount = 9 WHERE NumberStreamID = 101"
  "tblNumberStreams|UPDATE tblNumberStreams SET StrictIncrease = 0, EndNumber = 2"
  "tblNumberStreams|INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, DigitCount) VALUES (199, 'Q', 3)"
  "tblNumberStreams|DELETE FROM tblNumberStreams WHERE NumberStreamID = 105"
  "tblNumberStreamAlloc|UPDATE tblNumberStreamAlloc SET AllocRef = AllocRef || 'x'"
  "tblNumberStreamAlloc|UPDATE tblNumberStreamAlloc SET NumberStreamID = 10"
)

# What the programs write, as they write it, through the schema's functions where they use them:
# the sign-in's user, an identifier and a batch of them, a generated code, a typed code (strict
# stream, so it locks the stream and moves it on), committed, reclaimed, given back and marked
# taken. Each must go through as the role.
programs_writes() {
  terminal -d ostrel -v ON_ERROR_STOP=1 >"$dir/programs.txt" 2>&1 <<'SQL'
\set QUIET on
UPDATE tblSharedGlobal SET DefJazUser = 'demo';
SELECT nextID FROM sp_lib_nextAutoID('tblItems');
SELECT nextID FROM sp_lib_nextAutoID('tblSummary', 5, 1, 1);
SELECT nextID FROM sp_lib_nextAutoID('Session');
SELECT split_part(sp_lib_NextStreamCode(105, 'BT', 5, '', 1), '|', 5) AS code \gset
SELECT sp_lib_ReserveTypedStreamCode(104, 'RCV90000', true, 'RCV', 5, '', 1) AS stamp \gset
SELECT sp_lib_CommitStreamCode(104, 'RCV90000', :'stamp', true, 'RCV', 5, '', false);
SELECT sp_lib_ReclaimStreamCode(104, 'RCV90000', :'stamp');
UPDATE tblNumberStreamAlloc SET AllocDateTime = NULL WHERE NumberStreamID = 104 AND AllocRef = 'RCV90000';
SELECT sp_lib_MarkStreamCodeTaken(101, 'P999998');
DELETE FROM tblNumberStreamAlloc WHERE NumberStreamID = 105 AND AllocRef = :'code';
SQL
}

check_settings() {  # WHEN
  local before entry table statement out
  before=$(settings)
  for entry in "${refused_writes[@]}"; do
    table=${entry%%|*} statement=${entry#*|}
    if out=$(terminal -d ostrel -c "$statement" 2>&1); then fail "$1: the role may write $table: $statement"; fi
    [[ $out == *"permission denied for table ${table,,}"* ]] || fail "$1: $statement: $out"
  done
  [ "$(settings)" = "$before" ] || fail "$1: a refused write changed the administrator's settings"
  programs_writes || fail "$1: the programs' own writes were refused: $(cat "$dir/programs.txt")"
  # The counters moved on: 1 + 5 + 1 identifiers drawn, the batch stream past its new code.
  [ "$(admin -d ostrel -c "SELECT TableName || '=' || LastID FROM tblAutoIDMeta
                            WHERE TableName IN ('tblItems', 'tblSummary', 'Session') ORDER BY 1")" = \
    "$(printf '%s\n' "Session=$((session + 1))" "tblItems=$((items + 1))" "tblSummary=$((summary + 5))")" ] ||
    fail "$1: the counters did not move as drawn"
}
counter() { admin -d ostrel -c "SELECT LastID FROM tblAutoIDMeta WHERE TableName = '$1'"; }

session=$(counter Session) items=$(counter tblItems) summary=$(counter tblSummary)
check_settings "on a fresh load"

# The whole tables, as an earlier version granted them; the grants file run again takes them
# back.
admin -d ostrel -c "GRANT INSERT, UPDATE, DELETE ON tblSharedGlobal, tblAutoIDMeta, tblNumberStreams,
                                                   tblNumberStreamAlloc TO $role"
terminal -d ostrel -c "UPDATE tblSharedGlobal SET LostSessionGraceSecs = LostSessionGraceSecs" >/dev/null ||
  fail "the earlier version's grants were not given"
admin -d ostrel -v terminal_role="$role" -f "$src/db/terminal_role.sql" >/dev/null
session=$(counter Session) items=$(counter tblItems) summary=$(counter tblSummary)
check_settings "after the grants file ran again"
echo "The terminals' role writes only what the programs write of the settings and counters."
