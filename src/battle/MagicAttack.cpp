// The strategy cast: construction, the cast display and the end of the cast
// (accounting, combo or action end, closing step). The effects on the
// targets are in MagicAttackEffects.cpp.
#include "battle/MagicAttack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/GeneralUtils.h"
#include "battle/Magic.h"
#include "battle/MagicAttackDetail.h"
#include "core/Assert.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/TableUtils.h"
#include "engine/Log.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
using namespace magic_detail;

namespace {

// The special animation stands above the units on the map picture.
constexpr int kSpecialAnimationZ = 100;

}  // namespace

void showHurtViewList(HurtEntries hurters, const GeneralPtr& attacker, std::function<void()> finalCallback) {
  // The panel is what runs finalCallback in the event form. With no handler the event would end
  // there and the cast or item waiting on it would never go on.
  if (core::EventMgr::handlerCount(EC::SHOW_HURT_VIEW) > 0) {
    core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, std::move(hurters), attacker, true, std::move(finalCallback));
    return;
  }
  engine::logError("no result panel: ", hurters.size(), " changes are applied at once");
  core::table::oneByOne(
      std::move(hurters),
      [](const HurtEntry& entry, core::table::Next next) {
        const GeneralPtr& g = entry.general;
        // A unit that is gone is skipped, yet next() must still be called or the rest of the list
        // would stall.
        if (!present(g)) {
          next();
          return;
        }
        const auto& fangju = g->getEquip(world::GeneralDataConst::EQUIP_FANGJU);
        if (g->isPlayer() && fangju && entry.fangjuExp > 0) fangju->addExp(entry.fangjuExp);
        if (entry.mpDamge > 0) g->subMp(entry.mpDamge);
        if (entry.mpDamge < 0) g->addMp(-entry.mpDamge);
        // HP comes last because subHp() takes the continuation. It is called even for a loss of 0,
        // so the walk moves on after an MP-only entry.
        g->subHp(entry.hpDamge, std::move(next));
      },
      std::move(finalCallback));
}

// --- construction ---------------------------------------------------------------

MagicAttack::MagicAttack(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig, GeneralPtr mainTarget,
                         std::function<void()> callback, bool isCalc, DeathSteps deathSteps)
    : magicer_(std::move(magicer)),
      magicConfig_(magicConfig),
      mainTarget_(std::move(mainTarget)),
      hurtType_(magicConfig.hurtType.value_or("")),
      isCalc_(isCalc),
      callback_(std::move(callback)),
      deathSteps_(deathSteps ? std::move(deathSteps) : std::make_shared<std::vector<GeneralWeak>>()) {}

std::shared_ptr<MagicAttack> MagicAttack::start(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig,
                                                GeneralPtr mainTarget, GeneralList targets,
                                                std::function<void()> finalCallback, bool isCalc) {
  return begin(std::move(magicer), magicConfig, std::move(mainTarget), std::move(targets), std::move(finalCallback),
               isCalc, nullptr);
}

// The checks run before construct() puts up the input blocker. The work is split from the
// constructor because construct() uses shared_from_this(), which needs an owning pointer to exist
// already.
std::shared_ptr<MagicAttack> MagicAttack::begin(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig,
                                                GeneralPtr mainTarget, GeneralList targets,
                                                std::function<void()> callback, bool isCalc,
                                                DeathSteps deathSteps) {
  // Bad rows stop here, before anything of the cast has happened.
  core::gameAssert(present(magicer), "施法的武将不存在：" + magicConfig.name);
  if (magicConfig.hurtType == std::optional<std::string>("randomMagic")) {
    core::gameAssert(magicConfig.randomMagics && !magicConfig.randomMagics->empty(),
                     "这一定是要有随机子技能才可以的");
  }
  if (!mainTarget) mainTarget = magicer;
  std::shared_ptr<MagicAttack> self(new MagicAttack(std::move(magicer), magicConfig, std::move(mainTarget),
                                                    std::move(callback), isCalc, std::move(deathSteps)));
  self->construct(std::move(targets));
  return self;
}

void MagicAttack::construct(GeneralList targets) {
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, START_REASON);

  world::GameData& gd = world::gameData();
  // Must be read before lastMagicer is overwritten two lines below; afterwards the comparison
  // would hold for any cast.
  combo_ = asGeneral(gd.lastMagicer.lock()) == magicer_;
  gd.war.fashulianji = combo_;
  gd.lastMagicer = magicer_;

  std::erase_if(targets, [](const GeneralPtr& g) { return !present(g); });
  sortByCell(targets);
  // Cells are noted once here, so the pose direction and the special animation use the starting
  // positions even if a unit moves or goes later.
  magicerRow_ = magicer_->getRow();
  magicerCol_ = magicer_->getCol();
  mainTargetRow_ = mainTarget_->getRow();
  mainTargetCol_ = mainTarget_->getCol();
  // The fallback is tested after absent units are erased, so a list made up only of such units
  // also ends as the main target alone.
  targets_ = targets.empty() ? GeneralList{mainTarget_} : std::move(targets);

  sweepAndPeerless();

  // A negative loss is a gain: this main target gets 30 HP before the cast is shown.
  if (mainTarget_->getProfessionType() == "天神下凡") mainTarget_->subHp(-30);

  showMagic();
}

void MagicAttack::sweepAndPeerless() {
  const world::ProtagonistRecord& zhujiao = world::zhujiao();
  const bool zj = magicer_->isProtagonist();

  // The protagonist's sweep: a seasoned strategist's attack also strikes
  // every opponent in his own attack range.
  if (zhujiao.win >= 7 && magicer_->isFaShi() && hurtType_ == "subHp" && zj && draw(1, 3) == 1) {
    for (const GeneralPtr& g : magicer_->getAttackTargets()) {
      if (!contains(targets_, g)) targets_.push_back(g);
    }
  }

  // Peerless: a quarter of the main target's HP at once.
  const int wushuang = zhujiao.getSkill("无双");
  // The chance in percent is the count times 5 times the skill level: a count of 2 and level 1
  // succeed on draws 1 to 10. The loss is a quarter of maximum HP, not current HP, so 210 gives
  // 52.
  if (zj && !mainTarget_->isProtagonist() && wushuang > 0 &&
      draw(1, 100) <= world::generalWorld().getCOUNT() * 5 * wushuang) {
    mainTarget_->subHp(floorInt(mainTarget_->getMaxHp() * 0.25));
  }
}

// --- the cast display -------------------------------------------------------------

bool MagicAttack::onMap() const { return present(magicer_) && magicer_->isRunning(); }

void MagicAttack::showMagic() {
  auto self = shared_from_this();
  const std::string dir =
      MapUtils::calcDirection(magicerRow_, magicerCol_, mainTargetRow_, mainTargetCol_).value_or("");
  magicer_->showAnimation("attack", dir, [self] {
    self->magicer_->stand();
    // The cast goes on once, when the name tip closes; a tip replaced by
    // another still completes.
    ui::TipUtils::showTip(self->magicConfig_.name, ui::FontColor, [self] {
      // Asked when the tip closes, not when it opens, since the battle may have ended in between.
      if (self->onMap()) self->playEffects();
    });
  });
}

void MagicAttack::playEffects() {
  if (!magicConfig_.sound.empty()) core::AudioMgr::playSound(magicConfig_.sound + ".wav");

  engine::NodePtr bg = world::gameData().bg.lock();
  // Both branches lead to handleMagicType(): at once without an animation or a map node, otherwise
  // from the effect's callback when its last frame is done.
  if (!magicConfig_.specialAnimationConfig || !bg) {
    handleMagicType();
    return;
  }
  auto self = shared_from_this();
  auto effect = Magic::create(&magicConfig_, *magicConfig_.specialAnimationConfig, [self] { self->handleMagicType(); });
  const engine::Vec2 cell = MapUtils::getPosByRowAndCol(mainTargetRow_, mainTargetCol_);
  // Replaces the position set in Magic::init(), which is local to a unit's node; here the parent
  // is the whole map picture.
  effect->setPosition(cell + engine::Vec2(MapConst::BLOCK_WIDTH / 2.f, MapConst::BLOCK_HEIGHT / 2.f));
  bg->addChild(effect, kSpecialAnimationZ);
}

// --- accounting ---------------------------------------------------------------------

int MagicAttack::getMpCost(const General& magicer, const rules::MagicInfoRow& magicConfig) {
  // A price of 15 at a rate of 0.5 is 7.5, charged as 7.
  return floorInt(magicConfig.getMpCost() * magicer.getMagicCostRate());
}

void MagicAttack::showAttackView() {
  // Positive changes are losses for the caster. With a price of 10 and "addMp" on a target that
  // loses 25 MP, the change is 10 - 25 = -15, so at a rate of 1 the caster gains 15. An uncounted
  // cast pays no price but still gets the drain.
  double mpChange = isCalc_ ? magicConfig_.getMpCost() : 0;
  double hpChange = 0;
  if (targetsInfo_.size() == 1) {
    const targetInfo& only = targetsInfo_.front();
    const std::string selfType = magicConfig_.selfType.value_or("");
    if (selfType == "addMp") mpChange -= only.mpDamge;
    if (selfType == "addHp") hpChange = -only.hpDamge;
    if (selfType == "subHp") hpChange = -2.0 * only.mpDamge;
  }
  mpChange *= magicer_->getMagicCostRate();

  const int mp = floorInt(mpChange);
  const int hp = floorInt(hpChange);
  if (mp != 0) magicer_->subMp(mp);
  if (hp != 0) magicer_->subHp(hp);

  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, mainTarget_);

  world::GeneralBattleData& casterRecord = *magicer_->battleModel;
  for (targetInfo& info : targetsInfo_) {
    const GeneralPtr& g = info.general;
    if (!present(g)) continue;
    // Written back through the reference, so the gauges below use the capped loss. Gains are
    // negative and pass unchanged.
    info.hpDamge = std::min(info.hpDamge, MAX_DAMAGE);
    // A random strike's loss has already been applied by the result panel; taking it here too
    // would count it twice. It still feeds the gauges.
    if (!info.isRandomStrike && info.hpDamge != 0) g->subHp(info.hpDamge);
    if (!info.isRandomStrike && info.mpDamge != 0) g->subMp(info.mpDamge);
    const int maxHp = g->getMaxHp();
    if (maxHp > 0 && info.hpDamge != 0) {
      // A loss of 50 from a maximum of 200 is a share of 0.25: 75 for the target's nuqi and 25 for
      // the caster's ruiqi, before gauge(). A heal has a negative share and lowers both.
      const double share = static_cast<double>(info.hpDamge) / maxHp;
      g->battleModel->nuqi = gauge(g->battleModel->nuqi + floorInt(share * 300));
      casterRecord.ruiqi = gauge(casterRecord.ruiqi + floorInt(share * 100));
    }
  }

  // Measured on the applied changes, so that a unit this cast killed counts
  // as killed.
  if (magicer_->isPlayer() && isCalc_) {
    std::vector<TargetResult> results;
    results.reserve(targetsInfo_.size());
    for (const targetInfo& info : targetsInfo_) results.push_back({info.general.get(), info.isHited});
    magicer_->addExp(GeneralUtils::calcExp(*magicer_, results));
  }

  handleAgainAttack();
}

bool MagicAttack::wantsCombo() const {
  if (magicer_->hasTF("法术连击A") && draw(1, 10) <= 6) return true;
  if (magicer_->hasTF("法术连击B") && draw(1, 10) <= 4) return true;
  if (magicer_->hasTF("法术连击C") && draw(1, 10) <= 2) return true;
  return magicer_->isProtagonist() && draw(1, 20) <= world::zhujiao().getSkill("风暴") * 3;
}

void MagicAttack::handleAgainAttack() {
  auto self = shared_from_this();
  auto closing = [self] { self->finalCallback(); };
  if (magicConfig_.name == RAGE_BURST || magicConfig_.name == SPIRIT_BURST) {
    closing();
    return;
  }
  // lastMagicer still names the caster here, so the new cast sees itself as a combo and this test
  // stops a third. The repeat ends the caster's action itself; the first cast then just closes, so
  // the action ends once.
  if (!combo_ && wantsCombo()) {
    // The whole cast once more; this one waits for it and then closes.
    begin(magicer_, magicConfig_, mainTarget_, targets_, closing, isCalc_, deathSteps_);
    return;
  }
  if (isCalc_) {
    magicer_->makeActionDone(closing);
  } else {
    closing();
  }
}

// --- closing step ---------------------------------------------------------------------

void MagicAttack::finalCallback() {
  // A copy, so that getTargets() keeps the cast's own list. The contains() tests keep the main
  // target and the caster from being checked twice.
  GeneralList tested = targets_;
  if (!contains(tested, mainTarget_)) tested.push_back(mainTarget_);
  if (!contains(tested, magicer_)) tested.push_back(magicer_);

  auto self = shared_from_this();
  core::table::oneByOne(
      std::move(tested),
      [self](const GeneralPtr& g, core::table::Next next) {
        // A combo and its first cast test the same units: one death step each.
        if (!present(g) || (g->isDie() && stepped(*self->deathSteps_, g))) {
          next();
          return;
        }
        // Recorded before checkDie(), in the list shared along the chain. The combo closes first,
        // so a unit it finds dead is skipped when the first cast closes; living units are checked
        // again.
        if (g->isDie()) self->deathSteps_->push_back(g);
        g->checkDie(std::move(next));
      },
      [self] {
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, END_REASON);
        if (MapUtils::getCurrentGeneral() == self->magicer_) MapUtils::setCurrentGeneral(nullptr);
        // Without this, the same caster's next separate cast would count as a combo. The callback
        // runs last, so a cast it starts finds this cleared.
        world::gameData().lastMagicer.reset();
        auto callback = std::move(self->callback_);
        self->callback_ = nullptr;
        if (callback) callback();
      });
}

}  // namespace battle
