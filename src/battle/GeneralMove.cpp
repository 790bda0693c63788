// The battle unit's walks, placing, standing, defence, withdrawal, revival,
// death step, floating texts and numbers, level and class changes.
#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "battle/ItemUse.h"
#include "battle/MapConst.h"
#include "battle/NormalAttack.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/Random.h"
#include "core/TableUtils.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "rules/MapTileInfo.h"
#include "rules/ResPathInfo.h"
#include "ui/TipUtils2.h"
#include "ui/UIConst.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
namespace GDC = world::GeneralDataConst;

namespace {
// The walk's own tween, so that putting a unit back stops it.
constexpr int kWalkTag = 0x3A11;
}  // namespace

// --- walking -----------------------------------------------------------------

void General::move(const Cells& movePath, std::function<void()> callback) {
  // Copied up front because the closing event is built from this name after the walk, when the
  // weak pointer may no longer reach the unit.
  const std::string name = getName();
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, name + " move流程Start");

  // The river sound when the cell stored now (the destination, for the
  // player's and the AI's walks) is a river, else the army's walk sound.
  std::string sound;
  if (getTileName() == TILE_RIVER) {
    sound = RIVER_WALK_SOUND;
  } else if (auto s = model->getProp(GDC::PROP_WALKSOUND).string()) {
    sound = *s;
  }
  // The old handle has to be stopped before the field is overwritten, since the field then speaks
  // for the new walk alone.
  if (walkSound_ != engine::kNoAudio) core::AudioMgr::stopSound(walkSound_);
  walkSound_ = sound.empty() ? engine::kNoAudio : core::AudioMgr::playSound(sound, true);
  // The end step captures this copy, so it stops this walk's own sound even if the unit is gone or
  // a newer walk has replaced the field.
  const engine::AudioHandle handle = walkSound_;

  auto path = core::table::makeList(movePath);
  GeneralWeak weak = self();
  // The steps run one after another: stepTo receives next as its callback, so a cell is begun when
  // the slide to the one before it has arrived. The last function runs after the final cell.
  core::table::oneByOne(
      path,
      [weak, path](const Cell& cell, core::table::Next next, int index) {
        auto g = weak.lock();
        if (!g) return;
        core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, g);
        // The cell each step comes from: the previous cell of the path, and
        // for the first one the cell the move began on.
        int fromRow = g->origRow.value_or(g->getRow());
        int fromCol = g->origCol.value_or(g->getCol());
        // The index counts from 1, hence the offset of 2. On the path (3,4), (3,5), (4,5) the
        // third call has index 3 and reads entry 1, so the step to (4,5) comes from (3,5).
        if (index > 1) {
          fromRow = (*path)[static_cast<std::size_t>(index - 2)].row;
          fromCol = (*path)[static_cast<std::size_t>(index - 2)].col;
        }
        g->setRowAndColOnly2(cell.row, cell.col);
        g->stepTo(cell.row, cell.col, fromRow, fromCol, std::move(next));
      },
      [weak, name, handle, callback = std::move(callback)] {
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, name + " move流程End");
        auto g = weak.lock();
        if (g) core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, g);
        if (handle != engine::kNoAudio) core::AudioMgr::stopSound(handle);
        // Cleared only while it still holds this walk's handle; a walk begun meanwhile has stored
        // its own, which must stay there to be stoppable.
        if (g && g->walkSound_ == handle) g->walkSound_ = engine::kNoAudio;
        if (callback) callback();
      });
}

// Takes a single step outside a path. The facing is worked out from the cell the move began on, or
// from the stored cell if no origin is set.
void General::moveStep(int row, int col, std::function<void()> callback) {
  stepTo(row, col, origRow.value_or(getRow()), origCol.value_or(getCol()), std::move(callback));
}

// Slides the unit to one cell. The from cell serves only to choose the facing; the tween starts
// wherever the node is now. If the unit is already stored on the cell, nothing is played and the
// callback runs at once.
void General::stepTo(int row, int col, int fromRow, int fromCol, std::function<void()> callback) {
  if (row == getRow() && col == getCol()) {
    if (callback) callback();
    return;
  }
  // When no direction comes back, facing and animation stay as they were, but the slide below
  // still takes place.
  if (auto dir = MapUtils::calcDirection(fromRow, fromCol, row, col)) {
    battleModel->setDir(*dir);
    animation->playAction("move_" + *dir, ActionParams::looping());
  }
  GeneralWeak weak = self();
  // The model's cell and the tile mark are written on arrival, not at the start of the slide. The
  // callback sits outside the check on the unit, so a chain waiting on it goes on even if the unit
  // has gone.
  auto arrive = engine::CallFunc::create([weak, row, col, callback = std::move(callback)] {
    if (auto g = weak.lock()) {
      g->battleModel->setRowAndCol(row, col);
      g->refreshMarkTile(row, col);
    }
    if (callback) callback();
  });
  auto step = engine::Sequence::create(engine::MoveTo::create(0.1f, MapUtils::getPosByRowAndCol(row, col)), arrive);
  // The tag is on the whole sequence, so stopping it drops the arrival part too: a cancelled step
  // neither writes its cell nor calls its callback.
  step->setTag(kWalkTag);
  runAction(step);
}

// Puts the unit back on the cell the move began on, and does nothing if no origin is stored. The
// tween is stopped first, otherwise it would go on pulling the node away from the restored
// position.
void General::moveCancel() {
  if (!origRow || !origCol) return;
  stopAllActionsByTag(kWalkTag);
  setRowAndCol(*origRow, *origCol);
  stand();
}

// Keeps at most one mark sprite on the unit, matching the mark of the given cell. A cell without a
// mark clears both the sprite and the stored mark.
void General::refreshMarkTile(int row, int col) {
  const std::string mark = MapUtils::getTileMark(row, col);
  if (mark.empty()) {
    // The parent holds its own reference to the sprite, so resetting the pointer alone would leave
    // the old mark on screen.
    if (tileMarkImg) tileMarkImg->removeFromParent();
    tileMarkImg.reset();
    tileMark.clear();
    return;
  }
  if (tileMarkImg) tileMarkImg->removeFromParent();
  // If no path is found for the mark, the mark itself is used as the image name.
  tileMarkImg = engine::Sprite::create(rules::InfoUtil::getPath(mark, "mapTile").value_or(mark));
  tileMarkImg->setAnchorPoint(engine::Vec2(0, 0));
  addChild(tileMarkImg, CharViewConst::ZORDER_GENERAL_TILE_MARK);
  tileMark = mark;
}

// Places the unit at once, keeping node position, stored cell and tile mark in step. It doesn't
// stop a running walk, which is why moveCancel does that beforehand.
void General::setRowAndCol(int row, int col) {
  setPosition(MapUtils::getPosByRowAndCol(row, col));
  battleModel->setRowAndCol(row, col);
  refreshMarkTile(row, col);
}

// An empty direction keeps the present facing. An injured unit loops the "dead" action instead of
// standing. The callback runs immediately and doesn't wait for the animation.
void General::stand(const std::string& dir, std::function<void()> callback) {
  if (!dir.empty()) battleModel->setDir(dir);
  if (isInjury()) {
    animation->playAction("dead", ActionParams::looping());
  } else {
    animation->playAction("stand_" + facing());
  }
  if (callback) callback();
}

// Plays the defence, then decides whether the attacker strikes again. The callback runs either at
// the end here or by way of the follow-up attack it is handed to, not both.
void General::defense(const std::string& dir, std::function<void()> callback) {
  GeneralWeak weak = self();
  showAnimation("defense", dir, [weak, dir, callback = std::move(callback)]() mutable {
    auto g = weak.lock();
    if (g) g->stand(dir);
    world::WarScratch& war = world::gameData().war;
    // The strong pointer is taken before the reset below, so the attacker can still be examined
    // and used after the shared field is cleared.
    GeneralPtr attacker = asGeneral(war.attacker.lock());
    // Cleared before a follow-up starts, so that its own defence steps find
    // no attacker and the follow-ups end.
    war.attacker.reset();
    if (attacker && attacker->model && attacker->isAlive() && attacker->isVisible()) {
      const std::string profession(attacker->getProfessionType());
      bool followUp = profession == "无畏将";
      // A roll from 1 to 10 passes at 5 or less, so this class follows up about half the time,
      // while the one above does so without a roll.
      if (profession == "勇将") followUp = core::randomInt(1, 10) <= 5;
      if (followUp) {
        // The shared targets are weak pointers; units that no longer exist drop out while this
        // list of strong ones is built.
        GeneralList targets;
        for (const auto& t : war.targets)
          if (auto u = asGeneral(t.lock())) targets.push_back(u);
        GeneralPtr mainTarget = asGeneral(war.mainTarget.lock());
        NormalAttack::start(attacker, mainTarget, std::move(targets), std::move(callback), NormalAttack::FOLLOW_UP);
        // Returning here keeps the callback, already moved into the follow-up, from being used
        // again below.
        return;
      }
    }
    if (callback) callback();
  });
}

// Withdraws the unit without the death chain of checkDie. It counts as dead from the start of the
// fade, but it is hidden and GENERAL_DIE is sent only after the timer, whose 0.4 seconds equal the
// fade's length.
void General::retreat(std::function<void()> callback) {
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, self());
  playOnce("defense_down", nullptr);
  runAction(engine::FadeOut::create(0.4f));
  battleModel->setDie(true);
  GeneralWeak weak = self();
  scheduleOnce(
      [weak, callback = std::move(callback)] {
        if (auto g = weak.lock()) {
          g->setHide(true);
          core::EventMgr::triggerEvent(EC::GENERAL_DIE, g);
        }
        if (callback) callback();
      },
      0.4f, "retreat");
}

// Brings the unit back with a share of its maximum HP, rounded down. The callback runs at once,
// while the figure is still fading in.
void General::reborn(const std::string& dir, std::function<void()> callback) {
  battleModel->addHp(static_cast<int>(std::floor(getMaxHp() * REBORN_SHARE)));
  setHide(false);
  // A withdrawn unit faded out with its children; it comes back whole.
  setOpacity(255);
  showAnimation("stand", dir);
  // Only the figure starts transparent here; the unit node itself is already back at full opacity.
  animation->setOpacity(0);
  animation->runAction(engine::FadeIn::create(0.2f));
  battleModel->setDie(false);
  if (callback) callback();
}

// --- death -------------------------------------------------------------------

void General::checkDie(std::function<void()> callback) {
  // A living unit goes straight to the callback. For a dead one the steps are chained: the plot
  // check, the parting words if there are some, GENERAL_DIE, the death animation, then the
  // callback.
  if (!isDie()) {
    if (callback) callback();
    return;
  }
  const world::GameData& gd = world::gameData();
  // The first event needs both no story and no temp; if either is set, the second is sent.
  const std::string_view event = (!gd.war.story && !gd.temp) ? EC::PLOT_CHECK_CONDTION : EC::PLOT_CHECK_CONDTION2;
  GeneralWeak weak = self();
  // If the unit vanished during the plot check or the dialogue, the event and animation are
  // skipped but the caller still gets its callback.
  std::function<void()> next = [weak, callback] {
    auto g = weak.lock();
    if (!g) {
      if (callback) callback();
      return;
    }
    core::EventMgr::triggerEvent(EC::GENERAL_DIE, g);
    if (g->isVisible()) {
      // The animation takes over the callback; a hidden unit has nothing to play, so the branch
      // below calls it directly.
      g->showAnimation("die", "", callback);
    } else if (callback) {
      callback();
    }
  };
  std::function<void()> continuation = [weak, next] {
    auto g = weak.lock();
    std::optional<std::string> words = g ? g->getPropValue(GDC::PROP_RETREATWORDS).string() : std::nullopt;
    if (g && words && !words->empty() && g->battleModel->isShowRetreatWords()) {
      // The rest of the death step travels with the event, so it waits for whoever handles the
      // dialogue to call it.
      core::EventMgr::triggerEvent(EC::CHAT_DIALOG, g, *words, next);
    } else {
      next();
    }
  };
  // Nothing after this line continues the death step: it goes on when the listener calls the
  // continuation.
  core::EventMgr::triggerEvent(event, continuation, "GeneralPropTest", self());
}

// --- floating texts and numbers ------------------------------------------------

void General::floatText(const std::string& str, float size, float dy) {
  const world::GameData& gd = world::gameData();
  engine::NodePtr parent = gd.mapView.lock();
  // Without a map view the text goes on the running scene; with neither, no text is shown.
  if (!parent) parent = engine::Director::instance().getRunningScenePtr();
  if (!parent) return;
  engine::NodePtr bg = gd.bg.lock();
  // The spot is found in screen coordinates and then converted, because the label hangs on the map
  // view or scene and not on this unit.
  const engine::Vec2 screen =
      bg ? MapUtils::getTouchPosByRowAndCol(getRow(), getCol(), *bg) : convertToWorldSpace(engine::Vec2(0, 0));
  auto label = engine::Label::create(str, ui::FontName, size);
  label->setPosition(parent->convertToNodeSpace(screen) + engine::Vec2(MapConst::BLOCK_WIDTH / 2.f, dy));
  parent->addChild(label, 100);
  label->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::RemoveSelf::create()));
}

// With a block 50 high this text sits 60 above the cell's origin, and the one from showString2
// sits 10 below it.
void General::showString(const std::string& str, float size) { floatText(str, size, MapConst::BLOCK_HEIGHT * 1.2f); }

void General::showString2(const std::string& str, float size) {
  floatText(str, size, -MapConst::BLOCK_HEIGHT * 0.2f);
}

// Shows one number at most. HP comes first, MP is shown only when the HP value is zero or less,
// and with neither positive nothing appears. The two sizes apply to HP alone.
void General::showNumber(int hpValue, int mpValue, float bigSize, float smallSize) {
  engine::LabelPtr label;
  if (hpValue > 0) {
    // With 200 maximum HP a value of 20 keeps the small size and 21 takes the big one.
    const float size = hpValue > getMaxHp() / 10.0 ? bigSize : smallSize;
    label = engine::Label::create(std::to_string(hpValue), ui::FontName, size);
    label->setTextColor(engine::Color4B(255, 64, 64, 255));
  } else if (mpValue > 0) {
    label = engine::Label::create(std::to_string(mpValue), ui::FontName, 16);
    label->setTextColor(engine::Color4B(0, 255, 255, 255));
  } else {
    return;
  }
  label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(0, MapConst::BLOCK_HEIGHT);
  label->setName("hurtValue");
  animation->addChild(label, CharViewConst::ZORDER_GENERAL_HURT);
  label->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), engine::RemoveSelf::create()));
}

void General::showHurtValue(int hpValue, int mpValue) { showNumber(hpValue, mpValue, 19, 17); }

// The number appears together with the animation, while the callback waits until the animation
// ends and the unit stands again.
void General::hurt(int hpValue, int mpValue, std::function<void()> callback) {
  GeneralWeak weak = self();
  playOnce("hurt", [weak, callback = std::move(callback)] {
    if (auto g = weak.lock()) g->stand();
    if (callback) callback();
  });
  // The cap limits what is displayed; no HP is changed here.
  showNumber(std::min(hpValue, MAX_SHOWN_DAMAGE), mpValue, 18, 16);
}

// Works like hurt with another action. Passing zeros, as levelUpEvent and armyUp do, plays the
// action without a number.
void General::excitation(int hpValue, int mpValue, std::function<void()> callback) {
  GeneralWeak weak = self();
  playOnce("excitation", [weak, callback = std::move(callback)] {
    if (auto g = weak.lock()) g->stand();
    if (callback) callback();
  });
  showNumber(std::min(hpValue, MAX_SHOWN_DAMAGE), mpValue, 18, 16);
}

// --- items, level and class ------------------------------------------------------

void General::useItem(const GeneralPtr& target, const std::string& itemId) {
  // The map takes no input until the action has ended (its end lifts the
  // blocker), so the unit cannot be given a second command meanwhile.
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, ItemUse::START_REASON);
  GeneralWeak weak = self();
  // The closing step marks the user's action as done, provided the user still exists.
  ItemUse::start(itemId, self(), target, [weak] {
    if (auto g = weak.lock()) g->makeActionDone();
  });
}

void General::levelUp(int levelAdd, std::function<void()> callback, bool showTip) {
  model->levelUp(levelAdd);
  isShowTip = showTip;
  if (callback) callback();
}

// Reacts only when the id is this unit's and it belongs to the player.
void General::levelUpEvent(const std::string& uid, int, const std::vector<std::string>&) {
  if (uid == getId() && isPlayer()) excitation(0, 0);
}

// The figure is rebuilt only after a real class change. The excitation plays either way and
// carries the callback, so the caller is answered even when no upgrade was possible.
void General::armyUp(std::function<void()> callback) {
  if (model->canArmyUp()) {
    model->armyUp();
    initAnimation();
  }
  excitation(0, 0, std::move(callback));
}

void General::armyUpEvent(const std::string& uid, const std::vector<std::string>& newMagics) {
  if (uid != getId()) return;
  const std::string name = world::shownName(getName());
  ui::TipUtils2::showTip(name + "兵种升级为" + getProfessionName());
  for (const std::string& magic : newMagics) ui::TipUtils2::showTip(name + "学会了[" + magic + "]计策");
}

// For an id of "abc" this gives "abc_stand_down_0.png".
std::string General::getGeneralIcon2(const std::string& id) { return id + "_stand_down_0.png"; }

std::string General::getGeneralIcon() const { return getGeneralIcon2(curAnimationConfig.res); }

std::string_view General::getTileName() const { return MapUtils::getTileName(getRow(), getCol()); }

// The order of the checks matters: a tile nobody can enter keeps the maximum cost even for a unit
// that ignores terrain. Such a unit pays 1 elsewhere, and the others pay their army's cost.
int General::getTileMovementCost(std::string_view tileType) const {
  const rules::MapTileRow* tile = rules::MapTileInfo().find(tileType);
  if (tile && tile->isCannotMove) return rules::LimitValueInfo::Max_Movement_Cost;
  if (isCanMoveIgnoreTile()) return 1;
  return model->getArmyConfig().getMovementCost(tileType);
}

}  // namespace battle
