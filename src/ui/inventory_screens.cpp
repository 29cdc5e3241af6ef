/*
 * Draws the Equip and Use pages of the menu. Each is a list box or two (equipped slots and
 * inventory), an item description panel, the prompt frame, and the key handling for equip, unequip
 * and use. Each frame first compacts and sorts the inventory, so the indices the list boxes return
 * match inventory records. Both line callbacks format into one shared static buffer and set the
 * text colour as a side effect, so each returned line must be used before the next call.
 * Selections, focus and the current screen persist in the globals between frames.
 */
#include "ui/inventory_screens.h"

#include <cstdio>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "items/container.h"
#include "items/enchantment.h"
#include "items/item.h"
#include "items/item_use.h"
#include "shell/game_state.h"
#include "ui/game_menu.h"
#include "ui/widgets.h"

// The selection state of the two lists, kept between frames and reset by GameMenuReset.
ListBoxState equipmentList;
ListBoxState inventoryList;
// 1 while the equipment list has focus, 0 while the inventory list does.
int32_t equipWindowActive = 1;
int32_t inventoryPage = 0;

namespace {

// The shared buffer returned by both line callbacks; every call overwrites it.
char lineText[256];

// Compacting before sorting removes empty records first, and this runs every frame before any list
// reads inventory.count.
void TidyInventory() {
  iCompactContainer(inventory);
  iSortContainer(inventory);
}

// The selected inventory record, or none when the list is empty.
const Item* InventoryRecord(int index) {
  // A list index of -1 or past the end yields null, which lets callers skip actions when the
  // inventory is empty.
  if (index < 0 || index >= inventory.count) return nullptr;
  return &inventory.Get(index);
}

void PrintColoured(uint8_t colour, const char* text) {
  TextColor(colour);
  TextPuts(text);
}

void DrawItemFrames() {
  DrawFrame(0, 22, 79, 24);
  DrawPrompt();
}

}  // namespace

void InventoryPage(int n) {
  inventoryPage = n - 1;
  // Any key blanks the prompt to a single space, so a message stays visible only until the next
  // key press.
  if (lastChar != 0 || lastKey != 0) SetPrompt(" ");
  int result = 0;
  if (inventoryPage == 0) result = EquipmentScreen();
  else if (inventoryPage == 1) result = UseScreen();
  // EquipmentScreen always returns 0, so only the item-use result can be 9.
  if (result == 9 || keyMenuAlt) gameMode = MODE_PLAY;
}

const char* InventoryLineText(int index) {
  if (index < 0 || index >= inventory.count) return nullptr;
  const Item& item = inventory.Get(index);
  const ItemKind& kind = iItemKind(item);
  // Names line up for quantities up to 99.
  char quantity[16];
  // Each quantity field is four characters: 1 gives four spaces, 5 gives " 5x " and 42 gives "42x
  // ". Names stay aligned only below 100.
  if (item.quantity < 2) snprintf(quantity, sizeof quantity, "    ");
  else if (item.quantity < 10) snprintf(quantity, sizeof quantity, " %dx ", item.quantity);
  else snprintf(quantity, sizeof quantity, "%dx ", item.quantity);
  char text[220];
  // Capping the name at 200 characters keeps the quantity (at most 15) plus the name inside text's
  // 220 bytes.
  snprintf(text, sizeof text, "%s%.200s", quantity, iItemName(item));
  snprintf(lineText, sizeof lineText, " %c %s", kind.glyph, text);
  // Header rows are drawn in colour 8 and real items in colour 0. The colour is left set for the
  // caller to print with.
  TextColor(kind.category == IC_HEADER ? 8 : 0);
  return lineText;
}

const char* EquipmentLineText(int slot) {
  TextColor(8);
  if (slot < 0) return "--- PROG ERROR !!! 0---";
  if (slot >= kEquipmentSlots) return nullptr;
  // An empty or unfilled slot shows its slot label in colour 8, set above; only a filled slot
  // switches to colour 0.
  if (slot >= equipment.count || iIsEmpty(equipment.Get(slot))) return iEquipmentSlotLabel(slot);
  const Item& item = equipment.Get(slot);
  TextColor(0);
  if (iItemKind(item).category == IC_MISSILE)
    snprintf(lineText, sizeof lineText, " %dx %s", item.quantity, iItemName(item));
  else
    snprintf(lineText, sizeof lineText, " %s", iItemName(item));
  return lineText;
}

void ItemDescriptionPanel(const Item* item) {
  DrawFrame(0, 15, 79, 22);
  TextGotoXY(2, 15);
  TextColor(14);
  TextPuts("Item Description");
  TextColor(0);
  // With no item, or an item of kind 0, only the frame and heading are drawn.
  if (!item || item->kind == 0) return;
  const ItemKind& kind = iItemKind(*item);
  // Kinds in the IC_SCROLL to IC_HEADER range get their description text. Other kinds get the
  // name, stats and enchantments instead.
  if (kind.category >= IC_SCROLL && kind.category <= IC_HEADER) {
    FrameNewLine();
    FramePrintf("%s", kind.description);
    for (int i = 0; i < 4; ++i) FrameNewLine();
    FramePrintf("[DEBUG]  level:%d quantity:%d charges:%d nutrition:%d", item->level, item->quantity,
                item->charges, kind.nutrition);
    return;
  }
  FrameNewLine();
  FramePuts(iItemName(*item));
  FrameNewLine();
  TextColor(9);
  FramePuts(iItemStats(*item));
  FrameNewLine();
  // Pairs two to a row, left and right half.
  for (int pair = 0; pair < kItemEnchantSlots; ++pair) {
    if (item->enchantKind[pair] == 0) continue;
    // Even slots go to column 1 and odd slots to column 40, on row 19 + pair/2. For example, pair
    // 3 lands at column 40, row 20.
    TextGotoXY(pair % 2 == 0 ? 1 : 40, 19 + pair / 2);
    FramePuts(iEnchantmentText(*item, pair));
  }
  TextColor(0);
}

int EquipmentScreen() {
  TidyInventory();
  int selected;
  // The focused list is drawn with 0 as its last argument and supplies the selection. The other
  // list is drawn with 1.
  if (equipWindowActive == 1) {
    selected = ListBox(equipmentList, 0, 0, 39, 15, EquipmentLineText, kEquipmentSlots, 0);
    ListBox(inventoryList, 39, 0, 79, 15, InventoryLineText, inventory.count, 1);
  } else {
    ListBox(equipmentList, 0, 0, 39, 15, EquipmentLineText, kEquipmentSlots, 1);
    selected = ListBox(inventoryList, 39, 0, 79, 15, InventoryLineText, inventory.count, 0);
  }
  TextColor(14);
  TextGotoXY(2, 0);
  TextPuts(" Equiped");
  TextGotoXY(42, 0);
  TextPuts(" Inventory");

  // The focused list decides which record is described; the inventory side can give null.
  ItemDescriptionPanel(equipWindowActive == 1 ? &equipment.Get(selected) : InventoryRecord(selected));
  DrawItemFrames();

  // ENTER unequips the selected slot, or equips the selected inventory record if there is one.
  if (keyAction) {
    if (equipWindowActive == 1) iUnequip(selected);
    else if (InventoryRecord(selected)) iEquip(selected);
  }
  // Stats are recalculated every frame, so any equip change is reflected at once.
  RecalcCreature(HeroCreature());
  // The focus toggle comes after the action, so ENTER acts on the list that was focused when the
  // frame was drawn.
  if (keyControl) equipWindowActive = equipWindowActive == 1 ? 0 : 1;

  TextSetColumn(1);
  DrawFrame(0, 26, 33, 29);
  DrawBoxTitle("Info", 33);
  PrintColoured(17, "Press ");
  PrintColoured(15, "CTRL ");
  PrintColoured(17, "or ");
  PrintColoured(15, "0 ");
  PrintColoured(17, "to switch window\n");
  PrintColoured(15, "ENTER ");
  PrintColoured(17, equipWindowActive == 1 ? "to remove item" : "to equip item");
  TextPuts("\n");
  return 0;
}

int UseScreen() {
  TidyInventory();
  const int selected = ListBox(inventoryList, 40, 0, 79, 15, InventoryLineText, inventory.count, 0);
  TextGotoXY(42, 0);
  TextPuts(" Inventory - Use");
  ItemDescriptionPanel(InventoryRecord(selected));
  DrawItemFrames();
  // Without ENTER, or with nothing selected, nothing is used. Otherwise iUseItem's result goes
  // back to InventoryPage, where 9 returns to play.
  if (!keyAction || !InventoryRecord(selected)) return 0;
  return iUseItem(selected);
}
