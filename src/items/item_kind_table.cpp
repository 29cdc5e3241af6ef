// The game's item kinds, defined in code at the start of every run.
#include <initializer_list>

#include "foundation/log.h"
#include "items/enchantment.h"
#include "items/item.h"

namespace {
// Intrinsic enchantments of the kind just defined, all with value 0.
void Enchant(std::initializer_list<int> kinds) {
  // Each kind goes through iDefAddEnchantment, which writes into the first empty slot of the kind
  // most recently defined, so a call must come right after the iDef call it belongs to. A kind
  // listed twice, as in the Vorlanblade's two ENCH_VORLAN_ATTACK entries, takes two slots, since
  // nothing merges duplicates. An empty list adds nothing.
  for (int kind : kinds) iDefAddEnchantment(kind, 0);
}

// Defines the weapon kinds. The four numbers after the category are to-hit, minimum damage,
// maximum damage and evade, and iDefWeapon stores them in stat slots 0 to 3.
void DefineWeapons() {
  // iSetWeight only sets a shared value that iDefine copies into each kind as it is defined. Every
  // definition below gets 100 until the next iSetWeight, so moving a definition past an iSetWeight
  // changes its weight.
  iSetWeight(100);
  // Each stat also gets a step from iStep. For this dagger, 4*5/100, 1*5/100 and 0 all round to 0
  // and are raised to 1, so every slot steps by 1.
  iDefWeapon(2, "Dagger", IC_WEAPON, 4, 1, 4, 0);
  iDefWeapon(3, "Short sword", IC_WEAPON, 3, 1, 6, 1);
  iDefWeapon(4, "Long sword", IC_WEAPON, 2, 2, 6, 2);
  iDefWeapon(6, "Axe", IC_WEAPON, 0, 3, 8, 0);
  iDefWeapon(11, "Flail", IC_WEAPON, 0, 4, 7, 0);
  // The heavier weapons from here to the Heavy flail get weight 25 instead of 100.
  iSetWeight(25);
  iDefWeapon(13, "Broad sword", IC_WEAPON, 2, 3, 7, 2);
  iDefWeapon(14, "Battle axe", IC_WEAPON, 0, 4, 9, 0);
  iDefWeapon(15, "Heavy flail", IC_WEAPON, 0, 5, 8, 0);
  // Back to 100 for the Staff, which would otherwise inherit 25.
  iSetWeight(100);
  iDefWeapon(16, "Staff", IC_WEAPON, 0, 1, 4, 3);

  // Weight 0 for every enchanted weapon below, to the end of the function.
  iSetWeight(0);
  iDefWeapon(157, "Dragonlance", IC_WEAPON, 3, 4, 7, 0);
  Enchant({ENCH_DRAGON_SLAYER});
  iDefWeapon(158, "Silver blade", IC_WEAPON, 3, 1, 12, 3);
  Enchant({ENCH_VAMPIRE_SLAYER});
  iDefWeapon(175, "Scepter of death", IC_WEAPON, 6, 4, 8, 4);
  Enchant({ENCH_SLAYER, ENCH_IMPROVE_DAM, ENCH_IMPROVE_HIT});
  iDefWeapon(177, "Etheral dagger", IC_WEAPON, 4, 1, 2, 1);
  Enchant({ENCH_ETHERAL_ATTACK});
  iDefWeapon(178, "Vorlan dagger", IC_WEAPON, 6, 1, 3, 1);
  Enchant({ENCH_VORLAN_ATTACK});
  iDefWeapon(179, "Dagger \"Ghost slayer\"", IC_WEAPON, 4, 1, 2, 1);
  Enchant({ENCH_ETHERAL_ATTACK, ENCH_GHOST_SLAYER});
  iDefWeapon(180, "Etheralblade", IC_WEAPON, 3, 2, 4, 2);
  Enchant({ENCH_ETHERAL_ATTACK});
  iDefWeapon(181, "Vorlanblade", IC_WEAPON, 4, 3, 6, 3);
  Enchant({ENCH_VORLAN_ATTACK, ENCH_VORLAN_ATTACK, ENCH_RUNE_ATTACK, ENCH_IMPROVE_MAG, ENCH_MAGIC});
  // The seventh enchantment does not fit and is dropped with a log line.
  iDefWeapon(183, "Scythe of The Death", IC_WEAPON, 4, 3, 6, 3);
  Enchant({ENCH_VORLAN_ATTACK, ENCH_SLAYER, ENCH_RUNE_ATTACK, ENCH_DRAGON_SLAYER, ENCH_MAX_HP, ENCH_MAX_SP,
           ENCH_STRENGTH});
  iDefWeapon(184, "Silver blade", IC_WEAPON, 3, 2, 4, 2);
  Enchant({ENCH_VAMPIRE_SLAYER});
  iDefWeapon(185, "Assassin's dagger", IC_WEAPON, 4, 1, 2, 1);
  Enchant({ENCH_ALWAYS_HIT, ENCH_RUNE_ATTACK});
  iDefWeapon(186, "Troll's mace", IC_WEAPON, 3, 2, 4, 2);
  Enchant({ENCH_MAX_HP, ENCH_DAMAGE, ENCH_IMPROVE_DAM, ENCH_REDUCE_MAG});
  iDefWeapon(219, "Ancient blade", IC_WEAPON, 9, 6, 12, 6);
  Enchant({ENCH_IMPROVE_HIT, ENCH_IMPROVE_DAM, ENCH_RUNE_ATTACK});
}

// Shields pass armor and then evade to iDefArmor, which stores evade in slot 0 and armor in slot
// 1. iItemStats adds a shield's level to evade, not to armor.
void DefineShields() {
  iSetWeight(100);
  iDefArmor(29, "Large shield", IC_SHIELD, 0, 5);
  iDefArmor(30, "Small shield", IC_SHIELD, 0, 3);
  iSetWeight(25);
  iDefArmor(32, "Ancient shield", IC_SHIELD, 0, 6);
  iSetWeight(0);
  // The enchanted shields swap the balance: 4 armor and 1 evade here, while the plain shields
  // above have 0 armor and all their value in evade.
  iDefArmor(211, "Crystal shield", IC_SHIELD, 4, 1);
  Enchant({ENCH_MDEFENCE, ENCH_MAGIC_RES, ENCH_RUNE_RESISTANCE});
  iDefArmor(212, "Black shield", IC_SHIELD, 3, 1);
  Enchant({ENCH_IGNORE1, ENCH_FEAR_RES, ENCH_DEATH_RES, ENCH_DEFENCE});
  iDefArmor(215, "White shield", IC_SHIELD, 3, 1);
  Enchant({ENCH_RUNE_LIFE, ENCH_DEFENCE});
  iDefArmor(221, "Ancient shield", IC_SHIELD, 9, 3);
  Enchant({ENCH_IMPROVE_AC, ENCH_IMPROVE_EV, ENCH_DEFENCE});
}

void DefineHelmets() {
  iSetWeight(100);
  iDefArmor(35, "Helmet", IC_HELMET, 1, 0);
  iDefArmor(36, "Heavy helmet", IC_HELMET, 2, 0);
  iSetWeight(0);
  iDefArmor(187, "Master helmet", IC_HELMET, 0, 2);
  Enchant({ENCH_RUNE_ATTACK, ENCH_RUNE_DEFENCE, ENCH_RUNE_MAGIC, ENCH_RUNE_MANA, ENCH_RUNE_LIFE,
           ENCH_RUNE_RESISTANCE});
  iDefArmor(222, "Ancient helmet", IC_HELMET, 0, 6);
  Enchant({ENCH_IMPROVE_AC, ENCH_IMPROVE_EV, ENCH_DEFENCE});
}

void DefineBodyArmor() {
  iSetWeight(100);
  iDefArmor(39, "Robe", IC_BODY, 1, 0);
  // Armor and evade can be negative. Leather gives 4 armor and -1 evade, and iItemStats adds the
  // level to armor only, so at level 2 it reads "Armor 6  Evade -1".
  iDefArmor(40, "Leather armor", IC_BODY, 4, -1);
  iDefArmor(41, "Chain mail", IC_BODY, 5, -2);
  iDefArmor(42, "Plate mail", IC_BODY, 9, -3);
  iSetWeight(0);
  // Ids 155 to 162 are the bounds iRandomUniqueKind passes to RandomRange. That block holds this
  // Magic Robe, the Cloak of Resistances, Dragonlance, Silver blade 158, the rings at 159 and 160,
  // and the enchanted mails at 161 and 162.
  iDefArmor(155, "Magic Robe", IC_BODY, 2, 0);
  Enchant({ENCH_MAX_HP, ENCH_MAX_MP});
  iDefArmor(161, "Enchanted chain mail", IC_BODY, 5, 0);
  iDefArmor(162, "Enchanted plate mail", IC_BODY, 11, -3);
  // Mithril mail trades armor for evade, with -2 armor and 10 evade. A second Magic Robe follows
  // at 192 under the same name as 155, and the two are told apart only by id.
  iDefArmor(189, "Mithril mail", IC_BODY, -2, 10);
  iDefArmor(192, "Magic Robe", IC_BODY, 0, 2);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_MAGIC});
  iDefArmor(196, "Robe of Life", IC_BODY, 0, 1);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_MAX_HP, ENCH_RUNE_LIFE});
  iDefArmor(203, "Wizard's Robe", IC_BODY, 0, 4);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_IGNORE1, ENCH_MDEFENCE, ENCH_ENERGY_RES, ENCH_RUNE_MANA});
  iDefArmor(206, "Dragon armor", IC_BODY, -2, 10);
  Enchant({ENCH_FIRE_RES, ENCH_RUNE_LIFE});
  iDefArmor(213, "Black platemail", IC_BODY, -1, 6);
  Enchant({ENCH_IGNORE1, ENCH_FEAR_RES, ENCH_DEATH_RES, ENCH_DEFENCE});
  iDefArmor(216, "White platemail", IC_BODY, -1, 6);
  Enchant({ENCH_RUNE_LIFE, ENCH_DEFENCE});
  iDefArmor(217, "Spidersilk armor", IC_BODY, -4, 20);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_RUNE_LIFE});
  iDefArmor(220, "Ancient armor", IC_BODY, -3, 15);
  Enchant({ENCH_IMPROVE_AC, ENCH_IMPROVE_EV, ENCH_DEFENCE});
}

void DefineFootwearGirdlesCloaksGloves() {
  iSetWeight(100);
  iDefArmor(44, "Sandals", IC_FOOTWEAR, 0, 1);
  iDefArmor(47, "Boots", IC_FOOTWEAR, 0, 2);
  iDefArmor(48, "Elven boots", IC_FOOTWEAR, 0, 3);
  iSetWeight(0);
  iDefArmor(208, "Boots of Dexterity", IC_FOOTWEAR, 0, 0);
  Enchant({ENCH_DEXTERITY, ENCH_DEXTERITY});
  iDefArmor(209, "Boots of Defence", IC_FOOTWEAR, 0, 0);
  Enchant({ENCH_DEFENCE});

  iSetWeight(100);
  iDefArmor(58, "Girdle", IC_GIRDLE, 0, 1);
  iSetWeight(0);
  iDefArmor(188, "Girdle of Strength", IC_GIRDLE, 0, 0);
  Enchant({ENCH_STRENGTH, ENCH_STRENGTH});
  iDefArmor(210, "Girdle of The Dragon", IC_GIRDLE, 0, 0);
  Enchant({ENCH_STRENGTH, ENCH_FIRE_RES, ENCH_RUNE_LIFE});

  iSetWeight(100);
  iDefArmor(51, "Cloak", IC_CLOAK, 1, 0);
  iSetWeight(50);
  iDefArmor(52, "Cloak of Protection", IC_CLOAK, 3, 0);
  iDefArmor(53, "Cloak of Evasion", IC_CLOAK, 1, 2);
  iDefArmor(54, "Cloak of Energy resistance", IC_CLOAK, 1, 0);
  Enchant({ENCH_ENERGY_RES});
  iSetWeight(0);
  iDefArmor(156, "Cloak of Resistances", IC_CLOAK, 1, 1);
  Enchant({ENCH_CHAOS_RES, ENCH_ENERGY_RES});
  iDefArmor(193, "Magic Cloak", IC_CLOAK, 0, 0);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_MAGIC});
  iDefArmor(195, "Cloak of Life", IC_CLOAK, 0, 0);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_MAX_HP, ENCH_RUNE_LIFE});
  iDefArmor(198, "Cloak of Resistance", IC_CLOAK, 0, 0);
  Enchant({ENCH_FIRE_RES, ENCH_COLD_RES, ENCH_ACID_RES, ENCH_ENERGY_RES, ENCH_RUNE_RESISTANCE});
  iDefArmor(200, "Razrix's cloak", IC_CLOAK, 0, 0);
  Enchant({ENCH_PHASING, ENCH_DEFENCE, ENCH_COLD_RES, ENCH_MDEFENCE});
  iDefArmor(218, "Spidersilk cloak", IC_CLOAK, 0, 0);
  Enchant({ENCH_REDUCE_DAMAGE, ENCH_RUNE_LIFE});

  // Gloves come last and need their own reset to 100, because the cloaks above left the weight at
  // 0.
  iSetWeight(100);
  iDefArmor(25, "Gloves", IC_GLOVES, 1, 0);
}

// Amulets use plain iDefine, so they have no stat slots, only enchantments. Rings go through
// iDefRing, which is iDefine with IC_RING, the only category with a second equip slot.
void DefineAmuletsAndRings() {
  iSetWeight(100);
  iDefine(67, "Amulet of Chaos resistance", IC_AMULET);
  Enchant({ENCH_CHAOS_RES});
  iDefine(68, "Amulet of Poison resistance", IC_AMULET);
  Enchant({ENCH_POISON_RES});
  iDefine(69, "Talisman of Life", IC_AMULET);
  Enchant({ENCH_MAX_HP});
  iDefine(70, "Talisman of Mana", IC_AMULET);
  Enchant({ENCH_MAX_MP});
  iSetWeight(0);
  iDefine(190, "Garlic amulet", IC_AMULET);
  Enchant({ENCH_VAMPIRE_SLAYER});

  iSetWeight(100);
  iDefRing(62, "Ring of Fire resistance");
  Enchant({ENCH_FIRE_RES});
  iDefRing(63, "Ring of Cold resistance");
  Enchant({ENCH_COLD_RES});
  iDefRing(64, "Ring of Acid resistance");
  Enchant({ENCH_ACID_RES});
  iDefRing(65, "Ring of Energy resistance");
  Enchant({ENCH_ENERGY_RES});
  iDefRing(207, "Ring of Regeneration");
  Enchant({ENCH_REGENERATION});
  iSetWeight(0);
  iDefRing(159, "Ring of Wonder");
  Enchant({ENCH_CHAOS_RES, ENCH_ENERGY_RES});
  iDefRing(160, "Ring of Ethernal flames");
  Enchant({ENCH_FIRE_RES, ENCH_MAX_HP});
  iDefRing(176, "Ring of Invurnelability");
  Enchant({ENCH_INVURNELABILITY});
  iDefRing(194, "Ring of Magic");
  Enchant({ENCH_IMPROVE_MAG, ENCH_MAGIC});
  iDefRing(197, "Ring of Life");
  Enchant({ENCH_REGENERATION, ENCH_MAGIC, ENCH_MDEFENCE, ENCH_IMPROVE_MAG, ENCH_RUNE_MANA});
  iDefRing(199, "Ring of Resistance");
  Enchant({ENCH_FIRE_RES, ENCH_COLD_RES, ENCH_ACID_RES, ENCH_ENERGY_RES, ENCH_RUNE_RESISTANCE});
  iDefRing(201, "Razrix's ring");
  Enchant({ENCH_MAX_MP, ENCH_INTELLIGENCE, ENCH_CHAOS_RES, ENCH_ENERGY_RES});
  iDefRing(204, "Wizard's ring");
  Enchant({ENCH_MAGIC, ENCH_MDEFENCE, ENCH_IMPROVE_MDEF, ENCH_RUNE_MANA});
  iDefRing(205, "Master ring");
  Enchant({ENCH_RUNE_ATTACK, ENCH_RUNE_DEFENCE, ENCH_RUNE_MAGIC, ENCH_RUNE_MANA, ENCH_RUNE_LIFE,
           ENCH_RUNE_RESISTANCE});
}

// A scroll power of -1 becomes 50 in iDefConsumable. The third argument is the spell id that
// iUseItem casts through DoSpell.
void DefineScrollsMoneyWands() {
  iSetWeight(100);
  iDefScroll(122, "Scroll of protection", 13, -1);
  iDefScroll(124, "Scroll of Elem.Res.", 12, -1);
  iDefScroll(126, "Scroll of blessing", 15, -1);
  iDefScroll(128, "Scroll of haste", 16, -1);
  iDefScroll(129, "Scroll of magic map", 57, -1);
  iDefScroll(130, "Scroll of teleport", 59, -1);

  // Money and the plain wands take weight 1, while the Magic coin and the Ancient wand drop to 0.
  iSetWeight(1);
  iDefine(72, "Gold", IC_MONEY);
  iDefine(74, "Silver coin", IC_MONEY);
  iSetWeight(0);
  iDefine(140, "Magic coin", IC_MONEY);

  iSetWeight(1);
  iDefWand(132, "Wand of Magic Missile", 37);
  iDefWand(133, "Wand of Firebolt", 40);
  iDefWand(134, "Wand of Icebolt", 41);
  iDefWand(135, "Wand of Force", 42);
  iSetWeight(0);
  // Spell 0 leaves useSpell at 0. iUseItem then finds no spell, no nutrition and no eat check for
  // this wand, and answers "This item isn't useable."
  iDefWand(151, "Ancient wand", 0);
}

void DefineTreasures() {
  iSetWeight(0);
  iDefine(137, "Raw mana", IC_TREASURE);
  iSetDescription("Concentrated raw mana. Extremely powerful magic source.");
  iDefine(138, "Mana stone", IC_TREASURE);
  iSetDescription("Some powerfull spells or artifacts could extract raw mana from this magic stone.");
  iDefine(139, "Magic candle", IC_TREASURE);
  iDefine(141, "Orb of power", IC_TREASURE);
  iDefine(142, "Orb of knowledge", IC_TREASURE);
  iDefine(143, "Crystal of Earth", IC_TREASURE);
  iDefine(144, "Crystal of Water", IC_TREASURE);
  iDefine(145, "Crystal of Fire", IC_TREASURE);
  iDefine(146, "Crystal of Air", IC_TREASURE);
  iDefine(147, "a piece of seal", IC_TREASURE);
  iSetDescription("Used to break magic barriers.");
  iDefine(149, "Wand of portal", IC_TREASURE);
  iDefine(150, "fragment of old wand", IC_TREASURE);
  iDefine(152, "Spellbook", IC_TREASURE);
  iDefine(174, "Evil orb", IC_TREASURE);
}

// Potions, herbs, body parts and food carry nutrition through their wrappers (5, 10, 20 and 500).
// iUseItem adds that nutrition to the hero's food when the item is used up.
void DefineConsumables() {
  iSetWeight(100);
  iDefPotion(78, "Extra healing potion", 3, -1);
  iSetDescription("Restores 33% of HP.");
  iDefPotion(79, "Healing potion", 10, -1);
  iSetDescription("Restores 15-25 HP.");
  iDefPotion(80, "Vial of blood", 8, -1);
  iSetDescription("Restores a small amount of HP and slows bleeding.");
  iDefPotion(82, "Mana potion", 6, -1);
  iSetDescription("Restores 33% of MP.");
  iSetWeight(0);
  // Elixirs pass explicit powers, 1 here and 1000 for life and mana. iDefConsumable keeps these as
  // given, since it replaces only -1.
  iDefPotion(83, "Elixir of strength", 20, 1);
  iDefPotion(84, "Elixir of dexterity", 21, 1);
  iDefPotion(85, "Elixir of intellect", 23, 1);
  iDefPotion(86, "Elixir of endurance", 22, 1);
  iDefPotion(87, "Elixir of life", 24, 1000);
  iDefPotion(88, "Elixir of mana", 25, 1000);

  struct Herb {
    int id;
    const char* name;
    int spell;
    const char* description;
  };
  static const Herb herbs[] = {
      {92, "Blood herb", 27, "Stops bleeding."},
      {93, "Herb of resistance", 12, "Grants some resistances temporary."},
      {94, "Herb of warm blood", 18, "Resistance to cold."},
      {95, "Herb of cold blood", 17, "Resistance to fire."},
      {96, "Berserker's root", 26, "Puts you into berserk (Haste, Regeneration and remove Afraid)."},
      {97, "Herb of movement", 29, "Removes all bad effects affecting your movement."},
      {98, "Minder's seed", 30, "Cleans your mind of all bad effects."},
      {99, "Healing leaf", 5, "Halves duration of most negative effects."},
      {100, "Red herb", 28, "Slows bleeding."},
      {101, "Detoxication root", 11, "Halves Poison and Venom effects."},
  };
  // iDefHerb must run before iSetDescription in each pass, or the text would land on the previous
  // herb.
  for (const Herb& herb : herbs) {
    iDefHerb(herb.id, herb.name, herb.spell, -1);
    iSetDescription(herb.description);
  }

  // Body parts get spell 0 and power 50. Their IC_BODYPART category sets eatCheck, so using one
  // goes through iEatRules.
  iDefBodyPart(102, "Fire lizard's tongue", "Eat me :)");
  iDefBodyPart(107, "Bone", nullptr);
  iDefBodyPart(108, "Skin", nullptr);
  iDefBodyPart(109, "Shell", nullptr);
  iDefBodyPart(113, "Horn", nullptr);
  iDefBodyPart(117, "Dragon's heart", nullptr);
  iDefBodyPart(118, "Eye of beholder", nullptr);

  // Food casts spell 1 at power 50 (from -1) and adds 500 nutrition.
  iDefFood(90, "Iron ration", 1, -1);
  iDefFood(91, "Large ration", 1, -1);
  // The empty flask is the kind iUseItem hands back after a potion is used up. As an IC_FLASK with
  // no spell or nutrition, it cannot be used itself.
  iDefine(89, "Empty flask", IC_FLASK);
}

// Header kinds label the inventory list. Each header id sits just below the first id of its group,
// such as 1 before the weapons at 2 and 28 before the shields at 29.
void DefineListHeaders() {
  iSetWeight(0);
  // The leading spaces are stored as part of the name. IC_HEADER kinds have no level, so iItemName
  // prints the name alone.
  iDefine(1, " *WEAPONS*", IC_HEADER);
  iDefine(21, "*MISSILES*", IC_HEADER);
  iDefine(28, " *SHIELDS*", IC_HEADER);
  iDefine(34, "  *HEAD*", IC_HEADER);
  iDefine(38, "  *BODY*", IC_HEADER);
  iDefine(43, "  *FOOT*", IC_HEADER);
  iDefine(50, "  *CLOAK*", IC_HEADER);
  iDefine(57, " *GIRDLE*", IC_HEADER);
  iDefine(59, "  *RINGS*", IC_HEADER);
  iDefine(66, "*TALISMANS*", IC_HEADER);
  iDefine(71, "*VALUABLES*", IC_HEADER);
  iDefine(77, "*CONSUMEABLES*", IC_HEADER);
  iDefine(119, " *SCROLLS*", IC_HEADER);
  iDefine(131, "  *WANDS*", IC_HEADER);
  iDefine(136, "*TREASURES*", IC_HEADER);
}
}  // namespace

// The shared weight and current kind set by one group carry into the next call, so each group
// begins with its own iSetWeight.
void iInit() {
  LogPrintf("[iInit] Begin");
  // The enchantments hold the highest ids, so the table grows to its full size once.
  iSetWeight(0);
  iDefineEnchantments();
  DefineListHeaders();
  DefineWeapons();
  DefineShields();
  DefineHelmets();
  DefineBodyArmor();
  DefineFootwearGirdlesCloaksGloves();
  DefineAmuletsAndRings();
  DefineScrollsMoneyWands();
  DefineTreasures();
  DefineConsumables();
  // Leaves the shared weight at 0 whatever the last group set.
  iSetWeight(0);
  LogPrintf("[iInit] End");
}
