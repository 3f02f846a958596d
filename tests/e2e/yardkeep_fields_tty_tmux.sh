#!/usr/bin/env bash
# Stock control on the tty backend, keys typed as a person types them, on the demo rows: New
# Consignment's F1 (Create) takes what its fields show, also where the text was typed and not
# sent with Enter. At 20 columns the number C00075 typed is refused as "Consignment Exists"
# and nothing is written; at 33 columns the date 201226 typed is the sent date written.
#   usage: yardkeep_fields_tty_tmux.sh SOURCE_DIR PATH/TO/Yardkeep CLUSTER_DIR
name=yardkeep-fields
demo_files=(01_demo 02_containers 20_users 12_consignments)
. "$(dirname "$0")/yardkeep_tty_setup.sh"
new_sales() {
  admin -d "$db" -c "SELECT SaleRef || ' ' || SentDate::date FROM tblSales
    WHERE SaleRef NOT IN ('C00075', 'C00076', 'C00077', 'C00130') ORDER BY 1"
}

# Yardkeep at COLS columns, signed in, at its main menu.
start() {
  cols=$1
  start_yardkeep "$cols"
  expect_screen "Password"
  send_keys type:pack42 Enter
  expect_screen "Bay Notation"
  send_keys x
  expect_screen "3 - New Consignm"
}
row() { printf "|%-${cols}s|" "$1"; }

# ---- 20 columns: the number typed over the one proposed, then F1 without Enter.
start 20
send_keys 3
expect_screen "NEW CONSIGNM"
send_keys BSpace BSpace BSpace BSpace BSpace BSpace type:C00075 F1
expect_all "$(row "    Consignment")" "$(row "       Exists")"
expect_screen "$(row "  CONS NO:   C00075")"   # the box gone, the screen as it was
send_keys Escape .
expect_screen "3 - New Consignm"
[ -z "$(new_sales)" ] || fail "a consignment was written under a number on file: $(new_sales)"
send_keys .
expect_screen "YARDKEEP-EXIT=0"

# ---- 33 columns: the date typed over today's, then F1 without Enter.
start 33
send_keys 3
expect_screen "NEW CONSIGNMENT"
send_keys Tab BSpace BSpace BSpace BSpace BSpace BSpace type:201226 F1
expect_screen "(Bracken"
send_keys .
expect_screen "3 - New Consignment"
send_keys .
expect_screen "YARDKEEP-EXIT=0"
sent=$(new_sales)
[[ "$sent" =~ ^C[0-9]{5}\ 2026-12-20$ ]] || fail "the new consignment is not the one shown: $sent"
"$src/db/check.sh" -h "$cluster" -p 5432 -U postgres -d "$db" >"$work/rules" 2>&1 ||
  fail "the data rules: $(cat "$work/rules")"
echo "PASS New Consignment creates what its fields show"
