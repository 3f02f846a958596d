// The pallet action rules beyond what the action screens can reach: the common checks, an
// unknown code, Add & Confirm on a consignment without buyer orders, and an Add & Confirm on
// a transfer whose confirmation is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rfterm/testing.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/screens.h"
#include "stock/app/tests/stock_fixture.h"
#include "terminal/widgets/toolkit_state.h"

namespace ostrel::stock {
namespace {

using Texts = std::vector<std::string>;

// Runs the pallet actions against a scripted terminal with a current consignment and transfer set,
// then checks the messages drawn and the rows left in the database.
class PalletActionRules : public StockRowsTest {
protected:
    void SetUp() override {
        StockRowsTest::SetUp();
        widgets::ResetWidgetToolkit();
        CurrentSaleXID = "135801";
        CurrentTransferXID = "135851";
        // Mode and variety are globals that outlive a test, so they are emptied here to keep an
        // earlier value from steering the action.
        CurrentSaleMode.clear();
        CurrentSaleVarietyID.clear();
    }
    void TearDown() override {
        widgets::ResetWidgetToolkit();
        StockRowsTest::TearDown();
    }
    // The lines of the message boxes shown so far.
    Texts Messages() const {
        Texts lines;
        for (const std::string& line : rfterm::TranscriptLines()) {
            // Only drawn labels with the 0 attribute count as message text; empty ones and dashed
            // rules are dropped below.
            if (line.rfind("draw ", 0) != 0 || line.find(" label 0 ") == std::string::npos) continue;
            // Takes the text between the first quote and the line's last character. With the quote
            // at index 10 of a 14-character line, substr(11, 2) gives the two characters inside.
            const std::string text = line.substr(line.find('"') + 1, line.size() - line.find('"') - 2);
            if (!text.empty() && text.find("----") == std::string::npos) lines.push_back(text);
        }
        return lines;
    }
    Texts Flags(const std::string& summary) {
        return Column("SELECT IsSold || '/' || IsSalePicked FROM tblSummProduce WHERE SummaryXID = " + summary);
    }
};

TEST_F(PalletActionRules, CommonChecksComeBeforeTheCode) {
    struct Case {
        const char* code;
        const char* ref;
        Texts messages;
    };
    // SHIP appears with and without a reference: the empty one still gets the message, which shows
    // that the reference is checked before the code.
    const Case cases[] = {
        {"ADD", "", {"Please enter or scan", " container reference !"}},
        {"SHIP", "", {"Please enter or scan", " container reference !"}},
        {"REMOVE", "P000999", {"Pallet or Bin", " does not exist !"}},
        {"CONFIRM", "B5007123456", {"Pallet or Bin", " does not exist !"}},
        {"SHIP", "P000076", {}},  // a code the rules do not know
    };
    for (const Case& c : cases) {
        UseTerminal({}, 30);
        DoConsPalletAction(c.code, c.ref, "[Title]");
        EXPECT_EQ(Messages(), c.messages) << c.code << " " << c.ref;
        // The terminal is set up again so that the transfer's messages are compared alone, not
        // after those of the consignment.
        UseTerminal({}, 30);
        DoTransferPalletAction(c.code, c.ref);
        EXPECT_EQ(Messages(), c.messages) << c.code << " " << c.ref;
    }
    EXPECT_EQ(Flags("7776"), Texts{"1/0"});
}

TEST_F(PalletActionRules, AddAndConfirmOnAConsignmentWithoutBuyerOrders) {
    UseTerminal({}, 30);
    // The code is in lower case here and in capitals below; both have to reach the same action.
    DoConsPalletAction("addconf", "P000075", "[Add & Conf Pallets]");
    EXPECT_EQ(Messages(), Texts{});
    EXPECT_EQ(Flags("7775"), Texts{"1/1"});
    EXPECT_EQ(Column("SELECT SaleXID::text FROM tblSummSales WHERE SummaryXID = 7775"), Texts{"135801"});
    EXPECT_EQ(Column("SELECT ContainedProduceList::text FROM tblSales WHERE SaleXID = 135801"), Texts{"APPLES GALA"});
}

TEST_F(PalletActionRules, AnAddAndConfirmWhoseConfirmationIsRefusedAddsNothing) {
    // The trigger fires only when IsSalePicked becomes 1. Adding sets IsSold = 1 and IsSalePicked
    // = 0, so it passes, and the refusal comes at the confirmation, when the add has already
    // written its rows.
    Exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'no picking'; END $$;"
        "CREATE TRIGGER refuse BEFORE UPDATE ON tblSummProduce FOR EACH ROW WHEN (NEW.IsSalePicked = 1) "
        "EXECUTE FUNCTION refuse()");
    UseTerminal({}, 30);
    DoTransferPalletAction("ADDCONF", "P000075");
    // 0/0 and no transfer row mean the add was undone along with the refused confirmation; 1/0
    // would mean it had stayed.
    EXPECT_EQ(Flags("7775"), Texts{"0/0"});
    EXPECT_EQ(Column("SELECT StockTransferXID::text FROM tblItemsStockTransfer WHERE ItemXID = 7575"), Texts{});
    UseTerminal({}, 30);
    DoConsPalletAction("ADDCONF", "P000075", "[Add & Conf Pallets]");
    EXPECT_EQ(Flags("7775"), Texts{"0/0"});
    EXPECT_EQ(Column("SELECT SaleXID::text FROM tblSummSales WHERE SummaryXID = 7775"), Texts{});
}

}  // namespace
}  // namespace ostrel::stock
