// The battle unit's ranges and targets: attack, splash, special-attack and
// strategy cells, the units an action on a cell hits, the units around it,
// its strategy lists and its effective properties.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "battle/MapConst.h"
#include "core/Assert.h"
#include "core/Random.h"
#include "engine/Platform.h"
#include "rules/BigAttackInfo.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "rules/RangeInfo.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace {

using rules::EquipEffectInfo::EFFECT_CHANGE_ATTACKRANGE;
using rules::EquipEffectInfo::EFFECT_CHANGE_HITRANGE;
using rules::EquipEffectInfo::EFFECT_LEARNMAGIC;

// The text value of the first worn item (weapon, armour, accessory) with the effect.
std::optional<std::string> firstEffectText(const world::GeneralData& model, const rules::EquipEffectEntry& effect) {
  // Items whose effect has no text are passed over. An empty result lets the caller fall back on
  // the profession's value.
  for (world::Equipment* e : model.hasEquipEffect(effect)) {
    const rules::EquipEffect* value = e->getEffectValue();
    if (const std::string* text = value ? value->getText() : nullptr) return *text;
  }
  return std::nullopt;
}

bool listed(std::initializer_list<std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

GeneralPtr General::unitOn(int row, int col) const { return asGeneral(MapUtils::getGeneralByRowAndCol(row, col)); }

// Collects the units found on the cells, in the order of the cells. Alive or dead is not tested
// here, nor is the side; callers add the tests they need.
GeneralList General::livingOn(const Cells& cells) const {
  GeneralList out;
  for (const Cell& c : cells)
    if (GeneralPtr g = unitOn(c.row, c.col)) out.push_back(g);
  return out;
}

// Player and friend units form one side against the enemy. A unit that is none of the three
// opposes nobody.
bool General::isOpponent(const General& target) const {
  if (isEnemy()) return target.isPlayer() || target.isFriend();
  if (isPlayer() || isFriend()) return target.isEnemy();
  return false;
}

// --- attack ranges -------------------------------------------------------------

Cells General::getAttackRange(std::optional<int> moveRow, std::optional<int> moveCol) const {
  // A given cell stands in for the unit's own, so the range can be asked for a place it has not
  // moved to yet.
  const int row = moveRow.value_or(getRow());
  const int col = moveCol.value_or(getCol());
  // The range id is settled by overwriting: a worn item beats the profession, and a status beats
  // both. With both statuses below, the second one decides.
  std::string id = firstEffectText(*model, EFFECT_CHANGE_ATTACKRANGE).value_or(
      model->getProfessionConfig().attackRangeType);
  if (hasStatus("飞戟")) id = "RANGE_CIRCLE_24";
  if (hasStatus("撒手锏")) id = "RANGE_CIRCLE_40";
  // Both cells are the same because an attack range is laid around the attacker itself;
  // getHitRange passes two different ones.
  return AttackRangeUtils::getAttackRange(id, row, col, row, col);
}

// Nothing is returned when the unit has no big attack or its row is missing, which callers can
// tell apart from an empty list of cells.
std::optional<Cells> General::getBigAttackRange(std::optional<int> moveRow, std::optional<int> moveCol) const {
  std::optional<std::string> key = getBigAttack();
  if (!key) return std::nullopt;
  const rules::BigAttackRow* info = rules::BigAttackInfo().find(*key);
  if (!info) return std::nullopt;
  const int row = moveRow.value_or(getRow());
  const int col = moveCol.value_or(getCol());
  return AttackRangeUtils::getAttackRange(info->attackRange, row, col, row, col);
}

std::optional<std::string> General::getAttackRangeIcon() const {
  return rules::InfoUtil::getRangeIcon(model->getProfessionConfig().attackRangeType);
}

// Judged from the cell the unit is stored on, with equipment and statuses counted through
// getAttackRange.
GeneralList General::getAttackTargets() const {
  GeneralList out;
  for (const Cell& c : getAttackRange()) {
    GeneralPtr g = unitOn(c.row, c.col);
    if (g && g->isAlive() && isOpponent(*g)) out.push_back(g);
  }
  return out;
}

bool General::hasAttackTarget() const { return !getAttackTargets().empty(); }

std::optional<int> General::isInAttackRange(const General& target, std::optional<int> moveRow,
                                            std::optional<int> moveCol) const {
  // The optional cell replaces the target's position here, not the attacker's as in
  // getAttackRange.
  const Cell cell{moveRow.value_or(target.getRow()), moveCol.value_or(target.getCol())};
  const Cells range = getAttackRange();
  for (std::size_t i = 0; i < range.size(); ++i)
    if (range[i] == cell) return static_cast<int>(i + 1);
  return std::nullopt;
}

// --- around ----------------------------------------------------------------------

Cells General::aroundRange(std::string_view rangeId) const {
  return AttackRangeUtils::getAttackRange(rangeId, getRow(), getCol(), getRow(), getCol());
}

Cells General::getAroundRange0() const { return aroundRange("RANGE_LINE_4"); }
Cells General::getAroundRange() const { return aroundRange("RANGE_RECT_8"); }
Cells General::getAroundRange2() const { return aroundRange("RANGE_CIRCLE_12"); }
Cells General::getAroundRange3() const { return aroundRange("RANGE_CIRCLE_24"); }
Cells General::getAroundRange4() const { return aroundRange("RANGE_CIRCLE_40"); }

GeneralList General::getAroundTargets(bool isNoContainOppotenters, std::optional<bool> isContainSelf) const {
  GeneralList out;
  for (const GeneralPtr& g : livingOn(getAroundRange())) {
    // The first flag leaves opponents out when it is true.
    if (isNoContainOppotenters && isOpponent(*g)) continue;
    // This unit is dropped only on an explicit false; an unset option keeps it.
    if (isContainSelf && !*isContainSelf && g.get() == this) continue;
    out.push_back(g);
  }
  return out;
}

namespace {
// Maps the width number to a range. 1 has no case of its own and gets the same cells as an unknown
// number.
Cells aroundByFanwei(const General& g, int fanwei) {
  switch (fanwei) {
    case 0: return g.getAroundRange0();
    case 2: return g.getAroundRange2();
    case 3: return g.getAroundRange3();
    case 4: return g.getAroundRange4();
    default: return g.getAroundRange();
  }
}
}  // namespace

// Everyone around who is not an opponent counts, so a unit belonging to no side lands in this list
// and not in that of getAroundEnemy.
GeneralList General::getAroundFriend(int fanwei) const {
  GeneralList out;
  for (const GeneralPtr& g : livingOn(aroundByFanwei(*this, fanwei)))
    if (g.get() != this && !isOpponent(*g)) out.push_back(g);
  return out;
}

GeneralList General::getAroundEnemy(int fanwei) const {
  GeneralList out;
  for (const GeneralPtr& g : livingOn(aroundByFanwei(*this, fanwei)))
    if (g.get() != this && isOpponent(*g)) out.push_back(g);
  return out;
}

// --- splash ------------------------------------------------------------------------

std::optional<std::string> General::splashBaseId() const {
  // A worn item's splash range goes before the profession's, which may itself be unset.
  if (auto id = firstEffectText(*model, EFFECT_CHANGE_HITRANGE)) return id;
  return model->getProfessionConfig().hitRangeType;
}

// Tells whether the unit may splash at all, without rolling. It has to name each source that
// getHitRange can take a range from: a source listed only there would be passed over, because
// getHitTargets treats a unit that fails this test as striking a single cell.
bool General::splashes() const {
  if (splashBaseId()) return true;
  if (hasTF("穿透攻击A") || hasTF("穿透攻击B") || hasTF("穿透攻击C")) return true;
  if (hasStatus("无敌斩") || hasStatus("劲透一击") || hasStatus("龙象般若功")) return true;
  if (isProtagonist() && world::zhujiao().getSkill("烈风") > 0) return true;
  return listed({"弩兵", "强弩兵", "弩车", "上古巨神", "Embrath"}, getProfessionType());
}

std::optional<Cells> General::getHitRange(int row, int col, std::optional<int> moveRow,
                                          std::optional<int> moveCol) const {
  // Starts from the base range and lets each matching rule below overwrite it, so the last match
  // wins and the order of the lines sets the priority. Some rules roll, so two calls with the same
  // arguments can give different cells.
  std::optional<std::string> id = splashBaseId();
  const std::string_view profession = getProfessionType();
  const int level = getLevel();
  // One roll in three replaces the base range; otherwise the base stays.
  if (profession == "上古巨神" && core::randomInt(1, 3) == 1) id = "RANGE_RECT_8";
  if (profession == "Embrath") id = "RANGE_SINGLE_LINE_2";
  // This profession rolls for its line with an even chance, while the two after it get theirs
  // without a roll.
  if (profession == "弩兵" && core::randomInt(1, 2) == 1) id = "RANGE_SINGLE_LINE_2";
  if (profession == "强弩兵") id = "RANGE_SINGLE_LINE_2";
  if (profession == "弩车") id = "RANGE_SINGLE_LINE_3";
  if (hasStatus("龙象般若功")) id = "RANGE_LINE_4";
  // The three talents roll separately at 7 in 10. If a unit has A and C and both pass, C's
  // RANGE_SINGLE_LINE_2 is kept because it is assigned later.
  if (hasTF("穿透攻击A") && core::randomInt(1, 10) <= 7) id = "RANGE_SINGLE_LINE_4";
  if (hasTF("穿透攻击B") && core::randomInt(1, 10) <= 7) id = "RANGE_SINGLE_LINE_3";
  if (hasTF("穿透攻击C") && core::randomInt(1, 10) <= 7) id = "RANGE_SINGLE_LINE_2";
  if (hasStatus("劲透一击")) {
    // The limits are exclusive: level 14 gives the line of 2, levels 15 to 29 the line of 3, and
    // level 40 already the line of 5.
    id = level < 15 ? "RANGE_SINGLE_LINE_2"
         : level < 30 ? "RANGE_SINGLE_LINE_3"
         : level < 40 ? "RANGE_SINGLE_LINE_4"
                      : "RANGE_SINGLE_LINE_5";
  }
  // The skill value is the chance in tenths: 3 passes on rolls of 1 to 3, 0 cannot pass, and 10 or
  // more passes on each roll.
  if (isProtagonist() && core::randomInt(1, 10) <= world::zhujiao().getSkill("烈风")) id = "RANGE_RECT_8";
  // Standing last, this status overrides everything above, including rolls that succeeded. At
  // level 30 it gives RANGE_CIRCLE_24 and at level 50 RANGE_CIRCLE_40.
  if (hasStatus("无敌斩")) {
    id = level < 15 ? "RANGE_RECT_8" : level < 30 ? "RANGE_CIRCLE_12" : level < 50 ? "RANGE_CIRCLE_24" : "RANGE_CIRCLE_40";
  }
  // Reached without an id when there is no base range and no rule applied, for instance after a
  // failed roll.
  if (!id) return std::nullopt;
  // The first pair is the struck cell and the second is where the attacker stands or would stand.
  return AttackRangeUtils::getAttackRange(*id, row, col, moveRow.value_or(getRow()), moveCol.value_or(getCol()));
}

GeneralList General::getHitTargets(int row, int col, std::optional<int> moveRow, std::optional<int> moveCol) const {
  GeneralList out;
  GeneralPtr onCell = unitOn(row, col);
  if (!splashes()) {
    // A plain blow hits whoever stands on the cell.
    if (onCell) out.push_back(onCell);
    return out;
  }
  std::optional<Cells> range = getHitRange(row, col, moveRow, moveCol);
  // A unit that may splash but got no range this time strikes the single cell, and only if an
  // opponent stands there.
  if (!range) {
    if (onCell && isOpponent(*onCell)) out.push_back(onCell);
    return out;
  }
  // With a range, only units within it count, and those on the attacker's own side are spared.
  for (const GeneralPtr& g : livingOn(*range))
    if (isOpponent(*g)) out.push_back(g);
  return out;
}

// Gives one entry for each attack cell holding an opponent, with the units a blow there would hit.
// The row and column stored are those of the struck cell, whereas newGetAttackAllHitTargets stores
// the cell to attack from.
std::vector<TargetEntry> General::getAttackAllHitTargets(std::optional<int> moveRow,
                                                         std::optional<int> moveCol) const {
  std::vector<TargetEntry> out;
  const int mr = moveRow.value_or(getRow());
  const int mc = moveCol.value_or(getCol());
  for (const Cell& c : getAttackRange(mr, mc)) {
    GeneralPtr g = unitOn(c.row, c.col);
    if (!g || !isOpponent(*g)) continue;
    out.push_back({g, getHitTargets(c.row, c.col, mr, mc), c.row, c.col});
  }
  return out;
}

Cells General::reach() const {
  const world::GameData& gd = world::gameData();
  // The range the AI computed for the unit it is planning.
  if (gd.curWJ.lock().get() == this) return gd.moveRange;
  return getMoveRange(true).cells;
}

// Looks first at opponents in range from the present cell and returns them all. Only if there are
// none does it search the move cells, and there it stops at the first opponent found. The number
// is the count of targets, 0 when nothing can be attacked.
std::pair<TargetMap, int> General::newGetAttackAllHitTargets() const {
  TargetMap map;
  const int row = getRow();
  const int col = getCol();
  for (const Cell& c : getAttackRange()) {
    GeneralPtr g = unitOn(c.row, c.col);
    if (!g || !isOpponent(*g) || map.contains(g.get())) continue;
    map.add({g, getHitTargets(c.row, c.col, row, col), row, col});
  }
  // Counted before the map is moved into the result, as its size could not be relied on
  // afterwards.
  int count = static_cast<int>(map.size());
  if (count > 0) return {std::move(map), count};
  for (const Cell& move : reach()) {
    // Cells where the unit could not be put are skipped, so a stored cell is one it can act from.
    if (!MapUtils::canPutGeneral(move.row, move.col)) continue;
    for (const Cell& c : getAttackRange(move.row, move.col)) {
      GeneralPtr g = unitOn(c.row, c.col);
      if (!g || !isOpponent(*g)) continue;
      map.add({g, getHitTargets(c.row, c.col, move.row, move.col), move.row, move.col});
      // The order of the move cells, and then of the attack cells, decides which target is chosen;
      // no comparison between targets is made.
      return {std::move(map), 1};
    }
  }
  return {std::move(map), 0};
}

// --- strategies ----------------------------------------------------------------------

bool General::isMatchMagicTarget(const General& magicer, const rules::MagicInfoRow& magicConfig) const {
  // Asked of the target, with the caster as argument. A good strategy fits units that do not
  // oppose the caster and any other fits opponents, so the two flags must differ: a harmful one on
  // an enemy gives true against false and matches.
  const bool opposes = isOpponent(magicer);
  return opposes != magicConfig.isGood();
}

Cells General::getMagicRange(const rules::MagicInfoRow& magicConfig, std::optional<int> moveRow,
                             std::optional<int> moveCol) const {
  const int row = moveRow.value_or(getRow());
  const int col = moveCol.value_or(getCol());
  // A strategy without a range type can be aimed only at the caster's own cell, or at the cell it
  // would move to.
  if (!magicConfig.rangeType) return {{row, col}};
  return AttackRangeUtils::getAttackRange(*magicConfig.rangeType, row, col, row, col);
}

std::optional<Cells> General::getMagicHitRange(const rules::MagicInfoRow& magicConfig, int row, int col,
                                               std::optional<int> moveRow, std::optional<int> moveCol) const {
  // No hit range means the strategy does not spread; the callers then fall back on the unit aimed
  // at.
  if (!magicConfig.hitRangeType) return std::nullopt;
  return AttackRangeUtils::getAttackRange(*magicConfig.hitRangeType, row, col, moveRow.value_or(getRow()),
                                          moveCol.value_or(getCol()));
}

GeneralList General::getMagicHitTargets(const rules::MagicInfoRow& magicConfig, int row, int col,
                                        std::optional<int> moveRow, std::optional<int> moveCol) const {
  GeneralList out;
  std::optional<Cells> range = getMagicHitRange(magicConfig, row, col, moveRow, moveCol);
  // An empty list covers both a strategy without a hit range and a range holding no fitting unit.
  if (!range) return out;
  for (const GeneralPtr& g : livingOn(*range))
    if (g->isMatchMagicTarget(*this, magicConfig)) out.push_back(g);
  return out;
}

std::vector<TargetEntry> General::getMagicAllHitTargets(std::string_view magicId, std::optional<int> moveRow,
                                                        std::optional<int> moveCol) const {
  std::vector<TargetEntry> out;
  const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(magicId);
  // The configuration is dereferenced below, so a missing one is reported here with the strategy's
  // id.
  core::gameAssert(config != nullptr, "没有策略配置：" + std::string(magicId));
  const int mr = moveRow.value_or(getRow());
  const int mc = moveCol.value_or(getCol());
  for (const Cell& c : getMagicRange(*config, mr, mc)) {
    // The tile rule is applied to the cell aimed at; the other cells of the hit range are not
    // checked against it.
    if (!MapUtils::isSupportMagicTile(magicId, c.row, c.col)) continue;
    GeneralPtr g = unitOn(c.row, c.col);
    if (!g || !g->isMatchMagicTarget(*this, *config)) continue;
    GeneralList targets = getMagicHitTargets(*config, c.row, c.col, mr, mc);
    // Ensures that an entry names at least the unit aimed at, which matters for strategies without
    // a hit range.
    if (targets.empty()) targets.push_back(g);
    out.push_back({g, std::move(targets), c.row, c.col});
  }
  return out;
}

// Works in two passes: it gathers the cells that can be reached by moving and casting, then looks
// for fitting units on them. The entries store the cell to cast from, not the target's cell as in
// getMagicAllHitTargets.
TargetMap General::newGetMagicAllHitTargets(std::string_view magicId) const {
  TargetMap map;
  const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(magicId);
  core::gameAssert(config != nullptr, "没有策略配置：" + std::string(magicId));
  // Every cell the strategy reaches from some free move cell, with the first
  // move cell that reaches it.
  struct Reached {
    Cell cell;
    Cell source;
  };
  std::vector<Reached> reached;
  std::set<std::pair<int, int>> seen;
  for (const Cell& move : reach()) {
    // Only cells with no unit on them count as places to cast from.
    if (unitOn(move.row, move.col)) continue;
    // The insertion succeeds only the first time a cell is met. If (5,5) is reached from (4,4) and
    // later from (4,5), it stays paired with (4,4).
    for (const Cell& c : getMagicRange(*config, move.row, move.col))
      if (seen.insert({c.row, c.col}).second) reached.push_back({c, move});
  }
  const bool android = engine::platformName() == "android";
  for (const Reached& r : reached) {
    GeneralPtr g = unitOn(r.cell.row, r.cell.col);
    // These cheap tests come before the hit targets are worked out, and a unit already in the map
    // is not entered twice.
    if (!g || !g->isMatchMagicTarget(*this, *config) || map.contains(g.get())) continue;
    if (!MapUtils::isSupportMagicTile(magicId, r.cell.row, r.cell.col)) continue;
    // The hit range is computed as if the caster already stood on the paired move cell.
    GeneralList targets = getMagicHitTargets(*config, r.cell.row, r.cell.col, r.source.row, r.source.col);
    if (targets.empty()) targets.push_back(g);
    map.add({g, std::move(targets), r.source.row, r.source.col});
    // On Android the search ends with the first target found, so the map holds one entry at most;
    // on other platforms it holds all of them.
    if (android) break;
  }
  return map;
}

// Relies on getAllMagics returning no value, rather than an empty list, when there is nothing to
// cast.
bool General::canUseMagic() const { return getAllMagics().has_value() && !isFengZhou(); }

std::optional<std::vector<std::string>> General::getAllMagics(std::optional<int> minLevel,
                                                              std::optional<int> maxLevel,
                                                              bool noLearnMagics) const {
  // Without limits this covers level 0 up to the unit's present level.
  std::vector<std::string> all = model->getAllMagics(minLevel.value_or(0), maxLevel.value_or(getLevel()));
  if (!noLearnMagics && hasEquipEffect(EFFECT_LEARNMAGIC)) {
    for (const GeneralPtr& g : getAroundTargets()) {
      // The last argument stops the neighbours from borrowing in turn; without it, two adjacent
      // units with this effect would keep asking each other without end. Leaving out both limits
      // means a neighbour's list goes by its own level, not by the limits given here.
      if (auto theirs = g->getAllMagics(std::nullopt, std::nullopt, true))
        all.insert(all.end(), theirs->begin(), theirs->end());
    }
  }
  // Sorting must come first, because unique removes only equal neighbours. The result is therefore
  // in id order, with shared strategies listed once.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  if (all.empty()) return std::nullopt;
  return all;
}

namespace {
bool wearsAll(const General& g, const rules::MagicInfoRow& config) {
  // A strategy that names no items passes, as the loop has nothing to refuse.
  for (const std::string& item : config.limitItems())
    if (!g.hasEquip(item)) return false;
  return true;
}
}  // namespace

std::vector<std::string> General::getAllCanUseMagics() const {
  // Asks the model directly, so strategies borrowed from units around, which General::getAllMagics
  // adds, are not merged in here.
  std::vector<std::string> list =
      engine::platformName() == "android" ? model->getAllMagics_AI() : model->getAllMagics();
  std::vector<std::string> out;
  for (const std::string& id : list) {
    const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(id);
    if (!config) continue;
    // A cost equal to the MP left is still allowed: 8 MP pays for a strategy costing 8.
    if (config->getMpCost() > getCurrentMp()) continue;
    if (!wearsAll(*this, *config)) continue;
    out.push_back(id);
  }
  return out;
}

// Unlike getAllCanUseMagics, this keeps the strategies that cannot be cast now and marks the
// reason on each, MP and items separately.
std::vector<MagicDetail> General::getAllMagicsDetail() const {
  std::vector<MagicDetail> out;
  auto all = getAllMagics();
  if (!all) return out;
  for (const std::string& id : *all) {
    MagicDetail d;
    d.magicId = id;
    if (const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(id)) {
      d.isMpLimit = getCurrentMp() < config->getMpCost();
      d.isItemLimit = !wearsAll(*this, *config);
    }
    d.isLimit = d.isMpLimit || d.isItemLimit;
    out.push_back(std::move(d));
  }
  return out;
}

// Picks a strategy from the army type and the level band, without checking MP, items or whether
// the unit has learned it.
std::optional<std::string> General::getMagicId() const {
  struct Line {
    std::string_view armyType;
    std::array<std::string_view, 5> byBand;  // below 10, 10-19, 20-29, 30-39, 40 and above
  };
  static constexpr std::array<std::string_view, 5> kGuardFire{"灼热", "火阵", "烈火", "火龙", "火龙"};
  static constexpr std::array<std::string_view, 5> kGuardWater{"浊流", "水阵", "激流", "海啸", "水龙"};
  static const Line kLines[] = {
      {"风水士", {"旋风", "风阵", "龙卷", "风龙", "风龙"}},
      {"道士", {"毒烟", "毒烟", "毒雾", "毒雾", "毒雾"}},
      {"策士", {"灼热", "火阵", "烈火", "火龙", "火龙"}},
      {"骑马策士", {"灼热", "火阵", "烈火", "爆焰", "爆焰"}},
      {"都督", {"浊流", "水阵", "激流", "海啸", "水龙"}},
      {"咒术士", {"定身", "定身", "定军", "定军", "定军"}},
      {"舞娘", {"诱惑", "诱惑", "美人计", "美人计", "美人计"}},
      {"仙人", {"落石", "地阵", "山崩", "巨岩", "地龙"}},
  };
  const int level = getLevel();
  // The band is the column in the table. Level 25 gives band 2, so a "策士" gets "烈火"; level 40 and
  // above give band 4.
  const std::size_t band = level < 10 ? 0 : level < 20 ? 1 : level < 30 ? 2 : level < 40 ? 3 : 4;
  const std::string_view armyType = getArmyType();
  // Handled before the table because this type has two rows and draws one of them with even
  // chances on each call.
  if (armyType == "守护者") {
    return std::string(core::randomInt(1, 2) == 1 ? kGuardFire[band] : kGuardWater[band]);
  }
  for (const Line& line : kLines)
    if (line.armyType == armyType) return std::string(line.byBand[band]);
  // Army types not in the table have no strategy here.
  return std::nullopt;
}

// --- boxes -------------------------------------------------------------------------------

engine::DrawNodePtr General::addColorBox(const engine::Color4F& color) {
  // The box is not remembered by the unit, so a second call adds another one; the caller uses the
  // returned pointer to remove it.
  auto box = engine::DrawNode::create();
  box->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(MapConst::BLOCK_WIDTH, MapConst::BLOCK_HEIGHT), color);
  addChild(box, CharViewConst::ZORDER_GENERAL_BOX);
  return box;
}

engine::SpritePtr General::addSpriteBox(const std::string& image) {
  auto box = engine::Sprite::create(image);
  // The sprite is anchored at its lower left corner so that it starts at the unit's origin, like
  // the drawn box above.
  box->setAnchorPoint(engine::Vec2(0, 0));
  addChild(box, CharViewConst::ZORDER_GENERAL_BOX);
  return box;
}

std::optional<std::string> General::getArmyFangjuTypeName() const {
  const std::string_view category = getArmyCategory();
  if (category == "wen") return "衣服";
  if (category == "wu") return "铠甲";
  return std::nullopt;
}

// --- effective property ----------------------------------------------------------------------

core::Value General::getPropValue(std::string_view prop) const {
  core::Value v = model->getProp(prop);
  // Missing and non-numeric values, such as the parting words checkDie reads, are returned
  // untouched, since the arithmetic below needs a number.
  if (v.isNil() || !v.isNumber()) return v;
  const double value = v.asNumber() + battleModel->getStatusMgr().getProp(std::string(prop));
  // Enemies get the status bonus but no fatigue.
  if (isEnemy()) return std::floor(value);
  // Fatigue wears player and friend units down; the protagonist's is kept under "主角".
  const std::string key = isProtagonist() ? std::string(rules::PROTAGONIST_UID) : model->getGeneralId();
  const double fatigue = world::generalWorld().getPLD(key);
  // Each 2 points of fatigue cost 1 percent. A value of 150 with fatigue 30 becomes 150 * 85 / 100
  // = 127.5, rounded down to 127; fatigue 100 halves it.
  return std::floor(value * (100 - fatigue / 2) / 100);
}

int General::getProp(std::string_view prop) const {
  core::Value v = getPropValue(prop);
  // Numbers arrive already rounded down, so the cast drops no fraction. Missing or text properties
  // read as 0, which a caller cannot tell from a real zero.
  return v.isNumber() ? static_cast<int>(v.asNumber()) : 0;
}

}  // namespace battle
