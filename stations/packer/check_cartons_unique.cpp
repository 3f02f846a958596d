#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_work.h"
#include "terminal/text/drop_list.h"

namespace ostrel::packer {

namespace {

std::string OtherPalletQuery(const std::string& palletXID, const OtherPalletList& list) {
    std::string sql = "SELECT " + std::string(list.serial) +
                      ", ' (' || Ref1 || ')' as x1  FROM tblTempJAZPack  WHERE ParentItemXID IS NOT NULL ";
    if (!palletXID.empty()) sql += " AND isnull(ParentItemXID,0) <> " + sql::Number(Variant(palletXID));
    return sql + " AND tblTempJAZPack.SessionID=" + sql::Number(GetSessionXID()) + " ORDER BY BEUniqueID";
}

// A carton's serial and its pallet's number are shown whole.
constexpr int16_t kSerialColumn = 0;
constexpr int16_t kPalletColumn = 1;

// Lists the first cartons found and waits for "0"; a lost terminal ends the wait.
void ShowOtherPallets(const std::string& sql, const OtherPalletList& layout) {
    rfterm::TerminalIO terminal;
    terminal.SaveScreen("TempErr");
    terminal.PrintAt(0, 3, "", 9);
    terminal.PrintAt(0, 4, "!! Cartons on ", 9);
    terminal.PrintAt(0, 5, "!! Other Pallet", 9);
    terminal.PrintAt(0, 6, " Carton   (Pallet) :", 10);
    clRFW_TxtMultiDropList list;
    list.Setup(sql, "", true, 0, 7, 5, false, "KEY:.", false, true, {Variant(10), Variant(8)},
               {kSerialColumn, kPalletColumn});
    terminal.PrintAt(1, 12, "<Press '0'>", 25);
    PlayRefusedTone();  // the pallet is refused
    while (terminal.PromptInput("", 1, 15, 12, "", 0, 81) != "0") {
        if (terminal.ReadLastError() != 0) break;
        PlayRefusedTone();  // only "0" goes on
    }
    ClearMessageArea(layout.clearFrom);
    terminal.RestoreScreen("TempErr");
}

}  // namespace

bool CheckCartonsUnique(const std::string& palletXID, bool showList) {
    return CheckCartonsUnique(palletXID, showList, OtherPalletList{});
}

bool CheckCartonsUnique(const std::string& palletXID, bool showList, const OtherPalletList& list) {
    return Trapped("CheckCartonsUnique", false, [&] {
        const std::string sql = OtherPalletQuery(palletXID, list);
        const DbFailureWatch watch;
        const bool none = mt(ReturnRec(sql));
        // Cartons that could not be looked up are not taken for none: the caller refuses,
        // after the reader's error box.
        if (watch.SawFailure()) return false;
        if (none) return true;
        if (showList) ShowOtherPallets(sql, list);
        return false;
    });
}

}  // namespace ostrel::packer
