/*
 * Turns the protagonist's row choices into changes of the shared world::gameData(). Each menu
 * follows one path: initRows() builds rows from tables or world state, onRowChosen() records a
 * pending choice, and OK commits it. The add-on and class-change menus check and write first and
 * close last, so their closing callback sees the new state; the tavern and practice menus close
 * first and then run callback2_, so theirs sees the old one. The bar obtains the menus through
 * makers that a start-up step installs.
 */
#include "campaign/HomeMenus.h"

#include <algorithm>
#include <cmath>

#include "campaign/BarMenuOf.h"
#include "campaign/NeiZhengUI.h"
#include "core/AudioMgr.h"
#include "core/Startup.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"

namespace campaign {

namespace {

namespace C = world::GeneralDataConst;
// The protagonist's key in shili_chengchi. The records made below take the separate owner string
// "player", so the two are not interchangeable.
constexpr const char* kPlayer = "主角";
constexpr const char* kPickSound = "Se0.wav";

// Returns a reference into the game data, so writes through it change the world state directly.
world::ZhujiaoRecord& zhujiao() { return world::gameData().zhujiao; }

// The three slots' ids of a record, as a fresh record's spawn data.
core::Value equipSpawn(const std::string& wuqi, const std::string& fangju, const std::string& shipin) {
  return core::Value::record({{"wuqiId", core::Value(wuqi)}, {"fangjuId", core::Value(fangju)},
                              {"shipinId", core::Value(shipin)}});
}

// The row dividers repeat the running sum of the header widths: 0.4, then 0.4 + 0.3 = 0.7. Change
// headWidths and rowLines together, or the columns no longer meet their header cells. The other
// styles here keep the same rule.
ListSelectStyle bishaStyle() {
  ListSelectStyle s;
  s.cellsWide = 6;
  s.hasTopLabel = false;
  s.headWidths = {0.4f, 0.3f, 0.3f};
  s.headTextX = {0.22f, 0.545f, 0.825f};
  s.headTexts = {"附带效果", "需点数", ""};
  s.rowLabelX = {0.05f, 0.55f, 0.85f};
  s.rowLines = {0.4f, 0.7f};
  // Comes after cellsWide because the button positions are worked out from viewWidth() at this
  // call and stored, not recomputed later.
  s.withOkCancel();
  return s;
}

ListSelectStyle jiuguanStyle() {
  ListSelectStyle s;
  s.cellsWide = 15;
  s.cellsHigh = 9;
  s.hasTopLabel = false;
  s.headWidths = {0.2f, 0.6f, 0.2f};
  s.headTextX = {0.1f, 0.5f, 0.9f};
  // The first two cells start blank; the first is filled by select() and, after a hire, with the
  // remaining reputation.
  s.headTexts = {"", "", "声望"};
  s.rowLabelX = {0.02f, 0.5f, 0.9f};
  s.rowLines = {0.2f, 0.8f};
  s.withCancelOk();
  return s;
}

ListSelectStyle practiceStyle() {
  ListSelectStyle s;
  s.cellsWide = 11;
  // The header cells stand over the row's columns and name them; the running
  // count ("+大喝1 剩余点数：2") is too wide for the name column and shows in
  // the top label above them.
  s.headWidths = {0.2f, 0.6f, 0.2f};
  s.headTextX = {0.115f, 0.5f, 0.885f};
  s.headTexts = {"技能", "说明", "等级"};
  s.rowLabelX = {0.02f, 0.5f, 0.9f};
  s.rowLines = {0.2f, 0.8f};
  s.withCancelOk();
  return s;
}

ListSelectStyle zhuanzhiStyle() {
  ListSelectStyle s;
  s.cellsWide = 11;
  s.hasTopLabel = false;
  s.headWidths = {0.2f, 0.5f, 0.3f};
  s.headTextX = {0.1f, 0.45f, 0.85f};
  s.headTexts = {"", "", "需500声望"};
  s.rowLabelX = {0.02f, 0.45f, 0.85f};
  s.rowLines = {0.2f, 0.7f};
  s.withOkCancel();
  return s;
}

// One row of the class-change list. The name doubles as the row key and is written to bingzhong as
// it stands, so editing it changes stored state as well as the display; desc and rates are only
// shown.
struct SpecialArmy {
  const char* name;
  const char* desc;
  const char* rates;
};
constexpr SpecialArmy kSpecialArmies[] = {
    {"众神之王", "攻击造成物理法术双伤，HP恢复10%", "10,10,10,6,6"},
    {"守护者", "40几率法术伤害+60%，HP恢复10%", "6,6,11,8,8"},
    {"Embrath", "格挡无效，闪避30%，穿透两格", "8,7,5,11,9"},
    {"上古巨神", "格挡无效，无反攻击，30%九宫攻击", "8,7,5,9,11"},
};

}  // namespace

// Hides before calling back, so the callback already finds the menu hidden and may show something
// else.
void HomeListMenu::close() {
  hide();
  if (callback_) callback_();
}

// ---- special-attack add-ons -----------------------------------------------------------------

std::shared_ptr<ItemMenuBisha> ItemMenuBisha::create() { return engine::make<ItemMenuBisha>(); }

ItemMenuBisha::ItemMenuBisha() : HomeListMenu(bishaStyle()) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
}

void ItemMenuBisha::initRows() {
  std::vector<MenuRow> rows;
  for (const auto& row : rules::BishaConst()) {
    const auto it = zhujiao().bisha.find(row.name);
    // An entry alone does not count as held; its value must be 1, the same test onOk() makes
    // before selling.
    const bool held = it != zhujiao().bisha.end() && it->second == 1;
    rows.push_back({row.name, {row.name, std::to_string(row.points), held ? "Y" : ""}});
  }
  setRows(std::move(rows));
}

// Keeps the name and its price together for onOk(). A key missing from the table gets price 0.
// Nothing is spent until OK.
void ItemMenuBisha::onRowChosen(const MenuRow& row, std::size_t) {
  setText1(row.key);
  text1_ = row.key;
  const auto* add = rules::BishaConst().find(row.key);
  point_ = add ? add->points : 0;
  core::AudioMgr::playSound(kPickSound);
}

// Every refusal returns with the menu still open and the choice kept, so the player can pick
// another row. The tests run in order: a choice exists, it is not yet held, the points suffice.
// With 3 points and a price of 3 the purchase passes and leaves 0.
void ItemMenuBisha::onOk() {
  if (text1_.empty()) {
    ui::TipUtils::showTip("未选择");
    return;
  }
  // An add-on already held would cost its points again for nothing.
  if (auto it = zhujiao().bisha.find(text1_); it != zhujiao().bisha.end() && it->second == 1) {
    ui::TipUtils::showTip("已拥有此效果");
    return;
  }
  if (zhujiao().skillPoint < point_) {
    ui::TipUtils::showTip("点数不够，剩余点数" + std::to_string(zhujiao().skillPoint));
    return;
  }
  zhujiao().skillPoint -= point_;
  zhujiao().bisha[text1_] = 1;
  // The menu object can be shown again, so the spent choice is dropped; otherwise the next OK
  // would start from it.
  text1_.clear();
  point_ = 0;
  setText1("");
  close();
}

void ItemMenuBisha::onCancel() { close(); }

// ---- tavern ---------------------------------------------------------------------------------

std::shared_ptr<ItemMenuJiuguan> ItemMenuJiuguan::create() { return engine::make<ItemMenuJiuguan>(); }

ItemMenuJiuguan::ItemMenuJiuguan() : HomeListMenu(jiuguanStyle()) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
  callback2_ = [this] { hire(); };
}

// Builds the text from the general's configuration row, not from a live record. An unknown uid
// gives an empty string, a missing special attack shows as "-", and empty talent slots among 1 to
// 5 are skipped.
std::string ItemMenuJiuguan::describe(const std::string& uid) {
  const rules::GeneralRow* row = rules::InfoUtil::getGeneralConfigForUid(uid);
  if (!row) return {};
  auto pair = [](const char* label, int value) { return std::string(label) + " " + std::to_string(value); };
  std::string text = "兵种：" + row->armyType + " 必杀：" + row->bigAttack.value_or("-") + "\n";
  text += pair("物理攻击", row->wuli) + " " + pair("物理防御", row->tongshuai) + " " + pair("法术", row->zhili) + " " +
          pair("格挡+连击", row->minjie) + " " + pair("暴击", row->yunqi) + " " + pair("HP", row->hpAddRate) + " " +
          pair("MP", row->mpAddRate) + "\n";
  text += "天赋：";
  for (int slot = 1; slot <= 5; ++slot)
    if (const auto& t = row->getTianfu(slot)) text += *t + " ";
  return text;
}

// Adds the seven stats, plus 5 for having a special attack. That bonus can move a general across
// the price step in costOf(): stats of 46 alone cost 10, but with a special attack the sum is 51
// and the cost 50. An unknown uid sums to 0 and so costs 10.
int ItemMenuJiuguan::statSum(const std::string& uid) {
  const rules::GeneralRow* row = rules::InfoUtil::getGeneralConfigForUid(uid);
  if (!row) return 0;
  return row->wuli + row->tongshuai + row->yunqi + row->zhili + row->minjie + row->hpAddRate + row->mpAddRate +
         (row->bigAttack ? 5 : 0);
}

void ItemMenuJiuguan::initRows() {
  std::vector<std::string> texts;
  std::vector<int> sums;
  const world::UidList tavern = world::gameData().jiuguanWJ;
  for (const auto& uid : tavern) {
    texts.push_back(describe(uid));
    sums.push_back(statSum(uid));
  }
  initFromList(tavern, texts, sums);
  // Puts the default step back on each rebuild, so a replacement given to setCallback2() has to be
  // set after initRows().
  callback2_ = [this] { hire(); };
}

// Fills costs_ in step with the rows, since onRowChosen() looks the price up by row index. A
// missing text becomes empty and a missing sum counts as 0.
void ItemMenuJiuguan::initFromList(const std::vector<std::string>& names, const std::vector<std::string>& texts,
                                   const std::vector<int>& sums) {
  result_.clear();
  cost_ = 0;
  costs_.clear();
  std::vector<MenuRow> rows;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int cost = costOf(i < sums.size() ? sums[i] : 0);
    costs_.push_back(cost);
    rows.push_back({names[i], {names[i], i < texts.size() ? texts[i] : "", std::to_string(cost)}});
  }
  setRows(std::move(rows));
}

// Does not compare the price with the reputation; onRowChosen() does that first, and a direct
// caller has to do it too.
void ItemMenuJiuguan::select(const std::string& name, int cost) {
  setText1("招募" + name);
  result_ = name;
  cost_ = cost;
}

void ItemMenuJiuguan::onRowChosen(const MenuRow& row, std::size_t index) {
  const int cost = index < costs_.size() ? costs_[index] : costOf(0);
  const int reputation = world::gameData().shengwang;
  // A price equal to the reputation is accepted: 50 against 50 leaves 0. A refused row leaves the
  // earlier selection unchanged.
  if (cost > reputation) {
    ui::TipUtils::showTip("声望不够，当前声望" + std::to_string(reputation));
    return;
  }
  select(row.key, cost);
}

// Moves the general from the tavern list to the front of the first city's roster, charges cost_
// and creates the record. It relies on the price test made at selection time. With no selection it
// does nothing, so OK on an untouched list merely closes the menu.
void ItemMenuJiuguan::hire() {
  if (result_.empty()) return;
  auto& gd = world::gameData();
  auto& tavern = gd.jiuguanWJ;
  if (auto it = std::find(tavern.begin(), tavern.end(), result_); it != tavern.end()) tavern.erase(it);
  gd.shengwang -= cost_;
  auto& cities = gd.shili_chengchi[kPlayer];
  if (!cities.empty()) {
    auto& roster = gd.chengchi_wujiang[cities.front()];
    roster.insert(roster.begin(), result_);
  }
  auto record = std::make_shared<world::GeneralData>(
      result_, "player", equipSpawn(rules::DEFAULT_EQUIP, rules::DEFAULT_EQUIP, rules::DEFAULT_EQUIP));
  // The record is stored before regGeneralData() is called for the same uid, because the
  // registration works on that stored record.
  world::GeneralDataMgr::setGeneralData(result_, record);
  // The registration's level rule brings the new record to the protagonist's level.
  world::GeneralDataMgr::regGeneralData(result_, "player");
  // Clearing the selection keeps a second OK from hiring and charging for the same general again.
  result_.clear();
  cost_ = 0;
  setText1("剩余声望：" + std::to_string(gd.shengwang));
}

// The closing callback runs before the hire, so it still sees the old reputation and roster.
void ItemMenuJiuguan::onOk() {
  close();
  if (callback2_) callback2_();
}

void ItemMenuJiuguan::onCancel() {
  result_.clear();
  close();
}

// ---- skill practice -------------------------------------------------------------------------

std::shared_ptr<ItemMenuPractice> ItemMenuPractice::create() { return engine::make<ItemMenuPractice>(); }

ItemMenuPractice::ItemMenuPractice() : HomeListMenu(practiceStyle()) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
  callback2_ = [this] { apply(); };
}

void ItemMenuPractice::initRows() {
  std::vector<std::string> names, descs;
  for (const auto& row : rules::SkillConst()) {
    names.push_back(row.name);
    descs.push_back(row.desc);
  }
  const int count = world::gameData().COUNT;
  // The extra row needs a COUNT of at least 1, and its text grows by 5% for each: a COUNT of 2
  // reads "+10%".
  if (count >= 1) {
    names.emplace_back("无双");
    descs.push_back("+" + std::to_string(count * 5) + "%几率攻击杀主对手1/4血");
  }
  initFromList(names, descs);
  // Restores the default step, as in the tavern menu: call setCallback2() after initRows().
  callback2_ = [this] { apply(); };
  tempCount_ = 0;
  result_.clear();
  setTopLabelText("剩余点数：" + std::to_string(zhujiao().skillPoint));
}

void ItemMenuPractice::initFromList(const std::vector<std::string>& names, const std::vector<std::string>& descs) {
  result_.clear();
  tempCount_ = 0;
  std::vector<MenuRow> rows;
  for (std::size_t i = 0; i < names.size(); ++i)
    rows.push_back({names[i],
                    {names[i], i < descs.size() ? descs[i] : "", std::to_string(zhujiao().getSkill(names[i])) + "/5"}});
  setRows(std::move(rows));
}

// Each choice of the same row adds one pending point, and choosing another skill starts again from
// 0. The count is held by the points owned and by level 5. At level 3 with 4 points, two steps
// give 1 and 2; the third finds 2 + 3 >= 5 and leaves the count at 2. skillPoint itself stays
// untouched until apply().
void ItemMenuPractice::step(const std::string& skill) {
  if (skill != result_) tempCount_ = 0;
  const int points = zhujiao().skillPoint;
  if (tempCount_ >= points) return;
  const int level = zhujiao().getSkill(skill);
  if (tempCount_ + level >= 5) {
    tempCount_ = std::max(0, 5 - level);
    return;
  }
  ++tempCount_;
  result_ = skill;
  setTopLabelText("+" + skill + std::to_string(tempCount_) + " 剩余点数：" + std::to_string(points - tempCount_));
}

void ItemMenuPractice::onRowChosen(const MenuRow& row, std::size_t) { step(row.key); }

// Commits the pending points. It does nothing without a selection, for a skill the protagonist has
// no entry for, at level 5, or with no pending or owned points.
void ItemMenuPractice::apply() {
  auto& z = zhujiao();
  if (result_.empty()) return;
  auto it = z.skill.find(result_);
  if (it == z.skill.end() || it->second >= 5 || tempCount_ <= 0 || z.skillPoint <= 0) return;
  const struct {
    const char* skill;
    int world::ProtagonistRecord::*rate;
  } stats[] = {{"攻击", &world::ProtagonistRecord::gongji},
               {"防御", &world::ProtagonistRecord::fangyu},
               {"智力", &world::ProtagonistRecord::zhili},
               {"敏捷", &world::ProtagonistRecord::minjie},
               {"力量", &world::ProtagonistRecord::liliang}};
  // Only these five skills also raise an attribute, by 2 per point; others gain just the level.
  // With 3 points on "攻击" at level 2, gongji rises by 6, the level becomes 5 and skillPoint drops
  // by 3.
  for (const auto& s : stats)
    if (result_ == s.skill) z.*(s.rate) += 2 * tempCount_;
  z.skillPoint -= tempCount_;
  it->second = std::min(5, it->second + tempCount_);
  // result_ is kept for the label below, but the zero count makes another apply() return early
  // until a new step is taken.
  tempCount_ = 0;
  setTopLabelText("+" + result_ + " 剩余点数：" + std::to_string(z.skillPoint));
}

void ItemMenuPractice::onOk() {
  close();
  if (callback2_) callback2_();
}

void ItemMenuPractice::onCancel() {
  tempCount_ = 0;
  result_.clear();
  close();
}

// ---- class change ---------------------------------------------------------------------------

std::shared_ptr<ItemMenuZhuanzhi> ItemMenuZhuanzhi::create() { return engine::make<ItemMenuZhuanzhi>(); }

ItemMenuZhuanzhi::ItemMenuZhuanzhi() : HomeListMenu(zhuanzhiStyle()) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
}

void ItemMenuZhuanzhi::initRows() {
  std::vector<MenuRow> rows;
  for (const auto& a : kSpecialArmies) rows.push_back({a.name, {a.name, a.desc, a.rates}});
  setRows(std::move(rows));
}

void ItemMenuZhuanzhi::onRowChosen(const MenuRow& row, std::size_t) {
  setText1(row.key);
  text1_ = row.key;
  core::AudioMgr::playSound(kPickSound);
}

// Checks the choice, the present army type and the reputation before changing anything. It then
// rebuilds the protagonist's record under the new type, with the same three equipment ids, and
// puts it in place of the old one.
void ItemMenuZhuanzhi::onOk() {
  auto& gd = world::gameData();
  if (text1_.empty()) {
    ui::TipUtils::showTip("未选择");
    return;
  }
  // Changing to the army type he already has would cost 500 for nothing.
  if (text1_ == zhujiao().bingzhong) {
    ui::TipUtils::showTip("已是此兵种");
    return;
  }
  if (gd.shengwang < COST) {
    ui::TipUtils::showTip("声望不够，当前声望" + std::to_string(gd.shengwang));
    return;
  }
  gd.shengwang -= COST;
  // The equipment ids are read while the old record is still stored. An empty slot falls back to
  // DEFAULT_EQUIP.
  const std::string uid = rules::PROTAGONIST_UID;
  auto id = [&uid](std::string_view slot) {
    const auto& equip = world::GeneralDataMgr::getEquip(uid, slot);
    return equip ? equip->getId() : std::string(rules::DEFAULT_EQUIP);
  };
  const core::Value spawn = equipSpawn(id(C::EQUIP_WUQI), id(C::EQUIP_FANGJU), id(C::EQUIP_SHIPIN));
  // What the old record gained besides its growth steps (stat fruits, the
  // skill bonuses of levels 15, 30 and 50) is told apart from a fresh record
  // of the old army type at the same level, and carried over.
  const auto old = world::GeneralDataMgr::isExisted(uid);
  const auto freshOld = std::make_shared<world::GeneralData>(uid, "player", spawn);
  // Has to stand between the two constructions: freshOld must be built under the old army type and
  // record under the new one, or the difference below would compare the wrong types.
  zhujiao().bingzhong = text1_;
  auto record = std::make_shared<world::GeneralData>(uid, "player", spawn);
  if (old) {
    // Carries over only the surplus: an old bonus of 12 against a fresh 5 adds 7 to the new
    // record. A negative difference counts as 0, so the new record never loses by it.
    for (const auto& [stat, bonus] : C::ADD_PROP_MAPPING)
      record->addBonus(bonus, std::max(0, old->getBonus(bonus) - freshOld->getBonus(bonus)));
    // The abilities follow the same surplus rule as the bonuses.
    for (const auto& [ability, stat] : C::ABILITY_MAPPING)
      record->addAbility(ability, std::max(0, old->getAbility(ability) - freshOld->getAbility(ability)));
  }
  world::GeneralDataMgr::setGeneralData(uid, record);
  ui::TipUtils::showTip("转职成功");
  text1_.clear();
  setText1("");
  close();
}

void ItemMenuZhuanzhi::onCancel() { close(); }

// ---- the bar's makers -----------------------------------------------------------------------

namespace {
// Makes a maker for one menu type. Each call creates a new menu, and the name list passed to the
// row builder is ignored because these menus read their rows from the world state.
template <typename M>
BarMenuMaker homeMenuMaker() {
  return [] { return barMenuOf<M>(M::create(), [](M& m, const std::vector<std::string>&) { m.initRows(); }); };
}
}  // namespace

// Assigns by menu id, so running it again replaces the same four entries instead of adding more.
void installHomeMenus() {
  auto& makers = neiZhengMenuMakers();
  makers[MENU_BISHA] = homeMenuMaker<ItemMenuBisha>();
  makers[MENU_JIUGUAN] = homeMenuMaker<ItemMenuJiuguan>();
  makers[MENU_PRACTICE] = homeMenuMaker<ItemMenuPractice>();
  makers[MENU_ZHUANZHI] = homeMenuMaker<ItemMenuZhuanzhi>();
}

// Only registers the step; the makers are in place once the start-up sequence has run it.
void registerHomeMenusStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "protagonist's home-base menus",
                            [] { installHomeMenus(); });
}

}  // namespace campaign
