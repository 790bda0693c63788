// The campaign map runner on the shipped campaign tables: what it builds, the
// owner icons of the cities, the redraw on REFRESH_BIGMAP, the places of the
// names and icons inside the stretched picture, its battle handlers and the
// take-down and rebuild around a campaign battle.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bigmap_support.h"
#include "core/EventConst.h"
#include "rules/CampaignTables.h"

namespace {

namespace EC = core::EventConst;
using bigmap_test::BigMapTest;

class BigMapRunnerTest : public BigMapTest {};

TEST_F(BigMapRunnerTest, BuildsPictureBarCitiesAndHandlers) {
  engine::Director::instance().setAnimationInterval(1.0 / 60);
  gd().war.morvane = 7;
  auto runner = makeRunner();

  EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 30);
  ASSERT_TRUE(runner->touchNode && runner->bg);
  EXPECT_EQ(runner->touchNode->getParent(), runner.get());
  EXPECT_EQ(runner->touchNode->getLocalZOrder(), 0);
  EXPECT_EQ(runner->bg->getParent(), runner->touchNode.get());
  ASSERT_TRUE(runner->neizhengUI);
  EXPECT_EQ(runner->neizhengUI->getParent(), runner.get());
  EXPECT_EQ(runner->neizhengUI->getLocalZOrder(), 1);
  EXPECT_EQ(gd().neizhengUI.node.lock(), runner->neizhengUI);

  // One outlined name and one icon per city, every city of the table.
  const auto labels = labelsOf(runner->bg);
  ASSERT_EQ(labels.size(), 31u);
  EXPECT_EQ(iconsOf(runner->bg).size(), 31u);
  EXPECT_EQ(gd().chengchiIcons.size(), 31u);
  std::set<std::string> names;
  for (const auto& l : labels) {
    names.insert(l->getString());
    EXPECT_EQ(l->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(l->getFontSize(), 14);
    EXPECT_EQ(l->getTextColor(), (engine::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(l->getOutlineSize(), 1);
    EXPECT_EQ(l->getOutlineColor(), (engine::Color4B{255, 255, 255, 255}));
  }
  for (const auto& row : rules::ChengChiConst()) EXPECT_TRUE(names.count(row.name)) << row.name;

  for (auto e : {EC::START_WAR, EC::START_WAR2, EC::PLOT_CHECK_CONDTION, EC::REFRESH_BIGMAP})
    EXPECT_EQ(core::EventMgr::handlerCount(e), 1u) << e;
  // The battle counters start over.
  EXPECT_EQ(gd().war.morvane, 1);
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(BigMapRunnerTest, IconCodeByOwner) {
  struct Case {
    std::vector<std::pair<std::string, std::vector<std::string>>> owners;
    std::string code;
  };
  const std::vector<Case> cases = {
      {{}, "KC"},                                          // no faction holds it
      {{{"主角", {"襄阳"}}}, "ZJ"},
      {{{"蒙古", {"襄阳"}}, {"梁山", {"襄阳"}}}, "LS"},    // two lists: the first in the test order
      {{{"西方", {"襄阳"}}, {"主角", {"襄阳"}}}, "ZJ"},
      {{{"明朝", {"襄阳"}}}, "SH"},                        // shares the icon of 蜀汉
      {{{"蜀汉", {"襄阳"}}}, "SH"},
      {{{"北宋", {"襄阳"}}}, "PD"},                        // shares the icon of Pardeval
      {{{"Pardeval", {"襄阳"}}}, "PD"},
      {{{"西方", {"襄阳"}}}, "RB"},                        // shares the icon of 倭
      {{{"倭", {"襄阳"}}}, "RB"},
      {{{"无名", {"襄阳"}}}, "KC"},                        // a faction the order does not list
      {{{"东吴", {"建业", "临安"}}}, "KC"},                // others' cities only
  };
  for (const auto& c : cases) {
    gd().shili_chengchi.clear();
    for (const auto& [faction, cities] : c.owners) gd().shili_chengchi[faction] = cities;
    EXPECT_EQ(campaign::chengchiIconCode("襄阳"), c.code) << c.owners.size();
  }
  EXPECT_EQ(campaign::chengchiIconPath("KC"), "quelt/big_map/chengchi_KC.png");
}

TEST_F(BigMapRunnerTest, RefreshRedrawsOwnersOnceEach) {
  gd().shili_chengchi.clear();
  gd().shili_chengchi["主角"] = {"襄阳"};
  auto runner = makeRunner();
  auto iconOf = [&](const std::string& city) -> std::string {
    const auto labels = runner->chengchiNames;
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i]->getString() == city) return gd().chengchiIcons.at(i).lock()->getName();
    return "";
  };
  EXPECT_EQ(iconOf("襄阳"), "quelt/big_map/chengchi_ZJ.png");
  EXPECT_EQ(iconOf("建业"), "quelt/big_map/chengchi_KC.png");

  gd().shili_chengchi["东吴"] = {"建业"};
  for (int i = 0; i < 3; ++i) core::EventMgr::triggerEvent(EC::REFRESH_BIGMAP);
  EXPECT_EQ(iconOf("建业"), "quelt/big_map/chengchi_DW.png");
  EXPECT_EQ(labelsOf(runner->bg).size(), 31u);
  EXPECT_EQ(iconsOf(runner->bg).size(), 31u);
  EXPECT_EQ(gd().chengchiIcons.size(), 31u);
  // The icons drawn are the ones the world state lists.
  for (const auto& weak : gd().chengchiIcons) {
    auto icon = weak.lock();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getParent(), runner->bg.get());
  }
}

TEST_F(BigMapRunnerTest, PlacesInsideTheStretchedPicture) {
  auto runner = makeRunner();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  ASSERT_GT(runner->mapSize.width, 0);
  EXPECT_FLOAT_EQ(runner->bg->getScaleX(), screen.width / runner->mapSize.width);
  EXPECT_FLOAT_EQ(runner->bg->getScaleY(), screen.height / runner->mapSize.height);
  EXPECT_EQ(runner->bg->getPosition(), (engine::Vec2{screen.width / 2, screen.height / 2}));

  const float W = screen.width, H = screen.height;
  for (std::size_t i = 0; i < runner->chengchiNames.size(); ++i) {
    const auto& name = runner->chengchiNames[i];
    const auto* row = rules::ChengChiConst().find(name->getString());
    ASSERT_TRUE(row);
    EXPECT_NEAR(name->getPosition().x, W * (row->x - 0.06) / 1.25, 1e-3);
    EXPECT_NEAR(name->getPosition().y, H * row->y / 1.3, 1e-3);
    EXPECT_EQ(name->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
    auto icon = gd().chengchiIcons.at(i).lock();
    EXPECT_NEAR(icon->getPosition().x, W * (row->x - 0.05) / 1.25, 1e-3);
    EXPECT_NEAR(icon->getPosition().y, H * (row->y - 0.05) / 1.3, 1e-3);
    EXPECT_EQ(icon->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(icon->getScaleY(), 1.4f);
    // The name comes first: the icon is drawn over it.
    EXPECT_LT(name->arrivalOrder(), icon->arrivalOrder());
  }
}

TEST_F(BigMapRunnerTest, BattleHandlersGoToTheCampaignBattles) {
  auto runner = makeRunner();
  // Nothing installed: an attack is ignored, the bar comes back, the check
  // lets the battle go on.
  runner->neizhengUI->setButtonEnabled(false);
  core::EventMgr::triggerEvent(EC::START_WAR, core::Value::newTable(), "襄阳", "新野");
  EXPECT_TRUE(runner->neizhengUI->buttonsEnabled());
  int continued = 0;
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(continued, 1);

  std::vector<std::string> calls;
  auto& hooks = campaign::bigMapBattleHooks();
  hooks.startWar = [&](campaign::BigMapRunner& r, const core::Value& list, const std::string& from,
                       const std::string& to) {
    EXPECT_EQ(&r, runner.get());
    calls.push_back("war " + std::to_string(list.length()) + " " + from + " " + to);
  };
  hooks.startWar2 = [&](campaign::BigMapRunner&, const core::Value& list, const std::string& from,
                        const std::string& to) {
    calls.push_back("war2 " + std::to_string(list.length()) + " " + from + " " + to);
  };
  hooks.checkConditions = [&](campaign::BigMapRunner&, std::function<void()> next) {
    calls.push_back("check");
    if (next) next();
  };
  core::Value list = core::Value::newTable();
  list.push(core::Value::record({{"uid", core::Value("主角")}}));
  core::EventMgr::triggerEvent(EC::START_WAR, list, "襄阳", "新野");
  core::EventMgr::triggerEvent(EC::START_WAR2, list, "新野", "襄阳");
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"war 1 襄阳 新野", "war2 1 新野 襄阳", "check"}));
  EXPECT_EQ(continued, 2);
}

TEST_F(BigMapRunnerTest, TakenDownForABattleAndBuiltAgain) {
  auto runner = makeRunner();
  const auto firstBar = runner->neizhengUI;
  runner->unloadMap();
  EXPECT_FALSE(runner->neizhengUI);
  EXPECT_FALSE(runner->bg);
  EXPECT_FALSE(runner->touchNode);
  EXPECT_TRUE(gd().chengchiIcons.empty());
  EXPECT_TRUE(runner->getChildren().empty());
  EXPECT_FALSE(gd().neizhengUI.node.lock());  // no bar stands
  // The handlers stay through the battle.
  EXPECT_EQ(core::EventMgr::handlerCount(EC::PLOT_CHECK_CONDTION), 1u);
  // A refresh meanwhile draws nothing.
  core::EventMgr::triggerEvent(EC::REFRESH_BIGMAP);
  EXPECT_TRUE(gd().chengchiIcons.empty());

  engine::Director::instance().setAnimationInterval(1.0 / 60);
  runner->reloadMap();
  EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 30);
  ASSERT_TRUE(runner->neizhengUI);
  EXPECT_NE(runner->neizhengUI, firstBar);
  EXPECT_EQ(gd().neizhengUI.node.lock(), runner->neizhengUI);
  EXPECT_EQ(labelsOf(runner->bg).size(), 31u);
  EXPECT_EQ(gd().chengchiIcons.size(), 31u);

  // A second build of the picture while the map is up keeps one picture.
  runner->LoadBackground();
  runner->LoadChengChi();
  EXPECT_EQ(runner->getChildren().size(), 2u);  // touch node and bar
  EXPECT_EQ(labelsOf(runner->bg).size(), 31u);
}

}  // namespace
