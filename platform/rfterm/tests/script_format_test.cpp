/*
 * Checks the text form of a script in both directions. ParseScript turns lines into a Script with
 * three parts: the events in order, the setup of the terminal, and the holds that stand between
 * events. Describe and Quote go the other way and give the forms that transcripts and messages
 * use. A line that can't be understood throws a ScriptError whose text names the line, and the
 * name tables for symbologies and errors serve both directions. Only parsed values are compared
 * here, so no device has to be set up.
 */
#include <gtest/gtest.h>

#include "platform/rfterm/event.h"

namespace ostrel::rfterm {
namespace {

// Fifteen lines give fourteen events, as the comment line adds none. Symbologies and errors may be
// given by name or number, and names in any letter case: ean_8 becomes 4 and RFTIMEOUT becomes 18.
TEST(ScriptFormat, ReadsEveryEventKind) {
    const Script script = ParseScript(
        "# a whole run\n"
        "key 1\n"
        "key ENTER\n"
        "key BKSP\n"
        "key ESC\n"
        "fkey 21\n"
        "scan CODE_128 9400000000017\n"
        "scan 5 12345\n"
        "scan ean_8 1234   # a comment after a blank\n"
        "text hello world\n"
        "text\n"
        "widget 7\n"
        "widget 12 Bay A1\n"
        "lost RFTIMEOUT\n"
        "lost 1\n");
    // A bare "text" is a valid empty entry, unlike a bare "key", which is a fault.
    const std::vector<Event> expected = {
        Event::Key("1"),         Event::Key("\r"),       Event::Key("\b"),
        Event::Key("\x1b"),      Event::FKey("21"),      Event::Scan(12, "9400000000017"),
        Event::Scan(5, "12345"), Event::Scan(4, "1234"), Event::Text("hello world"),
        Event::Text(""),         Event::Touch(7),        Event::Touch(12, "Bay A1"),
        Event::Lost(18),         Event::Lost(1)};
    EXPECT_EQ(script.events, expected);
}

// Quotes decide what the first word means: in quotes it is a widget's name, without them it has to
// be a widget's number. The data after it may be quoted or plain, and may be left out.
TEST(ScriptFormat, AWidgetIsNamedInQuotes) {
    const Script script = ParseScript(
        "widget \"Copies:\" 2\n"
        "widget \". - Back\"\n"
        "widget \"Sent Date:\" \" 05 \"  # quoted data keeps its blanks\n");
    const std::vector<Event> expected = {Event::TouchNamed("Copies:", "2"), Event::TouchNamed(". - Back"),
                                         Event::TouchNamed("Sent Date:", " 05 ")};
    EXPECT_EQ(script.events, expected);
    // The script wrote the 2 without quotes. Describe adds them, so one event has one form however
    // it was written.
    EXPECT_EQ(Describe(script.events[0]), R"(widget "Copies:" "2")");
}

TEST(ScriptFormat, QuotedDataKeepsBlanksHashesAndControlCharacters) {
    // A hash inside quotes is data, while one after a blank outside them starts a comment. The \x
    // escape takes two digits, so in \x02AB the A and B are text although they could be hex
    // digits.
    const Script script = ParseScript(
        "text \"  two blanks\"\n"
        "key \"#\"\n"
        "scan CODE_39 \"\\x02AB#1\\r\"  # framed\n"
        "text a#b\n");
    // An ASSERT, because the lines below index up to the fourth event.
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].text, "  two blanks");
    EXPECT_EQ(script.events[1].text, "#");
    // The expected text is split in two because a C++ hex escape has no length limit and would
    // take the A and B as further digits.
    EXPECT_EQ(script.events[2].text,
              "\x02"
              "AB#1\r");
    EXPECT_EQ(script.events[3].text, "a#b");  // a '#' inside a word is data
}

// Setup lines fill the setup and add no event, so four lines leave a single event.
TEST(ScriptFormat, SetupLinesDescribeTheTerminal) {
    const Script script = ParseScript("sound Chord.wav\nnotready\nnobarcodes\nkey 1\n");
    EXPECT_EQ(script.setup.sounds, std::vector<std::string>{"Chord.wav"});
    EXPECT_FALSE(script.setup.ready);
    EXPECT_FALSE(script.setup.barcode_sets_load);
    EXPECT_EQ(script.events.size(), 1u);
}

// A hold stores the number of events written before it, which is the index of the event it holds
// back. The first gets 0. The last two both get 2, one past the last event, and are kept in their
// order although no event follows.
TEST(ScriptFormat, AHoldStandsBeforeTheEventThatFollowsIt) {
    const Script script = ParseScript("hold /tmp/first\nkey 1\nkey 2\nhold \"/tmp/a b\"\nhold /tmp/c\n");
    EXPECT_EQ(script.events.size(), 2u);
    const std::vector<ScriptHold> expected = {{0, "/tmp/first"}, {2, "/tmp/a b"}, {2, "/tmp/c"}};
    EXPECT_EQ(script.holds, expected);
}

TEST(ScriptFormat, FaultsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"key 1\nkeys 2\n", "script line 2: unknown line 'keys'"},
        {"scan CODE_999 1\n", "script line 1: unknown symbology 'CODE_999'"},
        {"\n\nlost RFBOGUS\n", "script line 3: unknown error code 'RFBOGUS'"},
        {"widget x 1\n", "script line 1: widget needs a name in quotes or a number, not 'x'"},
        {"widget \"  \" 1\n", "script line 1: widget needs a name, not a blank one"},
        {"widget \"Copies: 2\n", "script line 1: unterminated quoted text"},
        {"key\n", "script line 1: 'key' needs a text"},
        {"hold\n", "script line 1: 'hold' needs a text"},
        {"text \"open\n", "script line 1: unterminated quoted text"},
        // Numbers only within the codes the terminal has: symbologies 0..12, errors 0..18.
        {"scan 13 1\n", "script line 1: unknown symbology '13'"},
        {"scan -5 1\n", "script line 1: unknown symbology '-5'"},
        {"lost 940\n", "script line 1: unknown error code '940'"},
        {"lost 19\n", "script line 1: unknown error code '19'"},
        {"lost -1\n", "script line 1: unknown error code '-1'"},
        // A bad line's control characters are escaped, never sent raw to a terminal.
        {"\x1b[2Jkey 1\n", "script line 1: unknown line '\\e[2Jkey'"},
        {"scan \x1b]0;x\x07 1\n", "script line 1: unknown symbology '\\e]0;x\\x07'"},
        {"lost \"\\x1b[31m\"\n", "script line 1: unknown error code '\\e[31m'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseScript(text);
            // Without this, a script that parsed without a fault would pass unnoticed, since the
            // only check sits in the catch.
            ADD_FAILURE() << "no fault found in: " << text;
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(ScriptFormat, QuoteAndDescribeGiveTheTranscriptForms) {
    // Characters with a short escape use it, and Esc is written \e. Others, such as 0x01, become
    // \x and two digits.
    EXPECT_EQ(Quote("say \"hi\"\\\r\n\t\b\x1b\x01"), R"("say \"hi\"\\\r\n\t\b\e\x01")");
    EXPECT_EQ(Describe(Event::Scan(12, "A1")), R"(scan CODE_128 "A1")");
    // 40 has no name, so the number is written instead. An event built in code may carry it,
    // though ParseScript refuses numbers above 12.
    EXPECT_EQ(Describe(Event::Scan(40, "A1")), R"(scan 40 "A1")");
    EXPECT_EQ(Describe(Event::Touch(3, "x")), R"(widget 3 "x")");
    EXPECT_EQ(Describe(Event::Lost(18)), "lost 18");
}

// The two directions report an unknown value differently: a number without a name gives an empty
// string, a text without a number gives nullopt. Digits are held to the same ranges as names, so
// "12" is a symbology and "13" is not.
TEST(ScriptFormat, NamesOfSymbologiesAndErrors) {
    EXPECT_EQ(SymbologyName(0), "UPC_E0");
    EXPECT_EQ(SymbologyName(12), "CODE_128");
    EXPECT_EQ(SymbologyName(13), "");
    EXPECT_EQ(ErrorName(0), "RFNOERROR");
    EXPECT_EQ(ErrorName(18), "RFTIMEOUT");
    EXPECT_EQ(ErrorName(19), "");
    EXPECT_EQ(ErrorFromText("rfcommerror"), 1);
    EXPECT_EQ(SymbologyFromText("Code_I25"), 9);
    EXPECT_EQ(SymbologyFromText("12"), 12);
    EXPECT_EQ(SymbologyFromText("13"), std::nullopt);
    EXPECT_EQ(ErrorFromText("18"), 18);
    EXPECT_EQ(ErrorFromText("940"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::rfterm
