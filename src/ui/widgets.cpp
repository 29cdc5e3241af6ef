/*
 * Every widget draws straight into the text screen and keeps its lasting state either in
 * widgetState or in the caller's list struct. DrawFrame paints a window and records its inner
 * rectangle. The markers are positions in widgetState: SetMarker stores them, and DrawMarkers
 * paints them over whatever was drawn before. ListBox and ScrollList each move the selection from
 * the frame's key flags, scroll so the selection stays in view, and set the arrow and scroll-sign
 * markers. A ScrollList frame runs Setup, Update, the caller's rows through GotoRow and then
 * DrawMarkers, so the arrow ends up on top of the rows.
 */
#include "ui/widgets.h"

#include <cstdarg>
#include <cstdio>

#include "display/text_screen.h"
#include "shell/game_state.h"

WidgetState widgetState;

namespace {

WidgetErrorHook widgetErrorHook = nullptr;

// Without a hook the message is dropped.
void WidgetError(const char* text) {
  if (widgetErrorHook) widgetErrorHook(text);
}

// Indexed by marker id, so slot 0 stays empty.
const char* const kMarkerText[kMarkerCount + 1] = {"", "->", "=>", "<", ">", "^"};

// The more-above/more-below signs on the window's top and bottom borders.
void SetScrollSigns(int top, int visible, int count, int right, int topRow, int bottom) {
  if (top > 0) SetMarker(kMarkerMoreAbove, right - 1, topRow);
  // Example: top 0, visible 14, count 20. The last shown item is 13, which comes before item 19,
  // so the more-below sign goes on the bottom border at column right - 1.
  if (top + visible - 1 < count - 1) SetMarker(kMarkerMoreBelow, right - 1, bottom);
}

}  // namespace

void WidgetSetErrorHook(WidgetErrorHook hook) { widgetErrorHook = hook; }

void DrawFrame(int left, int top, int right, int bottom) {
  TextColor(6);
  // The whole rectangle is blanked first, so nothing drawn there earlier shows through. The edge
  // runs below skip the corner cells, which get their '+' last.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      TextGotoXY(x, y);
      TextPutChar(' ');
    }
  }
  for (int x = left + 1; x <= right - 1; ++x) {
    TextGotoXY(x, top);
    TextPutChar('-');
    TextGotoXY(x, bottom);
    TextPutChar('-');
  }
  for (int y = top + 1; y <= bottom - 1; ++y) {
    TextGotoXY(left, y);
    TextPutChar('|');
    TextGotoXY(right, y);
    TextPutChar('|');
  }
  const int cornerX[4] = {left, right, left, right};
  const int cornerY[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    TextGotoXY(cornerX[i], cornerY[i]);
    TextPutChar('+');
  }
  // FrameNewLine returns to innerLeft, so text written after a later frame follows that frame's
  // edge instead.
  widgetState.innerLeft = left + 1;
  widgetState.innerTop = top + 1;
  widgetState.innerRight = right - 1;
  widgetState.innerBottom = bottom - 1;
  widgetState.windowOpen = 1;
  TextColor(0);
  TextGotoXY(left + 1, top + 1);
}

void FrameNewLine() { TextGotoXY(widgetState.innerLeft, TextGetY() + 1); }

void FramePuts(const char* s) { TextPuts(s); }

void FramePrintf(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  // Output longer than the shared 1024-byte buffer is cut off by vsnprintf.
  vsnprintf(widgetState.formatBuffer, sizeof widgetState.formatBuffer, format, args);
  va_end(args);
  TextPuts(widgetState.formatBuffer);
}

int FrameGetX() { return TextGetX(); }
int FrameGetY() { return TextGetY(); }

void ClearMarkers() {
  for (int id = 0; id <= kMarkerCount; ++id) {
    widgetState.markerX[id] = 0;
    widgetState.markerY[id] = 0;
  }
  TextColor(0);
}

void SetMarker(int id, int x, int y) {
  if (id < 1 || id > kMarkerCount) {
    WidgetError("invalid cursor id.");
    return;
  }
  widgetState.markerX[id] = x;
  widgetState.markerY[id] = y;
}

void DrawMarkers() {
  TextColor(15);
  for (int id = 1; id <= kMarkerCount; ++id) {
    const int x = widgetState.markerX[id];
    if (x <= 0) continue;
    const bool arrow = id == kMarkerArrow || id == kMarkerDoubleArrow;
    // ListBox and ScrollList place the arrow at left + 2, so it is drawn from x = left, over the
    // left border and the first inner cell.
    TextGotoXY(arrow ? x - 2 : x, widgetState.markerY[id]);
    TextPuts(kMarkerText[id]);
  }
  TextColor(0);
}

int ListBox(ListBoxState& state, int left, int top, int right, int bottom, ListItemText itemText,
            int count, int displayOnly) {
  const int visible = bottom - top - 1;
  DrawFrame(left, top, right, bottom);
  if (!displayOnly) {
    if (keyUp) state.selected -= 1;
    if (keyDown) state.selected += 1;
  }
  if (state.selected < 0) state.selected = 0;
  // With count 0 this sets -1, which the next line brings back to 0.
  if (state.selected >= count) state.selected = count - 1;
  // An empty list leaves the selection at -1 above; nothing is selected then.
  if (state.selected < 0) state.selected = 0;
  // Scrolling up moves one row per frame. Scrolling down puts the selection on the last row at
  // once: with visible 7, selected 9 and top 0, top becomes 3.
  if (state.selected < state.top) state.top -= 1;
  if (state.top < state.selected - visible + 1) state.top = state.selected - visible + 1;
  if (!displayOnly) SetMarker(kMarkerArrow, left + 2, state.selected - state.top + top + 1);
  SetScrollSigns(state.top, visible, count, right, top, bottom);
  for (int i = 0; i < visible; ++i) {
    TextGotoXY(left + 1, top + i + 1);
    FramePuts(itemText ? itemText(state.top + i) : nullptr);
  }
  // Drawn after the rows so the arrow and scroll signs sit on top of the row text.
  DrawMarkers();
  return state.selected;
}

void ScrollList::Setup(int newLeft, int newTop, int newRight, int newBottom, int newVisible,
                       int newCount) {
  left = newLeft;
  topRow = newTop;
  right = newRight;
  bottom = newBottom;
  visible = newVisible;
  count = newCount;
}

void ScrollList::Update() {
  DrawFrame(left, topRow, right, bottom);
  ClearMarkers();
  if (keyUp) selected -= 1;
  if (keyDown) selected += 1;
  if (keyPageUp) selected -= 10;
  if (keyPageDown) selected += 10;
  // The wrap comes after the ten-item jumps, so Page Up from item 3 of 20 lands on item 19, not on
  // item 13.
  if (selected < 0) selected = count - 1;
  if (selected >= count) selected = 0;
  if (selected < 0) selected = 0;  // empty list
  // Unlike ListBox, top follows an upward move at once, so wrapping from the last item to item 0
  // scrolls straight back to the start.
  if (selected < top) top = selected;
  if (top < selected - visible + 1) top = selected - visible + 1;
  SetMarker(kMarkerArrow, left + 2, selected - top + topRow + 1);
  SetScrollSigns(top, visible, count, right, topRow, bottom);
  first = top;
  // end can exceed count, so the caller's row loop has to test each index against count.
  end = top + visible;
}

void ScrollList::GotoRow(int index) { TextGotoXY(left + 1, topRow + (index - first + 1)); }

// Draws every stored marker, not only the ones this list set.
void ScrollList::DrawMarkers() { ::DrawMarkers(); }
