#pragma once
// The tower: its locations, the stages that offer them, and the hero's climb floor by floor.
#include <cstdint>
#include <string>

#include "ui/widgets.h"

constexpr int kLocationCount = 26;  // ids 0 to 25
constexpr int kLocationChoices = 10;

constexpr int kLocEntrance = 1;
constexpr int kLocCrypt = 3;
constexpr int kLocSoldierQuarters = 9;
constexpr int kLocTrainingHall = 10;
constexpr int kLocHallOfTheDead = 11;
constexpr int kLocUnholyGrounds = 12;
constexpr int kLocNecromancersChamber = 13;
constexpr int kLocVampireNest = 14;
constexpr int kLocThroneRoom = 15;
constexpr int kLocArmoury = 16;
constexpr int kLocBarracks = 22;
constexpr int kLocBattlefield = 23;
constexpr int kLocArena = 24;
constexpr int kLocVoid = 25;

struct LocationEntry {
  std::string name;
  std::string shortName;    // the name itself when none is given
  std::string description;  // empty when none is given
  int32_t group = 0;        // 1 the castle, 2 the undead halls, 0 special places
  int32_t dangerMin = 0;
  int32_t dangerMax = 0;
  int32_t defined = 0;
  int32_t visits = 0;
  int32_t floors = 0;
};

class CLocation {
 public:
  int32_t mapStyle = 0;
  std::string name;
  std::string shortName;
  int32_t stage = 0;
  int32_t locationId = 0;  // 0 = none chosen
  int32_t floor = 0;       // from 1
  int32_t floors = 0;
  int32_t danger = 0;
  int32_t choices[kLocationChoices] = {};  // offers of the magic stairs screen; 0 = empty slot
  LocationEntry table[kLocationCount];
  ScrollList stairsList;
  // 1 from the stairs offering a stage until a location is entered or "c" names one: the
  // stairs screen can also be left through the menu, the quit question or an aimed spell,
  // and the next stairs must then offer the same stage again rather than skip it.
  int32_t choosing = 0;

  void BuildTable();
  // A new climb: the Entrance, floor 1.
  void Start();
  // Generates and enters floor `floor` of location `locationId`.
  void MoveToLocation();
  // The hero took the stairs: the next floor, or the magic stairs screen after the last one.
  void NextFloor();
  // One frame of the magic stairs screen.
  void StairsScreen();
  // "%s %d/%d": short name, floor, floors, at the text cursor.
  void DrawStatus();
};
extern CLocation tower;

// The offers of a stage in choice slots 1 and 2 (0 when a slot stays empty).
void LocationStageOffers(int stage, int& slot1, int& slot2);
