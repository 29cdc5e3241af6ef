/*
 * Builds a random level for a location. A template map is built from a random seed and loaded from
 * memory, or from the text map file when memory holds none. A down stair goes on a random free
 * cell except in the throne room, then the population parameters are set.
 */
#include "creatures/creature.h"
#include "foundation/random.h"
#include "levelgen/population.h"
#include "levelgen/template_map.h"
#include "shell/game_state.h"
#include "world/location.h"
#include "world/map_grid.h"

void lgGenerateLevel(CLocation& location) {
  location.mapStyle = 2;
  lgBuildTemplateMap(RandomRange(1, 20000));
  if (lgMapInMemory().empty()) {
    mapLoadText(lgTextMapFile(), 0);
  } else {
    mapLoadTextBytes(lgMapInMemory().data(), static_cast<int>(lgMapInMemory().size()), 0);
  }
  if (location.locationId != kLocThroneRoom) {
    MapPoint p = mapSearchRandomFree();
    SetMap(p.x, p.y, 5);
    mapSetCommand(p.x, p.y, CMD_STAIRS_DOWN);
  }
  lgSetParam(kLgParamItemCount, 15);
  lgSetParam(0, 1);
  lgSetParam(1, 10);
  lgSetParam(kLgParamMonsterCount, 20);
  lgSetParam(kLgParamDanger, location.danger);
  if (debugDisplay) lgPutMonster(137, 1);
}
