#!/usr/bin/env bash
# Stock control on the tty backend, keys typed as a person types them, on the demo rows: the
# keys its captions show do what they say. At 30 columns C00140's send screen shows two
# container rows: Tab goes from the second to "1 - Send" and on to "2 - Back", never to the
# third row, which is not shown, so Enter there goes back and sends nothing. The report
# screen's "2 - Cons Note" answers to 2 (the tty's F2 types a barcode).
#   usage: yardkeep_keys_tty_tmux.sh SOURCE_DIR PATH/TO/Yardkeep CLUSTER_DIR
name=yardkeep-keys
demo_files=(01_demo 02_containers 20_users 12_consignments 17_membership 18_send)
. "$(dirname "$0")/yardkeep_tty_setup.sh"

start_yardkeep 30
expect_screen "Password"
send_keys type:pack42 Enter
expect_screen "Bay Notation"
send_keys x
expect_screen "4 - Select Consignment"

# ---- The send screen: Freight Spaces, Sent Date, two containers, Send, Back.
send_keys 4
expect_screen "OR Enter Cons#"
send_keys Tab type:C00140 Enter
expect_screen "9 - Send"
send_keys 9
expect_all "PALLET" "BULK BIN" "1 - Send"
send_keys Tab Tab Tab Tab Tab Enter
expect_screen "9 - Send"   # Back: the consignment's menu again
sent=$(admin -d "$db" -c "SELECT TransportStatusStr FROM tblSales WHERE SaleRef = 'C00140'")
[ "$sent" != "S" ] || fail "Tab reached a container row that is not shown, and Enter sent C00140"
send_keys .
expect_screen "6 - Print Cons Report"

# ---- The report screen: the focus in Copies:, Esc, then the key of "2 - Cons Note".
send_keys 6
expect_screen "2 - Cons Note"
send_keys Escape 2
expect_screen "Queued"
jobs=$(admin -d "$db" -c "SELECT RptName FROM tblJobsReports")
[ "$jobs" = "ConsNote" ] || fail "the key 2 queued '$jobs', not the consignment note"
send_keys Escape .   # the screen drawn anew has the focus in Copies: again
expect_screen "6 - Print Cons Report"
send_keys .
expect_screen "YARDKEEP-EXIT=0"
echo "PASS the keys the captions show, on the tty"
