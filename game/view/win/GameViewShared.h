// What the table view's source files share beside the class itself.
#pragma once
#include <windows.h>

#include <string>

#include "TableRules.h"

namespace gameview {
// A string of the resource library, or the view's own text for it when the library has none.
std::string LoadText(int id);
// The controls of the rules' buttons, in the order of tableview::TableButton.
extern const UINT kButtonIds[tableview::BTN_COUNT];
// Whether child window `w` already stands at (x, y) in its parent's client, cx by cy (a
// negative size is not compared). Every full paint lays the table out again: a window that
// does not move is left alone, as an unmoved SetWindowPos still costs its messages.
bool AtPlace(HWND w, int x, int y, int cx = -1, int cy = -1);
}  // namespace gameview
