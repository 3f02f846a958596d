/*
 * Shows a few widgets and lets keys alter them through handles kept from the build. frmWidgetTest
 * sets the screen up once, then on each pass reads an event, lets the button menu interpret it and
 * hands the code to ActOn. ActOn works on the file-level widgets that BuildWidgetTest filled, so
 * the build has to come before the first key.
 */
#include "stock/app/frm_widget_test.h"

#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/screens.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateLabel;
using widgets::kJustifyOwn;

// Names the screen both for SetUpScreen and for RestoreScreen; the two must agree for the restore
// to find it.
constexpr const char* kUniqueName = "Scrts";
constexpr const char* kMenuName = "testmenu";

widgets::clRFW_Screen WidgetTestScreen;
// These four are kept because ActOn changes them later; the captions beside them are not.
rfterm::Widget TestLabel;
rfterm::Widget TestField;
rfterm::Widget TestButton;
rfterm::Widget TestPopup;
rfterm::MenuObject TestMenuObject;
widgets::clRFW_ButtonMenu TestButtons;

void StoreTestMenu() {
    // The object outlives a build, so it is emptied before the items are added again.
    TestMenuObject.ResetMenu();
    for (const char* item : {"val4", "val3", "val2", "val1"}) TestMenuObject.AddMenuItem(item);
    TestMenuObject.StoreMenu(kMenuName);
}

void BuildWidgetTest() {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    CreateLabel(0, 2, 10, 0, "label", w, kJustifyOwn);
    TestLabel = CreateLabel(10, 2, 15, 0, "Val1", w, kJustifyOwn);
    CreateLabel(0, 3, 10, 1, "field", w, kJustifyOwn);
    TestField = widgets::CreateField(10, 3, 15, 1, "Val1", w);
    CreateLabel(0, 4, 10, 0, "button", w, kJustifyOwn);
    TestButton = widgets::CreateButton(10, 4, 15, 1, "Val1", w, kJustifyOwn);
    CreateLabel(0, 5, 10, 0, "menu", w, kJustifyOwn);
    // Stored before the popup is created, since the popup refers to the menu by name only.
    StoreTestMenu();
    TestPopup = widgets::CreatePopup(10, 5, 10, 0, kMenuName, 1, w);
    TestButtons = widgets::clRFW_ButtonMenu();
    TestButtons.Setup(
        "FKEY,  1,     SetLabel,   SetLabel,"
        "FKEY,  2,     DisplayText,  DsplyTxt,"
        "FKEY,  2,     InitialValue,  InitVal,"
        "FKEY,  3,     Store,  Store,"
        "FKEY,  4,     Restore,  Restore,"
        "KEY,   .,     BACK,     Back",
        w, 1, 10, 10, 2, 0, 3, 1, ",", "C", " - ");
}

void ActOn(const std::string& code) {
    // The codes in Setup are in mixed case: SetLabel arrives here as SETLABEL.
    const std::string chosen = UCase(code);
    if (chosen == "SETLABEL") {
        for (rfterm::Widget* widget : {&TestLabel, &TestField, &TestButton, &TestPopup}) widget->SetCaption("val2");
    } else if (chosen == "DISPLAYTEXT") {
        for (rfterm::Widget* widget : {&TestLabel, &TestField, &TestButton, &TestPopup}) widget->SetDisplayText("val3");
    } else if (chosen == "INITIALVALUE") {
        for (rfterm::Widget* widget : {&TestLabel, &TestField, &TestButton}) widget->SetInitialValue("val0");
        // The popup takes a number here, as it does at its creation, where the others take their
        // text.
        TestPopup.SetInitialValue("2");
    } else if (chosen == "STORE") {
        CurrentWidgets->Draw();
    } else if (chosen == "RESTORE") {
        rfterm::TerminalIO().RestoreScreen(kUniqueName);
    } else if (chosen == "BACK") {
        ScreenActive = false;
    }
}

}  // namespace

void frmWidgetTest() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    // Outside the loop, so that what one key changed is still there for the next.
    SetUpScreen(WidgetTestScreen, kUniqueName, BuildWidgetTest);
    while (TermSessionOK && ScreenActive) {
        ReadScreenEvent();
        TestButtons.ProcessInput();
        if (rfw.LastInputTypeStr == widgets::kMarkerButtonMenu) ActOn(rfw.LastInput);
    }
}

}  // namespace ostrel::stock
