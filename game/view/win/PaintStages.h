// Where the time of a table paint goes, for the paint benchmark: Enter(stage) closes the
// stage before it and adds its time. The program sets none, and then nothing is timed.
#pragma once
#include <windows.h>

#include <cstdint>

class PaintStages {
 public:
  enum Stage {
    OTHER,          // message dispatch, whatever no stage names
    BEGIN_PAINT,    // BeginPaint: the window's update region and its DC
    LAYOUT,         // the layout and the controls placed by it
    BACKGROUND,     // the theme's fill, background picture, logo and strip
    SEAT_PICTURES,  // panel, order, badge, bid, pass, level and tier pictures
    SEAT_TEXT,      // names, counts and the own text block
    OWN_HAND,       // the player's own cards
    OTHER_HANDS,    // the other seats' open cards
    PLAYS,          // the plays on the table
    BOTTOM,         // the bottom cards
    BAND,           // the copy behind moving cards
    OVERLAYS,       // the frame's copy of the back buffer, marker, clock, texts, edge
    AVATARS,        // the seats' pictures
    BLIT,           // the frame to the window's DC
    END_PAINT,      // EndPaint: the window's surface goes to the display
    CONTROLS,       // after the view's own paint: its buttons and other children paint over it
    COUNT
  };
  static const char* Name(int s) {
    static const char* const kNames[COUNT] = {
        "other", "begin paint",  "layout",    "background", "seat pictures", "seat text", "own hand",  "other hands",
        "plays", "bottom cards", "band copy", "overlays",   "avatars",       "blit",      "end paint", "controls"};
    return s >= 0 && s < COUNT ? kNames[s] : "?";
  }

  void Enter(Stage s) {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    if (m_last) ticks[m_current] += now.QuadPart - m_last;
    m_last = now.QuadPart;
    m_current = s;
  }
  // Ends the stage running now; the next Enter starts afresh.
  void Stop() {
    Enter(OTHER);
    m_last = 0;
  }
  void Clear() {
    for (int64_t& t : ticks) t = 0;
    m_last = 0;
    m_current = OTHER;
  }

  int64_t ticks[COUNT] = {};

 private:
  Stage m_current = OTHER;
  int64_t m_last = 0;
};
