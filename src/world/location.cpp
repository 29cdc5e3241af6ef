/*
 * Tracks the hero's climb in the global tower object and builds the level for each floor. Start
 * fills the location table and enters the Entrance. Later floors come from NextFloor: it either
 * builds the next floor of the same location or, after the last floor, advances the stage, fills
 * the stairs choices and switches gameMode to the stairs screen. StairsScreen runs each frame,
 * turns the list selection into locationId and calls MoveToLocation on Enter. floor, locationId
 * and choosing carry the state between these calls.
 */
#include "world/location.h"

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "levelgen/population.h"
#include "levelgen/template_map.h"
#include "shell/game_state.h"
#include "world/map_grid.h"
#include "world/player_actions.h"

CLocation tower;

namespace {

// Danger bounds are stored times 100, and a dangerMax of 0 repeats dangerMin. Crypt (6, 7) becomes
// 600 to 700, and Void (0, 0) becomes 0 to 0.
void Define(CLocation& t, int id, const char* name, const char* shortName, int group, int floors, int dangerMin,
            int dangerMax, const char* description) {
  LocationEntry& e = t.table[id];
  e.name = name;
  e.shortName = shortName[0] != '\0' ? shortName : name;
  e.description = description;
  e.group = group;
  e.floors = floors;
  e.dangerMin = dangerMin * 100;
  e.dangerMax = (dangerMax != 0 ? dangerMax : dangerMin) * 100;
  e.defined = 1;
  e.visits = 0;
}

const LocationEntry& Entry(const CLocation& t, int id) {
  static const LocationEntry kNone;
  if (id < 0 || id >= kLocationCount) return kNone;
  return t.table[id];
}

// A free cell the hero can enter: a monster may already stand on the first free cell drawn.
MapPoint HeroEntryCell() {
  for (int tries = 0; tries < 50; ++tries) {
    MapPoint p = mapSearchRandomFree();
    if (mapIsPassable(p.x, p.y)) return p;
  }
  // After 50 misses, the first passable free cell in scan order is used; failing that, any
  // passable type-0 cell.
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (mapGetCommand(x, y) == CMD_FREE && mapIsPassable(x, y)) return MapPoint{x, y};
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (GetMapType(x, y) == 0 && mapIsPassable(x, y)) return MapPoint{x, y};
  LogPrintf("[CLocation::MoveToLocation] no free cell for the hero\n");
  return MapPoint{0, 0};
}

}  // namespace

void LocationStageOffers(int stage, int& slot1, int& slot2) {
  static const int kOffers[7][2] = {
      {kLocEntrance, 0},
      {kLocBarracks, kLocArmoury},
      {kLocSoldierQuarters, kLocTrainingHall},
      {kLocCrypt, 0},
      {kLocHallOfTheDead, kLocUnholyGrounds},
      {kLocNecromancersChamber, kLocVampireNest},
      {kLocThroneRoom, 0},
  };
  // Stages 0 to 6 have offers; any other stage offers only the Void. For example, stage 1 gives
  // Barracks and Armoury.
  if (stage >= 0 && stage < 7) {
    slot1 = kOffers[stage][0];
    slot2 = kOffers[stage][1];
  } else {
    slot1 = kLocVoid;
    slot2 = 0;
  }
}

void CLocation::BuildTable() {
  // Every entry is reset first, so ids not defined below keep defined 0 and empty names. The
  // arguments after the two names are group, floors, danger min and danger max.
  for (LocationEntry& e : table) e = LocationEntry{};
  Define(*this, kLocEntrance, "Entrance", "", 1, 1, 1, 1, "Main gate");
  Define(*this, kLocArmoury, "Armoury", "", 1, 2, 2, 4, "Lots of items");
  Define(*this, kLocBarracks, "Barracks", "", 1, 3, 1, 3, "Easier but longer route");
  Define(*this, kLocSoldierQuarters, "Soldier quarters", "SoQ", 1, 4, 3, 5, "");
  Define(*this, kLocTrainingHall, "Training hall", "TrH", 1, 4, 3, 5, "");
  Define(*this, kLocCrypt, "Crypt", "", 2, 3, 6, 7, "");
  Define(*this, kLocHallOfTheDead, "Hall of the dead", "HoTD", 2, 3, 6, 8, "");
  Define(*this, kLocUnholyGrounds, "Unholy grounds", "UG", 2, 3, 6, 8, "");
  Define(*this, kLocNecromancersChamber, "Necromancer's chamber", "NecCham", 2, 1, 8, 10, "");
  Define(*this, kLocVampireNest, "Vampire nest", "VampN", 2, 1, 8, 10, "");
  Define(*this, kLocThroneRoom, "Throne Room", "", 2, 1, 10, 10, "The final battle place");
  Define(*this, kLocVoid, "Void", "", 0, 1, 0, 0, "This place do not exist.");
  Define(*this, kLocArena, "Arena", "", 0, 1, 50, 50, "EXTREMELY HARD - test your might");
  Define(*this, kLocBattlefield, "Battlefield", "", 0, 1, 25, 25, "EXTREMELY HARD - horde of enemies");
}

void CLocation::Start() {
  BuildTable();
  stage = 0;
  locationId = kLocEntrance;
  floor = 1;
  choosing = 0;
  MoveToLocation();
}

void CLocation::MoveToLocation() {
  // Ids outside 1 to 25 still get a level, with one floor and the error name. Danger, visits and
  // the group parameter keep their previous values.
  if (locationId < 1 || locationId > 25) {
    floors = 1;
    name = "ERROR-OOR";
    shortName = name;
  } else {
    LocationEntry& e = table[locationId];
    name = e.name;
    shortName = e.shortName;
    floors = e.floors;
    // Interpolate receives the floor, the range 1 to floors and the entry's scaled danger bounds.
    // The cast to int truncates its result.
    float value = static_cast<float>(Interpolate(static_cast<float>(floor), 1.0f, static_cast<float>(floors),
                                                 static_cast<float>(e.dangerMin), static_cast<float>(e.dangerMax)));
    danger = static_cast<int>(value);
    e.visits += 1;
    lgSetParam(kLgParamGroup, e.group);
    LogPrintf("[CLocation::MoveToLocation] %s %d/%d (danger:%d)", name.c_str(), floor, floors, danger);
    gameRecord.TimeStamp("Location");
  }

  // The switch below runs after the level is built and before items and monsters are generated, so
  // its parameters and placed monsters are in place for those calls.
  lgGenerateLevel(*this);

  bool lastFloor = floor == floors;
  switch (locationId) {
    case kLocArmoury:
      lgSetParam(kLgParamItemCount, 90);
      lgSetParam(1, 100);
      if (lastFloor) lgPutMonster(108, 0);
      break;
    case kLocBarracks:
      if (lastFloor) lgPutMonster(109, 0);
      break;
    case kLocBattlefield:
      lgSetParam(kLgParamMonsterCount, 100);
      break;
    case kLocThroneRoom:
      lgPutMonster(137, 0);
      lgPutMonster(133, 0);
      lgPutMonster(133, 0);
      break;
    default:
      break;
  }

  lgGenerateItems();
  lgGenerateMonsters();

  MapPoint p = HeroEntryCell();
  PlaceCreature(playerIndex, p.x, p.y);
}

void CLocation::NextFloor() {
  floor += 1;
  if (choosing) {
    // No location was chosen ("c" on an empty slot, or the screen left another way): the
    // stairs offer this stage's locations again instead of skipping it.
    floor = 1;
    gameMode = MODE_STAIRS;
    return;
  }
  if (floor <= floors) {
    MoveToLocation();
    return;
  }
  // Example: Barracks has 3 floors. Stairs on floor 3 raise floor to 4, which is past floors, so
  // stage goes from 1 to 2 and the stairs offer Soldier quarters and Training hall.
  stage += 1;
  for (int32_t& c : choices) c = 0;
  locationId = 0;
  LocationStageOffers(stage, choices[1], choices[2]);
  floor = 1;
  choosing = 1;
  gameMode = MODE_STAIRS;
}

void CLocation::StairsScreen() {
  TextColor(0);
  TextClear();
  TextGotoXY(40, 0);
  TextColor(14);
  TextPrintf("Magic stairs\n\n");
  TextColor(0);

  // The list has nine rows for nine slots. The selection index is the slot number itself, so the
  // cursor can rest on empty slots, and those set locationId to 0.
  stairsList.Setup(50, 8, 79, 19, 9, 9);
  stairsList.Update();
  for (int i = stairsList.first; i < stairsList.end; ++i) {
    if (i < 0 || i >= kLocationChoices || choices[i] == 0) continue;
    stairsList.GotoRow(i);
    TextPrintf(" %d - %s\n", i, Entry(*this, choices[i]).name.c_str());
  }
  stairsList.DrawMarkers();

  int selected = stairsList.selected;
  locationId = selected >= 0 && selected < kLocationChoices ? choices[selected] : 0;

  TextGotoXY(0, 1);
  TextPrintf("\n");
  TextColor(10);
  TextPrintf("UP/DOWN - select location\n");
  TextPrintf("ENTER - move to the selected location\n");
  TextPrintf("c - cancel (return to the current location)\n");
  TextColor(8);
  TextPrintf("Selected branch %d  LocID %d\n", selected, locationId);
  TextColor(0);
  TextPrintf("\nDESCRIPTION: ");
  const LocationEntry& e = Entry(*this, locationId);
  TextPrintf("(%s)\n", e.name.c_str());
  TextPrintf("%s\n", e.description.c_str());

  if (lastChar == 13 && locationId != 0) {
    choosing = 0;
    MoveToLocation();
    gameMode = MODE_PLAY;
  }
  if (lastChar == 'c') {
    // Trace: NextFloor left floor at 1, so "c" drops it to 0 and play resumes on the old map. The
    // next stairs raise floor to 1. With choosing cleared, they enter floor 1 of the named
    // location; with no location named, they show the stairs again.
    if (locationId != 0) choosing = 0;
    floor -= 1;
    gameMode = MODE_PLAY;
  }
}

// Uses the name and floor count copied by the last MoveToLocation, not the current locationId.
void CLocation::DrawStatus() { TextPrintf("%s %d/%d", shortName.c_str(), floor, floors); }
