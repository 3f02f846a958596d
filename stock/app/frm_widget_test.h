#pragma once
// A screen for trying the widget library on a real terminal: one label, field, button and
// popup, and function keys that change their caption, display text or initial value, draw
// them again, or bring back the screen as first saved. No main-menu row leads to it.

namespace ostrel::stock {

// Returns with ScreenActive false after Back, or with TermSessionOK false when the terminal
// session is lost. Writes nothing to the database.
void frmWidgetTest();

}  // namespace ostrel::stock
