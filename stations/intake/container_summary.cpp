/*
 * Turns a container's produce lines into one flat text and runs the list that shows it. The caller
 * decides how a quantity reads and what "1" does, so pallets and bins can share the loop.
 * RFSessionOK is station state from outside: the loop both obeys it and updates it with each
 * event.
 */
#include "stations/intake/container_summary.h"

#include "domain/batch.h"
#include "domain/grower.h"
#include "domain/line_number.h"
#include "domain/packed_produce.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "terminal/text/drop_list.h"
#include "terminal/text/list_columns.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

std::string SummaryLines(PackedProduceList& produce, const std::function<std::string(clsPackedProduce&)>& qty) {
    std::string text;
    for (auto& entry : produce) {
        clsPackedProduce& line = entry.second;
        clsBatch& batch = line.SourceBatch();
        // Each field is led by a comma and the first comma is cut off at the end, so two lines
        // give "B1,G1,10,L1,B2,G2,5,L2". The list splits this by its four columns, so the number
        // and order of fields must match the widths and headings below.
        text += "," + batch.BatchRef + "," + batch.Grower().GrowerAnonReference + "," + qty(line) + "," +
                line.LineNumberDetails().LineNumber;
    }
    return text.empty() ? text : text.substr(1);
}

void RunSummaryList(const std::string& lines, const std::function<void()>& toggle) {
    rfterm::TerminalIO terminal;
    clRFW_TxtMultiDropList list;
    // The batch names the line: it is shown whole, and the headings keep over their columns.
    list.Setup("", lines, false, 0, 7, 8, false, "KEY:.", false, true, {Variant(6), Variant(7), Variant(4), Variant(7)},
               {0});
    // The widths are asked of the list after Setup, so the headings follow the columns as they are
    // really shown.
    terminal.PrintAt(0, 6, " " + ListHeadings({"Batch", "Grower", "Qty", "Line#"}, list.ShownWidths()), 17);
    clRFW_Global& rfw = clRFW_Global::Instance();
    bool left = false;
    while (RFSessionOK && !left) {
        RFSessionOK = rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
        if (!RFSessionOK) break;
        std::string type = rfw.LastInputTypeStr;
        // The cast matters: toupper is undefined for a negative char value.
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (type == "KEY" && rfw.LastInput == "1") {
            toggle();
            left = true;
        } else if (type == "KEY" && rfw.LastInput == ".") {
            left = true;
        }
        // Reached on the leaving key too, since left is tested only at the top of the loop.
        list.ProcessInput();
    }
}

}  // namespace ostrel::intake
