// A picture of the sortie selection screen drawn headless with the shipped
// rules and the generated art: candidates of the sortie city, two of them
// chosen, the information panel filled. Written to
// <build>/shots/campaign/sortie_screen.png for a person to look at.
#include <gtest/gtest.h>

#include "campaign/FightPrepareUI.h"
#include "sortie_support.h"

namespace {

class SortiePictureTest : public sortie_test::SortieTest {
 protected:
  bool shippedRules() const override { return true; }
};

TEST_F(SortiePictureTest, SortieScreenPicture) {
  gd().chengchi_wujiang["襄阳"] = {"主角", "Osgarn", "Pastrel", "Helvane", "Junessa", "Rennoth", "步兵1", "骑兵2"};
  gd().PLD["Osgarn"] = 40;
  auto s = campaign::FightPrepareUI::create(campaign::FightPrepareUI::openingList(), nullptr, "襄阳", "樊城");
  ASSERT_TRUE(s);
  scene().addChild(s, 1);
  for (const char* uid : {"主角", "Osgarn"})
    for (const auto& b : s->choiceGeneralButtons)
      if (b->getUid() == uid) {
        tapNode(*b->getRoot());
        advance(0.25);
      }
  ASSERT_EQ(s->playerList, (std::vector<std::string>{"主角", "Osgarn"}));
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 2/15");

  ASSERT_TRUE(saveShot("campaign", "sortie_screen.png"));
  // The panel's paper lies in the middle of the screen, the campaign map's
  // empty scene around it.
  const engine::Color4B middle = pixelAt(400, 266);
  const engine::Color4B outside = pixelAt(20, 20);
  EXPECT_NE(middle, outside);
  // The chosen general's portrait and his HP and MP bars in their colours;
  // both chosen units stand in their sortie slots.
  const auto px = framePixels();
  EXPECT_GT(pictures::distinctColours(px, pictures::regionOf(*s->headIcon)), 20);
  EXPECT_GT(pictures::countWhere(px, pictures::regionOf(*s->hpBar), pictures::isReddish, 1), 50) << "no HP bar";
  EXPECT_GT(pictures::countWhere(px, pictures::regionOf(*s->mpBar), pictures::isBluish, 1), 50) << "no MP bar";
  ASSERT_EQ(s->selectedGenerals.size(), 2u);
  for (const auto& chosen : s->selectedGenerals)
    EXPECT_GT(pictures::countWhere(px, pictures::regionOfAll(*chosen), pictures::isBluish), 10) << "an empty slot";
  EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
