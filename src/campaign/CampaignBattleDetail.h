#pragma once
// What the set-up, the check and the outcomes of campaign battles share:
// small operations on the campaign fields of the world state.
#include <optional>
#include <string>
#include <string_view>

#include "world/GameData.h"

namespace campaign::cbattle {

// The player's faction key.
inline constexpr const char* kPlayer = "主角";
// Soldiers of one army type a computer city holds at most.
inline constexpr int kMaxSoldiers = 15;

// The roster of a city (made empty when the city has none).
world::UidList& roster(const std::string& city);
// The roster of a city, or null when it has none.
const world::UidList* findRoster(const std::string& city);
// The player's city list (made empty when there is none).
world::UidList& playerCities();

// The faction whose city list holds the city: the first one in key order.
std::optional<std::string> ownerOf(const std::string& city);

// Removes the first entry equal to `value`; false when there is none.
bool removeFirst(world::UidList& list, std::string_view value);
bool contains(const world::UidList& list, std::string_view value);

// A roster entry that stands for the protagonist ("主角" or his display name).
bool isProtagonist(const std::string& uid);

// Every army type of the price table gets 0 soldiers in the city.
void clearTroops(const std::string& city);

// A new player record with default gear in the three slots, at the
// protagonist's level, replacing any record of the uid.
void giveFreshPlayerRecord(const std::string& uid);

// Raises a general's fatigue by `add`, at most 99 (a missing entry counts 0).
void addFatigue(const std::string& uid, int add);

// A player city left without generals is given up (it keeps its soldiers),
// unless it is the player's only city.
void giveUpIfEmpty(const std::string& city);

// True while a campaign set-up builds its battle map, so that the
// battle-start handler can tell a fresh battle from one restored from its save.
bool& settingUpBattle();

// The garrison of a won attack and of a lost defence, as the set-up recorded
// them (or, for a battle restored from its save, as derived from the saved
// hand-over fields).
std::string attackGarrison();
std::string defenceGarrison();

}  // namespace campaign::cbattle
