// The sortie road as the game runs it: the home-base bar with the menus and
// the screen the sortie start-up step installs, from the bar's Fight button
// to START_WAR and the bar's buttons coming back.
#include <gtest/gtest.h>

#include "campaign/FightPrepareUI.h"
#include "campaign/NeiZhengUI.h"
#include "campaign/SortieMenus.h"
#include "campaign/SortieStartup.h"
#include "engine/Director.h"
#include "sortie_support.h"

namespace {

// Drives the bar with real taps. The menu makers and the screen opener are shared registrations,
// so they are emptied before installSortie() and again afterwards; a test then sees what that step
// installed and leaves nothing for the next one.
class SortieBarTest : public sortie_test::SortieTest {
 protected:
  bool shippedRules() const override { return true; }
  void SetUp() override {
    SortieTest::SetUp();
    campaign::neiZhengMenuMakers().clear();
    campaign::sortieScreenOpener() = nullptr;
    campaign::installSortie();
  }
  void TearDown() override {
    scene().removeAllChildren();
    campaign::neiZhengMenuMakers().clear();
    campaign::sortieScreenOpener() = nullptr;
    SortieTest::TearDown();
  }

  // Searches depth first, going through a child's whole subtree before its next sibling. The root
  // itself is not tested, and null means no match.
  template <typename T>
  std::shared_ptr<T> find(const engine::Node& root) {
    for (const auto& c : root.getChildren()) {
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
      if (auto t = find<T>(*c)) return t;
    }
    return nullptr;
  }
  // A failed ASSERT leaves only this helper; the calling test carries on. The 0.3 s wait closes
  // the double-tap window, so the next tap counts as a new one.
  void tapRow(const campaign::ListSelectMenu& menu, std::size_t index) {
    auto row = menu.rowNode(index);
    ASSERT_TRUE(row);
    tapNode(*row);
    advance(0.3);
  }
};

TEST_F(SortieBarTest, FromTheFightButtonToTheBattle) {
  // 小沛 needs a roster too, or it would be taken as an empty city.
  gd().chengchi_wujiang["下邳"] = {"步兵1", "骑兵2"};
  gd().chengchi_wujiang["小沛"] = {"弓兵3"};
  auto bar = campaign::NeiZhengUI::create();
  ASSERT_TRUE(bar);
  scene().addChild(bar, 1);
  auto sortie = find<campaign::ItemMenu>(*bar);
  auto target = find<campaign::ItemMenuAttackCity>(*bar);
  ASSERT_TRUE(sortie);
  ASSERT_TRUE(target);
  ASSERT_EQ(sortie->rowCount(), 2u);

  tapNode(*bar->fightButton);
  ASSERT_TRUE(sortie->isShown());
  EXPECT_EQ(sortie->headerText(1), "出兵城池");
  EXPECT_EQ(sortie->headerText(2), "");
  EXPECT_FALSE(bar->fightButton->isTouchEnabled());
  tapRow(*sortie, 1);  // 下邳
  tapNode(*sortie->button(campaign::MENU_OK));
  EXPECT_FALSE(sortie->isShown());
  ASSERT_TRUE(target->isShown());
  EXPECT_EQ(target->headerText(1), "攻击城池");
  EXPECT_EQ(target->rowCount(), 3u);  // 小沛, 水泊梁山, 彭城
  tapRow(*target, 0);
  tapNode(*target->button(campaign::MENU_OK));
  EXPECT_FALSE(target->isShown());

  auto screen = find<campaign::FightPrepareUI>(scene());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->chubingCity, "下邳");
  EXPECT_EQ(screen->fangyuCity, "小沛");
  EXPECT_EQ(screen->choiceGeneralButtons.size(), 2u);
  tapNode(*screen->choiceGeneralButtons[1]->getRoot());
  // Outlasts the icon's 0.2 s pause after a tap.
  advance(0.25);
  tapNode(*screen->cancelButton);
  EXPECT_FALSE(find<campaign::FightPrepareUI>(scene()));
  EXPECT_TRUE(bar->fightButton->isTouchEnabled());  // Cancel gave the buttons back
  EXPECT_TRUE(log.of(core::EventConst::START_WAR).empty());

  // Again, with Fight this time.
  tapNode(*bar->fightButton);
  // Both menus forget their choice once OK hands it on, so the rows have to be tapped again.
  tapRow(*sortie, 1);
  tapNode(*sortie->button(campaign::MENU_OK));
  tapRow(*target, 0);
  tapNode(*target->button(campaign::MENU_OK));
  screen = find<campaign::FightPrepareUI>(scene());
  ASSERT_TRUE(screen);
  tapNode(*screen->choiceGeneralButtons[1]->getRoot());
  advance(0.25);
  tapNode(*screen->fightButton);
  const auto war = log.of(core::EventConst::START_WAR);
  // The log was not cleared between the rounds, so one entry covers the cancelled round as well.
  ASSERT_EQ(war.size(), 1u);
  // Candidate 1 is the second uid of the 下邳 roster; 步兵1 was never tapped and must not be in the
  // list.
  EXPECT_EQ(sortie_test::uidsOf(*core::eventArg<core::Value>(war[0].args, 0)), (std::vector<std::string>{"骑兵2"}));
  EXPECT_EQ(core::eventArgOr<std::string>(war[0].args, 2, ""), "小沛");
}

}  // namespace
