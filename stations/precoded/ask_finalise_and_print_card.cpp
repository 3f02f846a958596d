// The closing prompt after boxes were moved onto a pallet: finalise it or finish it later,
// then its card.

#include <string>

#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/write_path.h"
#include "stations/precoded/precoded_packing.h"
#include "terminal/text/gen2_rfw_global.h"

namespace ostrel::precoded {

namespace {

enum class Choice { None, Finalise, FinishLater };

Choice ChosenKey(const gen2::clRFW_Global& rfw) {
    if (!TextEquals(rfw.LastInputTypeStr, "KEY", TextCompare::IgnoreCase)) return Choice::None;
    if (rfw.LastInput == "1") return Choice::Finalise;
    if (rfw.LastInput == "2") return Choice::FinishLater;
    return Choice::None;
}

// The choice once confirmed with Enter; none when the terminal session was lost first.
Choice AskChoice() {
    rfterm::TerminalIO terminal;
    gen2::clRFW_Global& rfw = gen2::clRFW_Global::Instance();
    while (packer::RFSessionOK) {
        packer::RFSessionOK = rfw.GetEventDetails();
        const Choice choice = ChosenKey(rfw);
        if (choice == Choice::None) {
            if (packer::RFSessionOK) PlayRefusedTone();  // only "1" and "2" are offered
            continue;
        }
        terminal.PrintAt(0, 5, std::string("Conf ") + (choice == Choice::Finalise ? "Finalise" : "Finish Later") + "?",
                         17);
        const bool confirmed = terminal.PromptInput("", 1, 20, 5, "", 0, 17) == "\r";
        packer::ClearMessageArea(4);
        if (confirmed) return choice;
    }
    return Choice::None;
}

}  // namespace

void AskFinaliseAndPrintCard(const std::string& palletXID, const std::string& title) {
    Trapped("AskFinaliseAndPrintCard", [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, title, 5);
        terminal.PrintAt(0, 2, "1 - Finalise", 1);
        terminal.PrintAt(0, 3, "2 - Finish Later", 1);
        terminal.PrintAt(0, 0, "", 16);
        // The choice finalises the pallet's produce, as the commit's finalise does.
        if (AskChoice() == Choice::Finalise) packer::FinalisePalletProduce(sql::Number(Variant(palletXID)));
        const bool card = packer::AskPalletCard({.row = 5, .keyColumn = 20, .keyRow = 6});
        packer::ClearMessageArea(4);
        if (card) packer::QueuePalletCard(palletXID);
    });
}

}  // namespace ostrel::precoded
