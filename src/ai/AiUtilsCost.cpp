// The AI's scores of physical attacks and of strategies.
#include <algorithm>

#include "ai/AiUtils.h"
#include "battle/MapUtils.h"
#include "engine/Log.h"
#include "world/GameData.h"

namespace ai::AiUtils {

namespace {

using battle::General;
using rules::MagicMapping;

AiFormulas defaultFormulas() {
  AiFormulas f;
  f.attackDamge = [](const General& attacker, const General& target) {
    return battle::GeneralUtils::calcAttackDamge(&attacker, &target);
  };
  f.magicDamge = [](const General& magicer, const General& target, const rules::MagicInfoRow& magicConfig) {
    return battle::GeneralUtils::calcMagicDamge(magicer, target, magicConfig);
  };
  f.magicHitrate = [](const General& magicer, const General& target, const rules::MagicInfoRow& magicConfig) {
    return battle::GeneralUtils::calcMagicHitrate(magicer, target, magicConfig);
  };
  return f;
}

bool inList(const std::vector<std::string>& list, std::string_view name) { return MagicMapping::contains(list, name); }

// Immobilised, poisoned: the statuses the score tables test.
bool isImmobilised(const General& g) { return g.hasStatus("定身") || g.hasStatus("麻痹"); }
bool isPoisoned(const General& g) { return g.hasStatus("中毒"); }

// The bound is inclusive: with a share of 0.2, 20 of 100 passes and 21 does not. A value of 0
// passes against a maximum of 0.
bool hpAtMostShareOfMax(int value, int max, double share) { return value <= max * share; }

// The score row of an attack strategy by the tier of p.
int byTier(double p, int a, int b, int c, int d) {
  // Each upper bound belongs to the next tier: p = 10 gives b, p = 30 gives c and p = 100 gives d.
  if (p < 10) return a;
  if (p < 30) return b;
  if (p < 100) return c;
  return d;
}

// Declared ahead because scoreEntry needs it. adjustFromZero decides whether the wake-up
// strategies still count the number of targets when the main target has no trouble to lift.
int fuZhuCost(const General& general, std::string_view magicId, const General& t, std::size_t n,
              bool adjustFromZero);

// The score of one strategy on one entry, by its category; none for a
// strategy the AI lists do not place.
std::optional<MagicCost> scoreEntry(const General& general, std::string_view magicId, const TargetInfo& entry,
                                    bool fuZhuAdjustOnlyWhenStarted) {
  const MagicMapping& lists = rules::MagicMappingInfo();
  // Only the main target is scored; the other targets of the entry matter through their number n
  // alone.
  if (!entry.mainTarget) return std::nullopt;
  const General& t = *entry.mainTarget;
  const std::size_t n = entry.targets.size();
  MagicCost record;
  record.magicId = std::string(magicId);
  record.targetInfo = entry;
  // The lists are tried in this order, so an id found on several of them is scored by the first
  // that holds it.
  if (inList(lists.AllAttackMagics, magicId)) {
    record.index = 1;
    record.cost = getAttackMagicCost(general, magicId, t);
    // A multi-target strategy that catches one unit loses 4, which favours a single-target one of
    // equal strength. From two targets on each adds 4: a base of 20 becomes 16 for one target and
    // 32 for three.
    if (n == 1 && inList(lists.AllMultiAttackMagics, magicId))
      record.cost -= 4;
    else if (n > 1)
      record.cost += 4 * static_cast<int>(n);
  } else if (inList(lists.AllHealMagics, magicId)) {
    record.index = 2;
    record.cost = getHealMagicCost(general, magicId, t, n);
  } else if (inList(lists.AllFuZhuMagics, magicId)) {
    record.index = 3;
    record.cost = fuZhuCost(general, magicId, t, n, !fuZhuAdjustOnlyWhenStarted);
  } else {
    return std::nullopt;
  }
  return record;
}

// Highest cost first; equal costs attack before healing before support.
void sortRecords(std::vector<MagicCost>& records) {
  // The sort is stable, so records equal in both cost and index stay in the order they were
  // gathered.
  std::stable_sort(records.begin(), records.end(), [](const MagicCost& a, const MagicCost& b) {
    if (a.cost != b.cost) return a.cost > b.cost;
    return a.index < b.index;
  });
}

}  // namespace

AiFormulas& formulas() {
  // Built on first use and handed out by reference, so a test can replace single members; the
  // replacement holds for later scorings until resetFormulas is called.
  static AiFormulas f = defaultFormulas();
  return f;
}

void resetFormulas() { formulas() = defaultFormulas(); }

// --- physical attacks ---------------------------------------------------------------

int getAttackCost(const General& general, const General& mainTarget, const battle::GeneralList&,
                  const std::optional<std::string>&, std::optional<int> moveRow, std::optional<int> moveCol) {
  const int mr = moveRow.value_or(general.getRow());
  const int mc = moveCol.value_or(general.getCol());

  int cost = 0;
  // No estimate leaves the damage part at 0, yet the bonuses below still apply, so such a target
  // can score above 0.
  if (std::optional<battle::damgeInfo> info = formulas().attackDamge(general, mainTarget)) {
    if (info->type == "hp") {
      const int hp = mainTarget.getCurrentHp();
      // The kill test comes first and outweighs the other damage rows. Short of a kill, 14 goes to
      // a blow of at least 10 percent or to a target already below 41 percent of its max HP: 5
      // percent on a target with 30 of 100 HP scores 14, on one with 60 of 100 it scores 8.
      if (info->estimatedDamge >= hp)
        cost = 78;
      else if (info->estimatedDamgePercent >= 10)
        cost = 14;
      else if (hp < mainTarget.getMaxHp() * 0.41)
        cost = 14;
      else
        cost = 8;
    }
    // A blow the target would take on its MP is worth nothing in itself.
  }

  if (mainTarget.isHunLuan()) cost += 8;

  // Named generals are worth more; the protagonist's own first opponent more
  // still to the friend side.
  if (mainTarget.isFamous().value_or(0) == 1) {
    // For a friend unit striking the named general with script index 1 the two bonuses add up to
    // 12; an unknown fame counts as not famous.
    cost += 4;
    if (mainTarget.getScriptIndex() == 1 && general.isFriend()) cost += 8;
  }

  // A cell the target cannot strike back at from where it stands.
  if (!mainTarget.isInAttackRange(general, mr, mc)) cost += 1;

  if (battle::MapUtils::isRecoverTile(mr, mc)) {
    const int bonus = general.getTileAddition();
    if (bonus <= 100)
      cost += 8;
    else if (bonus <= 110)
      cost += 7;
    else if (bonus <= 120)
      cost += 6;
    // The large bonus draws injured units to recovery cells: an 8-point blow from one with a tile
    // bonus of 120 scores 8 + 6 + 50 = 64, still below the 78 of a kill elsewhere.
    if (general.isInjury()) cost += 50;
  }
  return cost;
}

// --- strategies ---------------------------------------------------------------------

int getAttackMagicCost(const General& general, std::string_view magicId, const General& t) {
  const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(magicId);
  if (!config) return 0;
  const battle::damgeInfo info = formulas().magicDamge(general, t, *config);
  if (info.type != "hp") return 0;
  // A small target counts a little more; a target without max HP adds nothing.
  const int maxHp = t.getMaxHp();
  // The division is between whole numbers: max HP 150 adds 2, and above 400 it adds 0.
  const double p = info.estimatedDamgePercent + (maxHp > 0 ? 400 / maxHp : 0);

  // A target that already has the status skips this row and falls through to the plain damage list
  // at the end, where the same p earns less, or 0 if the id is not listed.
  if ((magicId == "定身" || magicId == "定军") && !isImmobilised(t)) return byTier(p, 11, 20, 40, 78);
  if ((magicId == "毒烟" || magicId == "毒雾") && !isPoisoned(t)) return byTier(p, 9, 18, 38, 78);
  if (magicId == "诱惑") {
    // The caster's own health picks the row here: with p = 20 an injured caster scores 25, a
    // merely scratched one 15. At full HP the result is 0 at once, without trying the plain damage
    // list.
    if (general.isInjury()) return byTier(p, 16, 25, 45, 78);
    if (general.getCurrentHp() < general.getMaxHp()) return byTier(p, 6, 15, 35, 78);
    return 0;
  }
  if (inList(rules::MagicMappingInfo().AllNonStatusAttackMagics, magicId)) return byTier(p, 1, 10, 30, 78);
  return 0;
}

int getHealMagicCost(const General&, std::string_view magicId, const General& t, std::size_t n) {
  const bool injured = t.isInjury();
  if (magicId == "小补给") return injured ? 50 : 0;
  if (magicId == "大补给") return injured ? 55 : 0;
  if (magicId == "输送") return injured ? 60 : 0;
  if (magicId == "援军" || magicId == "援队") {
    if (!injured) return 0;
    // One target scores below the 50 of "小补给", while a group overtakes the single heals: two
    // targets give 60 and three give 65. Only the main target has to be injured.
    return n == 1 ? 46 : 50 + 5 * static_cast<int>(n);
  }
  if (magicId == "建言") {
    const std::string_view category = t.getArmyCategory();
    // The MP guard is a roll of its own, made for fighting units only.
    const bool needsMp = category == "wen" || (category == "wu" && t.isCanUseMpReplaceHp());
    if (needsMp && hpAtMostShareOfMax(t.getCurrentMp(), t.getMaxMp(), 0.2)) return 12;
    return 0;
  }
  return 0;
}

namespace {

// The wake-up strategies are worth as much as the worst trouble they lift.
int wakeUpStart(const General& t) {
  // Troubles do not add up; the largest wins. A confused and poisoned unit starts at 40, not 45.
  int start = 0;
  if (t.isHunLuan()) start = std::max(start, 40);
  if (t.isFengZhou()) start = std::max(start, t.getArmyCategory() == "wen" ? 35 : 5);
  if (isImmobilised(t)) {
    // Units that hold their ground lose little by standing still.
    const auto& aiType = t.getAiType();
    const bool holds = aiType && (*aiType == AiConst::AI_BEIDONG || *aiType == AiConst::AI_JIANSHOU);
    start = std::max(start, holds ? 5 : 30);
  }
  if (isPoisoned(t)) start = std::max(start, 5);
  return start;
}

int fuZhuCost(const General& general, std::string_view magicId, const General& t, std::size_t n,
              bool adjustFromZero) {
  const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(magicId);
  // Kept as a lambda so that the estimate, which may draw random numbers, is made only after the
  // cheaper tests pass. Without a strategy row it is 0 and fails each threshold below.
  auto hitrate = [&] { return config ? formulas().magicHitrate(general, t, *config) : 0; };
  if (magicId == "谍报") {
    // The caster must be short of MP, at 20 percent of its maximum or less, and the target must
    // have some left.
    return hpAtMostShareOfMax(general.getCurrentMp(), general.getMaxMp(), 0.2) && t.getCurrentMp() > 0 ? 20 : 0;
  }
  if (magicId == "封咒") {
    // Only "wen" units not yet sealed are worth it, and the estimated hit rate must reach 60.
    if (t.getArmyCategory() != "wen" || t.isFengZhou()) return 0;
    return hitrate() >= 60 ? 22 : 0;
  }
  if (magicId == "谎报" || magicId == "谎言") {
    if (t.isHunLuan() || hitrate() < 35) return 0;
    if (magicId == "谎报") return 30;
    // One target scores 26, below the 30 of "谎报"; two score 36, so the group version wins once it
    // catches more than one unit.
    return n == 1 ? 26 : 30 + 3 * static_cast<int>(n);
  }
  if (magicId == "觉醒" || magicId == "大觉醒") {
    const int start = wakeUpStart(t);
    // Without adjustFromZero a main target with no trouble ends here at 0. With it the number of
    // targets is still counted, so three targets give 0 + 9.
    if (start == 0 && !adjustFromZero) return 0;
    // For one unit "大觉醒" yields to "觉醒", 36 against 40 on a confused target; with three targets
    // either scores 49.
    if (n == 1) return magicId == "大觉醒" ? start - 4 : start;
    return start + 3 * static_cast<int>(n);
  }
  return 0;
}

}  // namespace

int getFuZhuMagicCost(const General& general, std::string_view magicId, const General& t, std::size_t n) {
  return fuZhuCost(general, magicId, t, n, true);
}

std::optional<MagicCost> getMagicCost(const General& general, bool isMove, bool hasAttackTargets,
                                      std::optional<int> moveRow, std::optional<int> moveCol) {
  const MagicMapping& lists = rules::MagicMappingInfo();
  std::vector<MagicCost> records;
  for (const std::string& magicId : general.getAllCanUseMagics()) {
    if (!inList(lists.AllAiMagics, magicId)) continue;
    for (const battle::TargetEntry& e : general.getMagicAllHitTargets(magicId, moveRow, moveCol)) {
      TargetInfo entry{e.mainTarget, e.targets, e.row, e.col, moveRow.value_or(general.getRow()),
                       moveCol.value_or(general.getCol())};
      std::optional<MagicCost> record = scoreEntry(general, magicId, entry, false);
      if (!record) continue;
      // Moving and having an attack together still cost a single point. It comes off before the
      // cut at 0, so a strategy scoring 1 is dropped in that case.
      if (isMove || hasAttackTargets) record->cost -= 1;
      records.push_back(std::move(*record));
    }
  }
  if (records.empty()) return std::nullopt;
  sortRecords(records);
  // A strategy that scores nothing or less is not worth its MP.
  if (records.front().cost <= 0) return std::nullopt;
  return records.front();
}

MagicCost getSingleMagicCost(const General& general, std::string_view magicId, const TargetInfo& targetInfo) {
  // An entry without a main target or an id on none of the lists still gives a record, with cost 0
  // and index 0, so callers need not test for nothing.
  if (std::optional<MagicCost> record = scoreEntry(general, magicId, targetInfo, true)) return *record;
  MagicCost none;
  none.magicId = std::string(magicId);
  none.targetInfo = targetInfo;
  return none;
}

MagicCost getNewMagicCost(const General& general, std::string_view magicId) {
  std::vector<MagicCost> records;
  for (const battle::TargetMapEntry& e : general.newGetMagicAllHitTargets(magicId)) {
    TargetInfo entry{e.mainTarget, e.targets, e.mainTarget ? e.mainTarget->getRow() : 0,
                     e.mainTarget ? e.mainTarget->getCol() : 0, e.moveRow, e.moveCol};
    // Entries without a main target are kept as records of cost 0. Unlike getMagicCost, nothing is
    // cut at 0 and no point is taken off for moving, so callers must check the cost themselves.
    records.push_back(getSingleMagicCost(general, magicId, entry));
  }
  if (records.empty()) {
    MagicCost none;
    none.magicId = std::string(magicId);
    return none;
  }
  sortRecords(records);
  return records.front();
}

}  // namespace ai::AiUtils
