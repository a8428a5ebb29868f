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

// Moves (and with cx, cy sizes) a child window only where it is not already. The view lays out
// on every repaint of the whole table; a move to the same place still costs a round of
// position messages and a redraw of the child, many times a second while cards move.
inline void PlaceChild(HWND w, int x, int y, int cx, int cy, UINT flags) {
  RECT r;
  if (!::IsWindow(w) || !::GetWindowRect(w, &r)) return;
  ::MapWindowPoints(nullptr, ::GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  const bool placed = r.left == x && r.top == y;
  const bool sized = (flags & SWP_NOSIZE) || (r.right - r.left == cx && r.bottom - r.top == cy);
  if (placed && sized) return;
  ::SetWindowPos(w, nullptr, x, y, cx, cy, flags);
}
}  // namespace gameview
