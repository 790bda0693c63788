// Numbers of a save slot outside the range they have in play: the slot is
// refused with its file, slot and place, the running world and every stored
// file stay as they were, and nothing reaches the records as a wrapped or
// truncated number.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <variant>

#include "../core/log_capture.h"
#include "core/SaveText.h"
#include "gamedata_fixture.h"

namespace gamedata_test {
namespace {

using core::Value;
namespace Mgr = world::GeneralDataMgr;

// Everything a refused load must leave as it was.
struct World {
  world::CampaignRecord campaign;
  std::vector<Value> generals;
  std::optional<world::BattleInfo> battle;
  std::vector<Value> units;
  bool operator==(const World&) const = default;
};

// A step into a record: a key or a list position.
using Step = std::variant<std::string, std::int64_t>;

class SaveRangesTest : public GameDataTest {
 protected:
  World now() {
    World w;
    w.campaign = gd();
    for (const auto& g : Mgr::getAllGeneralDatas()) w.generals.push_back(g->getSaveData());
    w.battle = gd().battleInfo;
    for (const char* side : {"player", "friend", "enemy"}) w.units.push_back(Mgr::getAllGeneralBattleSaveData(side));
    return w;
  }

  // A story battle in its third round on map 31 (22 rows, 32 columns), saved
  // by the battle bar into slot 33; the story's autosave in slot 31 and the
  // cross-campaign record beside it.
  void storyBattle() {
    startCampaign(1, "苍衡");
    gd().zhujiao.level = 9;
    gd().storyMode = true;
    gd().chengchi_wujiang["襄阳"] = {"主角", "步兵1"};
    gd().PLD["主角"] = 10;
    gd().addItem("恢复用豆", 2);
    gd().addItem("铁剑", 1, 2);
    gd().setPlotInfo(core::PlotKind::Battle, "05");
    ASSERT_TRUE(gd().save(true, world::SLOT_STORY_AUTO));
    ASSERT_TRUE(gd().save2(3));
    gd().initBattleInfo("31.tmx", 30, "试战", 1, {"晴"}, {}, Value::list({unit("主角"), unit("步兵1")}),
                        Value::list({unit("策士6", {{"aiType", "到指定点"},
                                                    {"aiArgs", Value::record({{"fixRow", 4}, {"fixCol", 9}})}})}),
                        Value::list({unit("骑兵5")}));
    gd().initMapView();
    gd().battleInfo->curRound = 3;
    auto hero = Mgr::getGeneralBattleData("主角");
    hero->setRowAndCol(5, 6);
    hero->setDir("left");
    hero->subHp(17);
    hero->getStatusMgr().addStatus("中毒", 1);
    Mgr::getGeneralBattleData("骑兵5")->setRowAndCol(22, 32);  // the far corner is inside
    ASSERT_TRUE(gd().save(false, world::SLOT_STORY_BATTLE));
  }

  Value record(int slot) const { return *core::readSaveFile(world::GameData::slotPath(slot)); }

  static Value& at(Value& v, const std::vector<Step>& path) {
    Value* p = &v;
    for (const Step& s : path) {
      if (const auto* key = std::get_if<std::string>(&s))
        p = &(*p)[*key];
      else
        p = &(*p)[std::get<std::int64_t>(s)];
    }
    return *p;
  }

  // The text of every slot file, to show that a refusal writes nothing.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(engine::FileUtils::instance().getWritablePath())) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out[e.path().filename().string()] = text.str();
    }
    return out;
  }
};

struct Case {
  std::vector<Step> path;
  Value bad;
};

std::string placeOf(const std::vector<Step>& path) {
  std::string out;
  for (const Step& s : path) {
    if (const auto* key = std::get_if<std::string>(&s))
      out += (out.empty() ? "" : ".") + *key;
    else
      out += "[" + std::to_string(std::get<std::int64_t>(s)) + "]";
  }
  return out;
}

TEST_F(SaveRangesTest, StoryBattleSaveWithANumberOutOfItsRangeIsRefused) {
  storyBattle();
  const Value good = record(world::SLOT_STORY_BATTLE);
  const World before = now();
  const auto stored = files();
  const std::string players = "battlePlayersList", enemies = "battleEnemiesList", friends = "battleFriendsList";
  const std::vector<Case> cases{
      // Cells of units, their orders and the battlefield lie inside the map.
      {{players, 1, "col"}, 1e20},
      {{players, 1, "col"}, 0},
      {{players, 1, "col"}, 33},
      {{players, 1, "row"}, 23},
      {{players, 1, "row"}, 2147483648.0},
      {{friends, 1, "aiArgs", "fixRow"}, 23},
      {{"mapData", "fires", 1, "col"}, 40},
      {{"mapData", "viewPosition", "x"}, 1e20},
      // Levels, abilities and bonuses of the general records.
      {{enemies, 1, "level"}, 0},
      {{enemies, 1, "level"}, 1000},
      {{enemies, 1, "fangjuLevel"}, 1e20},
      {{enemies, 1, "movement"}, 1e20},
      {{enemies, 1, "mp"}, -2147483649.0},
      {{enemies, 1, "morale"}, 0.5},
      {{enemies, 1, "mentality"}, -1},
      {{enemies, 1, "minjieAdd"}, 2147483648.0},
      {{enemies, 1, "professionLevel"}, 4},
      {{enemies, 1, "exp"}, -1},
      {{enemies, 1, "hp"}, 0},
      {{"generalList", 1, "level"}, 1000},
      {{"generalList", 1, "movement"}, -1},
      {{"generalList", 2, "wuqiExp"}, 0.5},
      // HP, MP and statuses of the battle records.
      {{players, 1, "hpCur"}, -1},
      {{players, 1, "mpCur"}, 1e20},
      {{players, 1, "statuses", 1, "aliveRounds"}, 1e20},
      {{players, 1, "statuses", 1, "aliveRounds"}, -1},
      {{players, 1, "statuses", 1, "aliveRounds"}, 0.5},
      {{players, 1, "scriptIndex"}, -1},
      // The battle and the world around it.
      {{"battleInfo", "curRound"}, 0},
      {{"battleInfo", "levelAdd"}, 2147483648.0},
      {{"battleInfo", "mapId"}, "../31.tmx"},
      {{"weatherData", "weathers", 0}, "晴"},
      {{"careerism"}, -1},
      {{"money"}, 1e15},
      {{"zhujiao", "level"}, 1000},
      {{"zhujiao", "gongji"}, 101},
      {{"zhujiao", "skill", "大喝"}, 6},
      {{"consumeItems", "恢复用豆"}, 0},
      {{"equipItems", 1, "level"}, 1000},
      {{"equipItems", 1, "exp"}, 0.5},
      {{"chengchi_shibing", "襄阳", "步兵"}, 100},
      {{"PLD", "主角"}, 100},
      {{"shoushui", "襄阳"}, -1},
      {{"xiuxiCount"}, -1},
      {{"sceneIndex"}, -1},
  };
  for (const Case& c : cases) {
    const std::string place = placeOf(c.path);
    SCOPED_TRACE(place);
    Value bad = good.deepCopy();
    Value& slotValue = at(bad, c.path);
    // The key is one the game writes (a slot's own keys, not an invented one).
    if (place != "weatherData.weathers[0]" && place != "sceneIndex" && place != "xiuxiCount") {
      ASSERT_FALSE(slotValue.isNil()) << "no such key in the slot";
    }
    slotValue = c.bad;
    ASSERT_TRUE(core::table::save(bad, world::GameData::slotPath(world::SLOT_STORY_BATTLE)));
    const std::string badText = files().at("save33.txt");
    coretest::LogCapture log;
    EXPECT_FALSE(gd().load(world::SLOT_STORY_BATTLE));
    EXPECT_FALSE(gd().lastLoadOk);
    EXPECT_TRUE(now() == before);
    // The message names the slot, its file and the place of the number.
    const auto errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("slot 33"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("save33.txt"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(place + ":"), std::string::npos) << errors.back();
    // Nothing was written: the refused slot and the others are as they were.
    auto after = files();
    EXPECT_EQ(after.at("save33.txt"), badText);
    after.erase("save33.txt");
    auto others = stored;
    others.erase("save33.txt");
    EXPECT_EQ(after, others);
  }

  // The very number of the report, as text in the file.
  std::string text = *core::table::getSaveText(good);
  const std::string cell = "[\"col\"] = 6,";
  const auto pos = text.find(cell);
  ASSERT_NE(pos, std::string::npos);
  text.replace(pos, cell.size(), "[\"col\"] = 99999999999999999999,");
  writeSlot(world::SLOT_STORY_BATTLE, text);
  EXPECT_FALSE(gd().load(world::SLOT_STORY_BATTLE));
  EXPECT_TRUE(now() == before);

  // The untouched slot still loads, with the far corner and every number as saved.
  ASSERT_TRUE(core::table::save(good, world::GameData::slotPath(world::SLOT_STORY_BATTLE)));
  ASSERT_TRUE(gd().load(world::SLOT_STORY_BATTLE));
  EXPECT_EQ(Mgr::getGeneralBattleData("骑兵5")->getRow(), 22);
  EXPECT_EQ(Mgr::getGeneralBattleData("骑兵5")->getCol(), 32);
  EXPECT_EQ(Mgr::getGeneralBattleData("主角")->getStatusMgr().getSaveValue(), good.get(players).get(1).get("statuses"));
}

TEST_F(SaveRangesTest, CampaignStoryAndCrossCampaignSlotsCheckTheirNumbers) {
  storyBattle();
  ASSERT_TRUE(gd().save(false, 12));
  const World before = now();
  const int count = gd().COUNT;
  struct SlotCase {
    int slot;
    std::vector<Step> path;
    Value bad;
  };
  const std::vector<SlotCase> cases{
      {world::SLOT_STORY_AUTO, {"careerism"}, -1},
      {world::SLOT_STORY_AUTO, {"generalList", 1, "attack"}, 1e20},
      {12, {"zhujiao", "level"}, 0.5},
      {12, {"equipCount"}, -1},
      {world::SLOT_RECORD, {"count"}, -1},
      {world::SLOT_RECORD, {"count"}, 1e20},
      {world::SLOT_RECORD, {"count"}, 10000},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " " + placeOf(c.path));
    const Value good = record(c.slot);
    Value bad = good.deepCopy();
    ASSERT_FALSE(at(bad, c.path).isNil());
    at(bad, c.path) = c.bad;
    ASSERT_TRUE(core::table::save(bad, world::GameData::slotPath(c.slot)));
    coretest::LogCapture log;
    if (c.slot == world::SLOT_RECORD) {
      EXPECT_FALSE(gd().load2());
      EXPECT_EQ(gd().COUNT, count);
    } else {
      EXPECT_FALSE(gd().load(c.slot));
      EXPECT_TRUE(now() == before);
    }
    ASSERT_FALSE(log.errors().empty());
    EXPECT_NE(log.errors().back().find(placeOf(c.path) + ":"), std::string::npos) << log.errors().back();
    ASSERT_TRUE(core::table::save(good, world::GameData::slotPath(c.slot)));
  }
}

// What a record makes of a number that was never checked (a spawn record,
// not a save): no cast beyond int.
TEST_F(SaveRangesTest, RecordsNeverCastANumberBeyondInt) {
  startCampaign(1, "苍衡");
  for (double v : {1e20, -1e20, 2147483648.0, std::nan("")}) {
    SCOPED_TRACE(v);
    Mgr::unregAllGeneralBattleDatas();
    auto b = Mgr::regGeneralBattleData("骑兵5", "enemy",
                                       Value::record({{"row", v},
                                                      {"col", 3},
                                                      {"aiArgs", Value::record({{"fixRow", v}, {"fixCol", 2}})},
                                                      {"aiType", "到指定点"}}));
    EXPECT_FALSE(b->getRow());
    EXPECT_EQ(b->getCol(), 3);
    EXPECT_TRUE(b->getFixTiles().empty());
  }
}

}  // namespace
}  // namespace gamedata_test
