// The story's load screen with damaged slots: a slot whose file is there but
// cannot be read shows 存档损坏 (not an empty slot), tapping it says 读取失败
// (not 暂无存档) and loads nothing, and the file with its reason is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log_capture.h"
#include "engine/FileUtils.h"
#include "engine/widgets/Text.h"
#include "rplot_fixture.h"
#include "storyscene/LoadUI.h"
#include "support/InputFixtures.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"

namespace {

// The shipped rule tables and a new world state, as the story screens have them.
class LoadUIDamage : public RPlotTest {
 protected:
  static std::string tip() {
    auto t = ui::TipUtils::lastTipBox();
    return t && t->getLabel() ? t->getLabel()->getString() : std::string();
  }
  static engine::NodePtr node(const storyscene::LoadUI& s, const std::string& name) {
    return ui::UIHelper::seekNodeByName(s.layout(), name);
  }
  static std::string textOf(const storyscene::LoadUI& s, const std::string& name) {
    auto t = std::dynamic_pointer_cast<engine::widgets::Text>(node(s, name));
    return t ? t->getString() : "?";
  }
};

TEST_F(LoadUIDamage, DamagedStorySlotsShowAsDamagedAndLoadNothing) {
  auto& gd = world::gameData();
  gd.newStory();
  gd.setPlotTitle("第一章");
  ASSERT_TRUE(gd.save(false, world::SLOT_STORY_CAMP));
  const std::string good =
      *engine::FileUtils::instance().getStringFromFile(world::GameData::slotPath(world::SLOT_STORY_CAMP));

  std::vector<int> loads;
  core::EventTable events;
  events.add(core::EventConst::LOAD_DATA,
             [&](const core::EventArgs& a) { loads.push_back(std::any_cast<int>(a.at(0))); });
  events.registerAll();

  const struct {
    const char* what;
    std::string text;  // empty: a file over the size bound
  } damages[] = {{"truncated", good.substr(0, good.size() / 3)},
                 {"zeroed", std::string(good.size(), '\0')},
                 {"0xFF-filled", std::string(good.size(), '\xff')},
                 {"over 16 MB", ""}};
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    const std::string path = world::GameData::slotPath(world::SLOT_STORY_AUTO);
    if (d.text.empty()) {
      inputfix::writeOversizedFile(path);
    } else {
      ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(d.text, path));
    }
    coretest::LogCapture log;
    auto screen = engine::make<storyscene::LoadUI>();
    scene().addChild(screen);
    EXPECT_TRUE(screen->isDamaged(1));
    EXPECT_FALSE(screen->isDamaged(2));
    EXPECT_FALSE(screen->isDamaged(3)) << "no file: an empty slot";
    EXPECT_TRUE(node(*screen, "TitleLabel1")->isVisible());
    EXPECT_EQ(textOf(*screen, "TitleLabel1"), "存档损坏");
    EXPECT_TRUE(node(*screen, "DescLabel1")->isVisible()) << "which slot it is stays shown";
    EXPECT_FALSE(node(*screen, "SavingNameLabel1")->isVisible());
    EXPECT_EQ(textOf(*screen, "TitleLabel2"), "第一章");
    EXPECT_FALSE(node(*screen, "TitleLabel3")->isVisible());
    bool named = false;
    for (const std::string& e : log.errors()) named = named || e.find(path) != std::string::npos;
    EXPECT_TRUE(named) << "the damaged file is logged";

    screen->onSlot(1);
    EXPECT_EQ(tip(), "读取失败");
    screen->onSlot(3);
    EXPECT_EQ(tip(), "暂无存档");
    EXPECT_TRUE(loads.empty());
    EXPECT_NE(screen->getParent(), nullptr) << "the screen stays open";
    screen->removeFromParent();
  }
}

}  // namespace
