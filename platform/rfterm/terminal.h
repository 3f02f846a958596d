#pragma once
// The terminal objects that programs drive: terminal input/output, terminal information,
// the menu object, the tone store and player, and the barcode set-up. Each object is a
// light handle to the one device of the process (device.h), made on first use; objects
// can be made anywhere, copied and dropped freely.
//
// Arguments that the programs pass by reference are taken by value: the terminal never
// writes them back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rfterm/codes.h"

namespace ostrel::rfterm {

class TerminalIO {
public:
    // Waits for the next input and returns its text: a key's character(s) (Enter, Backspace
    // and Escape as the characters 13, 8 and 27), a function key's text ("21" up, "22" left,
    // "23" right, "24" down, "26" end, "10" send, other numbers), a barcode, a widget's text.
    // Empty when the session is lost.
    std::string ReadInput();
    // The symbology of the last input (0..12), -1 when it was no barcode.
    int ReadBarcodeType();
    // The type of the last input: 2 function key, 4 key, 5 barcode, 7 popup, 8 widget.
    int ReadInputType();
    // Ends a clearing print.
    void EndClear();
    // Prints text at a column and row; see README.md for the attributes. Prints outside the
    // screen are recorded and drawn nowhere; text past the right edge is cut.
    void PrintAt(int col, int row, std::string_view text, int attribute);
    void SaveScreen(const std::string& name);
    // Shows the screen saved under the name again (nothing happens for an unknown name).
    // It serves both restore operations that the screens use.
    void RestoreScreen(const std::string& name);
    // Asks for input in a field of `inputLen` characters at (col, row) and returns what the
    // operator entered: the typed text, "\r" alone for Enter on an empty field, or the text
    // of another input (a key for a one-character field, a scan, a function key), whose type
    // ReadInputType then tells. Flags: README.md.
    std::string PromptInput(const std::string& defString, int inputLen, int col, int row,
                            const std::string& barcodeFileName, int reserved, std::int32_t configFlags);
    // 0, or the error code (1..18) of the lost session.
    std::int32_t ReadLastError();
    // The widget of the last input, -1 when none.
    int ReadWidgetID();
    // The shown widget that holds the focus (Tab, Shift-Tab, SetFocus), -1 when none does.
    int FocusedWidgetID();
    // The keys typed at reads so far were a choice the program took (a menu's key): they are
    // no longer text typed on this screen.
    void EndTypedText();
    // The screen shown takes the keys typed at its reads as text (a list's row number, a
    // reference taken on Enter as a scan) until another screen opens; elsewhere a key a read
    // returns is that read's event and never typed text.
    void TakesTypedText();
    // True when the last input is a field's text that the operator typed and did not send,
    // sent ahead of the input that came while the field showed it (the next read gets that
    // input): the field's value, not an entry the operator ended.
    bool ReadFieldSentAhead();
    // The input that answered the last prompt only cleared a message (it answered no
    // question): the screen's next read or prompt gets it as the operator's next entry, so that
    // a scan or key given at a message is taken there or refused aloud, never used up.
    void PassAnswerOn();
    // The program took the last input, though the screen shows just what it showed before (a
    // key test showing the same key again): it is not refused as given no meaning.
    void InputTaken();
};

class TerminalInfo {
public:
    bool Ready();   // the terminal check
    int Columns();  // the horizontal size in character columns
    int Rows();     // the vertical size in character rows
};

// A menu built item by item, stored on the terminal under a name and run by name.
class MenuObject {
public:
    void ResetMenu();
    // Appends an item; the n-th item added has index n.
    void AddMenuItem(const std::string& text);
    void SetMenuGeometry(int col, int row, int width, int height);
    // Stores the items and geometry on the terminal under the name.
    void StoreMenu(const std::string& name);
    // Shows the stored menu, waits for a choice and returns the chosen item's index (from
    // 1); 0 when the operator leaves without a choice, the name is unknown or the session is
    // lost.
    int RunMenu(const std::string& name);

    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
    int col_ = 0;
    int row_ = 0;
    int width_ = 0;
    int height_ = 0;
};

class ToneStore {
public:
    // How many sounds on the terminal match the name ('*' and '?' wildcards, any case).
    int Count(const std::string& name);
    // Puts the sound file at `path` on the terminal under `name`.
    bool Upload(const std::string& path, const std::string& name, bool overwrite);
};

class TonePlayer {
public:
    void Play(const std::string& name);
    // Stops what is still sounding; the result means nothing.
    int Silence();
};

class BarcodeSetup {
public:
    // Configures one symbology; the values are recorded and otherwise have no effect here.
    void ConfigureSymbology(int symbology, bool flag, int a, int b, int c);
    // Loads a named set of barcode settings; true when it loaded.
    bool LoadBarcodeSet(const std::string& name, int mode);
};

// Gives the process's own terminal back as it found it (the tty backend ends its screen), so
// that what a program writes to standard error as it ends is not drawn over. The next use of a
// terminal object makes a new device.
void ReleaseTerminal();

}  // namespace ostrel::rfterm
