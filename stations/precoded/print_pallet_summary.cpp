/*
 * Shows one pallet's produce by batch, grower and grade, and lets the user switch the pallet
 * between finalised and unfinalised. The summary query fills the list, and the state on its first
 * row decides both the action offered and the value written. The key loop then runs until a choice
 * is made or the terminal session is lost.
 */
#include <string>

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_state.h"
#include "stations/precoded/precoded_screens.h"
#include "terminal/text/drop_list.h"
#include "terminal/text/gen2_rfw_global.h"
#include "terminal/text/list_columns.h"

namespace ostrel::precoded {

namespace {

// A missing ProductTypeStr is read as PMU, whose last letter gives U, while PMF gives F. The
// letter is also a grouping key, so a batch, grower and grade with rows in both states appears as
// two lines.
std::string SummaryQuery(const std::string& pallet) {
    return "SELECT DISTINCT BatchRef as Batch, SourceEntityRef as Grower, GradeRef as \"S/C\", sum(Qty) as Qty "
           " , right(isnull(ProductTypeStr,'PMU'),1) as FinalisedStr "
           " FROM v_Produce_VitalData vPVD, tblSummProduce, tblSummItems, tblSummary "
           " WHERE tblSummProduce.ProduceXID=vPVD.ProduceXID "
           " AND tblSummProduce.SummaryXID=tblSummItems.SummaryXID "
           " AND tblSummProduce.SummaryXID=tblSummary.SummaryXID "
           " AND ItemXID=" +
           pallet +
           " GROUP BY BatchRef, SourceEntityRef, GradeRef, right(isnull(ProductTypeStr,'PMU'),1)"
           " ORDER BY BatchRef, SourceEntityRef";
}

// Every produce row of the pallet, whichever lines the list showed.
void SetPalletState(const std::string& pallet, bool finalise) {
    gen2::ODBC_RunSQL("UPDATE tblProduce SET ProductTypeStr = " + q(Variant(finalise ? "PMF" : "PMU")) +
                      " FROM tblSummProduce tSP, tblSummItems tSI "
                      " WHERE tblProduce.ProduceXID=tSP.ProduceXID "
                      " AND tSP.SummaryXID=tSI.SummaryXID "
                      " AND tSI.ItemXID=" +
                      pallet);
}

// Asks for the change; true when it was confirmed with the entry key.
bool Confirmed(rfterm::TerminalIO& terminal, const std::string& action) {
    packer::ClearMessageArea(15);
    terminal.PrintAt(0, 15, "Conf " + action + " ?", 17);
    return terminal.PromptInput("", 1, 20, 15, "", 0, 17) == "\r";
}

}  // namespace

void PrintPalletSummary(const std::string& palletXID) {
    // No pallet chosen: nothing to show and no statement to run.
    if (palletXID.empty()) return;
    Trapped("PrintPalletSummary", [&] {
        const std::string pallet = sql::Number(Variant(palletXID));
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Query Pallet]", 5);
        clRFW_TxtMultiDropList list;
        // The batch names the line: it is shown whole, and the headings keep over their columns.
        list.Setup(SummaryQuery(pallet), "", true, 0, 2, 12, false, "KEY:.", true, true,
                   {Variant(6), Variant(8), Variant(6), Variant(4), Variant(0)}, {0});
        // The headings take their widths from the list, so Setup has to run first. The state
        // column has width 0 and gets no heading; it is only read by name.
        terminal.PrintAt(0, 1, ListHeadings({"Batch", "Grower", "S/C", "Qty"}, list.ShownWidths()), 1);
        // The state shown is the first line's; the change applies to all of the pallet.
        const bool finalised =
            packer::nze(list.ListContents.ReadValByFieldName(0, "FinalisedStr", true), Variant("U")).ToText() != "U";
        // Only U, also the fallback for an empty state, leads to Finalise; any other letter leads
        // to Unfinalise.
        const std::string action = finalised ? "Unfinalise" : "Finalise";
        terminal.PrintAt(0, 14, "1 - " + action, 1);
        terminal.PrintAt(0, 15, ". - Back", 1);
        terminal.PrintAt(0, 0, "", 16);

        gen2::clRFW_Global& rfw = gen2::clRFW_Global::Instance();
        bool open = true;
        while (packer::RFSessionOK && open) {
            packer::RFSessionOK = rfw.GetEventDetails();
            // Any other input goes back to the loop test, which ends the screen without a tone
            // when the session is lost.
            if (rfw.LastInputTypeStr != "KEY" || (rfw.LastInput != "1" && rfw.LastInput != ".")) {
                if (packer::RFSessionOK) PlayRefusedTone();  // only "1" and "." are offered
                continue;
            }
            if (rfw.LastInput == "1") {
                if (Confirmed(terminal, action)) {
                    packer::ClearMessageArea(15);
                    // The new state is the opposite of the one shown: F passes false and writes
                    // PMU, U passes true and writes PMF.
                    SetPalletState(pallet, !finalised);
                }
                // Reached after a declined confirmation too: nothing is written, and the screen
                // still closes.
                open = false;
            } else if (rfw.LastInput == ".") {
                open = false;
            }
        }
    });
}

}  // namespace ostrel::precoded
