// Random enchantments and the items that level population creates.
#include "items/enchantment.h"
#include "foundation/random.h"
#include "levelgen/chance_table.h"

namespace {
// Enchantment families drawn by iRandomEnchantment; 0 draws no enchantment.
enum Family { FAMILY_NONE = 0, FAMILY_OFFENCE, FAMILY_DEFENCE, FAMILY_ATTRIBUTE, FAMILY_RESISTANCE, FAMILY_BRAND,
              FAMILY_TALLY };

// Six relative weights in the order of families 1 to 6: offence, defence, attribute, resistance,
// brand, tally.
struct FamilyWeights {
  float w[6];
};

// Categories not listed, such as scrolls or tools, get all zeros, leaving only the no-enchantment
// family with any weight.
FamilyWeights WeightsFor(int category) {
  switch (category) {
    case IC_WEAPON: return {{40, 0, 10, 0, 50, 20}};
    case IC_RANGED: return {{40, 0, 10, 0, 0, 20}};
    case IC_MISSILE: return {{40, 0, 0, 0, 0, 0}};
    case IC_SHIELD:
    case IC_HELMET:
    case IC_BODY: return {{0, 50, 20, 30, 0, 20}};
    case IC_FOOTWEAR:
    case IC_GIRDLE:
    case IC_CLOAK: return {{0, 50, 30, 20, 0, 20}};
    case IC_AMULET:
    case IC_RING: return {{20, 20, 20, 40, 0, 20}};
    default: return {{0, 0, 0, 0, 0, 0}};
  }
}
}  // namespace

int iRandomEnchantment(float w1, float w2, float w3, float w4, float w5, float w6) {
  lgChanceClear();
  // The no-enchantment family always has weight 1 beside the given ones, so all-zero weights can
  // draw only 0.
  lgChanceAdd(FAMILY_NONE, 1.0f);
  lgChanceAdd(FAMILY_OFFENCE, w1);
  lgChanceAdd(FAMILY_DEFENCE, w2);
  lgChanceAdd(FAMILY_ATTRIBUTE, w3);
  lgChanceAdd(FAMILY_RESISTANCE, w4);
  lgChanceAdd(FAMILY_BRAND, w5);
  lgChanceAdd(FAMILY_TALLY, w6);
  switch (lgChanceDraw()) {
    case FAMILY_OFFENCE: return RandomRange(1, 2) == 1 ? ENCH_DAMAGE : ENCH_ACCURACY;
    case FAMILY_DEFENCE: return RandomRange(1, 2) == 1 ? ENCH_EVADE : ENCH_DEFENCE;
    // Attributes, resistances, brands and tally marks pick any id in their enum range, e.g.
    // strength to intelligence (232 to 235).
    case FAMILY_ATTRIBUTE: return RandomRange(ENCH_STRENGTH, ENCH_INTELLIGENCE);
    case FAMILY_RESISTANCE: return RandomRange(ENCH_FIRE_RES, ENCH_MAGIC_RES);
    case FAMILY_BRAND: return RandomRange(ENCH_FIRE_BRAND, ENCH_MAGIC_BRAND);
    case FAMILY_TALLY: return RandomRange(ENCH_RUNE_LIFE, ENCH_RUNE_RESISTANCE);
    default: return 0;
  }
}

// Kinds with intrinsic enchantments get none at random. Otherwise four enchantments are always
// drawn, and magic decides how many are added: above 0 one, from 50 two, from 75 three, from 90
// four, so magic 80 adds three. Draws are independent, so one kind can repeat. The result is
// itemTemplate, overwritten by the next item made.
Item& iCreateItem(int kind, int quantity, int level, int magic, int charges) {
  const ItemKind& record = iKind(kind);
  if (record.hasEnchantments) return iNewItem(kind, quantity, level, charges);
  const FamilyWeights f = WeightsFor(record.category);
  iNewItem(kind, quantity, level, charges);
  int drawn[4];
  for (int& e : drawn) e = iRandomEnchantment(f.w[0], f.w[1], f.w[2], f.w[3], f.w[4], f.w[5]);
  if (magic > 0) iAddEnchantment(drawn[0], 0);
  if (magic >= 50) iAddEnchantment(drawn[1], 0);
  if (magic >= 75) iAddEnchantment(drawn[2], 0);
  if (magic >= 90) iAddEnchantment(drawn[3], 0);
  return itemTemplate;
}
