// Menu 7 on the demo rows: the pallet, the packed bin and the raw bin, each screen row by row.

#include "platform/rfterm/testing.h"
#include "stations/intake/tests/intake_fixture.h"

namespace ostrel::testing {
namespace {

class DemoSummaries : public IntakeTest {
protected:
    // Logs in, opens menu 7, scans the barcode, looks at the summary and leaves everything.
    Texts SummaryOf(const std::string& barcode) {
        RunStation({Event::Text(kDemoPassword), Event::Key("7"), Event::Scan(barcode), Event::Key("."), Event::Key("."),
                    Event::Key(".")},
                   {}, 30);
        // The screen as the summary stood: the transcript's screen before its "." was read.
        const Texts& lines = rfterm::TranscriptLines();
        Texts shown;
        size_t summaryTitle = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find("Summary - ") != std::string::npos && lines[i].rfind("print 0 0 5", 0) == 0)
                summaryTitle = i;
        for (size_t i = summaryTitle; i < lines.size(); ++i) {
            if (lines[i] != "screen") continue;
            for (size_t r = i + 1; r < lines.size() && lines[r].rfind("|", 0) == 0; ++r) shown.push_back(lines[r]);
            break;
        }
        return shown;
    }
};

TEST_F(DemoSummaries, EachContainerShowsItsSummary) {
    struct Case {
        const char* barcode;
        Texts rows;  // the first rows of the screen
        const char* binMode = "W";
    };
    const Case cases[] = {
        {"Z01000001",
         {"|[Pallet Summary - P000001]    |", "|Carton Count: 20              |", "|                              |",
          "|1 - Finalise Pallet           |", "|OR press '.' to continue...   |", "|                              |",
          "| Batch   Grower Qty Line#     |", "|+BT00001 011    20  01        |"}},
        {"Y05000001",
         {"|[Bin Summary - B000001]       |", "|Bin Weight:     190           |", "|                              |",
          "|1 - Finalise Bin              |", "|OR press '.' to continue...   |", "|                              |",
          "| Batch   Grower Qty Line#     |", "|+BT00001 011    190 05        |"}},
        {"X101101000001",
         {"|[Bin Summary - 000001]        |", "|Bay: CR1 Bay A1               |", "|APPLES                        |",
          "|GALA                          |", "|RAW BIN                       |", "|1 of 1: 350                   |",
          "|TAMSIN                        |", "|Batch: BT00001                |"}},
        // A site that measures bins by percent full ("s" in any case).
        {"Y05000001",
         {"|[Bin Summary - B000001]       |", "|Current % Full: 0%            |", "|                              |",
          "|1 - Finalise Bin              |", "|OR press '.' to continue...   |", "|                              |",
          "| Batch   Grower Qty Line#     |", "|+BT00001 011    50% 05        |"},
         "s"},
    };
    for (const Case& c : cases) {
        Exec(std::string("UPDATE tblOwnerEntityDefaults SET DefPackPartBinWeightMode='") + c.binMode + "'");
        const Texts shown = SummaryOf(c.barcode);
        ASSERT_GE(shown.size(), c.rows.size()) << c.barcode;
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(shown[r], c.rows[r]) << c.barcode << " row " << r;
        EXPECT_TRUE(sleeps.empty()) << c.barcode;
        EXPECT_TRUE(LoggedTexts().empty()) << c.barcode;
        EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions ORDER BY SessionXID DESC LIMIT 1"), (Texts{"1"}));
    }
}

}  // namespace
}  // namespace ostrel::testing
