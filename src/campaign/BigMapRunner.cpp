/*
 * Draws the campaign map and passes campaign battle events on to installable hooks. The picture
 * hangs in a touch node, and the city names and icons are children of the picture, so it has to be
 * loaded before the cities are. The icons are listed in the world state and the names in the
 * runner, and both lists are emptied whenever the picture goes. unloadMap() and reloadMap() take
 * the display down and bring it back around a battle, while the event handlers stay registered
 * throughout.
 */
#include "campaign/BigMapRunner.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "campaign/NeiZhengUI.h"
#include "core/AppHooks.h"
#include "core/MainScene.h"
#include "core/Startup.h"
#include "core/EventConst.h"
#include "core/ResMgr.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "rules/CampaignTables.h"
#include "ui/UIConst.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;

constexpr float kIconScale = 1.4f;

bool holds(const world::UidList& cities, const std::string& city) {
  return std::find(cities.begin(), cities.end(), city) != cities.end();
}

}  // namespace

// A list and not a map, because position decides: chengchiIconCode() stops at the first faction
// that holds the city. A new faction needs an entry here, or its cities get the fallback icon.
const std::vector<std::pair<std::string, std::string>>& chengchiIconOrder() {
  // Three factions share another's icon: 明朝 that of 蜀汉, 北宋 that of
  // Pardeval, 西方 that of 倭.
  static const std::vector<std::pair<std::string, std::string>> order = {
      {"梁山", "LS"}, {"西楚", "XC"}, {"西汉", "XH"},    {"曹魏", "CW"}, {"东吴", "DW"},
      {"蜀汉", "SH"}, {"明朝", "SH"}, {"南宋", "NS"},    {"瓦岗", "WG"}, {"唐朝", "TC"},
      {"Varnok", "VK"}, {"倭", "RB"}, {"Pardeval", "PD"}, {"近代", "JD"}, {"秦朝", "QC"},
      {"隋朝", "SC"}, {"北宋", "PD"}, {"主角", "ZJ"},    {"蒙古", "MG"}, {"西方", "RB"},
  };
  return order;
}

// Factions missing from the world state are passed over. Were a city listed under both 西汉 and 蜀汉,
// it would get "XH", as 西汉 stands earlier in the order.
std::string chengchiIconCode(const std::string& city) {
  const auto& factions = world::gameData().shili_chengchi;
  for (const auto& [faction, code] : chengchiIconOrder()) {
    auto it = factions.find(faction);
    if (it != factions.end() && holds(it->second, city)) return code;
  }
  return "KC";
}

std::string chengchiIconPath(const std::string& code) { return "quelt/big_map/chengchi_" + code + ".png"; }

// One set for the whole process, built on first use, so hooks can be installed before any runner
// exists. The handlers look them up at each event, so a later installation also takes effect.
BigMapBattleHooks& bigMapBattleHooks() {
  static BigMapBattleHooks hooks;
  return hooks;
}

BigMapRunnerPtr BigMapRunner::create() { return engine::make<BigMapRunner>(); }

bool BigMapRunner::init() {
  if (!Node::init()) return false;
  engine::Director::instance().setAnimationInterval(BIG_MAP_FRAME_INTERVAL);
  LoadBackground();
  LoadButtons();
  LoadChengChi();
  regisEvent();
  world::gameData().initWarVariable();
  return true;
}

void BigMapRunner::LoadBackground() {
  // One picture at a time: a battle restored while the map was up may come
  // back to a runner that still holds the earlier one.
  if (touchNode) {
    // The picture is a child of the touch node and leaves the scene with it, as do the names and
    // icons inside; below, only the pointers to them are dropped.
    touchNode->removeFromParent();
    touchNode.reset();
  }
  bg.reset();
  chengchiNames.clear();
  world::gameData().chengchiIcons.clear();

  core::ResMgr::addSpriteFrames(BIG_MAP_SHEET);
  bg = engine::Sprite::createWithSpriteFrameName(BIG_MAP_FRAME);
  core::ResMgr::removeSpriteFramesWithFile(BIG_MAP_SHEET);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  mapSize = bg->getContentSize();
  if (mapSize.width <= 0 || mapSize.height <= 0) {
    // Without its picture the map still lays its cities out over the screen.
    engine::logError("大地图：没有地图图片 ", BIG_MAP_SHEET);
    // Taking the screen's size also keeps the scale below from dividing by zero; both factors then
    // come out as 1.
    mapSize = screen;
    bg->setContentSize(screen);
  }
  bg->setAnchorPoint({0.5f, 0.5f});
  bg->setPosition(screen.width / 2, screen.height / 2);
  // The picture covers the whole screen; its aspect ratio is not kept.
  bg->setScale(screen.width / mapSize.width, screen.height / mapSize.height);

  // Taps on the map itself do nothing; the touch node takes them so that they
  // reach nothing below.
  touchNode = ui::TouchNode::create();
  touchNode->setContentSize(screen);
  touchNode->addChild(bg);
  addChild(touchNode, 0);
}

void BigMapRunner::LoadButtons() {
  neizhengUI = NeiZhengUI::create();
  addChild(neizhengUI, 1);
}

void BigMapRunner::LoadChengChi() {
  auto& gd = world::gameData();
  // The entries are weak, since the picture owns the icons; one whose icon is already gone is
  // skipped. Right after LoadBackground() both lists are empty and these loops do nothing.
  for (const auto& weak : gd.chengchiIcons)
    if (auto icon = weak.lock()) icon->removeFromParent();
  gd.chengchiIcons.clear();
  for (const auto& name : chengchiNames) name->removeFromParent();
  chengchiNames.clear();
  // There is no picture between unloadMap() and reloadMap(), so a REFRESH_BIGMAP during a battle
  // draws nothing; reloadMap() then draws the cities from the world state of that moment.
  if (!bg) return;

  // Places are fractions of the screen, applied inside the scaled picture.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const float W = screen.width, H = screen.height;
  for (const auto& row : rules::ChengChiConst()) {
    const double x = row.x, y = row.y;
    auto name = engine::Label::create(row.name, "Arial", ui::FontSmallSize);
    name->setTextColor({0, 0, 0, 255});
    name->enableOutline({255, 255, 255, 255}, 1);
    name->setAnchorPoint({0.0f, 0.5f});
    // The anchor makes this the middle of the label's left edge. On a 1000 x 600 screen a city at
    // x 0.56, y 0.65 has its name at (400, 300) and the bottom-left corner of its icon at about
    // (408, 277), before the picture's own scaling.
    name->setPosition(static_cast<float>(W * (x - 0.06) / 1.25), static_cast<float>(H * y / 1.3));
    bg->addChild(name);
    chengchiNames.push_back(name);

    const std::string path = chengchiIconPath(chengchiIconCode(row.name));
    auto icon = engine::Sprite::create(path);
    // The node's name is the picture path, so the owner code shown can be read back from the icon.
    icon->setName(path);
    icon->setScale(kIconScale);
    icon->setAnchorPoint({0.0f, 0.0f});
    icon->setPosition(static_cast<float>(W * (x - 0.05) / 1.25), static_cast<float>(H * (y - 0.05) / 1.3));
    bg->addChild(icon);
    gd.chengchiIcons.push_back(icon);
  }
}

void BigMapRunner::removeNeiZhengUI() {
  if (!neizhengUI) return;
  // The pointer is cleared as well as the node removed: reloadMap() builds a new bar only when it
  // is null.
  neizhengUI->removeFromParent();
  neizhengUI.reset();
}

// May be called twice in a row, since each part is tested or emptied first. The icon list needs
// clearing by hand, as it belongs to the world state and not to the runner.
void BigMapRunner::unloadMap() {
  removeNeiZhengUI();
  auto& gd = world::gameData();
  for (const auto& weak : gd.chengchiIcons)
    if (auto icon = weak.lock()) icon->removeFromParent();
  gd.chengchiIcons.clear();
  for (const auto& name : chengchiNames) name->removeFromParent();
  chengchiNames.clear();
  if (touchNode) touchNode->removeFromParent();
  touchNode.reset();
  bg.reset();
}

void BigMapRunner::reloadMap() {
  engine::Director::instance().setAnimationInterval(BIG_MAP_FRAME_INTERVAL);
  // Picture first, as LoadChengChi() draws into it. A bar that still stands stays on top, because
  // the new touch node is added at z-order 0 and the bar has 1.
  LoadBackground();
  LoadChengChi();
  if (!neizhengUI) LoadButtons();
}

// The handlers capture a bare this, so none may be called once the runner is gone; the table that
// holds them is a member for that reason of lifetime. Missing event arguments become an empty
// table or empty strings.
void BigMapRunner::regisEvent() {
  handlers_.add(EC::START_WAR, [this](const core::EventArgs& a) {
    startWar(core::eventArgOr<core::Value>(a, 0, core::Value::newTable()), core::eventArgOr<std::string>(a, 1, ""),
             core::eventArgOr<std::string>(a, 2, ""));
  });
  handlers_.add(EC::START_WAR2, [this](const core::EventArgs& a) {
    startWar2(core::eventArgOr<core::Value>(a, 0, core::Value::newTable()), core::eventArgOr<std::string>(a, 1, ""),
              core::eventArgOr<std::string>(a, 2, ""));
  });
  handlers_.add(EC::PLOT_CHECK_CONDTION,
                [this](const core::EventArgs& a) { checkConditions(core::eventCallback(a, 0)); });
  handlers_.add(EC::REFRESH_BIGMAP, [this](const core::EventArgs&) { refreshUI(); });
  handlers_.registerAll();
}

void BigMapRunner::startWar(const core::Value& sortieList, const std::string& sortieCity,
                            const std::string& targetCity) {
  // An installed hook takes over completely: the bar is not brought back here, so that is left to
  // the hook.
  if (const auto& hook = bigMapBattleHooks().startWar) {
    hook(*this, sortieList, sortieCity, targetCity);
    return;
  }
  engine::logError("大地图：出征尚未接通 ", sortieCity, " -> ", targetCity);
  // Nothing starts: the bar comes back as it was before the sortie screen.
  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);
}

void BigMapRunner::startWar2(const core::Value& attackers, const std::string& attackingCity,
                             const std::string& playerCity) {
  if (const auto& hook = bigMapBattleHooks().startWar2) {
    hook(*this, attackers, attackingCity, playerCity);
    return;
  }
  engine::logError("大地图：敌军进攻尚未接通 ", attackingCity, " -> ", playerCity);
  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);
}

// The phase cycle waits on this continuation, so a hook that keeps it without calling it stops the
// cycle. With no hook it runs at once, after a test, because calling an empty std::function
// throws.
void BigMapRunner::checkConditions(std::function<void()> continuation) {
  if (const auto& hook = bigMapBattleHooks().checkConditions) {
    hook(*this, std::move(continuation));
    return;
  }
  // No check installed: the battle goes on.
  if (continuation) continuation();
}

engine::NodePtr makeBigMapRunner() { return BigMapRunner::create(); }

void installBigMapRunner() {
  // Comes before the environment test, as the bar needs its menus however the campaign is started.
  installNeiZhengMenus();
  // QUELT_START_CAMPAIGN=1 skips the title screen: a new campaign starts on
  // the first frame (smoke runs and screenshots of the campaign map).
  const char* start = std::getenv("QUELT_START_CAMPAIGN");
  // Unset, empty and exactly "0" keep the title screen; any other value, even "no", starts a
  // campaign.
  if (start && *start && std::string_view(start) != "0") {
    engine::Director::instance().getScheduler().schedule(
        [] {
          // The title screen's choices at their first rows.
          core::EventMgr::triggerEvent(EC::NEW_GAME);
          // Filled in after NEW_GAME has gone out, so what its handlers do to the world state
          // cannot overwrite these values, and before the main scene is created, so the scene
          // finds them in place.
          world::GameData& gd = world::gameData();
          gd.zhujiao.level = 1;
          gd.zhujiao.bingzhong = "步兵";
          gd.zhujiao.tianfu = "攻击";
          gd.zhujiao.gongji = gd.zhujiao.fangyu = gd.zhujiao.zhili = gd.zhujiao.minjie = gd.zhujiao.liliang = 5;
          gd.nandu = "普通";
          // A name that is already there after NEW_GAME is kept.
          if (gd.zhujiao.name.empty()) gd.zhujiao.name = "Alvestre";
          engine::Director::instance().replaceScene(core::MainScene::create());
        },
        0);
  }
}

void registerBigMapRunnerStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "campaign map", [] { installBigMapRunner(); });
}

}  // namespace campaign
