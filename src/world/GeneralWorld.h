#pragma once
// What the general records read and write of the campaign: the protagonist
// record, the completed-campaign count, the player's generals, the
// consumable stock and the fatigue table.
//
// The world state implements GeneralWorld and installs itself at start-up;
// until then (and in tests that install nothing) a BasicGeneralWorld with
// plain fields answers. Installing a world also points the rule lookups'
// protagonist (rules::protagonist()) at its protagonist record, so the
// display name finds the general row "主角" and "主角兵种" the chosen army type.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace world {

// The protagonist record (GameData.zhujiao), as far as the general records use it.
struct ProtagonistRecord {
  std::string name;       // display name chosen by the player
  std::string bingzhong;  // army type
  std::string tianfu;     // talent: "攻击", "防御", "智力", "敏捷" or "力量"
  int level = 1;
  std::map<std::string, int, std::less<>> skill;  // skill name -> level
  int skillPoint = 0;
  int win = 0;  // battles won
  // Base rates of the five abilities.
  int gongji = 0, fangyu = 0, zhili = 0, minjie = 0, liliang = 0;

  // The level of a skill, 0 when not learned.
  int getSkill(std::string_view name) const {
    auto it = skill.find(name);
    return it == skill.end() ? 0 : it->second;
  }
};

class GeneralWorld {
 public:
  virtual ~GeneralWorld() = default;
  virtual ProtagonistRecord& zhujiao() = 0;
  // Completed campaign cycles (GameData.COUNT).
  virtual int getCOUNT() const = 0;
  // The uids stationed in the player's cities: the cities in list order,
  // each city's roster in list order.
  virtual std::vector<std::string> getAllPlayerWJ() const = 0;
  // Held count of a consumable, 0 when none.
  virtual int getConsumeItemCountById(std::string_view itemId) const = 0;
  // Fatigue of a general (GameData.PLD), 0 when it has none.
  virtual double getPLD(std::string_view key) const = 0;
  // The portrait (head id) the world gives a general uid ("主角" for the
  // protagonist) in place of his row's, or none.
  virtual std::optional<std::string> portraitOf(std::string_view uid) const = 0;
};

// A world of plain fields: the stand-in before the world state exists, and
// the world of tests.
class BasicGeneralWorld : public GeneralWorld {
 public:
  ProtagonistRecord protagonist;
  int COUNT = 0;
  // City -> roster, in city order.
  std::vector<std::pair<std::string, std::vector<std::string>>> playerCities;
  std::map<std::string, int, std::less<>> consumeItems;
  std::map<std::string, double, std::less<>> PLD;
  std::map<std::string, std::string, std::less<>> portraits;

  ProtagonistRecord& zhujiao() override { return protagonist; }
  int getCOUNT() const override { return COUNT; }
  std::vector<std::string> getAllPlayerWJ() const override;
  int getConsumeItemCountById(std::string_view itemId) const override;
  double getPLD(std::string_view key) const override;
  std::optional<std::string> portraitOf(std::string_view uid) const override;
};

// The installed world (a built-in BasicGeneralWorld when none is installed).
GeneralWorld& generalWorld();
// Installs a world; null goes back to a fresh built-in one.
void setGeneralWorld(std::shared_ptr<GeneralWorld> world);

// Shorthands for the installed world's protagonist.
inline ProtagonistRecord& zhujiao() { return generalWorld().zhujiao(); }

// The name the player sees for a general uid: the protagonist's chosen name
// for his roster uid "主角" (while he has one), any other uid as it is.
inline std::string shownName(const std::string& uid) {
  if (uid == "主角" && !zhujiao().name.empty()) return zhujiao().name;
  return uid;
}

}  // namespace world
