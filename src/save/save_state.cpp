/*
 * Describes the whole run once, in VisitState, as a fixed sequence of sections, and hands every
 * field to a SaveArchive whose mode decides whether the field is written, only read past, or read
 * into the game. SaveStateCapture runs the walk as a writer. SaveStateCheck runs it in check mode,
 * where records go to scratch copies so the game stays untouched. SaveStateLoad checks first,
 * captures the current state, then loads and puts the capture back if the load fails. Four-letter
 * tags between sections and bounds on counts, slots and indices make a damaged stream fail instead
 * of landing in the wrong field or allocating without limit.
 */
#include "save/save_state.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "display/text_screen.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/item.h"
#include "levelgen/chance_table.h"
#include "levelgen/population.h"
#include "levelgen/template_map.h"
#include "magic/spells.h"
#include "save/save_archive.h"
#include "save/scores.h"
#include "script/dialogue.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "ui/game_menu.h"
#include "ui/inventory_screens.h"
#include "ui/widgets.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/map_items.h"
#include "world/player_actions.h"

namespace {

// Far beyond any run; a larger table is a damaged file, not a reason to allocate.
constexpr int32_t kMaxItemKinds = 4096;
// Upper bounds for counts and strings read from a stream; a larger value fails the stream.
constexpr int32_t kMaxContainer = 1 << 16;
constexpr int32_t kMaxText = 4096;

// Flags are stored as 32-bit numbers and accepted only as 0 or 1.
void Flag(SaveArchive& ar, int32_t& v) { ar.I32In(v, 0, 1, "a flag"); }

// The order and width of these calls is the file format, here and in every function below; writer
// and reader agree because they run the same code.
void ItemRecord(SaveArchive& ar, Item& it) {
  ar.I32(it.quantity);
  ar.I32(it.kind);
  ar.I32(it.level);
  ar.I32(it.charges);
  ar.I32s(it.enchantKind, kItemEnchantSlots);
  ar.I32s(it.enchantValue, kItemEnchantSlots);
}

// A container with every record, empty ones included (the order of the records is play state).
void Container(SaveArchive& ar, dvectoritem& c) {
  // When writing, Count stores c.count; otherwise it returns the count read, bounded by
  // kMaxContainer. The container is resized only when loading.
  const int32_t n = ar.Count(c.count, kMaxContainer, "items in a container");
  if (!ar.Ok()) return;
  if (ar.Loading()) c.Resize(n);
  Item scratch{};
  // In check mode each record is read into scratch, so the container is never indexed past its
  // current size.
  for (int32_t i = 0; i < n && ar.Ok(); ++i) ItemRecord(ar, ar.Loading() || ar.Writing() ? c.records[i] : scratch);
}

void CreatureRecord(SaveArchive& ar, Creature& c) {
  ar.Chars(c.name, sizeof c.name);
  ar.I32(c.x);
  ar.I32(c.y);
  ar.Char(c.glyph);
  ar.I32(c.colour);
  ar.I32(c.party);
  ar.I32(c.aiType);
  ar.I32(c.aiBehaviour);
  ar.I32(c.aiUnseenTurns);
  ar.I32(c.aiTargetX);
  ar.I32(c.aiTargetY);
  ar.U8(c.highlight);
  ar.I32(c.lifeState);
  ar.I32(c.playerClass);
  ar.I32(c.exp);
  ar.I32(c.expReward);
  ar.I32(c.randomGen);
  ar.I32(c.frequency);
  ar.I32(c.kind);
  ar.U8(c.placementTag);
  ar.F32(c.hpRegen);
  ar.F32(c.mpRegen);
  ar.I32s(c.stat, kStatCount);
  ar.I32s(c.baseStat, kStatCount);
  ar.I16s(c.statChange, kStatCount);
  ar.U8s(c.abilityTrigger, kAbilitySlots);
  ar.U8s(c.abilityEffect, kAbilitySlots);
  ar.I32s(c.abilityChance, kAbilitySlots);
  ar.I32s(c.abilityPower, kAbilitySlots);
  ar.I32s(c.abilityCounter, kAbilitySlots);
  ar.I32s(c.status, kStatusCount);
  ar.I32s(c.rewardKind, kRewardSlots);
  ar.I32s(c.rewardQuantity, kRewardSlots);
  ar.I32s(c.rewardChance, kRewardSlots);
}

// The slots in use (and slot 0, which a cell without a creature reads); the free slots come
// back empty, since a new creature or kind always overwrites a free slot whole.
void CreatureTable(SaveArchive& ar, dvector<Creature>& table) {
  // Slot 0 is always stored, plus each slot that is not LIFE_FREE, and each record is preceded by
  // its slot number. With slots 0, 3 and 7 in use, used is 3 and the stream holds 0, record, 3,
  // record, 7, record.
  constexpr int32_t kSlots = dvector<Creature>::kCapacity;
  int32_t used = 0;
  if (ar.Writing())
    for (int32_t i = 0; i < kSlots; ++i) used += i == 0 || table.At(i).lifeState != LIFE_FREE;
  used = ar.Count(used, kSlots, "creatures");
  if (!ar.Ok()) return;
  // Loading blanks every slot first, so slots the file does not list end up empty.
  if (ar.Loading())
    for (int32_t i = 0; i < kSlots; ++i) table.At(i) = Creature{};
  int32_t index = 0;
  for (int32_t n = 0; n < used && ar.Ok(); ++n) {
    if (ar.Writing())
      while (index > 0 && table.At(index).lifeState == LIFE_FREE) ++index;
    const int32_t slot = ar.Number(index, 0, kSlots - 1, "a creature's slot");
    // Slots must rise strictly, since index is the previous slot plus one; a repeated or lower
    // slot fails the stream.
    if (slot < index) ar.Fail("the creatures are out of order");
    if (!ar.Ok()) return;
    Creature scratch{};
    CreatureRecord(ar, ar.mode() == SaveArchive::kCheck ? scratch : table.At(slot));
    index = slot + 1;
  }
}

void GameSection(SaveArchive& ar) {
  ar.Tag("GAME");
  // The mode is accepted only between MODE_PLAY and MODE_DEFEAT.
  ar.I32In(gameMode, MODE_PLAY, MODE_DEFEAT, "the game mode");
  ar.I32(gameRecord.turns);
  ar.I32(gameRecord.victory);
  ar.I32(gameRecord.evilAwareness);
  ar.I32(gameRecord.dungeonLevel);
  ar.I32(playerEnergy);
  ar.I32(playerX);
  ar.I32(playerY);
  Flag(ar, wizardMode);
  Flag(ar, debugDisplay);
  Flag(ar, cheatEnabled);
  Flag(ar, visionCheat);
  ar.I32(levelStart);
  ar.I32(levelProgress);
  Flag(ar, shiftLastFrame);
  // The random generator's state travels with the run, so a loaded run goes on from the same
  // random state.
  ar.Tag("RAND");
  ar.I32(randomState.seeded);
  ar.I32(randomState.s1);
  ar.I32(randomState.s2);
  ar.I32(randomState.s3);
}

void ScreenSection(SaveArchive& ar) {
  ar.Tag("SCRN");
  CTextScreen& t = textScreen;
  // The screen's cells are stored as raw bytes, all sizeof cells of them.
  ar.U8s(reinterpret_cast<uint8_t*>(t.cells), sizeof t.cells);
  ar.U8(t.curChar);
  ar.U8(t.curFg);
  ar.U8(t.curBg);
  ar.U8(t.savedFg);
  ar.U8(t.savedBg);
  // rows and lastIndex are read into locals, checked against each other, and stored only on a
  // successful load. With 25 rows, lastIndex must be 25 × kTextColumns − 1; any other pair fails
  // the stream.
  const int32_t rows = ar.Number(t.rows, 1, kTextMaxRows, "the screen's rows");
  const int32_t lastIndex = ar.Number(t.lastIndex, 0, kTextCells - 1, "the screen's last cell");
  if (ar.Ok() && lastIndex != rows * kTextColumns - 1) ar.Fail("the screen's size is damaged");
  if (ar.Loading() && ar.Ok()) {
    t.rows = rows;
    t.lastIndex = lastIndex;
  }
  ar.I32(t.margin);
  ar.I32(t.cursorX);
  ar.I32(t.cursorY);

  ar.Tag("MLOG");
  MessageLog& m = messageLog;
  // Each line is a fixed array, so loading leaves its last byte NUL.
  for (int i = 0; i < kMessageLines; ++i) ar.Chars(m.lineText[i], sizeof m.lineText[i]);
  ar.U8s(&m.lineColour[0][0], sizeof m.lineColour);
  // head and pendingLength are bounded because they are positions within the log's arrays.
  ar.I32In(m.head, 0, kMessageLines - 1, "the message log's newest line");
  ar.U8(m.currentColour);
  ar.Chars(m.pendingText, sizeof m.pendingText);
  ar.U8s(m.pendingColour, sizeof m.pendingColour);
  ar.I32In(m.pendingLength, 0, kMessageLineMax, "the message being written");
}

void CreatureSection(SaveArchive& ar) {
  ar.Tag("CREA");
  CreatureTable(ar, creatures);
  ar.Tag("KIND");
  CreatureTable(ar, creatureKinds);
  ar.I32(kindDefinition.currentKind);
  ar.I32(kindDefinition.randomGen);
  ar.I32(kindDefinition.frequency);
  ar.I32(kindDefinition.expPercent);
  ar.I32(kindDefinition.bossLevel);
  ar.I32s(playerEnchantments.count, kEnchantmentTallySize);
  ar.I32s(expTable, kExpTableSize);
  ar.I32(abilityPower);
}

void ItemKindRecord(SaveArchive& ar, ItemKind& k) {
  ar.Chars(k.name, sizeof k.name);
  ar.U8(k.defined);
  ar.Char(k.glyph);
  ar.I8(k.category);
  // Only the text of a description: the bytes after its end are never read.
  std::string text;
  // Writing stores the text up to its NUL, at most one byte short of the array. Loading zeroes the
  // whole array before copying, so the text always ends in NUL and the bytes after it are zero.
  if (ar.Writing()) text.assign(k.description, strnlen(k.description, sizeof k.description - 1));
  ar.String(text, sizeof k.description - 1);
  if (ar.Loading() && ar.Ok()) {
    std::fill(std::begin(k.description), std::end(k.description), '\0');
    text.copy(k.description, text.size());
  }
  ar.I32(k.weight);
  ar.U8s(k.effectType, kItemEffectSlots);
  ar.I16s(k.effectStat, kItemEffectSlots);
  ar.I32s(k.effectBase, kItemEffectSlots);
  ar.I32s(k.effectStep, kItemEffectSlots);
  ar.I32s(k.enchantKind, kItemEnchantSlots);
  ar.I32s(k.enchantValue, kItemEnchantSlots);
  ar.U8(k.hasEnchantments);
  ar.U8(k.noLevel);
  ar.U8(k.eatCheck);
  ar.I32(k.useSpell);
  ar.I32(k.usePower);
  ar.I32(k.nutrition);
}

void ItemSection(SaveArchive& ar) {
  ar.Tag("ITEM");
  // Loading clears the kind table and calls Define(n - 1) when there is at least one kind; with
  // none, the table stays cleared.
  const int32_t n = ar.Count(itemKinds.count, kMaxItemKinds, "item kinds");
  if (!ar.Ok()) return;
  if (ar.Loading()) {
    itemKinds.Clear();
    if (n > 0) itemKinds.Define(n - 1);
  }
  ItemKind scratch{};
  // Check mode reads each kind into scratch, leaving the table untouched.
  for (int32_t i = 0; i < n && ar.Ok(); ++i) ItemKindRecord(ar, ar.Writing() || ar.Loading() ? itemKinds.records[i] : scratch);
  // The current kind and weight pass through locals and are assigned back only when loading.
  int32_t kind = currentItemKind, weight = currentItemWeight;
  ar.I32(kind);
  ar.I32(weight);
  if (ar.Loading()) {
    currentItemKind = kind;
    currentItemWeight = weight;
  }
  ItemRecord(ar, itemTemplate);

  ar.Tag("CONT");
  Container(ar, inventory);
  Container(ar, equipment);
}

void MapSection(SaveArchive& ar) {
  ar.Tag("MAP ");
  // Cells go column by column with x outermost; that order is part of the format.
  for (int x = 0; x < MAP_WIDTH; ++x) {
    for (int y = 0; y < MAP_HEIGHT; ++y) {
      MapCell& c = map[x][y];
      ar.I32(c.type);
      ar.I32(c.command);
      ar.U8(c.passable);
      ar.I8(c.blocksSight);
      ar.U8(c.visible);
      ar.U8(c.explored);
      ar.I32(c.tileData);
      // A cell's creature is bounded to the table's slots because it is used as a slot index.
      ar.I32In(c.creature, 0, dvector<Creature>::kCapacity - 1, "a cell's creature");
      ar.I8(c.itemGlyph);
      ar.I32(c.itemColour);
      ar.U8(c.effectGlyph);
      ar.I32(c.effectColour);
      ar.I32(c.effectFrames);
    }
  }

  ar.Tag("PILE");
  // Piles are stored like creatures: their number, then each occupied cell's index in rising
  // order, followed by its container. Unlike creature slot 0, cell 0 is stored only when it holds
  // a pile.
  int32_t piles = 0;
  if (ar.Writing())
    for (const auto& p : mapItems) piles += p != nullptr;
  piles = ar.Count(piles, kMapItemCells, "piles");
  if (!ar.Ok()) return;
  // Loading clears every pile first; each listed cell gets a new container only when it has none.
  if (ar.Loading()) mapiClear();
  int32_t cell = 0;
  for (int32_t n = 0; n < piles && ar.Ok(); ++n) {
    if (ar.Writing())
      while (mapItems[cell] == nullptr) ++cell;
    const int32_t at = ar.Number(cell, 0, kMapItemCells - 1, "a pile's cell");
    // A cell at or below the previous one fails the stream.
    if (at < cell) ar.Fail("the piles are out of order");
    if (!ar.Ok()) return;
    if (ar.Loading() && mapItems[at] == nullptr) mapItems[at] = std::make_unique<dvectoritem>();
    dvectoritem scratch;
    // Check mode reads into a local container, so no pile is created.
    Container(ar, ar.Writing() || ar.Loading() ? *mapItems[at] : scratch);
    cell = at + 1;
  }
}

void ScrollListState(SaveArchive& ar, ScrollList& l) {
  ar.I32(l.top);
  ar.I32(l.selected);
  ar.I32(l.first);
  ar.I32(l.end);
  ar.I32(l.count);
  ar.I32(l.visible);
  ar.I32(l.left);
  ar.I32(l.topRow);
  ar.I32(l.right);
  ar.I32(l.bottom);
}

void ListBoxStateOf(SaveArchive& ar, ListBoxState& l) {
  ar.I32(l.top);
  ar.I32(l.selected);
}

void TowerSection(SaveArchive& ar) {
  ar.Tag("TOWR");
  CLocation& t = tower;
  ar.I32(t.mapStyle);
  // Strings are held to kMaxText characters.
  ar.String(t.name, kMaxText);
  ar.String(t.shortName, kMaxText);
  ar.I32(t.stage);
  ar.I32(t.locationId);
  ar.I32(t.floor);
  ar.I32(t.floors);
  ar.I32(t.danger);
  ar.I32s(t.choices, kLocationChoices);
  // Every entry of the fixed table is stored, used or not.
  for (LocationEntry& e : t.table) {
    ar.String(e.name, kMaxText);
    ar.String(e.shortName, kMaxText);
    ar.String(e.description, kMaxText);
    ar.I32(e.group);
    ar.I32(e.dangerMin);
    ar.I32(e.dangerMax);
    ar.I32(e.defined);
    ar.I32(e.visits);
    ar.I32(e.floors);
  }
  ScrollListState(ar, t.stairsList);
  Flag(ar, t.choosing);

  ar.Tag("LGEN");
  ar.I32s(lgParams.param, kLgParamCount);
  // count is bounded to the table's size, but all kMaxEntries ids and weights are stored whatever
  // count is.
  ar.I32In(chanceTable.count, 0, ChanceTable::kMaxEntries, "the chance table");
  ar.F32(chanceTable.total);
  ar.I32s(chanceTable.ids, ChanceTable::kMaxEntries);
  for (float& w : chanceTable.weights) ar.F32(w);
  ar.U32(mapRandom.state);
}

void MagicSection(SaveArchive& ar) {
  ar.Tag("SPEL");
  for (SpellEntry& e : spellTable.entries) {
    ar.Chars(e.name, sizeof e.name);
    ar.I32(e.defined);
    ar.I32(e.castCost);
    ar.I32(e.cost);
    ar.I32(e.flag);
    ar.I32(e.menuPower);
    ar.I32(e.extra1);
    ar.I32(e.extra2);
  }
  // -1 is accepted as well as any spell index.
  ar.I32In(spellTable.current, -1, SPELL_COUNT - 1, "the current spell");
  ar.I32(spellShot.spell);
  ar.I32(spellShot.range);
  ar.I32(spellShot.form);
  ar.I32(spellShot.colour);
  ar.I32(spellShot.manaCost);

  ar.Tag("SCRP");
  ar.I32(currentNpc);
  ar.I32s(scenarioGlobalVars, SCENARIO_VAR_COUNT);
  ar.I32s(scenarioLocalVars, SCENARIO_VAR_COUNT);
  ar.I32s(questStatus, QUEST_COUNT);
}

void ScreensSection(SaveArchive& ar) {
  ar.Tag("UI  ");
  ListBoxStateOf(ar, titleMenu);
  // menuPage and inventoryPage are bounded to their page ranges; the other screen fields are
  // stored as they are.
  ar.I32In(menuPage, 0, kMenuPageCount - 1, "the menu page");
  ListBoxStateOf(ar, equipmentList);
  ListBoxStateOf(ar, inventoryList);
  Flag(ar, equipWindowActive);
  ar.I32In(inventoryPage, 0, 2, "the item page");
  ScrollListState(ar, magicList);
  ar.Chars(promptText, kPromptSize);
  // Each marker array has kMarkerCount + 1 entries.
  ar.I32s(widgetState.markerX, kMarkerCount + 1);
  ar.I32s(widgetState.markerY, kMarkerCount + 1);
  ar.I32(widgetState.innerLeft);
  ar.I32(widgetState.innerTop);
  ar.I32(widgetState.innerRight);
  ar.I32(widgetState.innerBottom);
  ar.I32(widgetState.windowOpen);
  ar.I32(restRun.restCounter);
  ar.I32(restRun.runDx);
  ar.I32(restRun.runDy);
  ar.Tag("RUN ");
  ar.U32(scoreRun.seed);
  Flag(ar, scoreRun.dev);
  ar.Chars(heroKiller, kHeroKillerSize);
  // The closing tag; VisitState then requires the stream to end right here.
  ar.Tag("END ");
}

// The whole state, in one order for all three directions.
void VisitState(SaveArchive& ar) {
  // Sections run in this order in every mode, so moving one changes the format.
  GameSection(ar);
  ScreenSection(ar);
  CreatureSection(ar);
  ItemSection(ar);
  MapSection(ar);
  TowerSection(ar);
  MagicSection(ar);
  ScreensSection(ar);
  // Bytes left over after END fail a check or a load; a writer has nothing to compare.
  if (!ar.Writing() && ar.Ok() && !ar.AtEnd()) ar.Fail("the saved game goes on after its end");
}

}  // namespace

std::vector<uint8_t> SaveStateCapture() {
  // A fresh writer starts empty; Release hands over its bytes.
  SaveArchive ar;
  VisitState(ar);
  return ar.Release();
}

bool SaveStateCheck(const uint8_t* data, size_t size, std::string& why) {
  // Check mode reads the stream through without storing into the game; the first error becomes
  // why.
  SaveArchive ar(SaveArchive::kCheck, data, size);
  VisitState(ar);
  if (!ar.Ok()) why = ar.Error();
  return ar.Ok();
}

bool SaveStateLoad(const uint8_t* data, size_t size, std::string& why) {
  // The full check runs first, so a bad stream is refused before any game variable changes.
  if (!SaveStateCheck(data, size, why)) return false;
  // The current state is captured so it can be put back if loading stops partway.
  const std::vector<uint8_t> before = SaveStateCapture();
  SaveArchive ar(SaveArchive::kLoad, data, size);
  VisitState(ar);
  if (!ar.Ok()) {
    // A stream the checker passed loads the same way; should it not, the game goes back whole.
    why = ar.Error();
    // The earlier capture is loaded over the partly loaded state.
    SaveArchive back(SaveArchive::kLoad, before.data(), before.size());
    VisitState(back);
    return false;
  }
  // Status names are built after a successful load when statusNamesBuilt is still false.
  if (!statusNamesBuilt) BuildStatusNames();
  return true;
}
