#!/usr/bin/env bash
# Stock control on the tty backend, keys typed as a person types them, on the demo rows: the
# work done again and again. Move Pallet refuses aloud a pallet or bay that names nothing and
# completes the move with the next good one, then takes pallet after pallet, three by scan,
# three typed into its fields and one into a bay chosen from the list, each into its bay, and
# takes a bay typed and not sent ahead of the scan after it; New Consignment opens on its
# third visit as on its first; Select Consignment opens the consignment typed on its second
# visit as on its first, and names a pallet typed outside its fields when it refuses it;
# Select Stock Transfer opens with its fields blank; Locate Pallet takes a pallet typed on a
# pallet's summary (shown as it is typed), keeps that pallet after a refused scan, and takes a
# pallet typed before F1 ahead of it. The data rules hold afterwards.
#   usage: yardkeep_tty_tmux.sh SOURCE_DIR PATH/TO/Yardkeep CLUSTER_DIR
name=yardkeep
demo_files=(01_demo 02_containers 20_users 12_consignments 17_membership)
. "$(dirname "$0")/yardkeep_tty_setup.sh"
start_yardkeep 30
row() { printf '|%-30s|' "$1"; }

# Sign in (the focus stands in the password field), any key at the bay notation.
expect_screen "Password"
send_keys type:pack42 Enter
expect_screen "Bay Notation"
send_keys x
expect_screen "2 - Move Pallet"

# ---- Move Pallet: references refused and then completed, three pallets by scan and three
# typed into the fields
send_keys 2
expect_screen "$(row " Scan/Enter a Store Bay Ref:")"
moved() {  # PALLET BAY: the move confirmed, then any key back to the screen (the box takes
  expect_screen "in bay $2"   # no key pressed in the second it appeared)
  sleep 1.2
  send_keys x
  expect_all "$(row "*")" "$(row " Scan/Enter a Store Bay Ref:")"
}
bay_of() {  # PALLET: the bays it stands in
  admin -d "$db" -c "SELECT DISTINCT b._BarcodeBayRef FROM tblItems i
    JOIN tblSummItems s ON s.ItemXID = i.ItemXID JOIN tblSummLocation l ON l.SummaryXID = s.SummaryXID
    JOIN tblCoolroomBays b ON b.BayID = l.BayID WHERE i.OtherCode = '$1'"
}
refused() {  # QUOTED: the box names what was refused, then the screen comes back
  expect_screen "$(row "$1")"
  expect_screen "$(row "        MOVE PALLET")"
}
pallet_asked() {  # PALLET_FIELD BAY_FIELD: the fields, the `*` on the pallet's
  expect_block "$(row " Scan/Enter a Pallet Ref:")" "$(row "*$1")" "$(row "")" \
    "$(row " Scan/Enter a Store Bay Ref:")" "$(row " $2")"
}
bay_asked() {  # PALLET_FIELD INFO: the fields, the `*` on the bay's
  expect_block "$(row " Scan/Enter a Pallet Ref:")" "$(row " $1")" "$(row " $2")" \
    "$(row " Scan/Enter a Store Bay Ref:")" "$(row "*")"
}

# An unknown pallet first: refused as soon as it is typed, as a pallet. A bay scanned while the
# pallet is asked for is held as the bay, and the popup's bay (B12) takes its place; the pallet
# typed then moves into it.
send_keys type:P01000417 Enter
refused "         'P01000417'          "
pallet_asked "" ""
send_keys F2 type:B1 Enter
pallet_asked "" B1
send_keys Tab Tab Enter Enter
pallet_asked "" B12
send_keys type:P000077 Enter
moved P000077 B12
[ "$(bay_of P000077)" = B12 ] || fail "P000077 stands in $(bay_of P000077), not in B12"

# An unknown bay first: refused as soon as it is typed, as a bay, with the `*` on the bay. A
# pallet scanned then is held as the pallet, and the bay scanned next moves it.
send_keys Tab type:B7 Enter
refused "             'B7'             "
bay_asked "" ""
send_keys F2 type:P01000080 Enter
bay_asked P01000080 -
send_keys F2 type:B2 Enter
moved P000080 B2
[ "$(bay_of P000080)" = B2 ] || fail "P000080 stands in $(bay_of P000080), not in B2"

# The bay typed first: the `*` and the focus go to the pallet field together, so the pallet
# typed next goes there.
send_keys Tab type:B2 Enter type:P01000075
pallet_asked P01000075 B2
send_keys Enter
moved P000075 B2
[ "$(bay_of P000075)" = B2 ] || fail "P000075 stands in $(bay_of P000075), not in B2"

# Pallet after pallet by scan, each straight after the last move.
send_keys scan:P01000076 scan:B1
moved P000076 B1
send_keys scan:P01000079 scan:B12
moved P000079 B12
send_keys scan:P01000080 scan:B2
moved P000080 B2

# ... and three typed into the fields: the pallet's takes the first, then the bay's; the
# screen that comes back holds nothing of the last move.
send_keys type:P000077 Enter
expect_screen "$(row " P000077")"
send_keys type:B12 Enter
moved P000077 B12
send_keys type:P000075 Enter
expect_screen "$(row " P000075")"
send_keys type:B12 Enter
moved P000075 B12
send_keys type:P000078 Enter
expect_screen "$(row " P000078")"
send_keys type:B2 Enter
moved P000078 B2

# A bay from the list, known whatever its barcode reference: the list opened over the Back
# button hides it whole on the rows it covers, and its second bay takes the pallet.
send_keys scan:P01000079
expect_screen "$(row "*")"
send_keys Tab Enter Down
expect_block "$(row " B12")" "$(row " CR1 Bay A1")" "$(row " CR1 Bay A2")" "$(row " CR1 Bay B1")"
send_keys Enter
moved P000079 "CR1 Bay A1"
[ "$(bay_of P000079)" = A1 ] || fail "P000079 stands in $(bay_of P000079), not in A1"

# A reference typed into a field and not sent goes ahead of the scan that follows it: the bay
# B99 is refused before the pallet's scan is taken, and that scan, given on the screen the
# box covered, is refused with the tone; the pallet then scanned again moves into B1.
send_keys Tab type:B99 scan:P01000080
refused "            'B99'             "
bay_asked "" ""
send_keys scan:P01000080 scan:B1
moved P000080 B1
send_keys Escape .
expect_screen "2 - Move Pallet"

# ---- New Consignment, left twice with the focus on the "To:" popup: the third visit opens
# with the focus in "CONS NO:" all the same, and the walk's keys give the date typed.
for _ in 1 2; do
  send_keys 3
  expect_screen "NEW CONSIGNMENT"
  send_keys Tab Tab .
  expect_screen "2 - Move Pallet"
done
send_keys 3
expect_screen "NEW CONSIGNMENT"
send_keys Tab BSpace BSpace BSpace BSpace BSpace BSpace type:201226 Enter
expect_screen "$(row "  SENT DATE: 201226")"
send_keys F1
expect_screen "C00001 (Bracken"
send_keys .
expect_screen "2 - Move Pallet"

# ---- Select Consignment, twice with the same keys: Tab to the number, type it, Enter.
send_keys 4
expect_screen "OR Enter Cons#"
send_keys Tab type:C00075 Enter
expect_screen "C00075 (Bracken"
# A menu's key that shows a box over the menu was a choice: the help line holds no typed text.
send_keys 9
expect_all "unconfirmed pallets !" "F2 scan  Tab/Enter widgets"
expect_screen "9 - Send Consignment"
send_keys .
expect_screen "2 - Move Pallet"
send_keys 4
expect_screen "OR Enter Cons#"
send_keys Tab type:C00130 Enter
expect_screen "C00130 ("
send_keys .
expect_screen "2 - Move Pallet"
# Text typed outside a field is taken as a pallet's scan, and refused by its name.
send_keys 4
expect_screen "OR Enter Cons#"
send_keys Escape type:P9
expect_screen "Typed: P9"
send_keys Enter
expect_all "'P9'" "does not exist !"
expect_screen "OR Enter Cons#"
send_keys Escape .
expect_screen "2 - Move Pallet"
# The menu's key typed no text there: Enter on the list's first row (the consignment made
# above), reached by Tab, opens it.
send_keys 4
expect_screen "OR Enter Cons#"
send_keys Tab Tab Enter
expect_screen "C00001 (Bracken"
send_keys .
expect_screen "2 - Move Pallet"

# ---- Select Stock Transfer: a pallet typed opens its transfer; the next visit's fields are
# blank, and Enter alone opens nothing.
send_keys 5
expect_screen "OR Enter Tfr#"
send_keys type:P01000078 Enter
expect_screen "T00075 ("
send_keys .
expect_screen "2 - Move Pallet"
send_keys 5
expect_all "$(row "OR Scan/Enter >")" "$(row "OR Enter Tfr#")"
send_keys Enter Escape .
expect_screen "2 - Move Pallet"

# ---- Locate Pallet: a pallet typed on another's summary, then a refused scan and Refresh.
send_keys 1
expect_screen "Scan/Enter a Pallet Ref :"
send_keys type:P000130 Enter
expect_screen "$(row "Pallet: P000130 (Full)")"
send_keys type:P000132
expect_screen "Typed: P000132"   # no field shows it: the help line does
send_keys Enter
expect_screen "$(row "Pallet: P000132 (Full)")"
send_keys scan:P01999999
expect_screen "does not exist !"
send_keys F1
expect_all "$(row "Pallet: P000132 (Full)")" "$(row "Cons:   C00130 - HARLOW")"
# A pallet typed there and then F1: the typed pallet is taken first, never dropped.
send_keys type:P000131
expect_screen "Typed: P000131"
send_keys F1
expect_all "$(row "Pallet: P000131 (Full)")" "F2 scan  Tab/Enter widgets"
send_keys .
expect_screen "2 - Move Pallet"
send_keys .
expect_screen "YARDKEEP-EXIT="

bays=$(admin -d "$db" -c "SELECT DISTINCT i.OtherCode || ' ' || b._BarcodeBayRef FROM tblItems i
  JOIN tblSummItems s ON s.ItemXID = i.ItemXID JOIN tblSummLocation l ON l.SummaryXID = s.SummaryXID
  JOIN tblCoolroomBays b ON b.BayID = l.BayID
  WHERE i.OtherCode IN ('P000075','P000076','P000077','P000078','P000079','P000080') ORDER BY 1")
expected=$'P000075 B12\nP000076 B1\nP000077 B12\nP000078 B2\nP000079 A1\nP000080 B1'
[ "$bays" = "$expected" ] || fail "the pallets stand in other bays than they were moved to: $bays"
sent=$(admin -d "$db" -c "SELECT SaleRef || ' ' || SentDate::date FROM tblSales
  WHERE SaleRef NOT IN ('C00075', 'C00076', 'C00077', 'C00130') ORDER BY 1")
[ "$sent" = "C00001 2026-12-20" ] || fail "the new consignments: $sent"
"$src/db/check.sh" -h "$cluster" -p 5432 -U postgres -d "$db" >"$work/rules" 2>&1 ||
  fail "the data rules: $(cat "$work/rules")"
echo "PASS stock control moves pallet after pallet and opens its screens as on their first visit"
