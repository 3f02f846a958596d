#!/usr/bin/env bash
# Stock control on the tty backend: in a list of rows the first row is highlighted when the
# list opens, Down and Up move the highlight from row to row, and the highlighted row is the
# one Enter picks and "1" acts on. T00130 is given a third pallet from its unallocated list
# (Enter on the first row, "1 - Add"); then Down twice, Enter and "1" in its pallet list
# remove the third pallet, and only that one.
#   usage: yardkeep_rows_tty_tmux.sh SOURCE_DIR PATH/TO/Yardkeep CLUSTER_DIR
name=yardkeep-rows
demo_files=(01_demo 02_containers 20_users 12_consignments 17_membership)
. "$(dirname "$0")/yardkeep_tty_setup.sh"

transfer_pallets() {
  admin -d "$db" -c "SELECT string_agg(i.OtherCode, ' ' ORDER BY i.OtherCode DESC) FROM tblItemsStockTransfer t
                     JOIN tblItems i ON i.ItemXID = t.ItemXID JOIN tblStockTransfer s
                       ON s.StockTransferXID = t.StockTransferXID WHERE s.TransferRef = 'T00130'"
}

# The pallet named by the list's status line, once a row was picked.
picked_pallet() {
  expect_screen "Pallet Selected:"
  tmux_ capture-pane -t "$pane" -p | sed -n 's/.*Pallet Selected: \(P[0-9]*\).*/\1/p' | head -1
}

start_yardkeep 30
expect_screen "Password"
send_keys type:pack42 Enter
expect_screen "Bay Notation"
send_keys x
expect_screen "5 - Select Stock Transfer"
send_keys 5
expect_screen "OR Enter Tfr#"
send_keys Tab type:T00130 Enter
expect_screen "9 - Send Transfer"
before=$(transfer_pallets)

# ---- List Unallocated: the first row is highlighted from the start; Enter picks it.
send_keys 5
expect_screen "[List Unallocated Pallets]"
send_keys Enter
added=$(picked_pallet)
[ -n "$added" ] || fail "Enter picked no pallet in the unallocated list"
send_keys 1
expect_screen "transfer !"
expect_screen "[List Unallocated Pallets]"
send_keys .
expect_screen "Pallets: 3"
three=$(transfer_pallets)
[ "$(wc -w <<<"$three")" = 3 ] || fail "T00130 holds '$three' after adding $added to '$before'"
third=$(awk '{print $3}' <<<"$three")

# ---- List Pallets: Down twice from the first row, Enter, "1": the third pallet goes.
send_keys 6
expect_screen "[List Pallets]"
send_keys Down Down Enter
chosen=$(picked_pallet)
[ "$chosen" = "$third" ] || fail "Down twice and Enter picked $chosen, not the third row $third of '$three'"
send_keys 1
expect_screen "Pallet removed"
expect_screen "[List Pallets]"
after=$(transfer_pallets)
[ "$after" = "$(sed "s/ *$third//" <<<"$three")" ] || fail "T00130 holds '$after' after removing $third from '$three'"

# ---- Up from the second row goes back to the first, which Enter picks.
send_keys Down Up Enter
first=$(awk '{print $1}' <<<"$after")
expect_screen "Pallet Selected: $first"
send_keys .
expect_screen "9 - Send Transfer"
send_keys .
send_keys .
expect_screen "YARDKEEP-EXIT=0"
echo "PASS Up and Down move the highlighted row, and the highlighted row is the one acted on"
