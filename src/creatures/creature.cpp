#include "creatures/creature.h"

dvector<Creature> creatures;
dvector<Creature> creatureKinds;
KindDefinitionState kindDefinition;
PlayerEnchantmentTally playerEnchantments;
