#pragma once
// The two item pages of the game menu: the equipment screen (worn beside carried items) and
// the use screen, with their shared item description panel.
#include <cstdint>

#include "ui/widgets.h"

struct Item;

// The use screen shares the inventory list with the equipment screen, so the selection carries
// over between the two pages.
extern ListBoxState equipmentList;
extern ListBoxState inventoryList;
// 1 while the equipment list has the cursor, 0 while the inventory list has it.
extern int32_t equipWindowActive;
// Item page shown last: 0 equipment, 1 use, 2 none.
extern int32_t inventoryPage;

// n = 1 equipment screen, 2 use screen, 3 nothing; closes the menu on a result of 9 or "z".
void InventoryPage(int n);
int EquipmentScreen();
// The result of using an item (9 closes the menu), or 0 when nothing was used.
int UseScreen();

// ListBox row texts; null for an empty row.
const char* InventoryLineText(int index);
const char* EquipmentLineText(int slot);

// The description box; item may be null.
void ItemDescriptionPanel(const Item* item);
