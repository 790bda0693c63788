// Statuses on a unit: adding, compound statuses, modifiers, ageing, the status
// text and the save form, over the fixture status table.
#include <gtest/gtest.h>

#include <map>

#include "engine/Log.h"
#include "rules/InfoUtil.h"
#include "rules/unit_tables_fixture.h"
#include "world/Status.h"

using unit_tables_test::BasicInfoTables;
using world::StatusMgr;

namespace {
// Exercises StatusMgr against a fake unit whose properties, category, side and fatigue the tests
// set directly. Adding a status turns its table row into modifiers based on the unit's properties,
// and the manager sums these over the statuses it holds. The turnBegin helper plays the unit's
// part by ageing the statuses and removing the expired ones, and ids lists what is held in the
// order it was added. Saved entries are restored through the same addStatus call, with the age as
// its second argument.
struct Unit : world::StatusOwner {
  std::string id = "澜川";
  bool player = true;
  std::string category = "wu";
  std::map<std::string, double> props = {{"attack", 150}, {"defense", 100}, {"explode", 80}, {"mentality", 60}};
  double fatigue = 0;
  std::string getId() const override { return id; }
  bool isPlayer() const override { return player; }
  std::string getArmyCategory() const override { return category; }
  double getBaseProp(const std::string& name) const override {
    auto it = props.find(name);
    // Names missing from the map, such as morale and hp, count as 0.
    return it == props.end() ? 0 : it->second;
  }
  double getFatigue() const override { return fatigue; }
};

// What the battle unit does at each of its turn begins.
void turnBegin(StatusMgr& mgr) {
  // A copy of the list, because removeStatus changes the manager's own list during the second
  // loop.
  auto held = mgr.getAllStatuses();
  // Ageing runs before the removal pass, so canRemove judges the new age.
  for (auto& s : held) s->turnBegin();
  for (auto& s : held)
    if (s->canRemove()) mgr.removeStatus(s->getId());
}

std::vector<std::string> ids(const StatusMgr& mgr) {
  std::vector<std::string> out;
  for (const auto& s : mgr.getAllStatuses()) out.push_back(s->getId());
  return out;
}

using StatusTest = BasicInfoTables;
}  // namespace

TEST_F(StatusTest, CompoundStatusTakesOnlyTheSubStatusesNotHeld) {
  Unit u;
  StatusMgr mgr(u);
  ASSERT_TRUE(mgr.addStatus("防御上升"));
  EXPECT_DOUBLE_EQ(mgr.getProp("defense"), 20);  // 0.2 x 100

  // Succeeds although one sub-status is already held; the compound simply takes the others.
  ASSERT_TRUE(mgr.addStatus("全属性上升"));
  const world::Status* all = mgr.getStatus("全属性上升");
  ASSERT_NE(all, nullptr);
  EXPECT_DOUBLE_EQ(all->getProp("attack"), 15);   // 能力上升: 0.1 x 150
  EXPECT_DOUBLE_EQ(all->getProp("explode"), 8);   // 爆发力上升: 0.1 x 80
  EXPECT_DOUBLE_EQ(all->getProp("morale"), 12);   // 士气上升: fix 12
  EXPECT_DOUBLE_EQ(all->getProp("defense"), 0);   // 防御上升 was held already
  // Still 20: counting the sub-status a second time inside the compound would give 40.
  EXPECT_DOUBLE_EQ(mgr.getProp("defense"), 20);
  EXPECT_DOUBLE_EQ(mgr.getProp("attack"), 15);
  EXPECT_DOUBLE_EQ(mgr.getProp("hp"), 0);

  // The compound stands for its sub-statuses.
  EXPECT_TRUE(mgr.hasStatus("士气上升"));
  EXPECT_FALSE(mgr.addStatus("士气上升"));
  EXPECT_EQ(ids(mgr), (std::vector<std::string>{"防御上升", "全属性上升"}));
  EXPECT_DOUBLE_EQ(mgr.getProp("morale"), 12);
  // The result is an optional number, so "not contained" is nullopt and cannot be confused with a
  // position.
  EXPECT_EQ(all->hasSubStatus("爆发力上升"), 2);
  EXPECT_EQ(all->hasSubStatus("中毒"), std::nullopt);
  // A plain status does not count as its own sub-status.
  EXPECT_EQ(mgr.getStatus("防御上升")->hasSubStatus("防御上升"), std::nullopt);

  // A sub-status held only inside the compound cannot be removed on its own.
  EXPECT_FALSE(mgr.removeStatus("士气上升"));
  EXPECT_TRUE(mgr.hasStatus("士气上升"));
  EXPECT_DOUBLE_EQ(mgr.getProp("morale"), 12);
}

TEST_F(StatusTest, ModifiersByCategoryAndKind) {
  Unit wu;
  StatusMgr a(wu);
  a.addStatus("防御下降");
  EXPECT_DOUBLE_EQ(a.getProp("defense"), -10);

  // The same status can have different modifiers per army category: the defence rise is 0.3 here
  // against 0.2 for wu, and the morale rise 6 against 12.
  Unit wen;
  wen.category = "wen";
  StatusMgr b(wen);
  b.addStatus("防御上升");
  b.addStatus("士气上升");
  b.addStatus("能力上升");
  EXPECT_DOUBLE_EQ(b.getProp("defense"), 30);   // wen: 0.3 x 100
  EXPECT_DOUBLE_EQ(b.getProp("morale"), 6);
  EXPECT_DOUBLE_EQ(b.getProp("mentality"), 6);  // wen entry: 0.1 x mentality 60
  // For wen the ability rise goes to mentality instead of attack.
  EXPECT_DOUBLE_EQ(b.getProp("attack"), 0);

  // A percent modifier is a snapshot taken when the status is added, not rounded.
  Unit odd;
  odd.props["defense"] = 33;
  StatusMgr c(odd);
  c.addStatus("防御上升");
  odd.props["defense"] = 500;
  // 33 * 0.2 is 6.6. Rounding would give 7, and reading the changed property of 500 would give
  // 100, so the exact comparison catches both.
  EXPECT_EQ(c.getProp("defense"), 33 * 0.2);

  // A status without modifiers acts only by its name.
  StatusMgr d(wu);
  d.addStatus("中毒");
  EXPECT_TRUE(d.getStatus("中毒")->getProps().empty());
}

// A status goes once its age exceeds lastRounds, and a missing lastRounds acts as 0. With
// lastRounds 2 the ages 1 and 2 are kept and age 3 is removed.
TEST_F(StatusTest, AgeingAndExpiry) {
  Unit u;
  StatusMgr mgr(u);
  mgr.addStatus("中毒");      // lastRounds 2: gone at the third turn begin
  mgr.addStatus("士气上升");  // no lastRounds: gone at the first
  mgr.addStatus("防御下降");  // lastRounds 1: gone at the second
  turnBegin(mgr);
  EXPECT_EQ(ids(mgr), (std::vector<std::string>{"中毒", "防御下降"}));
  turnBegin(mgr);
  EXPECT_EQ(ids(mgr), (std::vector<std::string>{"中毒"}));
  EXPECT_EQ(mgr.getStatus("中毒")->getAliveRounds(), 2);
  turnBegin(mgr);
  EXPECT_TRUE(mgr.getAllStatuses().empty());
  // The modifier disappears together with its status.
  EXPECT_DOUBLE_EQ(mgr.getProp("defense"), 0);

  // A restored status keeps its saved age; adding a held one keeps the running age.
  StatusMgr restored(u);
  restored.addStatus("中毒", 2);
  // The refused add must not reset the age to 0, or the status would outlast its saved term. At
  // age 2 the next turn begin makes it 3 and removes it.
  EXPECT_FALSE(restored.addStatus("中毒", 0));
  EXPECT_EQ(restored.getStatus("中毒")->getAliveRounds(), 2);
  turnBegin(restored);
  EXPECT_TRUE(restored.getAllStatuses().empty());
}

TEST_F(StatusTest, RemovingAndUnknownIds) {
  Unit u;
  StatusMgr mgr(u);
  mgr.addStatus("防御上升");
  EXPECT_FALSE(mgr.removeStatus("中毒"));
  EXPECT_EQ(ids(mgr), (std::vector<std::string>{"防御上升"}));
  EXPECT_TRUE(mgr.removeStatus("防御上升"));
  EXPECT_FALSE(mgr.hasStatus("防御上升"));
  EXPECT_DOUBLE_EQ(mgr.getProp("defense"), 0);

  std::vector<std::string> errors;
  // The sink captures a local vector by reference, so the previous sink is put back before the
  // test ends. Each line is copied into a string because a string_view does not own its text.
  auto old = engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  // An unknown id is refused with a single error line and leaves nothing behind in the manager.
  EXPECT_FALSE(mgr.addStatus("石化"));
  engine::setLogSink(old);
  EXPECT_TRUE(mgr.getAllStatuses().empty());
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(StatusTest, StatusText) {
  Unit player;
  StatusMgr p(player);
  EXPECT_EQ(p.getStatusDesc(), "正常 疲劳度0");
  // Set after the manager was built: the text reads the unit's current fatigue, not a copy.
  player.fatigue = 7;
  p.addStatus("中毒");
  p.addStatus("防御上升");
  EXPECT_EQ(p.getStatusDesc(), "疲劳度7\n中毒\n防御上升");

  Unit enemy;
  // For a unit that is not the player's the fatigue is left out, even at 30.
  enemy.player = false;
  enemy.fatigue = 30;
  StatusMgr e(enemy);
  EXPECT_EQ(e.getStatusDesc(), "正常");
  e.addStatus("混乱");
  e.addStatus("中毒");
  EXPECT_EQ(e.getStatusDesc(), "混乱\n中毒");
}

TEST_F(StatusTest, SaveFormIconsAndAnimations) {
  Unit u;
  StatusMgr mgr(u);
  mgr.addStatus("中毒", 1);
  mgr.addStatus("全属性上升");
  // A compound is saved as one entry under its own id, without its sub-statuses.
  EXPECT_EQ(mgr.getSaveData(), (std::vector<world::StatusSaveData>{{"中毒", 1}, {"全属性上升", 0}}));
  EXPECT_EQ(mgr.getStatus("中毒")->getIcon(), "quelt/magic/status/du.png");
  EXPECT_EQ(mgr.getStatus("中毒")->getUid(), "澜川");

  const rules::StatusAnimationConfig* held = mgr.getAnimationConfig("全属性上升");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->getAction(), "Meff_21(state)");
  EXPECT_EQ(mgr.getAnimationConfig("中毒"), nullptr);
  StatusMgr empty(u);
  // The lookup goes by id and does not require the status to be held, so an empty manager returns
  // the same config pointer.
  EXPECT_EQ(empty.getAnimationConfig("全属性上升"), held);
  EXPECT_EQ(empty.getAnimationConfig("石化"), nullptr);
}

TEST_F(StatusTest, SaveValuesRestoreTheSameStatuses) {
  Unit u;
  StatusMgr mgr(u);
  mgr.addStatus("防御上升", 1);
  mgr.addStatus("中毒", 2);
  core::Value saved = mgr.getSaveValue();
  ASSERT_EQ(saved.length(), 2u);
  EXPECT_EQ(saved[1], core::Value::record({{"id", "防御上升"}, {"aliveRounds", 1}}));

  StatusMgr restored(u);
  // Saved lists are indexed from 1, so the loop includes length(). Restoring in saved order
  // matters because a compound takes only the sub-statuses not held at the moment it is added.
  for (std::size_t i = 1; i <= saved.length(); ++i) {
    auto entry = world::StatusSaveData::fromValue(saved[static_cast<int>(i)]);
    ASSERT_TRUE(entry);
    restored.addStatus(entry->id, entry->aliveRounds);
  }
  EXPECT_EQ(restored.getSaveData(), mgr.getSaveData());
  EXPECT_EQ(StatusMgr(u).getSaveValue().length(), 0u);

  // A missing age, a numeric id and a negative age each make the whole entry invalid; no default
  // is filled in.
  EXPECT_FALSE(world::StatusSaveData::fromValue(core::Value::record({{"id", "中毒"}})));
  EXPECT_FALSE(world::StatusSaveData::fromValue(core::Value::record({{"id", 3}, {"aliveRounds", 1}})));
  EXPECT_FALSE(world::StatusSaveData::fromValue(core::Value::record({{"id", "中毒"}, {"aliveRounds", -1}})));
}
