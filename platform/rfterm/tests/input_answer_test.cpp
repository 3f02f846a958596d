// Every input is answered: a barcode typed after the scan key is one scan at every wait, a
// message's answer goes on to the screen beneath, and an input a screen gives no meaning is
// refused aloud.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"

namespace ostrel::rfterm {
namespace {

bool InTranscript(const std::string& line) {
    const std::vector<std::string> lines = TranscriptLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The line-label screen's loop in small: a scan is counted, "5" asks, anything else is nothing.
std::string CountingScreen(TerminalIO& io, int& counted) {
    io.PrintAt(0, 1, std::to_string(counted) + " Boxes", 9);
    const std::string input = io.ReadInput();
    if (io.ReadInputType() == kInputBarcode) ++counted;
    return input;
}

TEST(ScanKey, ABarcodeTypedAfterItIsOneScanAtEveryKindOfWait) {
    UseScript({Event::FKey(kFKeyScan), Event::Key("P0"), Event::Key("1"), Event::Enter(),   // a read
               Event::FKey(kFKeyScan), Event::Text("JGAQ1100"),                             // a prompt
               Event::FKey(kFKeyScan), Event::Key("1"), Event::Enter(), Event::Key("2")});  // a menu
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "P01");
    EXPECT_EQ(io.ReadInputType(), kInputBarcode);
    EXPECT_EQ(io.ReadBarcodeType(), kSymbologyCode128);
    EXPECT_EQ(io.PromptInput("", 18, 3, 9, "", 0, 1), "JGAQ1100");
    EXPECT_EQ(io.ReadInputType(), kInputBarcode);
    MenuObject menu;
    menu.AddMenuItem("One");
    menu.AddMenuItem("Two");
    menu.SetMenuGeometry(0, 2, 10, 2);
    menu.StoreMenu("m");
    EXPECT_EQ(menu.RunMenu("m"), 2);  // the "1" was the barcode's, refused whole
    EXPECT_TRUE(InTranscript("refused scan CODE_128 \"1\""));
}

TEST(ScanKey, APromptThatTakesNoScanRefusesTheBarcodeWholeAndWaitsOn) {
    // The label typed after F2 holds a "1": read as keys, it would have answered the prompt.
    UseScript({Event::FKey(kFKeyScan), Event::Key("JGAQ1100C18BT00001"), Event::Enter(), Event::Key(".")});
    TerminalIO io;
    EXPECT_EQ(io.PromptInput("", 1, 15, 9, "", 0, 17), ".");
    EXPECT_TRUE(InTranscript("refused scan CODE_128 \"JGAQ1100C18BT00001\""));
}

TEST(ScanKey, EscapeOrAnEmptyEntryLeavesItAndOtherInputsAreRefusedMeanwhile) {
    UseScript({Event::FKey(kFKeyScan), Event::Key("4"), Event::Escape(), Event::FKey(kFKeyScan), Event::Enter(),
               Event::FKey(kFKeyScan), Event::FKey("1"), Event::Key("7"), Event::Enter(), Event::Key("x")});
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "7");  // the function key in the entry refused, the entry goes on
    EXPECT_EQ(io.ReadInputType(), kInputBarcode);
    EXPECT_TRUE(InTranscript("refused fkey \"1\""));
    EXPECT_EQ(io.ReadInput(), "x");
}

TEST(MessageAnswer, TheInputThatClearsAMessageIsTheScreensNextEntry) {
    const struct {
        Event answer;
        std::string read;
        int counted;
    } cases[] = {
        {Event::Scan("JGAQ1100C18BT00001"), "JGAQ1100C18BT00001", 1},
        {Event::Key("."), ".", 0},
        {Event::Key("5"), "5", 0},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(Describe(one.answer));
        UseScript({one.answer});
        TerminalIO io;
        io.PrintAt(0, 0, "[Add Boxes]", 5);
        io.PrintAt(0, 9, "Scan first!", 25);
        io.PromptInput("", 1, 15, 9, "", 0, 1);
        io.PassAnswerOn();
        io.PrintAt(0, 9, "", 9);
        int counted = 0;
        EXPECT_EQ(CountingScreen(io, counted), one.read);
        EXPECT_EQ(counted, one.counted);
        EXPECT_TRUE(InTranscript("passed " + Describe(one.answer)));
    }
}

TEST(MessageAnswer, TheScreenDrawnAgainUnderItsTitleTakesItAndAnotherScreenRefusesItAloud) {
    UseScript({Event::Key("."), Event::Key("1"), Event::Key("2")});
    TerminalIO io;
    io.PrintAt(0, 0, "[Rescan P000050]", 5);
    io.PromptInput("", 1, 0, 11, "", 0, 1);
    io.PassAnswerOn();
    io.PrintAt(0, 0, "[Rescan P000050]", 5);  // the screen drawn again
    EXPECT_EQ(io.ReadInput(), ".");

    io.PromptInput("", 1, 0, 11, "", 0, 1);
    io.PassAnswerOn();
    io.PrintAt(0, 0, "[Main Menu]", 5);  // the operator never saw this screen take the key
    EXPECT_EQ(io.ReadInput(), "2");
    EXPECT_TRUE(InTranscript("passed key \"1\" refused"));
}

TEST(MessageAnswer, APromptBeneathTakesItUnderItsOwnRules) {
    UseScript({Event::Scan("P000001"), Event::Key("x"), Event::Key("7")});
    TerminalIO io;
    io.PromptInput("", 1, 20, 9, "", 0, 1);
    io.PassAnswerOn();
    EXPECT_EQ(io.PromptInput("", 18, 3, 9, "", 0, 1), "P000001");
    io.PromptInput("", 1, 20, 9, "", 0, 1);
    io.PassAnswerOn();
    EXPECT_EQ(io.PromptInput("", 1, 20, 9, "", 0, 257), "7");  // a numeric prompt refuses the "x"
    EXPECT_TRUE(InTranscript("passed key \"x\" refused"));
}

TEST(Unanswered, AnInputAfterWhichTheSameScreenWaitsAgainIsRefusedAloud) {
    UseScript({Event::Key("7"), Event::Scan("ZZZ"), Event::Key("8"), Event::Key("9")});
    TerminalIO io;
    int counted = 0;
    EXPECT_EQ(CountingScreen(io, counted), "7");  // the screen gives "7" no meaning
    EXPECT_EQ(CountingScreen(io, counted), "ZZZ");
    EXPECT_TRUE(InTranscript("unanswered key \"7\""));
    EXPECT_FALSE(InTranscript("unanswered scan CODE_128 \"ZZZ\""));  // counted: the row changed
    EXPECT_EQ(CountingScreen(io, counted), "8");
    TonePlayer().Play("ringout.wav");  // refused by the program itself
    EXPECT_EQ(CountingScreen(io, counted), "9");
    EXPECT_FALSE(InTranscript("unanswered key \"8\""));
}

TEST(Unanswered, KeysTypedAsTextAndAFieldsValueAreTakenWithoutAChange) {
    UseScript({Event::Key("P0"), Event::Key("1"), Event::Text("")});
    TerminalIO io;
    io.PrintAt(0, 0, "[Pallets]", 5);
    io.TakesTypedText();
    io.ReadInput();
    io.ReadInput();
    io.ReadInput();
    const std::vector<std::string> lines = TranscriptLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("unanswered"); }), 0);
}

TEST(Unanswered, AOneCharacterPromptAskedAgainOnTheSameScreenRefusesTheKeyItGotAloud) {
    UseScript({Event::Key("7"), Event::Key("1")});
    TerminalIO io;
    io.PrintAt(0, 0, "[Main Menu]", 5);
    io.PrintAt(0, 1, "1 - Pack", 1);
    EXPECT_EQ(io.PromptInput("", 1, 0, 17, "", 0, 17), "7");
    EXPECT_EQ(io.PromptInput("", 1, 0, 17, "", 0, 17), "1");
    EXPECT_TRUE(InTranscript("unanswered key \"7\""));
}

}  // namespace
}  // namespace ostrel::rfterm
