// The story-scene player's commands and guards: the stage and its actors,
// portraits and words, the world state, the flow and the sound.
#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "storyscene/RPlotConst.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotRunner.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"
#include "ui/TouchNode.h"
#include "ui/UIConst.h"
#include "world/GameData.h"

namespace storyscene {

namespace {
namespace EC = core::EventConst;

constexpr float kMiddleTime = 0.2f;  // the middle animation time
constexpr const char* kLead = "Kestrin";

// Arguments are counted from 1. One that is missing or yields no string reads as "", so callers
// cannot tell it from an empty text.
std::string text(const core::Value& args, int i) { return args.get(i).string().value_or(""); }
// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. An
// argument that yields no number reads as 0.
int whole(const core::Value& args, int i) {
  const auto n = args.get(i).number();
  return n ? static_cast<int>(std::lround(*n)) : 0;
}
// An element that yields no string still takes its place as "", so entry i - 1 of the result
// matches element i of the list.
std::vector<std::string> texts(const core::Value& list) {
  std::vector<std::string> out;
  if (!list.isTable()) return out;
  const std::size_t n = list.length();
  for (std::size_t i = 1; i <= n; ++i) out.push_back(list.get(static_cast<std::int64_t>(i)).string().value_or(""));
  return out;
}
// Closes the gap by moving the later elements down, then drops the last: removing 2 from [a, b, c,
// d] gives [a, c, d, d], then [a, c, d]. A position outside 1..n changes nothing, so callers may
// pass pos + 1 at the end of a list.
void removeAt(core::Value& list, int pos) {
  const int n = static_cast<int>(list.length());
  if (pos < 1 || pos > n) return;
  for (int i = pos; i < n; ++i) list.set(i, list.get(i + 1));
  list.erase(n);
}

// A once-only wrapper: a second call (two bars answering one event) is ignored.
Next once(Next fn) {
  // The callback sits behind a shared pointer because copying a std::function copies its callable;
  // this way all copies of the wrapper use up the same single call.
  auto left = std::make_shared<Next>(std::move(fn));
  return [left] {
    if (!*left) return;
    // Taken out and cleared before it is called, so a callback that gets back to this wrapper
    // while it runs finds nothing left to call.
    Next f = std::move(*left);
    *left = nullptr;
    f();
  };
}

}  // namespace

const std::map<std::string, RPlotRunner::Command, std::less<>>& RPlotRunner::commands() {
  // A handler gets its arguments, the continuation, the list its item stands in and its position
  // there. The script goes on when the handler calls next, at once or when an animation or a tap
  // is done; an early return that forgets it stops the scene. cmdPlotJump leaves it out on
  // purpose.
  static const std::map<std::string, Command, std::less<>> table = {
      {"LoadBackground", &RPlotRunner::cmdLoadBackground},
      {"RolePlay", &RPlotRunner::cmdRolePlay},
      {"RoleMove", &RPlotRunner::cmdRoleMove},
      {"RoleDisappear", &RPlotRunner::cmdRoleDisappear},
      {"RoleAction", &RPlotRunner::cmdRoleAction},
      {"RoleChangeDirection", &RPlotRunner::cmdRoleChangeDirection},
      {"RoleChange", &RPlotRunner::cmdRoleChange},
      {"PlayAnimation", &RPlotRunner::cmdPlayAnimation},
      {"HeadPortraitPlay", &RPlotRunner::cmdHeadPortraitPlay},
      {"HeadPortraitMove", &RPlotRunner::cmdHeadPortraitMove},
      {"HeadPortraitDisappear", &RPlotRunner::cmdHeadPortraitDisappear},
      {"HeadChange", &RPlotRunner::cmdHeadChange},
      {"SceneIntroduce", &RPlotRunner::cmdSceneIntroduce},
      {"Tip", &RPlotRunner::cmdTip},
      {"Dialog", &RPlotRunner::cmdDialog},
      {"ChoiceDialog", &RPlotRunner::cmdChoiceDialog},
      {"SceneDialog", &RPlotRunner::cmdSceneDialog},
      {"RSetTitle", &RPlotRunner::cmdRSetTitle},
      {"RShowSceneName", &RPlotRunner::cmdRShowSceneName},
      {"Delay", &RPlotRunner::cmdDelay},
      {"ShowMenu", &RPlotRunner::cmdShowMenu},
      {"PlotJump", &RPlotRunner::cmdPlotJump},
      {"RoleAddOrLevel", &RPlotRunner::cmdRoleAddOrLevel},
      {"AddRoleInfo", &RPlotRunner::cmdAddRoleInfo},
      {"AddCareerism", &RPlotRunner::cmdAddCareerism},
      {"VarSet", &RPlotRunner::cmdVarSet},
      {"AddItem", &RPlotRunner::cmdAddItem},
      {"FightGeneralsInfo", &RPlotRunner::cmdFightGeneralsInfo},
      {"GameWin", &RPlotRunner::cmdGameWin},
      {"PlaySound", &RPlotRunner::cmdPlaySound},
      {"PlayMusic", &RPlotRunner::cmdPlayMusic},
      {"RolePressedTest", &RPlotRunner::cmdRolePressedTest},
      {"FightButtonPressedTest", &RPlotRunner::cmdFightButtonPressedTest},
  };
  return table;
}

const std::map<std::string, RPlotRunner::Guard, std::less<>>& RPlotRunner::guards() {
  // Guards also get the list and position they stand at: VarTest files its result under its own
  // item and Else looks for the block before its own. CareerismTest uses neither.
  static const std::map<std::string, Guard, std::less<>> table = {
      {"VarTest", &RPlotRunner::conditionVarTest},
      {"CareerismTest", &RPlotRunner::conditionCareerismTest},
      {"Else", &RPlotRunner::conditionElse},
  };
  return table;
}

// ---- stage and actors -----------------------------------------------------------

void RPlotRunner::cmdLoadBackground(const core::Value& args, Next next, core::Value, int) {
  clearPlotObjs();
  const std::string path = BACKGROUND_FOLDER + text(args, 1) + ".jpg";
  bg_ = engine::Sprite::create(path);
  // An empty sprite takes the place of a picture that cannot be created, so bg_ is set for the
  // commands that need a stage.
  if (!bg_) bg_ = engine::Sprite::create();
  mapSize_ = bg_->getContentSize();
  // The default size keeps the scale divisions below away from zero and gives portraits a height
  // to be placed by.
  if (mapSize_.width <= 0 || mapSize_.height <= 0) {
    engine::logError("stage picture ", path, " is missing");
    mapSize_ = engine::Size(DEFAULT_MAP_WIDTH, DEFAULT_MAP_HEIGHT);
    bg_->setContentSize(mapSize_);
  }
  const engine::Size screen = engine::Director::instance().getWinSize();
  bg_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  bg_->setPosition(screen.width / 2, screen.height / 2);
  // Each axis is stretched on its own to fill the screen: a picture 640 wide on a screen 1280 wide
  // gets a scale of 2. Children of bg_ are therefore placed in picture units, not screen units.
  bg_->setScaleX(screen.width / mapSize_.width);
  bg_->setScaleY(screen.height / mapSize_.height);
  // Touches on the stage go no further.
  auto holder = ui::TouchNode::create();
  holder->setContentSize(screen);
  holder->addChild(bg_);
  holder_ = holder;
  addChild(holder_, STAGE_Z);
  next();
}

void RPlotRunner::cmdRolePlay(const core::Value& args, Next next, core::Value, int) {
  // Actors are created on the background, so a script has to load one first. Without it the actor
  // is left out and the scene goes on.
  if (!bg_) {
    engine::logError("RolePlay before any background: ", text(args, 5));
    next();
    return;
  }
  const std::string roleName = text(args, 1);
  const int col = whole(args, 2), row = whole(args, 3);
  const std::string roleId = text(args, 5);
  auto actor = RPlotRole::create(roleName, col, row, text(args, 4), bg_);
  actor->setPosition(gridPoint(col, row));
  // An id names one actor at a time. The earlier holder leaves the stage before its entry is
  // overwritten, as afterwards the map could no longer reach it.
  if (auto old = role(roleId)) old->removeFromParent();
  roles_[roleId] = actor;
  // A missing action reads as 0, and a negative one is raised to 0.
  actor->playAction(std::max(0, whole(args, 6)));
  next();
}

void RPlotRunner::cmdRoleMove(const core::Value& args, Next next, core::Value, int) {
  // A merge group: the argument lists of consecutive RoleMove items.
  const int n = static_cast<int>(args.length());
  // Counts the moves still open. It starts at the full number, so a move that ends at once cannot
  // bring it to 0 while later items have yet to be started. With three items, one of them without
  // an actor, it drops to 2 during the loop and next runs when the other two have arrived.
  auto left = std::make_shared<int>(n);
  auto done = std::make_shared<Next>(once(std::move(next)));
  auto finishOne = [left, done] {
    if (--*left == 0) (*done)();
  };
  // With no moves nothing would ever count down, so an empty group goes on by itself.
  if (n == 0) {
    (*done)();
    return;
  }
  for (int i = 1; i <= n; ++i) {
    const core::Value& e = args.get(i);
    auto actor = role(text(e, 1));
    if (!actor) {
      // A missing actor still counts as finished; otherwise the group would never reach 0 and the
      // scene would hang.
      finishOne();
      continue;
    }
    const std::string dir = text(e, 2);
    // The callback is handed to the actor itself, so it holds the actor weakly rather than keeping
    // it alive.
    std::weak_ptr<RPlotRole> weak = actor;
    actor->move(whole(e, 3), whole(e, 4), [weak, dir, finishOne] {
      if (auto a = weak.lock()) a->playAction(0, nullptr, dir);
      // Called even when the actor is gone by then, so the others of the group are not left
      // waiting.
      finishOne();
    });
  }
}

void RPlotRunner::cmdRoleDisappear(const core::Value& args, Next next, core::Value, int) {
  const std::string roleId = text(args, 1);
  auto actor = role(roleId);
  if (!actor) {
    next();
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  std::weak_ptr<RPlotRole> who = actor;
  actor->disappear([weak, who, roleId, next] {
    if (auto self = std::static_pointer_cast<RPlotRunner>(weak.lock())) {
      auto it = self->roles_.find(roleId);
      // The id may have passed to another actor by the time this one has gone; the entry is erased
      // only if it still holds this one.
      if (it != self->roles_.end() && it->second == who.lock()) self->roles_.erase(it);
    }
    next();
  });
}

void RPlotRunner::cmdRoleAction(const core::Value& args, Next next, core::Value, int) {
  if (auto actor = role(text(args, 1))) actor->playAction(whole(args, 2));
  next();
}

void RPlotRunner::cmdRoleChangeDirection(const core::Value& args, Next next, core::Value, int) {
  // The script gives the direction before the action, while playAction takes the action first.
  if (auto actor = role(text(args, 1))) actor->playAction(whole(args, 3), nullptr, text(args, 2));
  next();
}

void RPlotRunner::cmdRoleChange(const core::Value& args, Next next, core::Value, int) {
  const std::string name = text(args, 1);
  if (RoleRow* row = RPlotRoleInfo::findExact(name)) {
    // The shared row is changed in place, and the actors in roles_ are not touched here. The
    // division is a whole one: 7 gives 3.
    row->res = whole(args, 2) / 2;
  } else {
    engine::logError("RoleChange of a role without a row: ", name);
  }
  next();
}

void RPlotRunner::cmdPlayAnimation(const core::Value&, Next next, core::Value, int) { next(); }

// ---- portraits and words --------------------------------------------------------

void RPlotRunner::cmdHeadPortraitPlay(const core::Value& args, Next next, core::Value, int) {
  const std::string roleName = text(args, 1);
  const std::string headId = text(args, 4);
  const RoleRow* row = RPlotRoleInfo::find(roleName);
  // A portrait needs the background as its parent and a row for its role; without either it is
  // logged and skipped, and the scene goes on.
  if (!bg_ || !row) {
    engine::logError("HeadPortraitPlay without ", bg_ ? "a role row: " : "a background: ", roleName);
    next();
    return;
  }
  auto head = engine::Sprite::create(RPlotRoleInfo::portrait(roleName));
  if (!head) head = engine::Sprite::create();
  head->setAnchorPoint(engine::Vec2(0, 1));
  // The script measures y downwards from the top of the picture, the engine upwards from the
  // bottom. With a height of 600, y = 40 becomes 560, and the anchor (0, 1) puts the portrait's
  // top left corner there.
  head->setPosition(static_cast<float>(whole(args, 2)), mapSize_.height - static_cast<float>(whole(args, 3)));
  // It has to start invisible, or it would show at full strength before the fade-in begins.
  head->setOpacity(0);
  bg_->addChild(head);
  head->runAction(engine::FadeIn::create(kMiddleTime));
  // A portrait already shown under this id is taken off the stage before its entry is overwritten,
  // as for actors in cmdRolePlay.
  if (auto it = heads_.find(headId); it != heads_.end() && it->second) it->second->removeFromParent();
  heads_[headId] = head;
  after(kMiddleTime, std::move(next));
}

void RPlotRunner::cmdHeadPortraitMove(const core::Value& args, Next next, core::Value, int) {
  auto it = heads_.find(text(args, 1));
  if (it == heads_.end() || !it->second) {
    next();
    return;
  }
  // The target is turned from top-based to bottom-based y as in cmdHeadPortraitPlay. The wait
  // below is as long as the move, so the next command finds the portrait in place.
  it->second->runAction(engine::MoveTo::create(
      kMiddleTime, engine::Vec2(static_cast<float>(whole(args, 2)), mapSize_.height - static_cast<float>(whole(args, 3)))));
  after(kMiddleTime, std::move(next));
}

void RPlotRunner::cmdHeadPortraitDisappear(const core::Value& args, Next next, core::Value, int) {
  const std::string headId = text(args, 1);
  auto it = heads_.find(headId);
  if (it == heads_.end() || !it->second) {
    next();
    return;
  }
  engine::SpritePtr head = it->second;
  head->runAction(engine::FadeOut::create(kMiddleTime));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  std::weak_ptr<engine::Sprite> which = head;
  // The portrait stays in heads_ until its fade is over. The entry is then erased only if it still
  // holds this portrait, and next runs even if the runner is gone.
  after(kMiddleTime, [weak, which, headId, next] {
    if (auto self = std::static_pointer_cast<RPlotRunner>(weak.lock())) {
      auto h = which.lock();
      if (h) h->removeFromParent();
      auto found = self->heads_.find(headId);
      if (found != self->heads_.end() && found->second == h) self->heads_.erase(found);
    }
    next();
  });
}

void RPlotRunner::cmdHeadChange(const core::Value& args, Next next, core::Value, int) {
  const RPlotConst::HeadChangeRow* change = RPlotConst::headMapping(whole(args, 1));
  if (!change) {
    engine::logError("no portrait-change row ", whole(args, 1));
    next();
    return;
  }
  // The person's face from now on, on every screen and in the saves.
  const std::string id = RPlotRoleInfo::headIdOf(change->head);
  // Without a head id nothing is written, so a face set earlier stays as it was.
  if (!id.empty()) world::gameData().portraits[world::canonicalUid(change->role)] = id;
  const RoleRow* row = RPlotRoleInfo::findExact(change->role);
  // Actors already on the stage are matched by the row their name leads to, not by comparing
  // names. If the changed role has no row, no actor is touched, though the entry in portraits
  // stands.
  for (auto& [roleId, actor] : roles_)
    if (actor && row && actor->getRoleInfo() && RPlotRoleInfo::find(actor->getRoleName()) == row)
      actor->setHead(RPlotRoleInfo::portrait(actor->getRoleName()));
  next();
}

void RPlotRunner::cmdSceneIntroduce(const core::Value& args, Next next, core::Value, int) {
  const engine::Size screen = engine::Director::instance().getWinSize();
  auto layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127), screen.width, screen.height);
  // The first text is centred at 75% of the screen height and the second at 45%: 540 and 324 on a
  // screen 720 high.
  for (auto [i, share] : {std::pair{1, 0.75f}, std::pair{2, 0.45f}}) {
    auto label = engine::Label::create(text(args, i), "隶书", 72);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(screen.width / 2, screen.height * share);
    layer->addChild(label);
  }
  addChild(layer, INTRODUCE_Z);
  std::weak_ptr<engine::Node> which = layer;
  // The card stays for twice the middle time, 0.4 seconds. It is held weakly, so if it has already
  // been taken away only the continuation runs.
  after(2 * kMiddleTime, [which, next] {
    if (auto l = which.lock()) l->removeFromParent();
    next();
  });
}

void RPlotRunner::cmdTip(const core::Value& args, Next next, core::Value, int) {
  ui::TipUtils::showPlotTip(text(args, 1), engine::Color3B(0, 0, 255), once(std::move(next)));
}

void RPlotRunner::cmdDialog(const core::Value& args, Next next, core::Value, int) {
  auto actor = role(text(args, 1));
  if (!actor) {
    // Nobody to say it: the line is skipped, and the script is at fault.
    engine::logError(place(), ": Dialog of ", text(args, 1), ", who is not on the stage: the line \"", text(args, 2),
                     "\" is skipped");
    next();
    return;
  }
  actor->say(text(args, 1), text(args, 2), once(std::move(next)));
}

void RPlotRunner::cmdChoiceDialog(const core::Value& args, Next next, core::Value list, int pos) {
  const std::vector<std::string> choices = texts(args.get(2));
  const int n = static_cast<int>(choices.size());
  // The branches stand at pos + 1 to pos + n. With pos = 5, three choices and 2 chosen, item 8 is
  // removed and then item 6, which leaves the chosen branch at 6, right behind the choice. Going
  // from the end keeps the positions still to be removed from shifting.
  auto pick = [list, pos, n, next = once(std::move(next))](int chosen) mutable {
    // The count is checked when a choice is made, not when the choices are shown. One choice fails
    // here just as four do.
    if (n < 2 || n > 3) throw core::AssertionError("尚未处理3个选择以上的内容");
    // The branches follow the choice; only the chosen one stays.
    for (int i = n; i >= 1; --i)
      if (i != chosen) removeAt(list, pos + i);
    next();
  };
  auto actor = role(text(args, 1));
  if (!actor) {
    // Nobody to ask: the first branch is taken, never every branch in turn.
    engine::logError(place(), ": ChoiceDialog without its actor: ", text(args, 1));
    pick(1);
    return;
  }
  std::vector<std::pair<std::string, std::function<void()>>> entries;
  // All entries call this one object, each with its own number, so they share a single
  // continuation.
  auto shared = std::make_shared<decltype(pick)>(std::move(pick));
  for (int i = 1; i <= n; ++i)
    entries.emplace_back(std::to_string(i) + "、" + choices[static_cast<std::size_t>(i - 1)], [shared, i] { (*shared)(i); });
  actor->makeChoices(std::move(entries));
}

void RPlotRunner::cmdSceneDialog(const core::Value& args, Next next, core::Value, int) {
  std::string content;
  const std::size_t n = args.length();
  // A merge group like that of cmdRoleMove: each argument is the argument list of one item. Their
  // first texts become the lines of one dialog, so "a" and "b" give "a\nb".
  for (std::size_t i = 1; i <= n; ++i) {
    if (i > 1) content += "\n";
    content += text(args.get(static_cast<std::int64_t>(i)), 1);
  }
  ui::SceneDialogUtils::ShowDialog(content, once(std::move(next)));
}

void RPlotRunner::cmdRSetTitle(const core::Value& args, Next next, core::Value, int) {
  core::EventMgr::triggerEvent(EC::SET_PLOT_TITLE, text(args, 1));
  next();
}

void RPlotRunner::cmdRShowSceneName(const core::Value& args, Next next, core::Value, int) {
  core::EventMgr::triggerEvent(EC::SET_SCENE_NAME, text(args, 1));
  next();
}

// ---- flow and world state -------------------------------------------------------

void RPlotRunner::cmdDelay(const core::Value& args, Next next, core::Value, int) {
  // The script counts in tenths of a second: 15 waits 1.5 seconds. With quick dialogs on, the wait
  // is 0.2 seconds whatever the script says.
  after(ui::isQuickDialog() ? kMiddleTime : static_cast<float>(whole(args, 1)) / 10.0f, std::move(next));
}

void RPlotRunner::cmdShowMenu(const core::Value& args, Next next, core::Value, int) {
  // A missing flag counts as false.
  const bool flag = args.get(1).boolean().value_or(false);
  isShowMenu_ = flag;
  core::EventMgr::triggerEvent(EC::SHOW_PLOT_MENU, flag);
  next();
}

void RPlotRunner::cmdPlotJump(const core::Value& args, Next, core::Value, int) {
  const std::string name = text(args, 1);
  // Both prefixes, "r_plot" and "s_plot", are six characters long, so "r_plot12" gives "12". A
  // name of six characters or fewer gives an empty index.
  const std::string index = name.size() > 6 ? name.substr(6) : std::string();
  // A name without "r_plot" in it is taken as a battle, whatever else it says.
  if (name.find("r_plot") != std::string::npos)
    announceNextPlot(core::PlotKind::Scene, index, false);
  else
    announceNextPlot(core::PlotKind::Battle, index, true);
  // Nothing after a jump runs.
}

void RPlotRunner::cmdRoleAddOrLevel(const core::Value& args, Next next, core::Value, int) {
  // While replaying_ is set this command changes nothing and shows no tip, so going through the
  // scene again does not add the general twice. cmdAddRoleInfo, cmdAddCareerism, cmdVarSet and
  // cmdAddItem hold back their changes in the same way; a new command that changes the world state
  // needs the same check.
  if (replaying_) {
    next();
    return;
  }
  const std::string uid = text(args, 1);
  // Only the exact word "add" counts as joining; other words take the path without a tip.
  const bool isAdd = text(args, 2) == "add";
  core::EventMgr::triggerEvent(EC::ADD_PLAYER, uid, isAdd, whole(args, 3));
  if (!isAdd) {
    // A general who already serves: nobody joins, so no "joined" tip.
    next();
    return;
  }
  ui::TipUtils::showPlotTip(uid + "加入", std::nullopt, once(std::move(next)));
}

void RPlotRunner::cmdAddRoleInfo(const core::Value& args, Next next, core::Value, int) {
  if (!replaying_)
    core::EventMgr::triggerEvent(EC::SET_PLAYER_EQUIPS, text(args, 1), text(args, 2), whole(args, 3), text(args, 4),
                                 whole(args, 5), text(args, 6));
  next();
}

void RPlotRunner::cmdAddCareerism(const core::Value& args, Next next, core::Value, int) {
  const std::string op = text(args, 1);
  const int amount = whole(args, 2);
  if (replaying_) {
    next();
    return;
  }
  if (op == "=") {
    // Setting the value writes it directly and goes on at once, unlike a change by "+" or "-",
    // which goes out as an event and waits for the call back.
    world::gameData().setCareerism(amount);
    next();
    return;
  }
  // "+" raises the value, "-" lowers it. The story screen (and the home
  // base, when it is on the scene) counts the frames and calls back; only
  // the first call goes on.
  const int delta = op == "+" ? amount : -amount;
  // A change of 0 sends no event, so nothing would call back; the script goes on from here.
  if (delta == 0) {
    next();
    return;
  }
  core::EventMgr::triggerEvent(EC::PLOT_ADD_CAREERISM, delta, once(std::move(next)));
}

void RPlotRunner::cmdVarSet(const core::Value& args, Next next, core::Value, int) {
  if (!replaying_) world::gameData().setVar(text(args, 1), args.get(2));
  next();
}

void RPlotRunner::cmdAddItem(const core::Value& args, Next next, core::Value, int) {
  if (replaying_) {
    next();
    return;
  }
  const std::string id = text(args, 1);
  world::gameData().addItem(id);
  ui::TipUtils::showPlotTip("获得了\"" + id + "\"", std::nullopt, once(std::move(next)));
}

void RPlotRunner::cmdFightGeneralsInfo(const core::Value& args, Next next, core::Value, int) {
  // Without a true first argument the earlier list stays in force, both here and on the screen.
  if (args.get(1).boolean().value_or(false)) {
    core::Value list = core::Value::newTable();
    const std::size_t n = args.length();
    bool hasLead = false;
    // The first three arguments are the flag, the upper limit and the lower limit; the uids start
    // at the fourth.
    for (std::size_t i = 4; i <= n; ++i) {
      const std::string uid = text(args, static_cast<int>(i));
      // The lead general by his exact uid; "!Kestrin" leaves him out.
      if (uid == kLead || uid == std::string("!") + kLead) hasLead = true;
      list.push(uid);
    }
    if (!hasLead) {
      // The lead goes to the front, and push only adds at the end, so the list is built anew: [A,
      // B] becomes [Kestrin, A, B].
      core::Value withLead = core::Value::newTable();
      withLead.push(kLead);
      for (std::size_t i = 1; i <= list.length(); ++i) withLead.push(list.get(static_cast<std::int64_t>(i)));
      list = withLead;
    }
    // The limits are named keys on the same table as the uids. They are set after the rebuilding
    // above, which carries over the numbered entries only.
    list.set("maxLimit", whole(args, 2));
    list.set("minLimit", whole(args, 3));
    playerList_ = list;
    ui_->setPlayerList(list);
  }
  next();
}

void RPlotRunner::cmdGameWin(const core::Value&, Next next, core::Value, int) { next(); }

void RPlotRunner::cmdPlaySound(const core::Value& args, Next next, core::Value, int) {
  core::AudioMgr::playSound(text(args, 1));
  next();
}

void RPlotRunner::cmdPlayMusic(const core::Value& args, Next next, core::Value, int) {
  core::AudioMgr::playMusic(text(args, 1), true);
  next();
}

void RPlotRunner::cmdRolePressedTest(const core::Value& args, Next next, core::Value list, int pos) {
  auto actor = role(text(args, 1));
  if (!actor) {
    // A camp whose actor is missing goes on without that touch block.
    engine::logError("无此武将，无法进行武将点击: ", place(), ": ", text(args, 1));
  } else {
    actor->addPressedPlot(list.get(pos + 1));
  }
  // The block behind the test belongs to the touch and must not run as the next item, so it is
  // taken out whether or not the actor was there. This comes after the block has been handed over
  // and before next moves on.
  removeAt(list, pos + 1);
  next();
}

void RPlotRunner::cmdFightButtonPressedTest(const core::Value&, Next next, core::Value list, int pos) {
  // Sent before the flags and the list change, so a handler run by this call still finds the
  // script with its button block in place.
  core::EventMgr::triggerEvent(EC::AUTO_SAVE_DATA);
  isHookPlot_ = true;
  sortieStarted_ = false;
  ui_->setFightButtonPlot(list.get(pos + 1));
  // The button now owns this block; left in the list, it would run at once instead of waiting for
  // the press.
  removeAt(list, pos + 1);
  next();
}

// ---- guards ---------------------------------------------------------------------

bool RPlotRunner::conditionVarTest(const core::Value& args, const core::Value& list, int pos) {
  const core::Value& rec = args.get(1);
  const bool ok = world::gameData().checkVars(texts(rec.get("trueConditions")), texts(rec.get("falseConditions")));
  // Remembered for an Else after this block: it reads the result the block
  // had, not what the block's own commands have changed since.
  const core::Value& item = list.get(pos);
  // Filed under the item's own table, not its position, since positions shift when removeAt takes
  // items out. Testing the same item again overwrites the earlier result.
  if (item.isTable()) varTests_[item.tablePtr().get()] = ok;
  return ok;
}

bool RPlotRunner::conditionCareerismTest(const core::Value& args, const core::Value&, int) {
  // The number comes first and the operator second: (50, "<") holds while the value is below 50.
  // cmdAddCareerism takes them the other way round.
  const int value = whole(args, 1);
  const std::string op = text(args, 2);
  const int have = world::gameData().getCareerism();
  if (op == "=") return have == value;
  if (op == "<") return have < value;
  if (op == ">=") return have >= value;
  // Operators other than the three above stop the script with an error rather than count as false.
  throw core::AssertionError("undo .. " + op);
}

bool RPlotRunner::conditionElse(const core::Value&, const core::Value& list, int pos) {
  // Else opens a block that stands right after a block opened by VarTest.
  const core::Value* before = nullptr;
  // Else has to be the first item of its block, and that block needs another one before it. In
  // [[VarTest, ...], [Else, ...]] the Else block is item 2 of its parent, so `before` becomes item
  // 1.
  if (list.isTable() && pos == 1) {
    auto it = parents_.find(list.tablePtr().get());
    if (it != parents_.end() && it->second.pos > 1) before = &it->second.list.get(it->second.pos - 1);
  }
  // The neighbour must be a block, a table without a "cmd" of its own, with VarTest as its first
  // item.
  const bool opensWithVarTest = before && before->isTable() && !before->has("cmd") &&
                                before->get(1).isTable() && before->get(1).stringOr("cmd", "") == "VarTest";
  if (!opensWithVarTest) throw core::AssertionError("Else的父事件的上一个命令必定是VarTest");
  const core::Value& varTest = before->get(1);
  auto found = varTests_.find(varTest.tablePtr().get());
  // Else holds exactly when the remembered test failed.
  if (found != varTests_.end()) return !found->second;
  const core::Value args = varTest.get("args").isTable() ? varTest.get("args") : core::Value::newTable();
  // With no result on record the test is made now, against the present variables. Position 1 is
  // where VarTest stands in its block, so the result is filed under the same item as usual.
  return !conditionVarTest(args, *before, 1);
}

}  // namespace storyscene
