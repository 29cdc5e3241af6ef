#pragma once
// Bordered text windows, the five screen markers and the two scrolling selection lists.
// Immediate-mode: screens call these every frame; they draw into the text screen and read
// the frame's navigation flags. Only the markers and the caller's list state persist.
#include <cstdint>

// Marker ids: 1 "->" and 2 "=>" are drawn two cells left of their position, 3 "<" (more above),
// 4 ">" (more below) and 5 "^" at it. A marker with x <= 0 is not drawn.
constexpr int kMarkerArrow = 1;
constexpr int kMarkerDoubleArrow = 2;
constexpr int kMarkerMoreAbove = 3;
constexpr int kMarkerMoreBelow = 4;
constexpr int kMarkerCaret = 5;
constexpr int kMarkerCount = 5;

struct WidgetState {
  int32_t markerX[kMarkerCount + 1];  // index 0 unused
  int32_t markerY[kMarkerCount + 1];
  int32_t innerLeft, innerTop, innerRight, innerBottom;  // text area of the last window drawn
  int32_t windowOpen = 1;
  char formatBuffer[1024];
};
extern WidgetState widgetState;

// Draws a window in colour 6, border included, clearing its inside; leaves the cursor at
// (left + 1, top + 1) in white.
void DrawFrame(int left, int top, int right, int bottom);
void FrameNewLine();
void FramePuts(const char* s);
void FramePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int FrameGetX();
int FrameGetY();

void ClearMarkers();
void SetMarker(int id, int x, int y);
void DrawMarkers();

// Widget errors go to this hook; by default they show nothing.
using WidgetErrorHook = void (*)(const char* text);
void WidgetSetErrorHook(WidgetErrorHook hook);

// State of a ListBox, owned by its screen and kept between frames.
struct ListBoxState {
  int32_t top = 0;
  int32_t selected = 0;
};

// Text of one row; asked also for indexes at or beyond count. A null text leaves the row empty.
using ListItemText = const char* (*)(int index);

// A window of bottom - top - 1 rows; keyUp/keyDown move the selection, which stops at the ends.
// In display-only mode the selection does not move and no arrow is drawn. Returns the selection.
int ListBox(ListBoxState& state, int left, int top, int right, int bottom, ListItemText itemText,
            int count, int displayOnly);

// A list whose caller draws its own rows: the selection wraps around at both ends and
// Page Up/Page Down jump ten items.
struct ScrollList {
  int32_t top = 0;       // first item shown
  int32_t selected = 0;  // selected item
  int32_t first = 0;     // first index to draw this frame
  int32_t end = 0;       // one past the last index to draw
  int32_t count = 0;
  int32_t visible = 0;
  int32_t left = 0, topRow = 0, right = 0, bottom = 0;  // window, border included

  void Setup(int left, int top, int right, int bottom, int visible, int count);
  void Update();
  void GotoRow(int index);
  void DrawMarkers();
};
