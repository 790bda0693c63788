// A unit's turn begin: one table of cases over every group of its effects
// (statuses and items that clear them, poison, recovery terrain, HP and MP
// talents and classes, turn-begin items, bursts and the army's cast, auras
// over allies and opponents, fire cells, the dead and the AI repair), each
// with the exact entries the result panel receives and one callback; then the
// effects that need several turns or a slow panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/General.h"
#include "battle/MapUtils.h"
#include "core/EventConst.h"
#include "unit_actions_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using unit_actions_test::ShownEntry;
using Entries = std::vector<ShownEntry>;

// Fixture for the case table and the longer scenarios. It republishes protected helpers because
// the table's lambdas are not members and reach the fixture through a reference.
class TurnBeginTest : public unit_actions_test::UnitActionsTest {
 public:
  // The table's cases make their units through the fixture.
  using UnitActionsTest::defineArmy;
  using UnitActionsTest::defineGeneral;
  using UnitTest::log;
  using UnitTest::random_;
  using UnitTest::world_;
  using UnitTest::zhujiao;

  void SetUp() override {
    UnitActionsTest::SetUp();
    // 城池 at (2, 2): recovery terrain curing 30 %.
    loadMap({"..........", ".c........", "..........", "..........", "..........", "..........", "..........",
             ".........."});
    // A death raises the win/loss check; answering it lets the continuation run, so a turn in
    // which a unit falls can still reach its callback.
    answerChecks(true);
    world::gameData().resetBattleScratch();
    log.watch({EC::GENERAL_DIE, EC::GENERAL_ACTION_DONE, EC::GENERAL_HP_CHANGE});
  }

  // A record of max HP 300 and max MP 100 at `hp` and `mp`, with more keys.
  static core::Value stats(int hp = 300, int mp = 100, core::Value more = core::Value::newTable()) {
    // The maxima are fixed so that shares are easy to follow: a tenth of max HP is 30 and a tenth
    // of max MP is 10. These four keys overwrite the same keys in the extra ones.
    more.set("hp", 300);
    more.set("mp", 100);
    more.set("hpCur", hp);
    more.set("mpCur", mp);
    return more;
  }

  // Differs from plainUnit in that the unit gets a profession and talents of its own, so that a
  // case can isolate one class or talent effect.
  GeneralPtr classUnit(const std::string& uid, const std::string& side, int row, int col,
                       const std::string& profession, const std::vector<std::string>& talents = {}, int hp = 300,
                       int mp = 100) {
    return addClassUnit(uid, side, row, col, profession, talents, stats(hp, mp));
  }
  GeneralPtr plainUnit(const std::string& uid, const std::string& side, int row, int col, int hp = 300,
                       int mp = 100, core::Value more = core::Value::newTable()) {
    return addUnit(uid, side, row, col, stats(hp, mp, std::move(more)));
  }

  // Runs the unit's turn begin and lets everything it started play out.
  int runTurn(const GeneralPtr& g) {
    // The callback writes to this local, so whatever the turn starts has to end within the 3
    // seconds played below. Returning the count lets a test tell a turn that hangs (0) from one
    // that ends twice (2).
    int calls = 0;
    g->turnBegin([&calls] { ++calls; });
    advance(3.0);
    return calls;
  }

  // A fire trap on the cell with its sprite on the map.
  void layFire(int row, int col) {
    // setTileType hands back the terrain it replaced. It is kept in the fire record, because that
    // is what the cell is given back when the trap burns out.
    const auto before = battle::MapUtils::setTileType(row, col, "火陷阱");
    auto sprite = engine::Node::create();
    bg_->addChild(sprite);
    world::gameData().war.fires.push_back({row, col, sprite, before.value_or("")});
    // Held weakly: the map node and the fire record own the sprite once this function returns, so
    // an expired pointer proves that both have let go of it.
    fireSprite = sprite;
  }

  engine::NodeWeak fireSprite;
};

// One turn begin: the set-up, the exact panel entries and an optional look at the state
// afterwards. The set-up runs inside the test body, when the map and the tables are ready.
struct Case {
  const char* name;
  // Makes the units and gives the one whose turn begins.
  std::function<GeneralPtr(TurnBeginTest&)> setup;
  // Amounts are signed as losses: 30 means 30 HP lost and -45 means 45 HP gained; the MP amount
  // that follows uses the same sign. An empty list asserts that no panel was shown.
  Entries panel;
  // May be null when the panel entries say all there is to check.
  std::function<void(TurnBeginTest&, const GeneralPtr&)> check;
};

// Unit g holds exactly these of the statuses it might have got.
void expectStatuses(const GeneralPtr& g, std::initializer_list<const char*> held,
                    std::initializer_list<const char*> notHeld = {}) {
  // EXPECT rather than ASSERT, so that one run reports every status that differs.
  for (const char* s : held) EXPECT_TRUE(g->hasStatus(s)) << g->getId() << " lacks " << s;
  for (const char* s : notHeld) EXPECT_FALSE(g->hasStatus(s)) << g->getId() << " has " << s;
}

// The set-up returns just the unit whose turn begins; the checks find the others again by their
// cells.
GeneralPtr unitAt(int row, int col) { return battle::asGeneral(battle::MapUtils::getGeneralByRowAndCol(row, col)); }

// A function-local static is built on first use, which lets the suite below ask for the size
// during registration without depending on the order of global initialisation.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // --- nothing, poison, ageing, statuses cleared by items ---
      {"an enemy at full strength shows no panel",
       [](TurnBeginTest& t) { return t.plainUnit("骑兵1", "enemy", 3, 3); }, {},
       [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentHp(), 300); }},
      {"poison takes a tenth of max HP through the panel",
       [](TurnBeginTest& t) {
         // A tenth of 300 is 30, so 200 HP becomes 170. The status itself stays for the next turn
         // begin.
         auto g = t.plainUnit("步兵1", "player", 3, 3, 200);
         g->getStatusMgr().addStatus("中毒");
         return g;
       },
       {{"步兵1", 30}},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->getCurrentHp(), 170);
         EXPECT_TRUE(g->hasStatus("中毒"));
       }},
      {"poison never takes the last HP point, the panel still shows",
       [](TurnBeginTest& t) {
         // With 1 HP left the loss is cut to 0, so the unit survives, yet an entry with the amount
         // 0 is still shown.
         auto g = t.plainUnit("骑兵1", "enemy", 3, 3, 1);
         g->getStatusMgr().addStatus("中毒");
         return g;
       },
       {{"骑兵1", 0}}, [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentHp(), 1); }},
      {"items clear their statuses before the poison can hurt",
       [](TurnBeginTest& t) {
         auto g = t.plainUnit("步兵1", "player", 3, 3, 200, 100,
                              core::Value::record({{"fangjuId", "解毒甲"}, {"shipinId", "清心玉"}}));
         // The two items clear poison and paralysis between them, while 封咒 has no matching item
         // and must stay. The empty panel shows that the clearing comes before the poison damage.
         for (const char* s : {"中毒", "麻痹", "封咒"}) g->getStatusMgr().addStatus(s);
         return g;
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         expectStatuses(g, {"封咒"}, {"中毒", "麻痹"});
         EXPECT_EQ(g->getCurrentHp(), 200);
       }},

      // --- recovery terrain ---
      {"recovery terrain heals max HP x cure / 200 through the panel",
       [](TurnBeginTest& t) {
         // The terrain cures 30, so the heal is 300 x 30 / 200 = 45 and 200 HP becomes 245. The
         // scripted 2 decides that the MP stays at 40.
         t.random_->pushInt(2);  // no MP this time
         return t.plainUnit("步兵1", "player", 2, 2, 200, 40);
       },
       {{"步兵1", -45}},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->getCurrentHp(), 245);
         EXPECT_EQ(g->getCurrentMp(), 40);
       }},
      {"recovery terrain gives MP at once on a draw of 1",
       [](TurnBeginTest& t) {
         // A draw of 1 adds 30 of the 100 max MP, from 40 to 70. HP is full and the MP is applied
         // directly, so the panel stays empty.
         t.random_->pushInt(1);
         return t.plainUnit("骑兵1", "enemy", 2, 2, 300, 40);
       },
       {}, [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentMp(), 70); }},
      {"a unit at full HP on recovery terrain shows no panel",
       [](TurnBeginTest& t) {
         // The MP draw still has to be scripted although there is nothing to heal, since the
         // terrain rule applies on this cell.
         t.random_->pushInt(2);
         return t.plainUnit("步兵1", "player", 2, 2);
       },
       {}, [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentHp(), 300); }},

      // --- HP and MP: talents, classes, named generals (applied on the spot) ---
      {"HP and MP talents heal at once, without a panel",
       [](TurnBeginTest& t) { return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"HP恢复A", "MP恢复B"}, 100, 0); },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         // The HP talent gives 60 (100 to 160) and the MP talent 10 (0 to 10). Both are written to
         // the unit directly, which is why the case expects no panel entry.
         EXPECT_EQ(g->getCurrentHp(), 160);
         EXPECT_EQ(g->getCurrentMp(), 10);
       }},
      {"the rebirth talent restores a share of the missing HP",
       [](TurnBeginTest& t) { return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"涅槃回血A"}, 100); }, {},
       [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentHp(), 150); }},
      {"the campaign-count talent heals at most half the max HP",
       [](TurnBeginTest& t) {
         // The count of 7 is enough to reach the cap: half of 300 is 150, so 10 HP becomes 160.
         t.world_->COUNT = 7;
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"周目回血"}, 10);
       },
       {}, [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentHp(), 160); }},
      {"the healer class heals itself, then the allies around",
       [](TurnBeginTest& t) {
         // The healer gains 90 HP and each ally 45. The friend at (4, 4) shows that a diagonal
         // cell and the allied side both count; the enemy keeps its 100.
         t.plainUnit("步兵2", "player", 3, 4, 100);
         t.plainUnit("步兵3", "friend", 4, 4, 100);
         t.plainUnit("骑兵1", "enemy", 2, 3, 100);
         return t.classUnit("青禾1", "player", 3, 3, "名医", {}, 100);
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->getCurrentHp(), 190);
         EXPECT_EQ(unitAt(3, 4)->getCurrentHp(), 145);
         EXPECT_EQ(unitAt(4, 4)->getCurrentHp(), 145);
         EXPECT_EQ(unitAt(2, 3)->getCurrentHp(), 100);
       }},
      {"the goddess class heals every ally on the map, itself included",
       [](TurnBeginTest& t) {
         // The ally stands in the corner farthest from the caster at (1, 1), so a heal limited by
         // radius would miss it. Each ally gets 15 HP, and the caster also gains 10 MP.
         t.plainUnit("步兵2", "player", 8, 10, 100, 0);
         t.plainUnit("骑兵1", "enemy", 3, 4, 100, 0);
         return t.classUnit("青禾1", "friend", 1, 1, "女神", {}, 100, 0);
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->getCurrentHp(), 115);
         EXPECT_EQ(g->getCurrentMp(), 10);
         EXPECT_EQ(unitAt(8, 10)->getCurrentHp(), 115);
         EXPECT_EQ(unitAt(3, 4)->getCurrentHp(), 100);
       }},
      {"MP classes feed allies and drain opponents by radius",
       [](TurnBeginTest& t) {
         t.plainUnit("步兵2", "player", 3, 4, 300, 0);  // radius 1
         t.plainUnit("步兵3", "player", 3, 6, 300, 0);  // radius 3
         t.plainUnit("骑兵1", "enemy", 4, 4, 300, 100);
         return t.classUnit("青禾1", "player", 3, 3, "风水士");
       },
       {},
       [](TurnBeginTest&, const GeneralPtr&) {
         // The neighbour goes from 0 to 50 MP, the ally three cells away gets nothing, and the
         // adjacent enemy still has its 100.
         EXPECT_EQ(unitAt(3, 4)->getCurrentMp(), 50);
         EXPECT_EQ(unitAt(3, 6)->getCurrentMp(), 0);
         EXPECT_EQ(unitAt(4, 4)->getCurrentMp(), 100);
       }},

      // --- turn-begin items: changes gathered for the panel ---
      {"a turn-begin item's fixed gains go through the panel, experience included",
       [](TurnBeginTest& t) {
         // The gains of the two items are merged into one entry: 30 HP and 50 MP, negative because
         // they are gains, followed by the experience figures.
         return t.plainUnit("步兵1", "player", 3, 3, 200, 40,
                            core::Value::record({{"fangjuId", "养生甲"}, {"shipinId", "聚灵珠"}}));
       },
       {{"步兵1", -30, -50, 30, 30, 0}},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->getCurrentHp(), 230);
         EXPECT_EQ(g->getCurrentMp(), 90);
       }},
      {"a player unit at full strength still shows its experience",
       [](TurnBeginTest& t) {
         // HP is already full, yet the entry carries the item's nominal 30: the panel reports the
         // amount given, not the part the gauge could take.
         return t.plainUnit("步兵1", "player", 3, 3, 300, 100, core::Value::record({{"fangjuId", "养生甲"}}));
       },
       {{"步兵1", -30, 0, 30, 30, 0}}, nullptr},
      {"an enemy whose only change is experience shows no panel",
       [](TurnBeginTest& t) {
         // The same item and gauges as in the case before, with the side as the difference: for an
         // enemy, experience does not count as something to show.
         return t.plainUnit("骑兵1", "enemy", 3, 3, 300, 100, core::Value::record({{"fangjuId", "养生甲"}}));
       },
       {}, nullptr},

      // --- bursts and the army's cast ---
      {"a full rage gauge cures and casts the rage burst, the action stays open",
       [](TurnBeginTest& t) {
         auto g = t.plainUnit("步兵1", "player", 3, 3);
         // The burst costs 100 and the excess is kept: 130 leaves 30. The value is set directly on
         // the model so that no earlier gain has to be played out.
         g->battleModel->nuqi = 130;
         g->getStatusMgr().addStatus("混乱");
         return g;
       },
       {},
       [](TurnBeginTest& t, const GeneralPtr& g) {
         EXPECT_EQ(g->battleModel->nuqi, 30);
         EXPECT_FALSE(g->hasStatus("混乱"));
         // A burst at turn begin must not use up the unit's action, so neither the flag nor the
         // event may appear.
         EXPECT_FALSE(g->isActionDone());
         EXPECT_EQ(t.log.count("general_action_done"), 0u);
       }},
      {"both gauges full: both are spent, only the rage burst is cast",
       [](TurnBeginTest& t) {
         auto g = t.classUnit("青禾1", "player", 3, 3, "咆哮将", {}, 100);
         // Both gauges are emptied although one burst is cast. The unchanged 100 HP is the
         // evidence: the spirit burst alone would have healed 54, as the next case shows.
         g->battleModel->nuqi = 100;
         g->battleModel->ruiqi = 100;
         return g;
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->battleModel->nuqi, 0);
         EXPECT_EQ(g->battleModel->ruiqi, 0);
         EXPECT_EQ(g->getCurrentHp(), 100);  // the spirit burst's heal did not come
       }},
      {"a full spirit gauge casts the spirit burst with its class heal",
       [](TurnBeginTest& t) {
         auto g = t.classUnit("青禾1", "player", 3, 3, "咆哮将", {}, 100);
         // The class heal of this burst is 54, from 100 to 154.
         g->battleModel->ruiqi = 100;
         return g;
       },
       {}, [](TurnBeginTest&, const GeneralPtr& g) { EXPECT_EQ(g->getCurrentHp(), 154); }},
      {"the king of gods bursts when injured and keeps its rage",
       [](TurnBeginTest& t) {
         auto g = t.classUnit("青禾1", "player", 3, 3, "众神之王", {}, 80);
         // Half a gauge would not be enough for an ordinary rage burst. Here the low HP, 80 of
         // 300, sets it off; the 50 rage is left alone and the unit gains 30 HP.
         g->battleModel->nuqi = 50;
         return g;
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_EQ(g->battleModel->nuqi, 50);
         EXPECT_TRUE(g->hasStatus("全属性上升"));
         EXPECT_EQ(g->getCurrentHp(), 110);
       }},
      {"an army's turn cast does not end the unit's action",
       [](TurnBeginTest& t) {
         // The army and the general are defined before the unit is made, because 援兵1 is built from
         // them. The cast includes the caster itself.
         t.defineArmy("援军", "援军", "wu", rules::Json{{"trunBegin", {{"magic", "援队"}, {"isContainSelf", true}}}});
         t.defineGeneral("援兵", "援军");
         t.plainUnit("步兵2", "player", 3, 4);
         return t.plainUnit("援兵1", "player", 3, 3);
       },
       {},
       [](TurnBeginTest& t, const GeneralPtr& g) {
         EXPECT_FALSE(g->isActionDone());
         EXPECT_EQ(t.log.count("general_action_done"), 0u);
       }},

      // --- auras over the units around ---
      {"ally attack auras reach three cells for the first grade",
       [](TurnBeginTest& t) {
         t.plainUnit("步兵2", "player", 3, 6);   // 3 cells
         t.plainUnit("步兵3", "friend", 3, 7);   // 4 cells
         t.plainUnit("骑兵1", "enemy", 3, 4);
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"队友加攻A"});
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         // The ally at three cells is reached and the one at four is not; the enemy and the
         // talent's owner get nothing from it either.
         expectStatuses(unitAt(3, 6), {"攻击力上升"});
         expectStatuses(unitAt(3, 7), {}, {"攻击力上升"});
         expectStatuses(unitAt(3, 4), {}, {"攻击力上升"});
         expectStatuses(g, {}, {"攻击力上升"});
       }},
      {"the archer aura of the last grade reaches only archers next to the unit",
       [](TurnBeginTest& t) {
         // Three units separate the two conditions: an archer next to the owner, a non-archer
         // equally near, and an archer two cells away. Just the first meets both.
         t.plainUnit("弓兵1", "player", 3, 4);
         t.plainUnit("步兵2", "player", 2, 3);
         t.plainUnit("弓兵2", "player", 3, 5);
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"弓兵加攻C"});
       },
       {},
       [](TurnBeginTest&, const GeneralPtr&) {
         expectStatuses(unitAt(3, 4), {"攻击力上升"});
         expectStatuses(unitAt(2, 3), {}, {"攻击力上升"});
         expectStatuses(unitAt(3, 5), {}, {"攻击力上升"});
       }},
      {"the ally heal talent reaches three cells in every grade",
       [](TurnBeginTest& t) {
         // A grade C heal still reaches the ally three cells away and gives 15 HP, unlike the
         // grade C archer aura above, which stops at one cell.
         t.plainUnit("步兵2", "player", 3, 6, 100);
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"队友回血C"});
       },
       {}, [](TurnBeginTest&, const GeneralPtr&) { EXPECT_EQ(unitAt(3, 6)->getCurrentHp(), 115); }},
      {"a marshal shores up the allies on the eight cells around",
       [](TurnBeginTest& t) {
         // The diagonal neighbour gets the status although it is on the friend side; the ally two
         // columns away is outside the eight cells.
         t.plainUnit("步兵2", "friend", 4, 4);
         t.plainUnit("步兵3", "player", 3, 5);
         t.plainUnit("骑兵1", "enemy", 2, 2);
         return t.classUnit("青禾1", "player", 3, 3, "元帅");
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         expectStatuses(unitAt(4, 4), {"防御上升"});
         expectStatuses(unitAt(3, 5), {}, {"防御上升"});
         expectStatuses(unitAt(2, 2), {}, {"防御上升"});
         expectStatuses(g, {}, {"防御上升"});
       }},
      {"opponent auras poison and weaken those within their radius",
       [](TurnBeginTest& t) {
         // The two talents differ in radius: the poison stops at one cell, while the weakening
         // also reaches the enemy two cells away. The unit's own ally at (4, 3) is adjacent and
         // untouched by both.
         t.plainUnit("骑兵1", "enemy", 3, 4);
         t.plainUnit("骑兵2", "enemy", 3, 5);
         t.plainUnit("步兵2", "player", 4, 3);
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"敌人中毒B", "敌人减防A"});
       },
       {},
       [](TurnBeginTest&, const GeneralPtr&) {
         expectStatuses(unitAt(3, 4), {"中毒", "防御下降"});
         expectStatuses(unitAt(3, 5), {"防御下降"}, {"中毒"});
         expectStatuses(unitAt(4, 3), {}, {"中毒", "防御下降"});
       }},
      {"standing alone among other sides counts as alone",
       [](TurnBeginTest& t) {
         // Neither the friend nor the enemy beside the unit counts as company; the talent then
         // grants five statuses that last one round.
         t.plainUnit("步兵2", "friend", 3, 4);
         t.plainUnit("骑兵1", "enemy", 4, 4);
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"一夫当关"});
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_TRUE(g->isYiFuDangGuan());
         expectStatuses(g, {"攻击力上升一回合", "精神力上升一回合", "防御上升一回合", "士气上升一回合",
                            "爆发力上升一回合"});
       }},
      {"a unit of its own side next to it ends standing alone",
       [](TurnBeginTest& t) {
         // A diagonal neighbour on the same side is enough to withhold the talent.
         t.plainUnit("步兵2", "player", 2, 2);
         return t.classUnit("青禾1", "player", 3, 3, "轻甲", {"一夫当关"});
       },
       {}, [](TurnBeginTest&, const GeneralPtr& g) { expectStatuses(g, {}, {"攻击力上升一回合"}); }},

      // --- fire cells and deadly effects ---
      {"a fire trap burns a tenth of max HP and goes out",
       [](TurnBeginTest& t) {
         // The trap is laid first, so the unit already stands in the fire when its turn begins.
         t.layFire(5, 5);
         return t.plainUnit("步兵1", "player", 5, 5);
       },
       {},
       [](TurnBeginTest& t, const GeneralPtr& g) {
         // The burn takes 30 of 300 HP without a panel. Burning out then has three traces to
         // remove: the tile type, the fire record and the sprite.
         EXPECT_EQ(g->getCurrentHp(), 270);
         EXPECT_EQ(battle::MapUtils::getTileName(5, 5), "平原");
         EXPECT_TRUE(world::gameData().war.fires.empty());
         EXPECT_TRUE(t.fireSprite.expired());
       }},
      {"a burnt-out trap gives the cell back the terrain it had",
       [](TurnBeginTest& t) {
         // The terrain is changed before the trap is laid, so that the trap records 森林 as what it
         // replaced. In the other order the change would overwrite the fire tile.
         battle::MapUtils::changeTileType(5, 5, "森林");
         t.layFire(5, 5);
         return t.plainUnit("步兵1", "player", 5, 5);
       },
       {},
       [](TurnBeginTest&, const GeneralPtr&) { EXPECT_EQ(battle::MapUtils::getTileName(5, 5), "森林"); }},
      {"a fire trap that fells the unit ends its turn in its death step, without a panel",
       [](TurnBeginTest& t) {
         // The burn of 30 exceeds the 20 HP left. The armour would have produced a panel entry, so
         // the empty panel shows that the turn stopped before the items' gains were displayed.
         t.layFire(5, 5);
         return t.plainUnit("步兵1", "player", 5, 5, 20, 100, core::Value::record({{"fangjuId", "养生甲"}}));
       },
       {},
       [](TurnBeginTest& t, const GeneralPtr& g) {
         EXPECT_TRUE(g->isDie());
         EXPECT_FALSE(g->isVisible());
         EXPECT_EQ(t.log.count("general_die"), 1u);
       }},
      {"a burning accessory fells a weak opponent, which goes through its death step",
       [](TurnBeginTest& t) {
         // Both enemies have 5 HP so that one burn is enough to fell them; the survivor at (3, 6)
         // marks the limit of the reach.
         t.plainUnit("骑兵1", "enemy", 3, 4, 5);
         t.plainUnit("骑兵2", "enemy", 3, 6, 5);  // beyond the eight cells
         return t.plainUnit("步兵1", "player", 3, 3, 300, 100, core::Value::record({{"shipinId", "燎原火"}}));
       },
       {},
       [](TurnBeginTest& t, const GeneralPtr&) {
         // The fallen unit is fetched by uid, with the flag set, and not by its cell as the others
         // are.
         auto fallen = battle::asGeneral(battle::MapUtils::getGeneralById("骑兵1", true));
         ASSERT_TRUE(fallen);
         EXPECT_TRUE(fallen->isDie());
         EXPECT_FALSE(fallen->isVisible());
         EXPECT_EQ(t.log.count("general_die"), 1u);
         EXPECT_EQ(unitAt(3, 6)->getCurrentHp(), 5);
       }},
      {"a dead unit is marked and hidden and its turn ends there",
       [](TurnBeginTest& t) {
         // The unit enters its turn with 0 HP. Poison and a full gauge are added as probes: both
         // must be found untouched afterwards.
         auto g = t.plainUnit("步兵1", "player", 3, 3, 0);
         g->getStatusMgr().addStatus("中毒");
         g->battleModel->nuqi = 100;
         return g;
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         EXPECT_FALSE(g->isVisible());
         EXPECT_EQ(g->getCurrentHp(), 0);
         // A round count of 0 means that the status was not even aged, so the check for death
         // comes before all the other steps.
         EXPECT_EQ(g->getStatusMgr().getStatus("中毒")->getAliveRounds(), 0);
         EXPECT_EQ(g->battleModel->nuqi, 100);
       }},

      // --- AI and the protagonist's extra action ---
      {"an enemy hunting a fallen general goes back to attacking on its own",
       [](TurnBeginTest& t) {
         auto prey = t.plainUnit("步兵2", "player", 8, 10);
         // The prey is flagged dead directly, without its death step, so that the hunter's own
         // turn begin has to notice it.
         prey->battleModel->setDie(true);
         auto g = t.plainUnit("骑兵1", "enemy", 3, 3);
         g->setAiType(std::string(world::AI_ATTACK_GENERAL), world::GeneralAiArgs{std::string("步兵2"), {}, {}});
         return g;
       },
       {},
       [](TurnBeginTest&, const GeneralPtr& g) {
         // Both parts of the order are dropped: the AI type returns to attacking on its own, and
         // the fixed target is cleared so that it cannot point at a dead unit.
         EXPECT_EQ(g->getAiType(), std::optional<std::string>("主动出击"));
         EXPECT_FALSE(g->battleModel->getFixGeneral());
       }},
      {"the agile protagonist gets its extra action back",
       [](TurnBeginTest& t) {
         t.zhujiao().tianfu = "敏捷";
         // Set as if the extra action had been used in the previous phase; the turn begin has to
         // take the mark away.
         world::gameData().war.minjie50 = true;
         return t.plainUnit("主角", "player", 3, 3);
       },
       {}, [](TurnBeginTest&, const GeneralPtr&) { EXPECT_FALSE(world::gameData().war.minjie50); }},
  };
  return table;
}

// The parameter is an index into the table and not the case itself, so a test's name carries a
// number; SCOPED_TRACE adds the readable name to a failure.
class TurnBeginCaseTest : public TurnBeginTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(TurnBeginCaseTest, ShowsExactlyTheseEntriesAndCallsBackOnce) {
  const Case& c = cases()[GetParam()];
  SCOPED_TRACE(c.name);
  GeneralPtr g = c.setup(*this);
  ASSERT_TRUE(g);
  // Exactly one callback is required in each case, also when the unit is dead or falls during the
  // turn: none would stall the phase, and two would advance it twice.
  EXPECT_EQ(runTurn(g), 1);
  // Compares the whole list, so order, amounts and surplus entries all matter.
  EXPECT_EQ(panel.shown, c.panel);
  EXPECT_EQ(panel.unexpected, 0);
  if (c.check) c.check(*this, g);
}

INSTANTIATE_TEST_SUITE_P(Table, TurnBeginCaseTest, testing::Range<std::size_t>(0, cases().size()));

TEST_F(TurnBeginTest, PoisonHurtsAtTheNextTwoTurnBeginsAndWearsOffBeforeTheThird) {
  GeneralPtr g = plainUnit("骑兵1", "enemy", 4, 4);
  g->getStatusMgr().addStatus("中毒");  // laid in the enemy's phase: 2 rounds
  // The first two turns take 30 HP each, 300 to 270 to 240. At the third the status is aged away
  // before it can hurt, so two entries are shown and not three.
  for (int turn = 0; turn < 3; ++turn) EXPECT_EQ(runTurn(g), 1);
  EXPECT_EQ(panel.shown, (Entries{{"骑兵1", 30}, {"骑兵1", 30}}));
  EXPECT_EQ(g->getCurrentHp(), 240);
  EXPECT_FALSE(g->hasStatus("中毒"));
}

TEST_F(TurnBeginTest, TheTurnWaitsForEachPanelAndForTheClearingFadesAndEndsOnce) {
  // The panel now takes time to close, which makes any step that fails to wait for it visible in
  // the order of entries or in the end time.
  panel.delay = 0.4f;
  GeneralPtr g = plainUnit("步兵1", "player", 2, 2, 200, 100, core::Value::record({{"shipinId", "清心玉"}}));
  g->getStatusMgr().addStatus("麻痹");
  // The accessory clears paralysis but not poison, so one turn contains a fade, a poison panel and
  // a terrain panel.
  g->getStatusMgr().addStatus("中毒");
  // Keeps the recovery terrain at (2, 2) from giving MP.
  random_->pushInt(2);
  int calls = 0;
  const double start = now();
  double endedAt = -1;
  g->turnBegin([&] {
    ++calls;
    endedAt = now() - start;
  });
  // A moment inside the clearing fade: the status is already gone, but the poison panel has to
  // wait for the fade to finish.
  advance(0.35);
  EXPECT_FALSE(g->hasStatus("麻痹"));  // the clearing item's fade runs
  EXPECT_TRUE(panel.shown.empty());
  advance(3.0);
  EXPECT_EQ(calls, 1);
  // Poison comes first, 200 - 30 = 170, and then the terrain, 170 + 45 = 215. As two separate
  // entries they show that the changes are not netted into one.
  EXPECT_EQ(panel.shown, (Entries{{"步兵1", 30}, {"步兵1", -45}}));
  EXPECT_EQ(g->getCurrentHp(), 215);
  // The excitation, a 0.4 s fade, then two panels of 0.4 s each.
  EXPECT_GT(endedAt, 1.2);
}

TEST_F(TurnBeginTest, TheAgileProtagonistActsTwiceInEveryPhase) {
  zhujiao().tianfu = "敏捷";
  GeneralPtr hero = plainUnit("主角", "player", 3, 3);
  // The second pass is the point of the test: the extra action was used up in the first, and only
  // another turn begin makes it available again.
  for (int phase = 0; phase < 2; ++phase) {
    SCOPED_TRACE(phase);
    runTurn(hero);
    hero->refreshAction();
    hero->makeActionDone();
    // The first end of action is taken back after a short delay, so time has to pass before the
    // flag is read. The second one then stands.
    advance(0.3);
    EXPECT_FALSE(hero->isActionDone());
    hero->makeActionDone();
    advance(0.3);
    EXPECT_TRUE(hero->isActionDone());
  }
}

}  // namespace
