#pragma once
// Set-up of the home-base screen tests: a headless engine, the shipped rule
// data, a new campaign on the shipped world (the first city drawn is 襄阳),
// a fresh shop choice, and helpers that tap rows and buttons through the
// real touch dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Platform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "homebase/EquipView.h"
#include "homebase/PanelKit.h"
#include "homebase/ShopView.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace homebase_test {

class HomeBaseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    core::EventMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    ui::TipUtils::reset();
    world::GeneralDataMgr::reset();
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    world::GameData::init();
    homebase::resetShopChoice();
    random_->pushInt(1);
    gd().newGame();
    world::ZhujiaoRecord& z = gd().zhujiao;
    z.level = 1;
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.name = "苍衡";
    gd().nandu = "普通";
    // The new campaign holds only the protagonist: a few soldiers join him.
    gd().chengchi_wujiang["襄阳"] = {"主角", "步兵1", "骑兵2", "策士3", "弓兵4"};
    audio()->clearCalls();
  }

  void TearDown() override {
    homebase::resetShopChoice();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    ui::TipUtils::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    core::EventMgr::reset();
    core::setRandomSource(nullptr);
    rules::resetRuleData();
    engine::setPlatformName("linux");
    HeadlessTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }
  engine::NullAudioEngine* audio() { return dynamic_cast<engine::NullAudioEngine*>(&engine::audio()); }

  // How many times "Se9.wav" was played since the last clear.
  int tradeSounds() {
    int n = 0;
    for (const auto& call : audio()->calls())
      if (call.op == "playEffect" && call.path.ends_with("Se9.wav")) ++n;
    return n;
  }

  // The screen as the home base puts it: on the running scene at z 1.
  template <typename View>
  std::shared_ptr<View> place(std::shared_ptr<View> view) {
    scene().addChild(view, 1);
    return view;
  }

  // The rows of a list, in order.
  template <typename Row>
  static std::vector<std::shared_ptr<Row>> rowsOf(const engine::widgets::ListView& list) {
    std::vector<std::shared_ptr<Row>> rows;
    for (const auto& item : list.getItems())
      for (const auto& child : item->getChildren())
        if (auto row = std::dynamic_pointer_cast<Row>(child)) rows.push_back(row);
    return rows;
  }

  // The column texts of a row.
  static std::vector<std::string> columns(const homebase::ListRow& row) {
    std::vector<std::string> out;
    for (const auto& label : row.getColumnLabels()) out.push_back(label->getString());
    return out;
  }

  // The names of a list's rows, in order.
  template <typename Row>
  static std::vector<std::string> namesOf(const engine::widgets::ListView& list) {
    std::vector<std::string> out;
    for (const auto& row : rowsOf<Row>(list)) out.push_back(row->name);
    return out;
  }

  engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
  }

  // A single tap on a node, and the wait for it to count as single.
  void tapNode(const engine::Node& node) {
    const engine::Vec2 p = centreOf(node);
    tap(p.x, p.y);
    advance(0.3);
  }

  // Scrolls the list so that row `i` stands at its top (or as high as it goes).
  static void reveal(engine::widgets::ListView& list, std::size_t i) {
    const float y = list.minOffset().y + static_cast<float>(i) * homebase::PanelKit::ItemHeight;
    list.setInnerContainerPosition(engine::Vec2(0, std::min(0.f, y)));
  }

  void pressButton(const homebase::HomePanel& panel, const std::string& caption) {
    auto button = panel.findButton(caption);
    ASSERT_TRUE(button) << caption;
    tapNode(*button);
  }

  // The text of the tip on screen, "" when none is shown.
  std::string tipShown() {
    auto box = ui::TipUtils::lastTipBox();
    return box && box->isVisible() && box->getLabel() ? box->getLabel()->getString() : std::string();
  }

  std::shared_ptr<core::ScriptedRandom> random_;
};

}  // namespace homebase_test
