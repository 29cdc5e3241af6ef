/*
 * Carries out the hero's use of one inventory item. Body parts pass the eat check in iEatRules,
 * kinds with a spell cast it through DoSpell, and nutrition feeds the hero. A used-up item is
 * removed, and a potion leaves an empty flask behind. Wands keep their item and lose a charge
 * instead, and they refuse to work without charges. Every path ends by compacting and sorting the
 * inventory.
 */
#include "items/item_use.h"

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "foundation/log.h"
#include "items/container.h"
#include "items/item.h"
#include "magic/spells.h"
#include "shell/game_state.h"
#include "ui/game_menu.h"

namespace {
constexpr int kKindEmptyFlask = 89;
constexpr int kKindDragonsHeart = 117;
constexpr int kKindFireLizardTongue = 102;
constexpr int kKindEyeOfBeholder = 118;
constexpr int kFearResistanceGain = 50;
constexpr int kFireResistanceGain = 5;

bool Inedible(int kind) {
  // Ids 107, 108, 109 and 113 here are the bone, skin, shell and horn that iInit defines.
  return (kind >= 106 && kind <= 110) || kind == 112 || kind == 113 || kind == 115 || kind == 116;
}
}  // namespace

int iEatRules(Creature& hero, const Item& item) {
  const int kind = item.kind;
  if (Inedible(kind)) return 0;
  if (kind == kKindDragonsHeart) {
    hero.baseStat[STAT_RES_FEAR] += kFearResistanceGain;
    SetPrompt("You are more courageous!");
  } else if (kind == kKindFireLizardTongue || kind == kKindEyeOfBeholder) {
    hero.baseStat[STAT_RES_FIRE] += kFireResistanceGain;
    SetPrompt("It's hooot!");
  } else {
    SetPrompt("Tasty");
  }
  return 1;
}

int iUseItem(int i) {
  if (i < 0 || i >= inventory.count) {
    LogPrintf("[iUseItem] invalid inventory index %d\n", i);
    return 0;
  }
  Creature& hero = HeroCreature();
  // Copies: the spell may change the inventory (a given item can grow the container).
  const Item item = inventory.Get(i);
  const ItemKind& kind = iItemKind(item);
  const int category = kind.category;
  const int useSpell = kind.useSpell;
  const int usePower = kind.usePower;
  const int nutrition = kind.nutrition;
  const bool wand = category == IC_WAND;

  bool used = false, consumed = false, done = false, close = false;
  // An eat check marks the item used and consumed even when it is refused. done then stays false,
  // so nothing is spent.
  if (kind.eatCheck) {
    used = consumed = true;
    done = iEatRules(hero, item) > 0;
    if (!done) SetPrompt("You cannot force yourself to eat it.");
  }
  if (useSpell != 0) {
    used = true;
    if (wand && item.charges < 1) {
      SetPrompt("This wand is depleted.");
    } else {
      const int r = DoSpell(SPELL_MODE_USE, useSpell, usePower, playerIndex);
      done = true;
      consumed = !wand;
      if (wand) {
        if (r != 0) {
          close = true;
        } else {
          SetPrompt("No enemy in range.");
          done = false;
        }
      }
      // A spell result of 2 also closes the inventory screen, whether or not the item is a wand.
      if (r == 2) close = true;
    }
  }
  if (nutrition != 0) used = consumed = true;
  if (!used) SetPrompt("This item isn't useable.");

  if (used && done) {
    if (consumed) {
      // Food is fed only when the item is consumed. Wands never are; they keep the item and lose a
      // charge below.
      hero.stat[STAT_FOOD] += nutrition;
      iUseOne(inventory.Get(i));
      if (category == IC_POTION) iGiveItem(kKindEmptyFlask, 1, 0, 0);
    }
    if (wand) inventory.Get(i).charges -= 1;
    RecalcCreature(hero);
    SpendAction();
  }
  iCompactContainer(inventory);
  iSortContainer(inventory);
  return close ? 9 : 0;
}
