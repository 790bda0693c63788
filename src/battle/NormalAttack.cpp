// The physical attack: construction, the announcement and its one-shot flags,
// the opening (first strike, dodge, the diagonal effect), the strike proper
// with its critical mark and the clone slash, and the end step.
#include "battle/NormalAttack.h"

#include <utility>

#include "battle/Animation.h"
#include "battle/CharViewConst.h"
#include "battle/MapConst.h"
#include "battle/NormalAttackDetail.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/TableUtils.h"
#include "engine/Log.h"
#include "rules/ArmyInfo.h"

namespace battle {

namespace EC = core::EventConst;
using namespace attack_detail;

namespace {

// The exchange whose first strike still runs; a follow-up after a block joins it.
std::weak_ptr<NormalAttack::Exchange>& runningExchange() {
  // Holding the exchange weakly keeps ownership with its strikes: once the last of them is gone,
  // lock() yields null and no stale exchange can be joined. There is one slot for the whole
  // program, and a newer root start overwrites it.
  static std::weak_ptr<NormalAttack::Exchange> running;
  return running;
}

}  // namespace

// --- start -------------------------------------------------------------------------

std::shared_ptr<NormalAttack> NormalAttack::start(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets,
                                                  std::function<void()> finalCallback, int attackBackCount,
                                                  int doubleAttackCount) {
  // A follow-up comes in the middle of an exchange and belongs to it; any
  // other start begins an exchange of its own.
  std::shared_ptr<Exchange> exchange;
  bool root = false;
  if (attackBackCount == FOLLOW_UP) exchange = runningExchange().lock();
  if (!exchange) {
    exchange = std::make_shared<Exchange>();
    // A follow-up that finds no running exchange gets a private one but is not its root, so it
    // neither registers here nor clears the war record in finish().
    root = attackBackCount != FOLLOW_UP;
    if (root) runningExchange() = exchange;
  }
  // The constructor is private, which rules out std::make_shared. The shared_ptr must also exist
  // before construct() runs, because the steps below it call shared_from_this().
  auto attack = std::shared_ptr<NormalAttack>(new NormalAttack());
  attack->finalCallback_ = std::move(finalCallback);
  attack->attackBackCount_ = attackBackCount;
  attack->doubleAttackCount_ = doubleAttackCount;
  attack->exchange_ = std::move(exchange);
  attack->isRoot_ = root;
  attack->attacker_ = std::move(attacker);
  attack->mainTarget_ = std::move(mainTarget);
  // This stays last: construct() reads the fields set above and can run the strike, even the
  // completion, before it returns.
  attack->construct(std::move(targets), false);
  return attack;
}

// Builds a later strike inside an exchange that already exists. isRoot_ stays false, so its end
// step leaves the running exchange and the recorded attack to the root.
std::shared_ptr<NormalAttack> NormalAttack::create(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets,
                                                   std::function<void()> finalCallback, int attackBackCount,
                                                   int doubleAttackCount, std::shared_ptr<Exchange> exchange,
                                                   bool extrasAdded) {
  auto attack = std::shared_ptr<NormalAttack>(new NormalAttack());
  attack->finalCallback_ = std::move(finalCallback);
  attack->attackBackCount_ = attackBackCount;
  attack->doubleAttackCount_ = doubleAttackCount;
  attack->exchange_ = std::move(exchange);
  attack->attacker_ = std::move(attacker);
  attack->mainTarget_ = std::move(mainTarget);
  attack->construct(std::move(targets), extrasAdded);
  return attack;
}

// Hands this strike's own end step to the new one as its completion, so this object must not also
// call finish() itself. Sharing exchange_ lets the new strike see which units have already had
// their death step.
void NormalAttack::strikeAgain(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets, int attackBackCount,
                               int doubleAttackCount, bool extrasAdded) {
  create(std::move(attacker), std::move(mainTarget), std::move(targets), endStep(), attackBackCount,
         doubleAttackCount, exchange_, extrasAdded);
}

// --- construction ------------------------------------------------------------------

void NormalAttack::construct(GeneralList targets, bool extrasAdded) {
  if (!present(attacker_) || !present(mainTarget_)) {
    // Nothing left to strike (the battle map is gone): the caller goes on.
    ended_ = true;
    // The slot is emptied only while it still names this exchange, since another root start may
    // have replaced it.
    if (isRoot_ && runningExchange().lock() == exchange_) runningExchange().reset();
    if (auto done = std::move(finalCallback_)) done();
    return;
  }
  // The cells are remembered as they are now; handleCritAttack() takes the strike's direction from
  // them, even if a unit has moved in between.
  attackerRow_ = attacker_->getRow();
  attackerCol_ = attacker_->getCol();
  mainTargetRow_ = mainTarget_->getRow();
  mainTargetCol_ = mainTarget_->getCol();
  attackerIsZhuJiao_ = isZhuJiao(*attacker_);

  setFlags();

  targets_ = targets.empty() ? GeneralList{mainTarget_} : std::move(targets);
  // Unlike the splash and sweep steps below, this runs for a double strike too, on the list it
  // took over.
  addBonusTargets();
  if (attacker_->isGongBing()) core::AudioMgr::playSound("Se37.wav");
  if (!extrasAdded) {
    addSplashTargets();
    addSweepTargets();
  }
  sortTargets();
  constructedTargets_ = targets_;
  applyPreStrikeEffects();

  // The opening.
  if (isFirstStrike()) {
    // Once a first strike is rolled, the dodge and the diagonal effect are skipped in both
    // branches: an immune attacker goes directly to its own strike.
    if (attacker_->hasTF("免疫先手")) {
      handleCritAttack();
    } else {
      handleXianshouAttack();
    }
    return;
  }
  // The roll alone does not end the attack; dodge() must also find a free cell. The order matters
  // because dodge() moves the target and closes the action.
  if (isDodge() && dodge()) return;
  if (attackBackCount_ == ATTACK) showAA();
  handleCritAttack();
}

// Runs once per strike object, so counters and double strikes roll their flags afresh. The words
// gather in one string and are shown together at the end.
void NormalAttack::setFlags() {
  const General& a = *attacker_;
  const std::string_view prof = profession(a);
  std::string words;
  // This case only adds to the announcement and sets no flag.
  const auto& chongJi = world::gameData().war.ChongJi;
  if (auto it = chongJi.find(a.getGid()); it != chongJi.end() && it->second > 0 && !attackerIsZhuJiao_)
    words += " 冲锋攻击！";
  // Equal facings mean the attacker looks the same way as its target, as when it stands behind it.
  if (prof == "忍者" && a.getDir() == mainTarget_->getDir()) {
    TXGJ = true;
    words += " 偷袭攻击！";
  }
  if (shipin(a) == "妖戟") {
    XSMP = true;
    words += " 吸收MP！";
  }
  if (prof == "汗血骑") {
    XXGJ5 = true;
    words += " 吸血攻击！";
  }
  if (prof == "红马骑") {
    XXGJ4 = true;
    words += " 吸血攻击！";
  }
  // The C, B and A talents are rolled separately, so a unit with several of them can raise several
  // flags in one strike, and the words then appear once for each.
  if (a.hasTF("吸血攻击C") && draw(1, 10) <= 3) {
    XXGJ3 = true;
    words += " 吸血攻击！";
  }
  if (a.hasTF("吸血攻击B") && draw(1, 10) <= 5) {
    XXGJ2 = true;
    words += " 吸血攻击！";
  }
  if (a.hasTF("吸血攻击A") && draw(1, 10) <= 7) {
    XXGJ1 = true;
    words += " 吸血攻击！";
  }
  if (a.hasTF("法力燃烧")) {
    FLRS = true;
    words += " 法力燃烧！";
  }
  if (a.hasStatus("雷霆一击")) {
    LTYJ = true;
    words += " 雷霆一击！";
  }
  if (zhuJiaoTalent(a, "力量") && draw(1, 10) <= (zhuJiaoWins() >= 7 ? 4 : 2)) {
    LLBF = true;
    words += " 力量爆发！";
  }
  // The draw stands first here, so a random number is used up on every strike, even for units
  // without the status. Moving it behind the other tests would shift all later rolls. Results 1
  // and 2 pass.
  if (draw(1, 10) < 3 && a.hasStatus("致命一击") && zhuJiaoTalent(a, "力量")) {
    ZMYJ = true;
    words += " 致命一击！";
  }
  if (!words.empty()) attacker_->showString(words, 20);
}

// Any attacker other than the zhujiao gets 0, so callers can use the value without asking who
// strikes.
int NormalAttack::skill(std::string_view name) const {
  return attackerIsZhuJiao_ ? world::zhujiao().getSkill(name) : 0;
}

// --- opening -----------------------------------------------------------------------

bool NormalAttack::isFirstStrike() {
  // Only a main target that can still act strikes first.
  if (attackBackCount_ != ATTACK || doubleAttackCount_ != 0) return false;
  const GeneralPtr& m = mainTarget_;
  if (!canAct(m) || m->isHunLuan()) return false;
  // Evaluated last in each test below, so range is looked up only after the talent and its roll
  // have passed. A failed talent does not end the search: a unit with both C and A gets two rolls.
  auto inRange = [&] { return m->isInAttackRange(*attacker_).has_value(); };
  if (m->hasTF("先手攻击C") && draw(1, 10) <= 3 && inRange()) return true;
  if (m->hasTF("先手攻击S") && inRange()) return true;
  if (m->hasTF("先手攻击B") && draw(1, 10) <= 5 && inRange()) return true;
  if (m->hasTF("先手攻击A") && draw(1, 10) <= 7 && inRange()) return true;
  if (shipin(*m) == "乌骓" && inRange()) return true;
  return false;
}

// Decides by rolls only and moves nothing. The tests are independent and the first success wins,
// so a unit with several sources of dodging has several chances. Unlike the first strike, a target
// in HunLuan is not excluded.
bool NormalAttack::isDodge() {
  if (attackBackCount_ != ATTACK || doubleAttackCount_ != 0) return false;
  const GeneralPtr& m = mainTarget_;
  // A fallen main target steps nowhere.
  if (!canAct(m)) return false;
  const std::string_view prof = profession(*m);
  if (m->hasTF("闪避A") && draw(1, 5) == 1) return true;
  if (m->hasTF("闪避B") && draw(1, 20) <= 3) return true;
  if (m->hasTF("闪避C") && draw(1, 10) == 1) return true;
  if (prof == "Embrath" && draw(1, 10) <= 3) return true;
  if (prof == "Fyndle" && draw(1, 10) == 1) return true;
  if (prof == "女将" && draw(1, 10) == 1) return true;
  if (prof == "女帅" && draw(1, 20) <= 3) return true;
  if (zhuJiaoTalent(*m, "敏捷") && draw(1, 100) <= (zhuJiaoWins() >= 7 ? 25 : 15)) return true;
  return false;
}

// Tries the right, left, lower and upper neighbour in that order: a target on (4, 6) tries (4, 7),
// (4, 5), (5, 6), then (3, 6). Returns true only after it has moved the target.
bool NormalAttack::dodge() {
  const int r = mainTarget_->getRow();
  const int c = mainTarget_->getCol();
  const std::pair<int, int> cells[] = {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}};
  for (const auto& [row, col] : cells) {
    if (!MapUtils::canPutGeneral(row, col)) continue;
    mainTarget_->showString("闪避");
    mainTarget_->setRowAndCol(row, col);
    // The strike itself is dropped, but its end step still goes along, so the action closes
    // through finish() like any other.
    attacker_->makeActionDone(endStep());
    return true;
  }
  // Nowhere to go: the attack goes on as if nothing was rolled.
  return false;
}

void NormalAttack::showAA() {
  const int dr = mainTarget_->getRow() - attacker_->getRow();
  const int dc = mainTarget_->getCol() - attacker_->getCol();
  // Passes only for diagonal neighbours, where both differences are 1 or -1.
  if ((dr != 1 && dr != -1) || (dc != 1 && dc != -1)) return;
  const rules::AARow* row = rules::AAInfo().find("骑兵攻击");
  if (!row) return;
  // Centred on the corner of the attacker's cell that faces the target.
  const float x = dc > 0 ? MapConst::BLOCK_WIDTH : 0.f;
  // Rows count downwards while y grows upwards, so a target in a smaller row lies at the top edge.
  // Attacker (5, 5) and target (4, 6) give dr = -1 and dc = 1, hence the upper right corner.
  const float y = dr < 0 ? MapConst::BLOCK_HEIGHT : 0.f;
  auto effect = AA::create(*row);
  effect->setPosition(x, y);
  attacker_->addChild(effect, CharViewConst::ZORDER_GENERAL_MAGIC);
}

// --- the critical mark -------------------------------------------------------------

void NormalAttack::showCritMark(const GeneralPtr& striker, std::function<void()> next) {
  auto self = shared_from_this();
  auto brighten = [self, striker, next = std::move(next)] {
    if (striker->animation) striker->animation->applyExposureFilter(4);
    next();
  };
  std::optional<std::string> words = striker->getCritWords();
  if (words && !words->empty() && draw(1, 3) == 1) {
    // The strike waits here: it goes on only when the handler of the event calls the function
    // passed along.
    core::EventMgr::triggerEvent(EC::CHAT_DIALOG, striker, *words, std::function<void()>(std::move(brighten)));
    return;
  }
  brighten();
}

// --- the strike proper -------------------------------------------------------------

void NormalAttack::handleCritAttack() {
  isCritAttack_ = attacker_->isCrit(*mainTarget_);
  // The status can only raise the result; without it the roll from isCrit() stands.
  if (attacker_->hasStatus("必暴击")) isCritAttack_ = true;
  auto self = shared_from_this();
  auto strike = [self] {
    // calcDirection() gives no direction when both cells are the same; the attacker then keeps its
    // present facing.
    const std::string dir = MapUtils::calcDirection(self->attackerRow_, self->attackerCol_, self->mainTargetRow_,
                                                    self->mainTargetCol_)
                                .value_or(std::string(self->attacker_->getDir()));
    // The check contains a random draw, so it is asked once per strike and its answer acted on at
    // once.
    if (self->canFenShenZhan(dir)) {
      self->fenShenZhan(dir);
      return;
    }
    self->attacker_->showAnimation("attack", dir, [self] {
      // Takes off the brightening that showCritMark() put on; a plain strike has no such filter.
      if (self->isCritAttack_ && self->attacker_->animation) self->attacker_->animation->clearFilter();
      self->attacker_->stand();
      self->showAnimation();
    });
  };
  if (isCritAttack_) {
    showCritMark(attacker_, std::move(strike));
  } else {
    strike();
  }
}

// Besides the talent, arm and roll, the slash needs the target in the attacker's row or column and
// a free landing cell. From (5, 3) facing right that cell is (5, 5), just past a target on (5, 4).
bool NormalAttack::canFenShenZhan(const std::string& dir) {
  const General& a = *attacker_;
  if (attackBackCount_ != ATTACK) return false;
  if (!zhuJiaoTalent(a, "攻击")) return false;
  if (!a.isBuBing() && !a.isQiBing()) return false;
  if (draw(1, 5) != 1) return false;
  if (zhuJiaoWins() < 7) return false;
  if (mainTargetRow_ != a.getRow() && mainTargetCol_ != a.getCol()) return false;
  const auto [row, col] = stepCell(a.getRow(), a.getCol(), dir, 2);
  return MapUtils::canPutGeneral(row, col);
}

void NormalAttack::fenShenZhan(const std::string& dir) {
  fenshenzhan_ = true;
  auto self = shared_from_this();
  attacker_->fenShenZhan(dir, [self, dir] {
    const GeneralPtr& a = self->attacker_;
    const GeneralPtr& m = self->mainTarget_;
    // The slash's own wound, outside the strike's records and the cap.
    const int wound = floorInt(0.2 * m->getMaxHp() + GeneralUtils::_calcEstimatedAttackDamge(*a, *m));
    self->loseHp(m, wound);
    // The dash ends two cells on, or back on its own cell when that one was taken meanwhile.
    const auto [row, col] = stepCell(a->getRow(), a->getCol(), dir, 2);
    if (MapUtils::canPutGeneral(row, col)) {
      a->setRowAndCol(row, col);
    } else {
      a->setRowAndCol(a->getRow(), a->getCol());
    }
    a->stand();
    // The strike goes on through the hits and the usual decision, which ends the action once.
    self->showAnimation();
  });
}

// --- the end step ------------------------------------------------------------------

std::function<void()> NormalAttack::endStep() {
  // The returned function owns the strike, which keeps it alive until whoever holds the
  // continuation lets it go.
  auto self = shared_from_this();
  return [self] { self->finish(); };
}

// Every path passes control on: a standing or already handled unit calls next directly, a newly
// fallen one leaves that to checkDie().
void NormalAttack::deathStep(const GeneralPtr& unit, std::function<void()> next) {
  if (!unit->isDie()) {
    next();
    return;
  }
  if (exchange_->hasDeathStep(unit.get())) {
    next();
    return;
  }
  // Recorded before checkDie(), so anything that reaches this unit again while its death plays
  // skips it.
  exchange_->deathStepped.push_back(unit);
  unit->checkDie(std::move(next));
}

void NormalAttack::finish() {
  // A second call would repeat the completion and the clearing of shared state, so it is logged
  // and dropped.
  if (ended_) {
    engine::logError("NormalAttack: the end step of ", attacker_ ? attacker_->getId() : "?", " ran twice");
    return;
  }
  ended_ = true;
  auto self = shared_from_this();
  // The struck units first, then those the side effects brought down elsewhere.
  auto units = core::table::makeList(targets_);
  for (const GeneralPtr& g : fallen_) {
    bool listed = false;
    // The search covers the growing list, so a unit entered twice in fallen_ is still added once.
    // The attacker is left out because its own death step comes after all the others.
    for (const GeneralPtr& t : *units) listed = listed || t == g;
    if (!listed && g != attacker_) units->push_back(g);
  }
  core::table::oneByOne(
      units,
      [self](const GeneralPtr& unit, core::table::Next next, int) {
        // The battle map went away meanwhile: nothing more to show or call.
        if (!present(unit)) return;
        unit->updateBloodBar();
        self->deathStep(unit, std::move(next));
      },
      [self] {
        const GeneralPtr& a = self->attacker_;
        if (present(a)) {
          a->updateBloodBar();
          // The empty continuation means that the steps below do not wait for the attacker's death
          // to finish.
          self->deathStep(a, [] {});
        }
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, std::string(END_REASON));
        // In a counter the striker is not the unit whose turn it is, so the current unit is
        // cleared only when it is this attacker.
        if (present(a) && MapUtils::getCurrentGeneral().get() == a.get()) MapUtils::setCurrentGeneral(nullptr);
        if (self->isRoot_) {
          // The exchange is over: its attack record and the attacker's
          // remaining guided strikes end with it.
          world::WarScratch& war = world::gameData().war;
          // A record that already names another attacker is left untouched.
          if (war.attacker.lock().get() == a.get()) {
            war.attacker.reset();
            war.mainTarget.reset();
            war.targets.clear();
          }
          if (present(a)) {
            // Looked up with find() so that no entry is created for a unit without guided strikes.
            auto it = war.yindao.find(a->getGid());
            if (it != war.yindao.end() && it->second > 0) it->second = 0;
          }
          if (runningExchange().lock() == self->exchange_) runningExchange().reset();
        }
        // Comes last because it may start the next attack: the exchange slot and the record are
        // already cleared by then, and nothing here can wipe what the new attack sets. For an
        // inner strike this is the end step of the strike before it.
        if (auto done = std::move(self->finalCallback_)) done();
      });
}

}  // namespace battle
