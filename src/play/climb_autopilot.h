#pragma once
// The careful climber: plays a normal game from the title to its end, one key a frame, from
// what a player sees (the visible and explored cells, the screens, his own items and
// statistics). It equips the kit and better finds, eats when hungry, rests to full health and
// mana before opening a fight or taking the stairs, casts the death ray at hard monsters while
// mana lasts and protection before a hard fight, waits for monsters in corridors and doorways,
// retreats and drinks when hurt, and picks a location on the magic stairs screen.
// The novice only wears his kit and fights whatever he meets on his way to the stairs.
#include <cstdint>

#include "play/headless_driver.h"

enum class ClimbStyle { kCareful, kNovice };

// Forgets what was learnt about the floors and the run (call before a new climb).
void ClimbReset(ClimbStyle style);
// The key for this frame. On the title it starts a New Game; on the victory and defeat
// screens it returns to the title.
ScriptKey ClimbKey();
// Keys the climber pressed while it could find neither a way nor the stairs on a floor and
// fell back on the plain stairs walker; a count of its blind spots.
int32_t ClimbFallbacks();
