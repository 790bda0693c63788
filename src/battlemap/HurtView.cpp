// The result panels: the short panel of friend and enemy units and the
// player units' panel.
#include "battlemap/HurtView.h"

#include <algorithm>
#include <utility>

#include "battle/GeneralUtils.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Actions.h"
#include "engine/DrawNode.h"
#include "ui/UIConst.h"
#include "world/GeneralDataConst.h"

namespace battlemap {

namespace EC = core::EventConst;
namespace GDC = world::GeneralDataConst;
using engine::Vec2;

namespace {

// The tag of a panel's running timeline.
constexpr int kRunTag = 0x4855;
// The share of the change shown at each tenth of a second.
constexpr double kShares[] = {0.3, 0.6, 1.0};

// Falls back to 100 when no limit is defined for "exp", so the bar has a maximum to measure
// against.
int experienceCap() { return battle::GeneralUtils::getPropMaxLimit("exp").value_or(100); }

}  // namespace

// ---- the shared run -----------------------------------------------------------------------

void HurtViewBase::enqueue(std::function<void()> start) {
  // Starts at once when the panel is idle and nothing waits. Testing the queue too keeps the
  // order: a newcomer cannot overtake a waiting run in the moment between two runs.
  if (!running_ && pending_.empty()) {
    start();
    return;
  }
  pending_.push_back(std::move(start));
}

// A start that begins a run sets running_ and ends the loop. One that returns without a run, as
// with a null unit, leaves it false, so the loop goes on to the next instead of stalling the
// queue.
void HurtViewBase::pump() {
  while (!running_ && !pending_.empty()) {
    // Taken out of the queue before it is called, because the call may add entries or come back
    // into this method.
    std::function<void()> start = std::move(pending_.front());
    pending_.pop_front();
    start();
  }
}

void HurtViewBase::updateProgress(double damge, double currentValue, double maxValue, std::string_view prop) {
  // A negative damge raises the value: 80 of 100 with -40 gives 120, clamped to 100. The inner max
  // keeps the upper bound from dropping below the lower one, which std::clamp does not allow. A
  // prop other than "hp" or "mp" changes nothing.
  const double value = std::clamp(currentValue - damge, 0.0, std::max(0.0, maxValue));
  if (prop == "hp") {
    hpLabel->setString(valueText(value, maxValue));
    hpProgress->setPercent(percentOf(value, maxValue));
  } else if (prop == "mp") {
    mpLabel->setString(valueText(value, maxValue));
    mpProgress->setPercent(percentOf(value, maxValue));
  }
}

// Plays one change: steps at t, 2t and 3t, then the hide event and finish at 4t. Until finish
// runs, the HP and MP changes exist just on the panel and not on the unit. It begins immediately,
// so waiting for an earlier run is the job of enqueue.
void HurtViewBase::startRun(Run run) {
  run_ = std::move(run);
  running_ = true;
  stopActionByTag(kRunTag);
  const float t = ui::SHORT_ANIMATION_TIME;
  auto self = std::static_pointer_cast<HurtViewBase>(shared_from_this());
  // The panel holds the timeline, so a strong pointer inside it would keep the panel alive through
  // its own action. With a weak one a step that fires after the panel is gone does nothing.
  std::weak_ptr<HurtViewBase> weak = self;
  auto stepAt = [weak](int k) {
    return engine::CallFunc::create([weak, k] {
      if (auto v = weak.lock()) v->step(k);
    });
  };
  // Numbers this run so that the last callback can tell it from a successor that has taken its
  // place.
  const int serial = ++runSerial_;
  auto timeline = engine::Sequence::create(
      {engine::DelayTime::create(t), stepAt(1), engine::DelayTime::create(t), stepAt(2), engine::DelayTime::create(t),
       stepAt(3), engine::DelayTime::create(t), engine::CallFunc::create([weak, serial] {
         auto v = weak.lock();
         if (!v || !v->running_ || v->runSerial_ != serial) return;
         // The map view hides the panel on this event; the change is applied
         // after it.
         v->ending_ = true;
         core::EventMgr::triggerEvent(v->hideEvent());
         v->ending_ = false;
         // Listeners of the event may have ended this run and begun another. The number is
         // therefore checked again: without it, finish would cut the new run short and apply its
         // change early.
         if (v->running_ && v->runSerial_ == serial) v->finish();
       })});
  timeline->setTag(kRunTag);
  runAction(timeline);
}

// Can be called at any time. Hiding in the middle of a run skips the remaining steps but still
// applies the whole change and runs the callback, so no damage is lost. With no run going it just
// hides the panel.
void HurtViewBase::hide() {
  stopActionByTag(kRunTag);
  setVisible(false);
  // At the end of its own run the panel applies the change itself, after
  // the event; a panel hidden before that ends its run here.
  if (!ending_) finish();
}

// The sign picks the call, so each one receives a positive amount: 5 takes 5 MP, -5 gives 5, and 0
// calls neither.
void HurtViewBase::applyMp(battle::General& general, int mpDamge) const {
  if (mpDamge > 0) general.subMp(mpDamge);
  if (mpDamge < 0) general.addMp(-mpDamge);
}

// Ends the run once: running_ is cleared at the start, so a nested call through hide returns at
// once. The HP change comes last because it carries the callback onward and may set off much more.
void HurtViewBase::finish() {
  if (!running_) return;
  auto self = shared_from_this();  // the unit's HP change may take the map down
  running_ = false;
  stopActionByTag(kRunTag);
  setVisible(false);
  // The run is moved to a local and run_ is reset before outside code is called, since the
  // callback may start a new run that fills run_ again.
  Run run = std::move(run_);
  run_ = Run{};
  // An empty callback is replaced by one that does nothing, so subHp and the direct call below
  // both get something they can call.
  std::function<void()> callback = run.callback ? std::move(run.callback) : [] {};
  if (run.general) {
    // MP goes first so that it is already settled when the HP change and its callback take effect.
    applyMp(*run.general, run.mpDamge);
    run.general->subHp(run.hpDamge, std::move(callback));
  } else {
    callback();
  }
  // Comes after the change so that the next waiting run reads the unit's updated values. If the
  // callback has begun a run already, pump leaves the queue alone.
  pump();
}

// ---- GeneralHurtView ------------------------------------------------------------------------

std::shared_ptr<GeneralHurtView> GeneralHurtView::create() { return engine::make<GeneralHurtView>(); }

bool GeneralHurtView::init() {
  if (!HurtViewBase::init()) return false;
  hpNode->setPositionY(hpNode->getPositionY() - 10);
  mpNode->setPositionY(mpNode->getPositionY() - 20);
  return true;
}

void GeneralHurtView::initFromGeneral(const battle::GeneralPtr& general, int hpDamge, int mpDamge,
                                      std::function<void()> callback) {
  // Without a unit there is nothing to show, but the callback still runs so that whatever waits
  // for it goes on.
  if (!general) {
    if (callback) callback();
    return;
  }
  fillBasic(*general);
  // The steps count from these fixed values, not from the unit, whose HP and MP may change in the
  // meantime.
  startHp_ = general->getCurrentHp();
  startMp_ = general->getCurrentMp();
  startRun(Run{general, hpDamge, mpDamge, std::move(callback)});
}

// Takes k from 1 to 3 and shows that share of the whole change, measured from the start. With 80
// HP and a damge of 50 the panel shows 65, 50 and 30. It does nothing once the run has been
// cleared.
void GeneralHurtView::step(int k) {
  if (!run_.general) return;
  const double share = kShares[k - 1];
  updateProgress(share * run_.hpDamge, startHp_, run_.general->getMaxHp(), "hp");
  updateProgress(share * run_.mpDamge, startMp_, run_.general->getMaxMp(), "mp");
}

std::string_view GeneralHurtView::hideEvent() const { return EC::HIDE_ENEMY_HURT_VIEW; }

// ---- PlayerHurtView -------------------------------------------------------------------------

std::shared_ptr<PlayerHurtView> PlayerHurtView::create() { return engine::make<PlayerHurtView>(); }

bool PlayerHurtView::init() {
  if (!HurtViewBase::init()) return false;
  // Both rows move up by 15 to make room for the EXP row at 38 and the equipment row at 14.
  hpNode->setPositionY(hpNode->getPositionY() + 15);
  mpNode->setPositionY(mpNode->getPositionY() + 15);

  const float w = panelWidth();
  // Same share and left edge as the base's bars, so that the EXP bar lines up with those of HP and
  // MP.
  const float barWidth = 0.6f * w;
  const float barLeft = 24;

  // The EXP row.
  auto expNode = engine::Node::create();
  expNode->setPosition(0, 38);
  addChild(expNode);
  auto expIcon = engine::Sprite::create(EXP_ICON);
  if (expIcon->getContentSize().width > 0) expIcon->setScale(16 / expIcon->getContentSize().width);
  expIcon->setPosition(12, 0);
  expNode->addChild(expIcon);
  auto backdrop = engine::DrawNode::create();
  backdrop->drawSolidRect(Vec2(barLeft, -BAR_HEIGHT / 2), Vec2(barLeft + barWidth, BAR_HEIGHT / 2), ui::BlackColor);
  expNode->addChild(backdrop);
  expProgress = engine::widgets::LoadingBar::create(EXP_FG, 0);
  expProgress->setScale9Enabled(true);
  expProgress->setCapInsets(engine::Rect(0, 0, 8, 8));
  expProgress->setContentSize(engine::Size(barWidth, BAR_HEIGHT));
  expProgress->setAnchorPoint(Vec2(0, 0.5f));
  expProgress->setPosition(barLeft, 0);
  expNode->addChild(expProgress);
  expLabel = addText(*expNode, "0 / 100", Vec2(1, 0.5f), Vec2(barLeft + barWidth, 0));
  expLabel->enableOutline(engine::Color4B(ui::FontColor), 1);

  // The weapon and armour row.
  auto icon = [this](const char* file, float x) {
    auto sprite = engine::Sprite::create(file);
    if (sprite->getContentSize().width > 0) sprite->setScale(16 / sprite->getContentSize().width);
    sprite->setPosition(x, 14);
    // Icons and figures of the equipment row stay hidden until updateWuqiAndFangjuExp finds a
    // piece worn.
    sprite->setVisible(false);
    addChild(sprite);
    return sprite;
  };
  wuqiSprite = icon(WUQI_ICON, 12);
  wuqiLabel = addText(*this, "0", Vec2(0, 0.5f), Vec2(24, 14));
  wuqiLabel->setVisible(false);
  fangjuSprite = icon(FANGJU_ICON, w / 2 + 12);
  fangjuLabel = addText(*this, "0", Vec2(0, 0.5f), Vec2(w / 2 + 24, 14));
  fangjuLabel->setVisible(false);
  return true;
}

// Experience is given to the unit and its equipment right here, while HP and MP wait for the end
// of the run. The old experience therefore has to be read first and the panel filled afterwards.
void PlayerHurtView::initFromGeneral(const battle::GeneralPtr& unit, int hpDamge, int mpDamge, int exp, int wuqiExp,
                                     int fangjuExp, std::function<void()> callback) {
  if (!unit) {
    if (callback) callback();
    return;
  }
  // Kept for updateWuqiAndFangjuExp, which reads the battle record through it.
  general = unit;
  const world::GeneralExp e0 = unit->getCurrentExp();
  expIsMax_ = e0.isMax();
  startExp_ = e0.value();
  // A negative amount counts as 0, so the EXP bar does not run backwards.
  exp_ = std::max(exp, 0);

  // The experience is given before anything is shown: a level-up shows at
  // once with its new level and maxima.
  if (exp > 0) unit->addExp(exp);
  const auto& wuqi = unit->getEquip(GDC::EQUIP_WUQI);
  const auto& fangju = unit->getEquip(GDC::EQUIP_FANGJU);
  if (wuqi && wuqiExp > 0) wuqi->addExp(wuqiExp);
  if (fangju && fangjuExp > 0) fangju->addExp(fangjuExp);

  fillBasic(*unit);
  // Read after the experience was given, so the steps start from the same figures that fillBasic
  // has just shown.
  startHp_ = unit->getCurrentHp();
  startMp_ = unit->getCurrentMp();
  // The flag dates from before the grant: a unit already at its limit shows "Max" for the whole
  // run, and updateProgress leaves its EXP row alone.
  if (expIsMax_) {
    expLabel->setString("Max");
    expProgress->setPercent(100);
  } else {
    expLabel->setString(valueText(startExp_, experienceCap()));
    expProgress->setPercent(percentOf(startExp_, experienceCap()));
  }
  updateWuqiAndFangjuExp(wuqi, fangju);
  startRun(Run{unit, hpDamge, mpDamge, std::move(callback)});
}

// Shows a piece's icon and figure when the slot holds one that exists. The figures are ruiqi and
// nuqi from the battle record, not the experience of the pieces; without a record the labels keep
// their last text.
void PlayerHurtView::updateWuqiAndFangjuExp(const world::GeneralData::EquipPtr& equipWuqi,
                                            const world::GeneralData::EquipPtr& equipFangju) {
  const bool hasWuqi = equipWuqi && equipWuqi->isExisted();
  const bool hasFangju = equipFangju && equipFangju->isExisted();
  const auto* record = general ? general->battleModel.get() : nullptr;
  wuqiSprite->setVisible(hasWuqi);
  wuqiLabel->setVisible(hasWuqi);
  if (hasWuqi && record) wuqiLabel->setString(std::to_string(record->ruiqi));
  fangjuSprite->setVisible(hasFangju);
  fangjuLabel->setVisible(hasFangju);
  if (hasFangju && record) fangjuLabel->setString(std::to_string(record->nuqi));
}

// Adds "exp" to the properties the base handles and passes the rest on to it.
void PlayerHurtView::updateProgress(double damge, double currentValue, double maxValue, std::string_view prop) {
  if (prop != "exp") {
    HurtViewBase::updateProgress(damge, currentValue, maxValue, prop);
    return;
  }
  if (expIsMax_) return;
  const double value = std::clamp(currentValue - damge, 0.0, std::max(0.0, maxValue));
  expLabel->setString(valueText(value, maxValue));
  expProgress->setPercent(percentOf(value, maxValue));
}

void PlayerHurtView::step(int k) {
  if (!run_.general) return;
  const double share = kShares[k - 1];
  updateProgress(share * run_.hpDamge, startHp_, run_.general->getMaxHp(), "hp");
  updateProgress(share * run_.mpDamge, startMp_, run_.general->getMaxMp(), "mp");
  // The amount is negated because updateProgress subtracts. Starting at 80 with 30 gained and a
  // cap of 100, the row shows 89, 98 and then 100, as 110 is clamped; it stays full there even
  // when the unit has gained a level.
  updateProgress(-share * exp_, startExp_, experienceCap(), "exp");
  // The equipment figures are read again at the second step, so a change to the record since the
  // start of the run appears partway through.
  if (k == 2)
    updateWuqiAndFangjuExp(run_.general->getEquip(GDC::EQUIP_WUQI), run_.general->getEquip(GDC::EQUIP_FANGJU));
}

std::string_view PlayerHurtView::hideEvent() const { return EC::HIDE_PLAYER_HURT_VIEW; }

}  // namespace battlemap
