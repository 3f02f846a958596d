/*
 * Checks the terminal objects other than plain input and output: menus, stored sounds, terminal
 * information, barcode setup and tones. Each test installs a script, calls an object, and compares
 * the answer with the screen or the transcript. The objects act on whichever device is current, so
 * one of them can outlive a change of script and then works on the new device.
 */
#include <gtest/gtest.h>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"

namespace ostrel::rfterm {
namespace {

// Three items in a box of two rows, so that one stays out of sight. StoreMenu has to come last,
// because the terminal runs the menu as it stood when it was stored.
void StoreFruit(MenuObject& menu) {
    menu.ResetMenu();
    for (const char* item : {"01-Apples", "02-Pears", "03-Plums"}) menu.AddMenuItem(item);
    menu.SetMenuGeometry(2, 4, 12, 2);
    menu.StoreMenu("Fruit");
}

// Choices count from 1, which leaves 0 free for every way of ending without one: Esc, a refused
// key followed by Esc, or a lost session.
TEST(MenuObject, RunMenuAnswersTheChosenItemsIndex) {
    const struct {
        std::vector<Event> answer;
        int index;
    } cases[] = {
        {{Event::Key("2")}, 2},
        {{Event::Text("3")}, 3},
        {{Event::Text("02-pears")}, 2},           // an item's text, in any letter case
        {{Event::Enter()}, 1},                    // the highlighted first item
        {{Event::Escape()}, 0},                   // left without a choice
        {{Event::Key("4"), Event::Escape()}, 0},  // no such item: refused, then left
        {{Event::Lost(16)}, 0},
    };
    for (const auto& one : cases) {
        UseScript(one.answer);
        MenuObject menu;
        StoreFruit(menu);
        SCOPED_TRACE(Describe(one.answer.front()));
        EXPECT_EQ(menu.RunMenu("Fruit"), one.index);
    }
    TerminalIO io;
    // A new TerminalIO still sees the 16 of the last case, as the error belongs to the device and
    // not to the object. The case with the loss must therefore stay last in the table.
    EXPECT_EQ(io.ReadLastError(), 16);
}

TEST(MenuObject, TheMenuShowsWhileItRunsAndTheScreenComesBackAfter) {
    UseScript({Event::Key("1")});
    TerminalIO io;
    // Fourteen characters, in columns 0 to 13. The menu covers columns 2 to 13, so only "un" stays
    // visible beside it.
    io.PrintAt(0, 4, "under the menu", 1);
    MenuObject menu;
    StoreFruit(menu);
    menu.AddMenuItem("not stored");  // items added after StoreMenu stay off the terminal
    EXPECT_EQ(menu.RunMenu("Fruit"), 1);
    const auto& lines = TranscriptLines();
    const auto run = std::find(lines.begin(), lines.end(), R"(runmenu "Fruit")");
    ASSERT_NE(run, lines.end());
    // The picture of the 16 rows stands directly before the runmenu line, so row 0 is 16 lines
    // back from it.
    const auto row = [&](int r) { return *(run - 16 + r); };  // the screen shown to the operator
    EXPECT_EQ(row(4), "|un01-Apples         |");              // 2 rows of 12 columns at (2, 4)
    EXPECT_EQ(row(5), "|  02-Pears          |");
    // The third item has no row in the box and is not drawn below it.
    EXPECT_EQ(row(6), "|                    |");
    EXPECT_EQ(ScreenRow(4), "under the menu      ");
    EXPECT_EQ(lines.back(), "item 1");
}

TEST(MenuObject, AnUnknownMenuRunsAsNoChoiceWithoutWaiting) {
    ScriptBackend& script = UseScript({Event::Key("1")});
    MenuObject menu;
    EXPECT_EQ(menu.RunMenu("Nowhere"), 0);
    // The key is still there, so the 0 came from the unknown name and not from an answer.
    EXPECT_EQ(script.Remaining(), 1u);
}

TEST(ToneStore, CountsHeldSoundsByNameOrPatternAndUploadsAddThem) {
    DeviceSetup setup;
    setup.terminal.sounds = {"CHIMES.wav"};
    UseScript({}, setup);
    ToneStore store;
    EXPECT_EQ(store.Count("Chimes.wav"), 1);
    EXPECT_EQ(store.Count("Chord.wav"), 0);
    EXPECT_EQ(store.Count("*.wav"), 1);
    EXPECT_TRUE(store.Upload("/srv/sounds/Chord.wav", "Chord.wav", true));
    EXPECT_EQ(store.Count("chord.WAV"), 1);
    EXPECT_EQ(store.Count("*.wav"), 2);
    // The question mark stands for one character, so this matches Chord.wav and not CHIMES.wav.
    EXPECT_EQ(store.Count("C?ord.wav"), 1);
    store.Upload("/srv/sounds/Chord.wav", "Chord.wav", true);
    // Uploading a name the terminal already holds adds no second entry, so the count stays at 2.
    EXPECT_EQ(store.Count("*"), 2);
}

TEST(TerminalInfo, ReportsTheConfiguredSizeAndCheck) {
    DeviceSetup setup;
    setup.cols = 24;
    setup.rows = 10;
    setup.terminal.ready = false;
    UseScript({}, setup);
    TerminalInfo info;
    EXPECT_FALSE(info.Ready());
    EXPECT_EQ(info.Columns(), 24);
    EXPECT_EQ(info.Rows(), 10);
    // The screen itself takes the configured size, not just the numbers that TerminalInfo reports.
    EXPECT_EQ(ScreenRows().size(), 10u);
    EXPECT_EQ(ScreenRow(0).size(), 24u);
}

TEST(BarcodeSetup, ConfiguresAndLoadsSetsAsTheScriptSays) {
    UseScriptText("nobarcodes\n");
    BarcodeSetup setup;
    setup.ConfigureSymbology(7, false, 1, 1, 5);
    // The script's nobarcodes line makes the load fail. The program gets false, and the transcript
    // marks the line as failed.
    EXPECT_FALSE(setup.LoadBarcodeSet("QORBarcodes", 1));
    EXPECT_EQ(TranscriptLines()[0], "symbology 7 0 1 1 5");
    EXPECT_EQ(TranscriptLines()[1], R"(barcodeset "QORBarcodes" 1 failed)");
    // Replaces the device with one whose sets do load. The same setup object now answers true, so
    // it holds on to nothing from the earlier device.
    UseScript();
    EXPECT_TRUE(setup.LoadBarcodeSet("QORBarcodes", 1));
}

TEST(TonePlayer, PlaysAreRecorded) {
    UseScript();
    TonePlayer player;
    player.Play("CHIMES.WAV");
    EXPECT_EQ(player.Silence(), 0);
    // The name is recorded in the letter case it was given.
    EXPECT_EQ(TranscriptLines(), (std::vector<std::string>{R"(tone "CHIMES.WAV")", "silence"}));
}

}  // namespace
}  // namespace ostrel::rfterm
