#pragma once
// Using an item from the hero's inventory: eating, the item's spell and its nutrition.
// Every answer goes to the menu prompt, since items are used from the use screen.

struct Creature;
struct Item;

// Returns 9 when the inventory screen is to close and play resume, else 0.
int iUseItem(int inventoryIndex);
// 1 when the item may be eaten (applying the body-part effects), 0 when not.
int iEatRules(Creature& hero, const Item& item);
