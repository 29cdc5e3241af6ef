/*
 * Covers the text widgets: frames, markers, the list box and the scroll list, all drawn on the
 * global text screen. They share module state. widgetState keeps the last frame's inner bounds,
 * markers are set by id and drawn together by DrawMarkers, and key flags such as keyUp and keyDown
 * stand for one frame's input. SetUp and TearDown clear the flags and markers so no test sees
 * another's.
 */
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <string>

#include "display/text_screen.h"
#include "shell/game_state.h"

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textScreen.Reset();
    ClearInputFlags();
    ClearMarkers();
  }
  void TearDown() override {
    ClearInputFlags();
    ClearMarkers();
  }
  static std::string At(int x, int y, int n) { return TextRowString(y).substr(x, n); }
};

// Any index outside 0-3 gives " ERROR", so a list that asks past its count shows it on screen.
const char* FourItems(int i) {
  static const char* const names[] = {" alpha", " beta", " gamma", " delta"};
  return i >= 0 && i < 4 ? names[i] : " ERROR";
}

const char* Numbered(int i) {
  // One static buffer: each call overwrites the text of the last, so the result must be used
  // before the next call.
  static char text[32];
  snprintf(text, sizeof text, " item%d", i);
  return text;
}

TEST_F(WidgetsTest, FrameBordersInsideAndCursor) {
  TextGotoXY(3, 6);
  TextPuts("old");
  // The frame spans (0, 4) to (25, 9), so its inside runs from column 1 to 24 and from row 5 to 8.
  // The inside is cleared and takes colour 6 like the border. The cursor is left at the inner
  // top-left and the current colour back at 0.
  DrawFrame(0, 4, 25, 9);
  for (auto [x, y] : {std::pair{0, 4}, {25, 4}, {0, 9}, {25, 9}}) EXPECT_EQ(TextCharAt(x, y), '+');
  EXPECT_EQ(At(0, 4, 26), "+------------------------+");
  EXPECT_EQ(At(0, 6, 26), "|                        |");  // old text cleared
  EXPECT_EQ(TextForegroundAt(0, 6), 6);
  EXPECT_EQ(TextForegroundAt(5, 6), 6);
  EXPECT_EQ(TextCharAt(26, 6), ' ');
  EXPECT_EQ(widgetState.innerLeft, 1);
  EXPECT_EQ(widgetState.innerTop, 5);
  EXPECT_EQ(widgetState.innerRight - widgetState.innerLeft + 1, 24);
  EXPECT_EQ(widgetState.innerBottom - widgetState.innerTop + 1, 4);
  EXPECT_EQ(TextGetX(), 1);
  EXPECT_EQ(TextGetY(), 5);
  EXPECT_EQ(textScreen.curFg, 0);

  FramePrintf("%d-%s", 7, "x");
  // A frame newline returns to the inner left column, 1, not to column 0.
  FrameNewLine();
  FramePuts("next");
  EXPECT_EQ(At(1, 5, 3), "7-x");
  EXPECT_EQ(At(1, 6, 4), "next");
}

TEST_F(WidgetsTest, MarkersDrawAtTheirOffsetsAndSkipColumnZero) {
  static std::string lastError;
  // The lambda captures nothing, so the text it receives is kept in a static.
  WidgetSetErrorHook([](const char* text) { lastError = text; });
  SetMarker(1, 2, 3);   // arrow at x - 2: column 0
  SetMarker(2, 10, 3);  // "=>" at column 8
  SetMarker(3, 20, 3);
  SetMarker(4, 0, 5);   // column 0: not drawn
  SetMarker(5, 30, 3);
  SetMarker(6, 40, 3);  // refused
  SetMarker(0, 40, 3);  // refused
  // Cleared so later tests don't write into lastError.
  WidgetSetErrorHook(nullptr);
  EXPECT_EQ(lastError, "invalid cursor id.");
  DrawMarkers();
  EXPECT_EQ(At(0, 3, 2), "->");
  EXPECT_EQ(At(8, 3, 2), "=>");
  EXPECT_EQ(TextCharAt(20, 3), '<');
  EXPECT_EQ(TextCharAt(30, 3), '^');
  EXPECT_EQ(TextCharAt(0, 5), ' ');
  EXPECT_EQ(TextCharAt(40, 3), ' ');
  EXPECT_EQ(TextForegroundAt(0, 3), 15);
  EXPECT_EQ(textScreen.curFg, 0);

  ClearMarkers();
  textScreen.Reset();
  DrawMarkers();
  EXPECT_EQ(TextRowString(3).find_first_not_of(' '), std::string::npos);
}

TEST_F(WidgetsTest, ListBoxFitsWithoutScrollSignsAndArrowAtColumnZero) {
  ListBoxState state;
  EXPECT_EQ(ListBox(state, 0, 4, 25, 9, FourItems, 4, 0), 0);
  EXPECT_EQ(At(0, 5, 7), "->alpha");  // arrow drawn over the left border
  EXPECT_EQ(At(1, 8, 6), " delta");
  EXPECT_EQ(TextCharAt(24, 4), '-');
  EXPECT_EQ(TextCharAt(24, 9), '-');
}

TEST_F(WidgetsTest, ListBoxClampsAtBothEndsAndScrollsByOne) {
  ListBoxState state;
  keyUp = 1;
  // A box from row 0 to row 4 gives rows 1-3, three visible rows for six items; up at item 0 stays
  // at 0 without wrapping.
  EXPECT_EQ(ListBox(state, 0, 0, 30, 4, Numbered, 6, 0), 0);  // three rows
  keyUp = 0;
  keyDown = 1;
  for (int i = 0; i < 8; ++i) {
    ClearMarkers();
    ListBox(state, 0, 0, 30, 4, Numbered, 6, 0);
  }
  // Eight downs stop at the last item, and top 3 keeps item 5 on the bottom row. The '<' at row 0
  // marks items above, and the '-' at row 4 marks none below.
  EXPECT_EQ(state.selected, 5);  // stays on the last item
  EXPECT_EQ(state.top, 3);
  EXPECT_EQ(At(1, 1, 6), " item3");
  EXPECT_EQ(At(0, 3, 2), "->");
  EXPECT_EQ(TextCharAt(29, 0), '<');
  EXPECT_EQ(TextCharAt(29, 4), '-');

  keyDown = 0;
  keyUp = 1;
  for (int i = 0; i < 3; ++i) {
    ClearMarkers();
    ListBox(state, 0, 0, 30, 4, Numbered, 6, 0);
  }
  // Three ups from 5 reach 2, and top follows to 2 once the selection passes the top row; '>' now
  // marks items below.
  EXPECT_EQ(state.selected, 2);
  EXPECT_EQ(state.top, 2);
  EXPECT_EQ(TextCharAt(29, 4), '>');
}

TEST_F(WidgetsTest, ListBoxDisplayOnlyKeepsSelectionAndDrawsNoArrow) {
  ListBoxState state{0, 1};
  keyDown = 1;
  EXPECT_EQ(ListBox(state, 10, 0, 30, 5, FourItems, 4, 1), 1);
  EXPECT_EQ(At(10, 1, 3), "| a");
  EXPECT_EQ(At(10, 2, 3), "| b");
}

TEST_F(WidgetsTest, ListBoxAsksForRowsBeyondCountAndTakesEmptyRows) {
  ListBoxState state;
  ListBox(state, 0, 0, 30, 6, FourItems, 4, 0);
  // Five inner rows and four items, so the fifth row still asks for item 4.
  EXPECT_EQ(At(1, 5, 6), " ERROR");
  ListBoxState empty;
  EXPECT_EQ(ListBox(empty, 0, 0, 30, 6, [](int) -> const char* { return nullptr; }, 0, 0), 0);
  EXPECT_EQ(empty.top, 0);
}

struct ScrollCase {
  const char* name;
  int count, selected, top;
  int* key;
  int wantSelected, wantTop;
};

TEST_F(WidgetsTest, ScrollListWrapsAndJumps) {
  // Four rows are visible and paging moves by ten in these cases. From 5, ten more passes 8 and
  // lands on 0, and from 3, ten fewer passes 0 and lands on 8. From 2, paging gives 12 with top 9,
  // so 12 sits on the bottom row.
  const ScrollCase cases[] = {
      {"down from last wraps to top", 9, 8, 5, &keyDown, 0, 0},
      {"up from first wraps to last", 9, 0, 0, &keyUp, 8, 5},
      {"page down past end lands on first", 9, 5, 2, &keyPageDown, 0, 0},
      {"page up past start lands on last", 9, 3, 0, &keyPageUp, 8, 5},
      {"page down inside the list", 30, 2, 0, &keyPageDown, 12, 9},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollList list;
    list.selected = c.selected;
    list.top = c.top;
    list.Setup(40, 0, 79, 5, 4, c.count);
    ClearInputFlags();
    *c.key = 1;
    list.Update();
    EXPECT_EQ(list.selected, c.wantSelected);
    EXPECT_EQ(list.top, c.wantTop);
    EXPECT_EQ(list.first, c.wantTop);
    EXPECT_EQ(list.end, c.wantTop + 4);
  }
}

TEST_F(WidgetsTest, ScrollListRowsAndMarkers) {
  ScrollList list;
  list.Setup(40, 0, 79, 5, 4, 9);
  keyDown = 1;
  list.Update();
  for (int i = list.first; i < list.end; ++i) {
    list.GotoRow(i);
    TextPuts(Numbered(i));
  }
  list.DrawMarkers();
  // Row 0 is the border, so item 0 is on row 1; selected item 1 gets the arrow drawn over the
  // border at column 40.
  EXPECT_EQ(At(40, 1, 7), "| item0");
  EXPECT_EQ(At(40, 2, 7), "->item1");
  EXPECT_EQ(TextCharAt(78, 5), '>');
  EXPECT_EQ(TextCharAt(78, 0), '-');
}

}  // namespace
