#pragma once
// The floor catalog (--dump-floors): the floors a run builds from one seed, as text maps with
// their monsters and item piles, so a change to level building shows up as a readable diff.
#include <cstdint>
#include <string>

// Starts a new run (New Game) with the seed in the current game folder and builds COUNT floors
// one after another as the hero would climb them; where the magic stairs offer two locations,
// the seed's parity picks one. Leaves the game state of the last floor in place.
std::string DumpFloors(uint32_t seed, int count);
