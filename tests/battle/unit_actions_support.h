/*
 * Builds small rule tables and units in memory, so that a test can name just the class, talents
 * and gear it needs and read back what the rules did. The fixture first adds its shared rows and
 * then installs the result panel; a test adds its units after that. The helpers write the army,
 * the general and the unit in this order, because each row names the one before it. When a rule
 * raises SHOW_HURT_VIEW, the panel records the entry, applies it to the unit at once or after a
 * delay, and passes the sender's continuation on through the HP change.
 */
#pragma once
// Shared set-up of the tests of the unit's actions, statuses, turn begin and
// special attack: the unit fixture, with rows added for the statuses,
// classes, talents, items, strategies and special attacks these rules name;
// helpers that give a general a row of its own; a result panel that applies
// its entries the way the map view's panel does; and a random source whose
// every draw gives its lowest value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/General.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "rules/RuleData.h"
#include "unit_support.h"
#include "world/GameData.h"

namespace unit_actions_test {

using battle::GeneralPtr;

// Every whole-number draw gives its lower bound, every fraction 0: every
// chance roll succeeds and every "draw gives 1" holds.
class LowestRandom : public core::RandomSource {
 public:
  double fraction() override { return 0; }
  int integer(int lo, int) override { return lo; }
};

// One entry as the result panel received it.
struct ShownEntry {
  // The unit is kept by its id and not by pointer, so an entry can be compared with a literal and
  // doesn't keep the unit alive.
  std::string uid;
  int hpDamge = 0;
  int mpDamge = 0;
  int exp = 0;
  int wuqiExp = 0;
  int fangjuExp = 0;
  bool operator==(const ShownEntry&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows the numbers. It has
// to stay in the namespace of ShownEntry to be found.
inline std::ostream& operator<<(std::ostream& os, const ShownEntry& e) {
  return os << "{" << e.uid << " hp " << e.hpDamge << " mp " << e.mpDamge << " exp " << e.exp << "/" << e.wuqiExp
            << "/" << e.fangjuExp << "}";
}

// The result panel: applies a single entry after `delay` seconds (experience
// for a player unit, then MP, then HP through subHp) and calls the sender's
// continuation from the HP change.
class FakeHurtPanel {
 public:
  // The handler holds `this`, so the panel must be uninstalled before it goes away.
  void install() {
    table_.add(core::EventConst::SHOW_HURT_VIEW, [this](const core::EventArgs& a) {
      const auto* entry = core::eventArg<battle::HurtEntry>(a, 1);
      const bool isHurt = core::eventArgOr<bool>(a, 2, false);
      std::function<void()> done = core::eventCallback(a, 3);
      // Only the single-entry form is handled. Anything else is counted and its continuation still
      // called, so the sender's sequence runs on and a test can notice the surprise by checking
      // `unexpected`.
      if (isHurt || !entry || !entry->general) {
        ++unexpected;
        if (done) done();
        return;
      }
      // Recorded on arrival, before anything is applied, so a test can read the entry while a
      // delayed one is still waiting.
      shown.push_back({entry->general->getId(), entry->hpDamge, entry->mpDamge, entry->exp, entry->wuqiExp,
                       entry->fangjuExp});
      // A copy, because the delayed step may run after the event and its arguments are gone.
      battle::HurtEntry e = *entry;
      auto apply = [e, done] {
        const GeneralPtr& g = e.general;
        if (g->isPlayer() && e.exp > 0) g->addExp(e.exp);
        if (e.mpDamge > 0) g->subMp(e.mpDamge);
        // A negative amount is a gain: an mpDamge of -5 gives the unit 5 MP.
        if (e.mpDamge < 0) g->addMp(-e.mpDamge);
        // HP come last because this call carries the continuation; by the time the sender goes on,
        // the experience and MP are in place. It is made even for a change of 0, or the sender
        // would wait for ever.
        g->subHp(e.hpDamge, done);
      };
      if (delay <= 0) {
        // Without a delay the whole change, and possibly the continuation, runs inside the
        // sender's own raise of the event.
        apply();
      } else {
        // The step is timed on the unit that takes the entry. The number of entries shown so far
        // goes into its key, so that two entries waiting on one unit don't share one.
        e.general->scheduleOnce(apply, delay, "fakeHurtPanel." + std::to_string(shown.size()));
      }
    });
    table_.registerAll();
  }
  void uninstall() { table_.clear(); }

  std::vector<ShownEntry> shown;
  int unexpected = 0;
  // In seconds. It is read when an entry arrives, so a test sets it before the action that raises
  // the event.
  float delay = 0;

 private:
  core::EventTable table_;
};

class UnitActionsTest : public unit_test::UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    addFixtureRows();
    panel.install();
  }

  void TearDown() override {
    // The panel leaves the event system first, so nothing raised during the base tear-down reaches
    // it.
    panel.uninstall();
    UnitTest::TearDown();
  }

  // A general row `name` (units "name1", "name2" ... use it) of army type
  // `armyType` with up to six talents and other columns of `extra`.
  static void defineGeneral(const std::string& name, const std::string& armyType,
                            const std::vector<std::string>& talents = {}, rules::Json extra = rules::Json::object()) {
    rules::Json row = {{"armyType", armyType}, {"wuli", 6}, {"tongshuai", 5}, {"zhili", 5}, {"minjie", 4},
                       {"yunqi", 4}, {"hpAddRate", 4}, {"mpAddRate", 2}, {"isFamous", 0}, {"head", "0"}};
    for (std::size_t i = 0; i < talents.size(); ++i) {
      // The talent columns count from 1: two talents fill tianfu1 and tianfu2. Each name also gets
      // a row in the talent table, so that looking it up finds something.
      row["tianfu" + std::to_string(i + 1)] = talents[i];
      rules::putRow("tianfu.json", talents[i], rules::Json("天赋"));
    }
    // Copied in last, so a column in `extra` replaces the default of the same name, a talent
    // column included.
    for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
    rules::putRow("general.json", name, row);
  }

  // An army type whose only class is `profession` (made when missing).
  static void defineArmy(const std::string& armyType, const std::string& profession, const std::string& category = "wu",
                         rules::Json extra = rules::Json::object()) {
    // The class names its army type here and the army row lists the class in turn; both links have
    // to carry the same names.
    rules::putRow("profession.json", profession,
                  rules::Json{{"type", armyType},
                              {"movement", 4},
                              {"attackRangeType", "RANGE_RECT_8"},
                              {"animation", {{"player", "400"}, {"friend", "401"}, {"enemy", "402"}}}});
    rules::Json row = {{"armyCategory", category},
                       {"attackRate", 5},
                       {"defenseRate", 5},
                       {"explodeRate", 4},
                       {"mentalityRate", 4},
                       {"moraleRate", 3},
                       {"baseHp", 100},
                       {"baseMp", 40},
                       {"hpAddRate", 6},
                       {"mpAddRate", 3},
                       {"defaultWuqiIds", {"短剑", "大剑", "钢剑"}},
                       {"defaultFangjuIds", {"皮铠", "铜铠", "铁铠"}},
                       {"profession", {profession}}};
    // A column given in `extra` replaces the default as a whole; lists and nested objects are not
    // merged.
    for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
    rules::putRow("army.json", armyType, row);
  }

  // A unit of its own general row and army, of class `profession`.
  GeneralPtr addClassUnit(const std::string& uid, const std::string& side, int row, int col,
                          const std::string& profession, const std::vector<std::string>& talents = {},
                          core::Value entry = core::Value::newTable()) {
    // The army's name comes from the class, so units of one class share one army row.
    const std::string armyType = profession + "军";
    defineArmy(armyType, profession);
    // Strips the number from the unit's id to get its general: "name12" gives "name". Units
    // "name1" and "name2" thus share one general row, talents included. The digits are single
    // bytes that never occur inside a longer UTF-8 character, so cutting byte by byte leaves
    // Chinese names whole.
    std::string base = uid;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
    defineGeneral(base, armyType, talents);
    return addUnit(uid, side, row, col, std::move(entry));
  }

  FakeHurtPanel panel;

 private:
  static void addFixtureRows() {
    const char* plainStatuses[] = {"全属性上升", "九阳神功", "攻击力上升一回合", "精神力上升一回合", "防御上升一回合",
                                   "士气上升一回合", "爆发力上升一回合", "精神力上升", "防御上升", "士气上升",
                                   "爆发力上升", "能力上升", "能力下降", "防御下降", "士气下降", "爆发力下降",
                                   "攻击下降", "北冥神功", "雷霆一击", "致命一击", "必连击", "必暴击", "格挡加倍",
                                   "法术必中"};
    // These rows carry only an icon and a length of one round, so any effect seen in a test comes
    // from rules that go by the status's name.
    for (const char* s : plainStatuses) rules::putRow("status.json", s, rules::Json{{"icon", "30"}, {"lastRounds", 1}});
    rules::putRow("status.json", "闪光",
                  R"({"icon": "31", "lastRounds": 1, "animationConfig": {"res": "shine", "frameLen": 3}})");
    // Names a second status under subStatuses and lasts two rounds, unlike the one-round rows
    // above.
    rules::putRow("status.json", "醉拳", R"({"icon": "32", "lastRounds": 2, "subStatuses": ["混乱"]})");

    const char* burst = R"({"name": "%s", "effectDesc": "爆发", "icon": "3", "sound": "Se_m_03", "type": "good",
                            "rangeType": "RANGE_SELF"})";
    for (const char* m : {"怒气爆发", "锐气爆发", "援队"}) {
      std::string row(burst);
      // Swaps the two characters of the placeholder for the name. The template must keep its "%s",
      // since the replace needs a position that was found.
      row.replace(row.find("%s"), 2, m);
      rules::putRow("magic.json", m, row);
    }

    const char* bigAttack = R"({"attackRange": "RANGE_CIRCLE_12", "hitRange": "RANGE_RECT_8", "id": "%d", "length": "4",
                                "moveBy": 0, "mpCost": 0.2, "name": "v%d", "power": 1, "type": "%s"})";
    // The ids follow the order of the list, 10 for the first row up to 15 for the last, and the
    // name column repeats them as "v10" to "v15". A row put in the middle would shift those after
    // it.
    int id = 10;
    for (const auto& [name, type] : std::vector<std::pair<const char*, const char*>>{{"巨力乱舞", "物理攻击"},
                                                                                     {"无双乱舞", "物理攻击"},
                                                                                     {"能量击", "法术攻击"},
                                                                                     {"无双能量击", "法术攻击"},
                                                                                     {"无双能量击2", "法术攻击"},
                                                                                     {"万敌斩", "物理攻击"}}) {
      char buf[512];
      // The arguments must follow the template's placeholders: the id twice, then the type.
      std::snprintf(buf, sizeof buf, bigAttack, id, id, type);
      rules::putRow("big_attack.json", name, std::string(buf));
      ++id;
    }

    const char* weapon = R"({"type": "武器", "detailType": "剑", "icon": "201", "maxLevel": 9, "maxExp": 100,
                             "addAbility": {"abilityName": "attack", "baseValue": 5, "addtionValue": 3}})";
    // The three weapons have equal columns and no effect, so a rule can tell them apart by name
    // alone.
    for (const char* w : {"Ferrowyn剑", "沥泉枪", "古锭刀"}) rules::putRow("equip.json", w, weapon);
    rules::putRow("equip.json", "Doskel之弓", R"({"type": "武器", "detailType": "弓", "icon": "220", "maxLevel": 9,
        "maxExp": 100, "addAbility": {"abilityName": "attack", "baseValue": 5, "addtionValue": 3},
        "effect": {"type": 7, "value": "麻痹"}})");
    rules::putRow("equip.json", "擂鼓瓮金锤", R"({"type": "武器", "detailType": "锤", "icon": "221", "maxLevel": 9,
        "maxExp": 100, "addAbility": {"abilityName": "attack", "baseValue": 5, "addtionValue": 3},
        "effect": {"type": 7, "value": "混乱"}})");
    // The armour and the accessory below list different statuses, two here and one there, so a
    // test can see which of the two items a rule has read.
    rules::putRow("equip.json", "解毒甲", R"({"type": "防具", "detailType": "铠", "icon": "222", "maxLevel": 9,
        "maxExp": 100, "addAbility": {"abilityName": "defense", "baseValue": 5, "addtionValue": 3},
        "effect": {"type": 28, "statuses": ["中毒", "混乱"]}})");
    rules::putRow("equip.json", "清心玉", R"({"type": "辅助", "icon": "223",
        "effect": {"type": 28, "statuses": ["麻痹"]}})");
    rules::putRow("equip.json", "养生甲", R"({"type": "防具", "detailType": "铠", "icon": "224", "maxLevel": 9,
        "maxExp": 100, "addAbility": {"abilityName": "defense", "baseValue": 5, "addtionValue": 3},
        "effect": {"type": 26, "props": ["Hp", "Exp", "WuqiExp"], "value": 30, "valueType": "fix"}})");
    // Differs from the armour above in both respects: one property instead of three, and a
    // "percent" value instead of a "fix" one, so both kinds of value get exercised.
    rules::putRow("equip.json", "聚灵珠", R"({"type": "辅助", "icon": "225",
        "effect": {"type": 26, "props": ["Mp"], "value": 0.5, "valueType": "percent"}})");
    // Only a type and an icon: whatever these accessories do has to come from rules that ask for
    // their names.
    for (const char* a : {"燎原火", "六韬"}) rules::putRow("equip.json", a, R"({"type": "辅助", "icon": "226"})");
    rules::putRow("map_tile.json", "城池",
                  R"({"name": "城池", "res": "RecoverTile_City", "isRecoverTile": 1, "curePercent": 30})");
  }
};

}  // namespace unit_actions_test
