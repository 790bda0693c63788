// Save slots: the exact file of a small world, round trips of every key and
// of a running battle, the slots a load refuses (changing nothing), failed
// writes, and the cross-campaign record.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/SaveText.h"
#include "engine/audio/AudioEngine.h"
#include "gamedata_fixture.h"
#include "world/GeneralDataConst.h"

namespace gamedata_test {
namespace {

using core::Value;
using world::UidList;

// Everything a refused load must leave as it was.
struct Snapshot {
  // Holds the campaign part alone. The registry, the battle and the last saved record live outside
  // it and have their own fields below.
  world::CampaignRecord campaign;
  // Kept in save form rather than as pointers, so later changes to the living generals do not show
  // up here.
  std::vector<Value> generals;
  std::optional<world::BattleInfo> battle;
  // One entry for each side, in the order player, friend, enemy.
  std::vector<Value> battleUnits;
  Value saveDatas;
  // Compares member by member, so a field added to this struct is covered by the refusal tests
  // without further work.
  bool operator==(const Snapshot&) const = default;
};

// Builds the worlds the tests save: a small one for exact text, a full one for round trips and a
// battle on top of the full one. Each builder starts its own campaign, so one may follow another
// within a test.
class SaveTest : public GameDataTest {
 protected:
  Snapshot snapshot() {
    Snapshot s;
    s.campaign = gd();
    for (const auto& g : world::GeneralDataMgr::getAllGeneralDatas()) s.generals.push_back(g->getSaveData());
    s.battle = gd().battleInfo;
    for (const char* side : {"player", "friend", "enemy"})
      s.battleUnits.push_back(world::GeneralDataMgr::getAllGeneralBattleSaveData(side));
    // A deep copy, so that nothing done to the running record afterwards can change the snapshot
    // as well.
    s.saveDatas = gd().saveDatas.deepCopy();
    return s;
  }

  // A small world: one city, the protagonist alone, a few of everything.
  void makeSmallWorld() {
    // The campaign has to start first, since the assignments below replace what it set up. Whole
    // maps are swapped for tiny ones to keep the expected file short.
    startCampaign(1, "苍衡");
    world::GameData& g = gd();
    g.shop = {{"襄阳", {"汗血宝马", "琥珀指环"}}};
    // The faction without cities is there to have an empty list written too.
    g.shili_chengchi = {{"主角", {"襄阳"}}, {"西方", {}}};
    g.chengchi_shibing = {{"襄阳", {{"步兵", 20}, {"骑兵", 0}}}};
    g.shoushui = {{"襄阳", 49}};
    g.chengchi_wujiang = {{"襄阳", {"主角"}}};
    g.jiuguanWJ = {"苍岚"};
    g.zhujiao.skill = {{"无双", 0}, {"大喝", 1}};
    g.zhujiao.bisha = {{"混乱效果", 1}};
    g.addItem("恢复用豆", 2);
    g.addItem("铁剑", 1, 2);
    g.setVar("Var3", true);
    g.setVar("Var300", false);
    g.PLD["主角"] = 12;
    g.xiuxiCount = 3;
    g.sceneName = "襄阳城外";
  }

  // A world with every saved field away from its start value.
  void makeFullWorld() {
    // Draw 2 gives 北平, the city whose roster, shop and troops are changed below.
    startCampaign(2, "苍衡");
    world::GameData& g = gd();
    g.zhujiao.level = 7;
    g.zhujiao.win = 4;
    g.zhujiao.skillPoint = 9;
    g.zhujiao.skill["大喝"] = 3;
    g.zhujiao.bisha["混乱效果"] = 1;
    g.zhujiao.gongji = 11;
    // 1000 at the start and 4321 here make the 5321 that the damaged-slot cases search for in the
    // text.
    g.addMoney(4321);
    g.shengwang = 55;
    g.careerism = 38;
    g.bisha = 1;
    g.nandu = "困难";
    g.xiuxiCount = 17;
    g.addItem("恢复用豆", 3);
    g.addItem("恢复用米");
    g.addItem("铁剑", 1, 3);
    g.addItem("铁甲");
    // The consumables go to another list, so the front is 铁剑 and the back is 铁甲. One gets a number
    // and the other the maximum, so both kinds of experience are saved.
    g.equipItems.front().exp = world::ItemExp(40);
    g.equipItems.back().exp = world::ItemExp::max();
    // A flag, a text and a fraction, so that variables of three types make the round trip.
    g.setVar("Var12", true);
    g.setVar("Var256", "门已开");
    g.setVar("Var999", 2.5);
    g.PLD["主角"] = 20;
    g.portraits["主角"] = "7";
    g.portraits["苍岚"] = "4711";
    g.PLD["步兵1"] = 5;
    g.jiuguanWJ.push_back("策士5");
    g.freeWJ4player = {"步兵8"};
    g.freeWJ4enemy = {"骑兵9", "策士10"};
    g.shoushui["北平"] = 12;
    g.shop["北平"] = {"炼狱盔"};
    g.shili_chengchi["主角"].push_back("巨鹿");
    g.shili_chengchi["梁山"].clear();
    g.chengchi_shibing["北平"]["步兵"] = 12;
    // The order matters: the round-trip test expects the generals to come back as they stand in
    // the rosters, 北平 first and then 巨鹿.
    g.chengchi_wujiang["北平"] = {"主角", "步兵1", "苍岚"};
    g.chengchi_wujiang["巨鹿"] = {"骑兵2"};
    g.tempChuZhanWJ = {"主角", "步兵1"};
    g.chubingCity = "北平";
    g.fangyuCity = "巨鹿";
    g.conditionPlot = Value::list({Value::record({{"type", "win"}, {"rounds", 30}})});
    g.conditionVarTestPlot = Value::list({Value::record({{"var", "Var12"}})});
    g.setPlotInfo(core::PlotKind::Scene, "06");
    g.sceneIndex = 3;
    g.sectionIndex = 2;
    g.sceneName = "北平";
    g.plotTitle = "第六章";
    core::AudioMgr::playMusic("Track5", true);
    // The record's own note of the track, set beside the player's, so that a load has something to
    // start again.
    g.curMusic = core::MusicRecord{"Track5", true};
    auto hero = world::GeneralDataMgr::regGeneralData("主角", "player", core::Value::newTable());
    hero->addProp("wuli", 4);
    world::GeneralDataMgr::changeEquip("步兵1", world::GeneralDataConst::EQUIP_WUQI, "铁剑");
  }

  // A running campaign battle in its second round, with hurt and moved units.
  void makeBattle() {
    // The full world leaves the plot at a scene, which is why the last line of this builder has to
    // change its kind.
    makeFullWorld();
    Value players = Value::list({unit("主角"), unit("步兵1")});
    Value friends = Value::list(
        {unit("策士6", {{"aiType", "到指定点"}, {"aiArgs", Value::record({{"fixRow", 4}, {"fixCol", 9}})}})});
    Value enemies = Value::list({unit("骑兵5", {{"aiType", "攻击武将"},
                                                {"aiArgs", Value::record({{"fixTarget", "主角"}})},
                                                {"isKeyGeneral", true}}),
                                 unit("步兵7")});
    // Sets the battle up from the three unit lists. The view made next counts as one in
    // views_->made, which later tests allow for.
    gd().initBattleInfo("31.tmx", 30, "试战", 2, {"晴", "雨"}, {"风"}, players, friends, enemies);
    gd().initMapView();
    auto hero = world::GeneralDataMgr::getGeneralBattleData("主角");
    hero->setRowAndCol(5, 6);
    hero->setDir("left");
    hero->subHp(17);
    hero->subMp(3);
    hero->setIsActionDone(true);
    hero->getStatusMgr().addStatus("中毒", 1);
    world::GeneralDataMgr::getGeneralBattleData("骑兵5")->setRowAndCol(9, 9);
    // Far more than the unit has, so it is dead when the battle is saved.
    world::GeneralDataMgr::getGeneralBattleData("步兵7")->subHp(100000);
    // Asked for now and once more after the sides have changed, so rounds 1 and 2 both have a
    // weather that was really played.
    gd().getWeather();
    // The turn passes to friend, enemy and back to the player, and that return opens round 2.
    gd().setCurSide(world::PHASE_FRIEND);
    gd().setCurSide(world::PHASE_ENEMY);
    gd().setCurSide(world::PHASE_PLAYER);
    gd().getWeather();
    gd().curPlotInfo->kind = core::PlotKind::Battle;  // the End-turn button does this
  }

  // Starts the process over: a fresh world state and registry, nothing loaded.
  void restartProcess() {
    // Game data, registry and music each keep state of their own, so all three are set back. The
    // slot files stay on disk, which lets a test load what it saved before.
    world::GameData::init();
    world::GeneralDataMgr::reset();
    core::AudioMgr::reset();
  }
};

TEST_F(SaveTest, SmallWorldSlotIsWrittenExactly) {
  makeSmallWorld();
  ASSERT_TRUE(gd().save(false, 11));
  EXPECT_TRUE(gd().lastSaveOk);
  auto expected = engine::FileUtils::instance().getStringFromFile(dataDir() + "/save_small.txt");
  ASSERT_TRUE(expected);
  // Compared as text, so key order, indentation and the form of numbers are all part of what is
  // checked.
  EXPECT_EQ(slotText(11), *expected);
  // The last record saved is kept, separate from the running world.
  EXPECT_EQ(gd().saveDatas.getInt("money"), 1000);
  gd().addMoney(1);
  // The world now has 1001 while the record still says 1000, so the record does not share the
  // world's values.
  EXPECT_EQ(gd().saveDatas.getInt("money"), 1000);
}

// Saves written by earlier builds read back at the same plot position and
// are written again byte for byte: a campaign slot at a story scene, and a
// story slot at the hand-over into a story battle.
TEST_F(SaveTest, EarlierSavesKeepTheirPlotPositionAndBytes) {
  auto small = engine::FileUtils::instance().getStringFromFile(dataDir() + "/save_small.txt");
  ASSERT_TRUE(small);
  std::string atBattle = *small;
  // The first edit turns the scene into a battle position, the second adds the story flag. The new
  // key goes right before tempChuZhanWJ because the slot is compared byte for byte after saving,
  // so it has to stand where the writer puts it.
  for (auto [from, to] :
       {std::pair{"[\"type\"] = \"r\"", "[\"type\"] = \"s\""},
        std::pair{"    [\"tempChuZhanWJ\"]", "    [\"storyMode\"] = true,\n    [\"tempChuZhanWJ\"]"}}) {
    const auto at = atBattle.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    atBattle.replace(at, std::string(from).size(), to);
  }
  const struct {
    int slot;
    std::string text;
    world::PlotInfo plot;
  } cases[] = {
      {11, *small, {core::PlotKind::Scene, "00"}},
      {world::SLOT_STORY_AUTO, atBattle, {core::PlotKind::Battle, "00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Each case starts from a fresh process, so the second cannot pass on what the first one
    // loaded.
    restartProcess();
    writeSlot(c.slot, c.text);
    ASSERT_TRUE(gd().load(c.slot));
    EXPECT_EQ(gd().getPlotInfo(), c.plot);
    ASSERT_TRUE(gd().save(false, c.slot));
    EXPECT_EQ(slotText(c.slot), c.text);
  }
}

TEST_F(SaveTest, EveryCampaignKeyRoundTrips) {
  makeFullWorld();
  const Snapshot before = snapshot();
  // Taken before the restart, which empties the registry this general is read from.
  const auto hero = world::GeneralDataMgr::isExisted("主角")->getSaveData();
  ASSERT_TRUE(gd().save(false, 12));

  restartProcess();
  ASSERT_TRUE(gd().load(12));
  EXPECT_TRUE(gd().lastLoadOk);
  // The cast limits the comparison to the campaign part, the only part the snapshot took by that
  // type.
  EXPECT_EQ(static_cast<const world::CampaignRecord&>(gd()), before.campaign);
  // Every stationed general comes back as saved, in roster order.
  std::vector<std::string> uids;
  for (const auto& g : world::GeneralDataMgr::getAllGeneralDatas()) uids.push_back(g->getId());
  // Three generals from 北平 and one from 巨鹿. The rosters of other factions bring nobody into the
  // registry.
  EXPECT_EQ(uids, (std::vector<std::string>{"主角", "步兵1", "苍岚", "骑兵2"}));
  EXPECT_EQ(world::GeneralDataMgr::isExisted("主角")->getSaveData(), hero);
  EXPECT_EQ(world::GeneralDataMgr::isExisted("步兵1")->getEquip("wuqi")->getId(), "铁剑");
  // The track that played is started again.
  EXPECT_EQ(core::AudioMgr::getCurMusic(), (core::MusicRecord{"Track5", true}));
  auto* audio = dynamic_cast<engine::NullAudioEngine*>(&engine::audio());
  // The cast gives null for any other audio engine, and the test has to stop before using it.
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->currentMusic(), "quelt/music/Track5.ogg");
  EXPECT_FALSE(gd().battleInfo);
  // A campaign slot makes no map view, and the full world had none either.
  EXPECT_EQ(views_->made, 0);
  // What was read is kept as the last record.
  EXPECT_EQ(gd().saveDatas.getString("savingName"), "北平");
}

TEST_F(SaveTest, BattleAutosaveRestoresTheRunningBattle) {
  makeBattle();
  // This and the values below are taken before the restart, as they are all that is left of the
  // old battle to compare with.
  const auto info = gd().battleInfo;
  const std::string round1 = gd().weatherMgr->getWeather(1);
  const std::string round2 = gd().weatherMgr->getWeather(2);
  const Value players = world::GeneralDataMgr::getAllGeneralBattleSaveData("player");
  const Value friends = world::GeneralDataMgr::getAllGeneralBattleSaveData("friend");
  const Value enemies = world::GeneralDataMgr::getAllGeneralBattleSaveData("enemy");
  ASSERT_TRUE(gd().autoSave());
  const std::string text = slotText(1);
  for (const char* key : {"skipBattleStartPlot", "battleInfo", "battlePlayersList", "battleFriendsList",
                          "battleEnemiesList", "weatherData", "mapData"})
    EXPECT_NE(text.find(std::string("[\"") + key + "\"]"), std::string::npos) << key;
  // A running battle is named by its title and round, not by the scene name 北平 that the world
  // still carries.
  EXPECT_EQ(gd().saveDatas.getString("savingName"), "试战 第2回合");

  restartProcess();
  std::vector<std::string> raised;
  core::EventTable watch;
  watch.add(core::EventConst::DISABLE_BUTTON_NEIZHENG, [&](const core::EventArgs& a) {
    // The fallback is true, so an event sent without its argument would show as disable(true) and
    // fail the order check.
    raised.push_back(core::eventArgOr<bool>(a, 0, true) ? "disable(true)" : "disable(false)");
  });
  watch.add(core::EventConst::BATTLE_START, [&](const core::EventArgs&) { raised.push_back("battle_start"); });
  // Registered after the restart and before the load, so exactly the events of loading are
  // recorded.
  watch.registerAll();
  // The battle built above has already made a view, so the count is compared with this number and
  // not with zero.
  const int viewsBefore = views_->made;
  ASSERT_TRUE(gd().load(1));

  // The button is released first and the battle starts second; a change of order fails here.
  EXPECT_EQ(raised, (std::vector<std::string>{"disable(false)", "battle_start"}));
  EXPECT_TRUE(gd().isSkipBattleStartPlot());
  EXPECT_EQ(gd().battleInfo, info);
  EXPECT_EQ(gd().getCurRound(), 2);
  // Rounds already played keep their weather; later ones follow the saved type.
  EXPECT_EQ(gd().weatherMgr->getWeather(1), round1);
  EXPECT_EQ(gd().weatherMgr->getWeather(2), round2);
  EXPECT_EQ(gd().weatherMgr->weatherType(), "风");
  EXPECT_EQ(world::GeneralDataMgr::getAllGeneralBattleSaveData("player"), players);
  EXPECT_EQ(world::GeneralDataMgr::getAllGeneralBattleSaveData("friend"), friends);
  EXPECT_EQ(world::GeneralDataMgr::getAllGeneralBattleSaveData("enemy"), enemies);
  auto hero = world::GeneralDataMgr::getGeneralBattleData("主角");
  EXPECT_EQ(hero->getRow(), 5);
  EXPECT_EQ(hero->getCol(), 6);
  EXPECT_TRUE(hero->hasStatus("中毒"));
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("骑兵5")->getFixGeneral(), "主角");
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("策士6")->getFixTiles(),
            (std::vector<world::FixTile>{{4, 9}}));
  // A fallen unit stays in the saved list and comes back dead rather than missing.
  EXPECT_TRUE(world::GeneralDataMgr::getGeneralBattleData("步兵7")->isDie());
  // The battlefield goes to the new map view, which stands on the scene.
  ASSERT_EQ(views_->made, viewsBefore + 1);
  EXPECT_EQ(views_->lastMapData, views_->saveForm);
  EXPECT_EQ(gd().mapData, views_->saveForm);
  EXPECT_FALSE(gd().mapView.expired());
  EXPECT_EQ(gd().mapView.lock()->getParent(), scenePtr().get());
}

TEST_F(SaveTest, SlotRulesForThePlotType) {
  makeBattle();
  // The campaign slots always hold a campaign.
  for (int slot : {2, 11}) {
    // Set again for each slot, because saving to a campaign slot turns the running world's plot
    // back into a scene, as checked below.
    gd().curPlotInfo->kind = core::PlotKind::Battle;
    ASSERT_TRUE(gd().save(false, slot));
    EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Scene) << slot;
    EXPECT_EQ(slotText(slot).find("battleInfo"), std::string::npos) << slot;
  }
  // Slot 1 after a story battle ended (back at a story scene) is a campaign record too,
  // and loads as one.
  ASSERT_TRUE(gd().save(false, 1));
  // The loop has left the plot at a scene. That kind decides what slot 1 holds: the same slot
  // carried a whole battle in the autosave test.
  EXPECT_EQ(slotText(1).find("battleInfo"), std::string::npos);
  restartProcess();
  ASSERT_TRUE(gd().load(1));
  EXPECT_FALSE(gd().battleInfo);
  EXPECT_FALSE(gd().isSkipBattleStartPlot());
  EXPECT_EQ(views_->made, 1);  // only the battle's own
}

// A valid campaign slot, changed by hand.
struct Edit {
  const char* name;
  // Text to look for and what to put there. The first match is replaced, so it must be specific
  // enough to hit the intended record.
  std::string from, to;
};

TEST_F(SaveTest, RefusedSlotsLeaveTheWorldUntouched) {
  makeFullWorld();
  ASSERT_TRUE(gd().save(false, 12));
  // The good text comes from the full world while the small one is running. A refused load that
  // took over even one differing field would therefore show in the snapshot.
  const std::string good = slotText(12);
  makeSmallWorld();
  ASSERT_TRUE(gd().save(false, 11));
  const Snapshot before = snapshot();

  // A pattern that is not found is reported, since the unchanged text would load and mislead.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  };
  // The first text is built with its length because it contains zero bytes, which would otherwise
  // end it early. The level case includes the following line to pick out the right record. A
  // battle position without a battle is refused here, in a campaign slot, though the story
  // autosave slot accepts one.
  std::vector<std::pair<std::string, std::string>> cases{
      {"corrupted", std::string("\x89PNG\r\n\x1a\n\0\0\x0dIHDR", 16)},
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"no trailer", good.substr(0, good.rfind("return"))},
      {"code instead of a table", "local SaveDatas = os.execute(\"rm -rf ~\")\nreturn SaveDatas"},
      {"code in a value", replaced("[\"money\"] = 5321", "[\"money\"] = io.open(\"x\")")},
      {"code after the table", good + "\nos.exit()"},
      {"text as money", replaced("[\"money\"] = 5321", "[\"money\"] = \"很多\"")},
      {"fraction as money", replaced("[\"money\"] = 5321", "[\"money\"] = 5321.5")},
      {"no money", replaced("[\"money\"] = 5321,\n", "")},
      {"level out of range",
       replaced("[\"level\"] = 7,\n        [\"liliang\"]", "[\"level\"] = 0,\n        [\"liliang\"]")},
      {"unknown army", replaced("[\"bingzhong\"] = \"步兵\"", "[\"bingzhong\"] = \"天兵\"")},
      {"number in a roster", replaced("\"骑兵2\",", "12,")},
      {"unknown general", replaced("[\"uid\"] = \"苍岚\"", "[\"uid\"] = \"无名氏\"")},
      {"bad plot type", replaced("[\"type\"] = \"r\"", "[\"type\"] = \"x\"")},
      {"battle type without a battle", replaced("[\"type\"] = \"r\"", "[\"type\"] = \"s\"")},
      {"named entry in a list", replaced("[1] = \"步兵8\"", "[\"x\"] = \"步兵8\"")},
      {"portrait that is no head id", replaced("\"4711\"", "\"../../4711\"")},
      {"portrait as a number", replaced("\"4711\"", "4711")},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    writeSlot(12, text);
    EXPECT_FALSE(gd().load(12));
    EXPECT_FALSE(gd().lastLoadOk);
    EXPECT_TRUE(snapshot() == before);
  }
  // A missing slot is refused too, and starts no new game.
  std::filesystem::remove(world::GameData::slotPath(13));
  // The file was removed just above, so the load meets no slot at all.
  EXPECT_FALSE(gd().load(13));
  EXPECT_TRUE(snapshot() == before);
  // The untouched file still loads.
  writeSlot(12, good);
  // Shows that the refusals came from the edits and not from the slot or the running world.
  EXPECT_TRUE(gd().load(12));
  EXPECT_EQ(gd().money, 5321);
}

TEST_F(SaveTest, RefusedBattleSlotsLeaveTheRunningBattle) {
  makeBattle();
  ASSERT_TRUE(gd().autoSave());
  const std::string good = slotText(1);
  const Snapshot before = snapshot();
  const int views = views_->made;
  // Each edit damages another part: the weather, a unit, the round and the map. The battle in
  // memory is the one that was saved, so the snapshot has to stay equal through all four.
  for (const Edit& e : {Edit{"weather type", "[\"weatherType\"] = \"风\"", "[\"weatherType\"] = 3"},
                        Edit{"unknown enemy", "[\"uid\"] = \"骑兵5\"", "[\"uid\"] = \"无名氏\""},
                        Edit{"round 0", "[\"curRound\"] = 2", "[\"curRound\"] = 0"},
                        Edit{"map as a number", "[\"mapId\"] = \"31.tmx\"", "[\"mapId\"] = 31"}}) {
    SCOPED_TRACE(e.name);
    std::string text = good;
    auto at = text.find(e.from);
    ASSERT_NE(at, std::string::npos);
    writeSlot(1, text.replace(at, e.from.size(), e.to));
    EXPECT_FALSE(gd().load(1));
    EXPECT_TRUE(snapshot() == before);
    // No view may be made for a refused slot, so the whole record has to be checked before the map
    // is built.
    EXPECT_EQ(views_->made, views);
  }
}

TEST_F(SaveTest, StorySlotsKeepTheStoryItsSortieAndItsBattle) {
  makeBattle();
  gd().storyMode = true;
  gd().storySortie = Value::list({"Kestrin", "步兵1"});
  // The list also carries a named entry, so the sortie is saved as a table of both kinds.
  gd().storySortie.set("maxLimit", 3);
  // The world as the battle was entered: a record without the battle.
  gd().storyBattleEntry = gd().buildSaveRecord(world::SLOT_STORY_AUTO);
  // Leaves the world alone in the entry record, without the battle it was about to enter.
  gd().storyBattleEntry.erase("battleInfo");
  ASSERT_TRUE(gd().save(false, world::SLOT_STORY_BATTLE));
  EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Battle);  // a story slot keeps the battle's plot type
  const std::string good = slotText(world::SLOT_STORY_BATTLE);
  // Nothing read of a damaged entry record.
  const Snapshot before = snapshot();
  std::string bad = good;
  const auto at = bad.find("[\"battleEntry\"] = {");
  ASSERT_NE(at, std::string::npos);
  // The search starts at battleEntry, so it finds the money of the nested record and not the outer
  // one. Everything from the value to the next comma is then replaced.
  const auto money = bad.find("[\"money\"] = ", at);
  ASSERT_NE(money, std::string::npos);
  const auto value = money + std::string("[\"money\"] = ").size();
  writeSlot(world::SLOT_STORY_BATTLE, bad.replace(value, bad.find(',', value) - value, "\"很多\""));
  EXPECT_FALSE(gd().load(world::SLOT_STORY_BATTLE));
  // Damage inside the nested record refuses the whole slot, although the outer record is intact.
  EXPECT_TRUE(snapshot() == before);

  writeSlot(world::SLOT_STORY_BATTLE, good);
  restartProcess();
  const int views = views_->made;
  ASSERT_TRUE(gd().load(world::SLOT_STORY_BATTLE));
  EXPECT_TRUE(gd().storyMode);
  EXPECT_EQ(gd().storySortie, before.campaign.storySortie);
  EXPECT_TRUE(gd().storyBattleEntry.isTable());
  ASSERT_TRUE(gd().battleInfo);
  // Set as for the autosave in slot 1: a battle that is already running must not play its opening
  // again.
  EXPECT_TRUE(gd().isSkipBattleStartPlot());
  // The story's battle view is made by its runner, on the scene it goes on in.
  EXPECT_EQ(views_->made, views);

  // A hand-over into a battle is a battle's plot position without a battle.
  gd().battleInfo.reset();
  // The plot kind is still Battle while the battle is gone. A story slot takes this, whereas the
  // campaign's autosave refuses it.
  ASSERT_TRUE(gd().save(true, world::SLOT_STORY_AUTO));
  restartProcess();
  ASSERT_TRUE(gd().load(world::SLOT_STORY_AUTO));
  EXPECT_EQ(gd().getPlotInfo().kind, core::PlotKind::Battle);
  EXPECT_FALSE(gd().battleInfo);
  EXPECT_TRUE(gd().storyMode);
}

TEST_F(SaveTest, TheStoryAutosaveOfAHandOverTakesTheNamesTheSceneGivesItself) {
  makeSmallWorld();
  gd().storyMode = true;
  gd().setPlotInfo(core::PlotKind::Scene, "05");
  // A battle won: its end has cleared the chapter and the place.
  gd().sceneName.reset();
  gd().plotTitle.reset();
  gd().money = 100;
  // In story mode the autosave goes to the story slot, which is read back below.
  ASSERT_TRUE(gd().autoSave());
  // The scene plays on; what it changes before naming itself is not saved.
  gd().money = 500;
  core::EventMgr::triggerEvent(core::EventConst::SET_PLOT_TITLE, std::string("第五章 江上"));
  core::EventMgr::triggerEvent(core::EventConst::SET_SCENE_NAME, std::string("江边"));
  // The second name comes too late: the first one has already been written into the slot.
  core::EventMgr::triggerEvent(core::EventConst::SET_SCENE_NAME, std::string("船上"));
  // Read from disk, since the names have to reach the file and not just the record in memory.
  auto rec = core::readSaveFile(world::GameData::slotPath(world::SLOT_STORY_AUTO));
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->stringOr("plotTitle", ""), "第五章 江上");
  EXPECT_EQ(rec->stringOr("savingName", ""), "江边") << "the save is named where it was made, once";
  // 100 from the moment of saving, not the later 500, so the names were added to the saved record
  // and the world was not saved afresh.
  EXPECT_EQ(rec->get("money").asNumber(), 100);
  EXPECT_EQ(rec->get("curPlotInfo").stringOr("index", ""), "05");

  // A campaign slot is never touched by the names.
  gd().storyMode = false;
  // Story mode is off by now, so the event that follows meets a campaign slot and has to leave its
  // text alone.
  ASSERT_TRUE(gd().save(false, world::SLOT_CAMPAIGN));
  const std::string campaign = slotText(world::SLOT_CAMPAIGN);
  core::EventMgr::triggerEvent(core::EventConst::SET_SCENE_NAME, std::string("别处"));
  EXPECT_EQ(slotText(world::SLOT_CAMPAIGN), campaign);
}

TEST_F(SaveTest, RecordWithoutTheNewestSkillGetsIt) {
  makeFullWorld();
  ASSERT_TRUE(gd().save(false, 12));
  std::string text = slotText(12);
  // Taken with its indentation and line end, so that erasing it removes the whole entry and leaves
  // a table that can still be read.
  const std::string line = "            [\"无双\"] = 0,\n";
  auto at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  text.erase(at, line.size());
  writeSlot(12, text);
  restartProcess();
  ASSERT_TRUE(gd().load(12));
  // at() throws when the key is missing, so this also proves that the entry was put back.
  EXPECT_EQ(gd().zhujiao.skill.at("无双"), 0);
}

TEST_F(SaveTest, OptionalKeysOfAnOlderRecordTakeTheirDefaults) {
  // Holds little more than a protagonist, money, a plot position and one city. Whatever else the
  // world needs has to come from defaults.
  const Value minimal = Value::record(
      {{"zhujiao", Value::record({{"name", "苍衡"}, {"level", 3}, {"bingzhong", "骑兵"}})},
       {"money", 800},
       {"curPlotInfo", Value::record({{"type", "r"}, {"index", "02"}})},
       {"shili_chengchi", Value::record({{"主角", Value::list({"天水"})}})},
       {"chengchi_wujiang", Value::record({{"天水", Value::list({"主角"})}})},
       {"generalList", Value::list({Value::record({{"uid", "主角"}})})},
       {"equipItems", Value::list({Value::record({{"itemId", "铁剑"}, {"level", 1}, {"itemIndex", 7}})})}});
  // Written straight from the table, since saving through the game data would fill in the keys
  // that are meant to be absent.
  ASSERT_TRUE(core::table::save(minimal, world::GameData::slotPath(2)));
  ASSERT_TRUE(gd().load(2));
  // The defaults here and below are the values a new game starts with.
  EXPECT_EQ(gd().shengwang, 40);
  EXPECT_EQ(gd().careerism, 50);
  EXPECT_EQ(gd().nandu, "普通");
  // 襄阳 is not named in the record at all, so the default reaches cities beyond the player's own.
  EXPECT_EQ(gd().shoushui.at("襄阳"), 50);
  EXPECT_EQ(gd().zhujiao.skill.at("无双"), 0);
  EXPECT_TRUE(gd().jiuguanWJ.empty());
  // Pieces added later continue after the highest number held.
  gd().addItem("铁甲");
  // The highest number held is 7, so the next piece gets 8. Starting again from a lower number
  // could give two pieces the same one.
  EXPECT_EQ(gd().equipItems.back().itemIndex, 8);
  // The general's entry has nothing but a uid, so the 3 comes from the protagonist's own record.
  EXPECT_EQ(world::GeneralDataMgr::isExisted("主角")->getLevel(), 3);
}

TEST_F(SaveTest, FailedWriteKeepsThePreviousSlot) {
  makeSmallWorld();
  ASSERT_TRUE(gd().save(false, 11));
  const std::string previous = slotText(11);
  const Value lastSaved = gd().saveDatas.deepCopy();

  // A value the text cannot hold: the save is refused whole.
  gd().setVar("Var400", std::nan(""));
  EXPECT_FALSE(gd().save(false, 11));
  EXPECT_FALSE(gd().lastSaveOk);
  // Both the file and the last record keep the earlier save, so a refused one leaves no
  // half-written trace in either.
  EXPECT_EQ(slotText(11), previous);
  EXPECT_EQ(gd().saveDatas, lastSaved);
  // Takes the unwritable value away again; otherwise the next refusal could be due to it and not
  // to the folder.
  gd().setVar("Var400", Value());

  // A writable folder that cannot be written.
  const std::string blocker = writablePath() + "blocker";
  // The temporary stream closes at the end of the statement, so the file exists before the path
  // below uses it.
  std::ofstream(blocker) << "x";
  // The path leads through an ordinary file, so no folder can be made there.
  engine::FileUtils::instance().setWritablePath(blocker + "/saves/");
  EXPECT_FALSE(gd().save(false, 11));
  EXPECT_FALSE(gd().lastSaveOk);
  // The usual folder has to be back before the slot is read and saved again.
  engine::FileUtils::instance().setWritablePath(writablePath());
  EXPECT_EQ(slotText(11), previous);
  // A failure does not stick: the same request succeeds once its cause is gone.
  EXPECT_TRUE(gd().save(false, 11));
}

TEST_F(SaveTest, RequestsWithoutAUsableSlotAreRefused) {
  EXPECT_FALSE(gd().save(false, 11));  // no campaign yet
  makeSmallWorld();
  EXPECT_FALSE(gd().save(false, std::nullopt));
  // Slot 20 belongs to the cross-campaign record, which has its own save2() and load2().
  EXPECT_FALSE(gd().save(false, 20));
  EXPECT_FALSE(gd().save(false, 5));
  // A refused request must not leave a file behind either.
  EXPECT_FALSE(std::filesystem::exists(world::GameData::slotPath(20)));
  EXPECT_FALSE(std::filesystem::exists(world::GameData::slotPath(5)));
  // A battle save without a battle could not be loaded again.
  gd().setPlotInfo(core::PlotKind::Battle, "00");
  // Slot 1 would carry a battle's plot kind and no battle, the combination a load turns away.
  EXPECT_FALSE(gd().autoSave());
  EXPECT_FALSE(std::filesystem::exists(world::GameData::slotPath(1)));
}

TEST_F(SaveTest, CrossCampaignRecord) {
  // First launch: no slot 20 is no failure.
  gd().COUNT = 9;
  // With no file the call succeeds and sets the count back, so the 9 from before does not survive.
  EXPECT_TRUE(gd().load2());
  EXPECT_EQ(gd().COUNT, 0);
  EXPECT_EQ(gd().allDone, 0);

  gd().allDone = 4;
  ASSERT_TRUE(gd().save2(3));
  // The count written is the argument 3, while COUNT itself is still 0 from the load above.
  EXPECT_EQ(slotText(20), "local SaveDatas = {\n    [\"allDone\"] = 4,\n    [\"count\"] = 3,\n}\nreturn SaveDatas");
  gd().allDone = 0;
  EXPECT_TRUE(gd().load2());
  EXPECT_EQ(gd().COUNT, 3);
  EXPECT_EQ(gd().allDone, 4);

  // A count given as text, an allDone of 6 and a result that is no table. Each one is refused.
  for (const std::string& bad : {std::string("local SaveDatas = {\n    [\"count\"] = \"三\",\n}\nreturn SaveDatas"),
                                 std::string("local SaveDatas = {\n    [\"allDone\"] = 6,\n}\nreturn SaveDatas"),
                                 std::string("return 3")}) {
    writeSlot(20, bad);
    EXPECT_FALSE(gd().load2()) << bad;
    // Unlike a missing file, a damaged one leaves both values as they were, including the second
    // case, which has no count at all.
    EXPECT_EQ(gd().COUNT, 3);
    EXPECT_EQ(gd().allDone, 4);
  }
}

}  // namespace
}  // namespace gamedata_test
