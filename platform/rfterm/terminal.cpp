/*
 * Passes the calls of the terminal objects on to the one device of the process. The handles keep
 * no pointer to it but ask for it through D() on each call, so copies of them act on the same
 * device. MenuObject alone has state of its own: it gathers items and geometry until StoreMenu
 * hands them over under a name.
 */
#include "platform/rfterm/terminal.h"

#include "platform/rfterm/device.h"

namespace ostrel::rfterm {
namespace {
Device& D() { return Device::Instance(); }
}  // namespace

std::string TerminalIO::ReadInput() { return D().ReadInput(); }
int TerminalIO::ReadBarcodeType() { return D().LastSymbology(); }
int TerminalIO::ReadInputType() { return D().LastInputType(); }
void TerminalIO::EndClear() { D().EndClear(); }
void TerminalIO::PrintAt(int col, int row, std::string_view text, int attribute) {
    D().PrintAt(col, row, text, attribute);
}
void TerminalIO::SaveScreen(const std::string& name) { D().SaveScreen(name); }
void TerminalIO::RestoreScreen(const std::string& name) { D().RestoreScreen(name); }

std::string TerminalIO::PromptInput(const std::string& defString, int inputLen, int col, int row,
                                    const std::string& barcodeFileName, int reserved, std::int32_t configFlags) {
    (void)barcodeFileName;  // no terminal of ours reads barcode files
    (void)reserved;
    return D().PromptInput(PromptRequest{defString, inputLen, col, row, configFlags});
}

std::int32_t TerminalIO::ReadLastError() { return D().LastError(); }
int TerminalIO::ReadWidgetID() { return D().LastWidget(); }
// The focus number alone is not enough: the widget must also be among the shown ones and its state
// must not be 1, otherwise the result is -1.
int TerminalIO::FocusedWidgetID() {
    for (const auto& widget : D().ShownWidgets())
        if (widget->id == D().Focus() && widget->state != 1) return widget->id;
    return -1;
}
void TerminalIO::EndTypedText() { D().EndTypedText(); }
void TerminalIO::TakesTypedText() { D().TakesTypedText(); }
bool TerminalIO::ReadFieldSentAhead() { return D().LastSentAhead(); }
void TerminalIO::PassAnswerOn() { D().PassAnswerOn(); }
void TerminalIO::InputTaken() { D().InputTaken(); }

bool TerminalInfo::Ready() { return D().Ready(); }
int TerminalInfo::Columns() { return D().Columns(); }
int TerminalInfo::Rows() { return D().Rows(); }

// Clears the items only; the geometry stays until SetMenuGeometry is called again.
void MenuObject::ResetMenu() { items_.clear(); }
void MenuObject::AddMenuItem(const std::string& text) { items_.push_back(text); }
void MenuObject::SetMenuGeometry(int col, int row, int width, int height) {
    col_ = col;
    row_ = row;
    width_ = width;
    height_ = height;
}
// The items stay in this object afterwards, so building another menu with it needs ResetMenu
// first, or the new items are appended to the old.
void MenuObject::StoreMenu(const std::string& name) {
    D().StoreMenu(name, StoredMenu{items_, col_, row_, width_, height_});
}
// Only the name is passed on, not this object's items: items added since the last StoreMenu need
// another StoreMenu before they can be run.
int MenuObject::RunMenu(const std::string& name) { return D().RunMenu(name); }

int ToneStore::Count(const std::string& name) { return D().SoundCount(name); }
bool ToneStore::Upload(const std::string& path, const std::string& name, bool overwrite) {
    return D().UploadSound(path, name, overwrite);
}

void TonePlayer::Play(const std::string& name) { D().PlayTone(name); }
int TonePlayer::Silence() { return D().SilenceTones(); }

void BarcodeSetup::ConfigureSymbology(int symbology, bool flag, int a, int b, int c) {
    D().ConfigureSymbology(symbology, flag, a, b, c);
}
bool BarcodeSetup::LoadBarcodeSet(const std::string& name, int mode) { return D().LoadBarcodeSet(name, mode); }

// Handles made earlier stay usable, because D() looks the device up anew on their next call.
void ReleaseTerminal() { Device::Discard(); }

}  // namespace ostrel::rfterm
