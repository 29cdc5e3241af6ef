-- Dialogue of the characters the hero meets in the tower.
-- The whole file runs anew at every meeting; OnTalk(n) tells which character is met.
-- What the characters remember between meetings lives in the scenario variables:
--   getGlobalVar/setGlobalVar: the story, shared by everybody
--   getLocalVar/setLocalVar:   small talk counters (one array shared by all characters)

-- global variables
local G_HERMIT_MEETINGS = 0  -- how often the hermit (999) was met
local G_HERMIT_GIFT     = 1  -- 1 once the hermit gave his potion
local G_CAPTAIN_REWARD  = 2  -- 1 once the captain (1) gave his reward
local G_PEDLAR_DEALS    = 3  -- potions the pedlar (2) handed out

-- local variables
local L_CAPTAIN_TALKS   = 0  -- how often the captain was met
local L_PEDLAR_TALKS    = 1  -- how often the pedlar was met

-- item kinds
local EXTRA_HEALING_POTION = 78
local MANA_POTION          = 82
local IRON_RATION          = 90

local function bump(get, set, index)
  local n = get(index) + 1
  set(index, n)
  return n
end

-- The hermit: starts the quest of the captain.
if OnTalk(999) == 1 then
  local met = bump(getGlobalVar, setGlobalVar, G_HERMIT_MEETINGS)
  if met == 1 then
    say("A knight? Few climb this tower, fewer come down again.")
    say("The captain of the guard still hides on these floors. Find him; he knows the way up.")
  else
    say("Still here? The captain will not find himself.")
  end
  if getGlobalVar(G_HERMIT_GIFT) == 0 then
    say("Take this. You will need it more than I do.")
    giveItem(EXTRA_HEALING_POTION)
    setGlobalVar(G_HERMIT_GIFT, 1)
  end
end

-- The captain of the guard: ends the hermit's quest and begins his own.
if OnTalk(1) == 1 then
  local talks = bump(getLocalVar, setLocalVar, L_CAPTAIN_TALKS)
  if getGlobalVar(G_HERMIT_MEETINGS) == 0 then
    say("Who sent you? Nobody? Then keep climbing, stranger.")
  elseif getGlobalVar(G_CAPTAIN_REWARD) == 0 then
    say("The old hermit sent you... So there is hope yet.")
    say("The sorcerer sits in the Throne Room at the top. Take my mana draught.")
    giveItem(MANA_POTION)
    setGlobalVar(G_CAPTAIN_REWARD, 1)
  else
    say(string.format("We have spoken %d times now. Go, the Throne Room waits.", talks))
  end
end

-- The pedlar: a ration for every visit, and a potion for every third.
if OnTalk(2) == 1 then
  local talks = bump(getLocalVar, setLocalVar, L_PEDLAR_TALKS)
  say("Rations, fresh from the kitchens of the tower!")
  giveItem(IRON_RATION)
  if math.fmod(talks, 3) == 0 then
    say("A good customer gets a little extra.")
    giveItem(MANA_POTION)
    bump(getGlobalVar, setGlobalVar, G_PEDLAR_DEALS)
  end
end
