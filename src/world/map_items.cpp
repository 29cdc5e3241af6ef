/*
 * Keeps the item piles lying on the level and mirrors each pile into its grid cell's itemGlyph and
 * itemColour. Putting and picking up change a pile, compact it, then call mapiRefresh so the cell
 * shows the new first record. A pile is allocated with its first item and freed once compacting
 * leaves it with no records. Callers check coordinates before PileAt, which indexes the array
 * without a check.
 */
#include "world/map_items.h"

#include "foundation/log.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/map_grid.h"

std::unique_ptr<dvectoritem> mapItems[kMapItemCells];

namespace {

constexpr int kColourPlain = 100;
constexpr int kColourEnchanted = 14;
constexpr int kColourSeveral = 3;
constexpr char kGlyphNoRecord = 'E';

// The index is x + 80 * y, so it is only in range for coordinates that mapValid accepts.
std::unique_ptr<dvectoritem>& PileAt(int x, int y) { return mapItems[x + MAP_WIDTH * y]; }

// Whether a second non-empty record lies under the first.
bool HoldsSeveral(dvectoritem& pile) { return !iIsEmpty(pile.Get(1)); }

// A record counts as enchanted when any entry of enchantKind is non-zero.
bool IsEnchanted(const Item& item) {
  for (int kind : item.enchantKind)
    if (kind != 0) return true;
  return false;
}

}  // namespace

void mapiClear() {
  for (auto& pile : mapItems) pile.reset();
}

void mapiPut(int x, int y, const Item& item) {
  if (!mapValid(x, y)) {
    LogPrintf("MACROMAPTEST_RETURN - invalid coords\n");
    return;
  }
  if (iIsEmpty(item)) return;
  auto& pile = PileAt(x, y);
  if (!pile) pile = std::make_unique<dvectoritem>();
  pile->Add(item);
  iCompactContainer(*pile);
  mapiRefresh(x, y);
}

// Unlike the other entry points, bad coordinates fall back to cell (0, 0) instead of returning.
void mapiRefresh(int x, int y) {
  if (!mapValid(x, y)) {
    LogPrintf("MACRO_MAP_TEST - invalid coords\n");
    x = 0;
    y = 0;
  }
  // The glyph is cleared first, so a cell whose pile was freed shows nothing.
  SetMapItemGfx(x, y, 0);
  auto& pile = PileAt(x, y);
  if (!pile) return;
  const Item first = pile->Get(0);
  int colour = IsEnchanted(first) ? kColourEnchanted : kColourPlain;
  // Several records override the enchanted colour: an enchanted first record over a second record
  // shows colour 3, not 14.
  if (HoldsSeveral(*pile)) colour = kColourSeveral;
  SetMapItemGfx(x, y, pile->count == 0 ? kGlyphNoRecord : iItemKind(first).glyph);
  mapCell(x, y).itemColour = colour;
}

// Compacting first makes record 0 the first real item, so an empty record 0 means nothing to take.
void mapiPickUp(int x, int y) {
  if (!mapValid(x, y)) {
    LogPrintf("MACROMAPTEST_RETURN - invalid coords\n");
    return;
  }
  auto& pile = PileAt(x, y);
  if (!pile) return;
  iCompactContainer(*pile);
  const Item taken = pile->Get(0);
  if (iIsEmpty(taken)) return;
  Message("You pickup %s.", iItemName(taken));
  inventory.Add(taken);
  Item cleared;
  iClearItem(cleared);
  pile->Set(0, cleared);
  iCompactContainer(*pile);
  // The pile is freed once the last record is gone, which keeps the empty-pointer-means-no-pile
  // rule.
  if (pile->count == 0) pile.reset();
  mapiRefresh(x, y);
  // This describes the hero's cell, not necessarily (x, y).
  mapiDescribeHere();
}

void mapiDescribeHere() {
  if (!mapValid(playerX, playerY)) {
    LogPrintf("MACROMAPTEST_RETURN - invalid coords\n");
    return;
  }
  auto& pile = PileAt(playerX, playerY);
  if (!pile) return;
  const Item first = pile->Get(0);
  if (iIsEmpty(first)) return;
  if (HoldsSeveral(*pile))
    Message("You see: %s and ...", iItemName(first));
  else
    Message("You see: %dx %s.", first.quantity, iItemName(first));
}
