// Item containers, the hero's inventory and equipment, and putting items on and off.
#include "items/container.h"

#include <cstring>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "foundation/log.h"
#include "ui/game_menu.h"

// The hero's carried items; they are stacked, gap-free and sorted by kind after each iEquip or
// iUnequip.
dvectoritem inventory;
// Worn items indexed by EquipmentSlot; it grows only as slots are set, so its count can be below
// fourteen, and Get past its end returns an empty record.
dvectoritem equipment;

namespace {
// No container in play comes near this; a larger index is bad input, not a reason to allocate gigabytes.
constexpr int kMaxContainerRecords = 1 << 16;
constexpr int kCompactPassLimit = 1000;

void ContainerError(const char* text) { LogPrintf("[dvectoritem] {Error} %s\n", text); }

// Indexed by EquipmentSlot, so the order must follow that enum from EQ_RHAND (0) to EQ_TOOL (13).
const char* const kSlotLabels[kEquipmentSlots] = {
    " [R.HAND - WEAPON]", " [L.HAND - SHIELD]", " [HEAD]",     " [NECK]",          " [CLOAK]",
    " [BODY]",            " [GIRDLE]",          " [FOOT]",     " [R.FINGER]",      " [L.FINGER]",
    " [RANGED WEAPON]",   " [MISSILE]",         " [GLOVES]",   " [TOOL]",
};

// True when an empty record lies before an occupied one, e.g. [sword, empty, ration]; trailing
// empties alone give false.
bool HasGapBeforeOccupied(const dvectoritem& c) {
  bool seenEmpty = false;
  for (int i = 0; i < c.count; ++i) {
    if (c.records[i].kind == 0)
      seenEmpty = true;
    else if (seenEmpty)
      return true;
  }
  return false;
}
}  // namespace

// --- dvectoritem ---

dvectoritem::~dvectoritem() { delete[] records; }

// Reallocates to exactly n zeroed records and copies the first min(count, n) across, so shrinking
// drops the tail; capacity and count become n and lastIndex n - 1.
void dvectoritem::Resize(int n) {
  if (n < 0) {
    ContainerError("Resize::fatal error\n");
    n = 1;
  }
  if (n > kMaxContainerRecords) {
    ContainerError("Resize - size out of range");
    return;
  }
  if (n == 0) {
    delete[] records;
    records = nullptr;
    capacity = 0;
    lastIndex = -1;
    count = 0;
    return;
  }
  Item* grown = new Item[n]();
  int keep = count < n ? count : n;
  if (keep > 0) std::memcpy(grown, records, sizeof(Item) * static_cast<size_t>(keep));
  delete[] records;
  records = grown;
  capacity = n;
  lastIndex = n - 1;
  count = n;
}

void dvectoritem::Set(int index, const Item& item) {
  if (index < 0) return;
  if (index >= kMaxContainerRecords) {
    ContainerError("Set - index out of range");
    return;
  }
  const Item copy = item;  // item may live in this container's own records
  // Growing to index + 1 leaves every record between the old end and index empty.
  if (index > lastIndex) Resize(index + 1);
  records[index] = copy;
}

Item& dvectoritem::Get(int index) {
  static Item scratch;
  // Out-of-range reads and writes reach one shared scratch record, cleared on every such call, so
  // writing through it never changes a container.
  if (index < 0 || index > lastIndex) {
    scratch = Item{};
    return scratch;
  }
  return records[index];
}

// Reuses the first record with kind 0 before appending; adding an empty item to a container with
// no empty record appends an empty record, which iCompactContainer later cuts.
void dvectoritem::Add(const Item& item) {
  for (int i = 0; i < count; ++i) {
    if (records[i].kind == 0) {
      records[i] = item;
      return;
    }
  }
  Set(count, item);
}

const char* iEquipmentSlotLabel(int slot) {
  if (slot < 0 || slot >= kEquipmentSlots) return "";
  return kSlotLabels[slot];
}

// --- item rules ---

bool iIsEmpty(const Item& item) { return item.kind == 0; }

void iClearItem(Item& item) { item = Item{}; }

// Only quantity may differ, so the same kind at another level, charge count or enchantment stays a
// separate stack.
bool iSameStack(const Item& a, const Item& b) {
  // Words 1 to 15: everything but the quantity.
  return std::memcmp(&a.kind, &b.kind, sizeof(Item) - sizeof(int32_t)) == 0;
}

void iUseOne(Item& item) {
  item.quantity -= 1;
  if (item.quantity < 1) iClearItem(item);
}

int iCountKind(dvectoritem& container, int kind) {
  int total = 0;
  for (int i = 0; i < container.count; ++i) {
    const Item& item = container.records[i];
    if (!iIsEmpty(item) && item.kind == kind) total += item.quantity;
  }
  return total;
}

int iCountCarried(int kind) { return iCountKind(equipment, kind) + iCountKind(inventory, kind); }

// Works in three steps: merge each later matching stack into the first, shift records left until
// no gap precedes an occupied one, then shrink to the occupied prefix. Example: [2 rations, empty,
// sword, 1 ration] becomes [3 rations, sword].
void iCompactContainer(dvectoritem& container) {
  const int n = container.count;
  Item* r = container.records;
  for (int i = 0; i < n; ++i) {
    if (iIsEmpty(r[i])) continue;
    for (int j = i + 1; j < n; ++j) {
      if (iSameStack(r[i], r[j])) {
        r[i].quantity += r[j].quantity;
        iClearItem(r[j]);
      }
    }
  }

  for (int pass = 1; HasGapBeforeOccupied(container); ++pass) {
    if (pass > kCompactPassLimit) {
      LogPrintf("[iCompactContainer] sort warning! (%d)\n", pass);
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (!iIsEmpty(r[i])) continue;
      bool occupiedFollows = false;
      for (int j = i + 1; j < n && !occupiedFollows; ++j) occupiedFollows = !iIsEmpty(r[j]);
      if (!occupiedFollows) break;
      for (int j = i + 1; j < n; ++j) r[j - 1] = r[j];
      iClearItem(r[n - 1]);
    }
  }

  // Cut after the last occupied record (the same as at the first empty one once the gaps are
  // closed), so nothing is lost even if the guard above stopped early.
  int end = n;
  while (end > 0 && iIsEmpty(r[end - 1])) --end;
  if (end < n) container.Resize(end);
}

// Selection sort by ascending kind; it is not stable, so records of one kind may change order, and
// any empty record (kind 0) moves to the front.
void iSortContainer(dvectoritem& container) {
  Item* r = container.records;
  for (int i = 0; i < container.count; ++i) {
    int m = i;
    for (int j = i + 1; j < container.count; ++j)
      if (r[j].kind < r[m].kind) m = j;
    if (m != i) {
      Item swap = r[i];
      r[i] = r[m];
      r[m] = swap;
    }
  }
}

// --- equipping ---

void iEquip(int inventoryIndex) {
  // A copy, because the inventory record it came from is cleared or reduced below.
  const Item item = inventory.Get(inventoryIndex);
  const int category = iItemKind(item).category;
  const ItemCategoryInfo info = iCategoryInfo(category);
  if (iIsEmpty(item) || info.slot == EQ_NONE) {
    SetPrompt("This item isn't equipable.");
    return;
  }
  int target = info.slot;
  // A ring goes to its second slot only when the first is taken and the second is free; otherwise
  // the first slot's item is swapped out.
  if (!iIsEmpty(equipment.Get(info.slot)))
    if (info.secondSlot != EQ_NONE && iIsEmpty(equipment.Get(info.secondSlot))) target = info.secondSlot;

  const Item kept = equipment.Get(target);
  // Missiles move as a whole stack; anything else moves one piece and leaves the rest in the
  // inventory.
  if (category == IC_MISSILE) {
    equipment.Set(target, item);
    iClearItem(inventory.Get(inventoryIndex));
  } else {
    Item one = item;
    one.quantity = 1;
    equipment.Set(target, one);
    iUseOne(inventory.Get(inventoryIndex));
  }
  // The swapped-out item goes back before compaction so it can merge with a matching stack.
  inventory.Add(kept);
  iCompactContainer(inventory);
  iSortContainer(inventory);
  RecalcCreature(HeroCreature());
}

void iUnequip(int slot) {
  if (slot < 0 || slot >= kEquipmentSlots) {
    LogPrintf("[iUnequip] Invalid slot %d\n", slot);
    return;
  }
  inventory.Add(equipment.Get(slot));
  iClearItem(equipment.Get(slot));
  iCompactContainer(inventory);
  iSortContainer(inventory);
  RecalcCreature(HeroCreature());
}

// --- new game ---

void iClearHeroItems() {
  equipment.Resize(0);
  inventory.Resize(0);
}

void iGiveStartingKit() {
  iGiveItem(2, 1, 0, 0);   // Dagger
  iGiveItem(3, 1, 0, 0);   // Short sword
  iGiveItem(40, 1, 0, 0);  // Leather armor
  iGiveItem(44, 1, 0, 0);  // Sandals
  iGiveItem(95, 1, 0, 0);  // Herb of cold blood
  iGiveItem(90, 3, 0, 0);  // Iron ration
  iGiveItem(91, 2, 0, 0);  // Large ration
}
