#pragma once
// Item containers (dvectoritem), the hero's inventory and fourteen-slot equipment, stacking,
// compaction, sorting, equipping and unequipping.
#include <cstdint>

#include "items/item.h"

// A growable vector of Item records without spare room: count == capacity, empty slots count too.
class dvectoritem {
 public:
  dvectoritem() = default;
  ~dvectoritem();
  dvectoritem(const dvectoritem&) = delete;
  dvectoritem& operator=(const dvectoritem&) = delete;

  Item* records = nullptr;
  int32_t capacity = 0;
  int32_t lastIndex = -1;
  int32_t count = 0;

  // n < 0 is logged and taken as 1; 0 frees everything; new records are cleared.
  void Resize(int n);
  // Negative index ignored; an index past the end grows the container first.
  void Set(int index, const Item& item);
  // The record at index, or a freshly cleared scratch record for an index outside the container.
  Item& Get(int index);
  // Into the first empty slot, else appended.
  void Add(const Item& item);
};

extern dvectoritem inventory;
extern dvectoritem equipment;

// Label of an empty equipment slot (" [HEAD]"...); "" outside 0 to 13.
const char* iEquipmentSlotLabel(int slot);

bool iIsEmpty(const Item& item);
void iClearItem(Item& item);
bool iSameStack(const Item& a, const Item& b);
void iUseOne(Item& item);
int iCountKind(dvectoritem& container, int kind);
int iCountCarried(int kind);
void iCompactContainer(dvectoritem& container);
void iSortContainer(dvectoritem& container);
// Puts on inventory record i; both end by recalculating the hero.
void iEquip(int inventoryIndex);
void iUnequip(int slot);

// New game: empty the hero's two containers, then give the starting kit.
void iClearHeroItems();
void iGiveStartingKit();
