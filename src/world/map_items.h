#pragma once
// Item piles lying on the level: at most one pile per cell, created with its first item and
// destroyed with its last. The grid only sees a pile through the cell's itemGlyph/itemColour.
#include <cstdint>
#include <memory>

#include "items/container.h"
#include "items/item.h"

constexpr int kMapItemCells = 1600;

// One pile per cell, indexed x + 80 * y (row by row, unlike the grid's column-first array);
// an empty pointer means no pile.
extern std::unique_ptr<dvectoritem> mapItems[kMapItemCells];

// Destroys every pile.
void mapiClear();
// Puts one record on a cell and compacts the pile; empty records and bad cells are ignored.
void mapiPut(int x, int y, const Item& item);
// Recomputes the cell's itemGlyph and itemColour from its pile.
void mapiRefresh(int x, int y);
// Moves the pile's first record (one stack) into the hero's carried items.
void mapiPickUp(int x, int y);
// Tells the player what lies on the hero's cell.
void mapiDescribeHere();
