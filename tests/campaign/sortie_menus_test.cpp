// The sortie-city and target-city menus on the shipped campaign tables, and
// the whole road from the bar's Fight button to START_WAR through the bar's
// three steps.
#include <gtest/gtest.h>

#include "campaign/FightPrepareUI.h"
#include "campaign/SortieMenus.h"
#include "ui/TipUtils.h"
#include "sortie_support.h"

namespace {

using campaign::ItemMenu;
using campaign::ItemMenuAttackCity;

// Keys come in row order, so comparing the whole vector checks order, missing rows and left-over
// rows at once.
std::vector<std::string> rowKeys(const campaign::ListSelectMenu& menu) {
  std::vector<std::string> out;
  for (const auto& r : menu.rows()) out.push_back(r.key);
  return out;
}

// Gives an empty string when there is no tip box, so a missing tip fails the comparison instead of
// dereferencing null.
std::string lastTip() {
  auto tip = ui::TipUtils::lastTipBox();
  return tip ? tip->getLabel()->getString() : std::string();
}

// Holds both menus in the scene without a bar. They start hidden, and closings counts runs of the
// closing callback, which tells a menu that closed from one that handed its city on.
class SortieMenusTest : public sortie_test::SortieTest {
 protected:
  void SetUp() override {
    SortieTest::SetUp();
    sortie = ItemMenu::create();
    target = ItemMenuAttackCity::create();
    // The casts to the common base give the braced list a single element type; without them the
    // loop could not deduce one.
    for (const auto& m : {std::static_pointer_cast<campaign::CityListMenu>(sortie),
                          std::static_pointer_cast<campaign::CityListMenu>(target)}) {
      scene().addChild(m, 100);
      m->hide();
      m->setCallback([this] { ++closings; });
    }
  }
  void TearDown() override {
    // The fixture owns the menus together with the scene. Its pointers go first, so that the base
    // class can release the menus while the world state still exists.
    sortie.reset();
    target.reset();
    SortieTest::TearDown();
  }

  // The ASSERT ends this helper only, not the test that called it.
  void tapRow(const campaign::ListSelectMenu& menu, std::size_t index) {
    auto row = menu.rowNode(index);
    ASSERT_TRUE(row) << "no row " << index;
    tapNode(*row);
    advance(0.3);  // the double-tap window closes
  }
  void tapButton(const campaign::ListSelectMenu& menu, const char* id) {
    auto b = menu.button(id);
    ASSERT_TRUE(b) << id;
    tapNode(*b);
  }
  std::size_t rowIndex(const campaign::ListSelectMenu& menu, const std::string& city) {
    const auto keys = rowKeys(menu);
    return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), city) - keys.begin());
  }

  campaign::ItemMenuPtr sortie;
  campaign::ItemMenuAttackCityPtr target;
  int closings = 0;
};

TEST_F(SortieMenusTest, SortieCityMenuListsThePlayersCitiesAndHandsOneOn) {
  // The order is that of the player's city list from SetUp: 襄阳 is row 0 and 下邳 row 1.
  EXPECT_EQ(rowKeys(*sortie), (std::vector<std::string>{"襄阳", "下邳"}));
  ASSERT_TRUE(sortie->rowNode(0)->label(0));
  EXPECT_EQ(sortie->rowNode(0)->label(0)->getString(), "襄阳");
  EXPECT_FALSE(sortie->rowNode(0)->label(1));  // the name column alone
  campaign::openSortieCityMenu(*sortie, [this] { ++closings; });
  EXPECT_TRUE(sortie->isShown());
  EXPECT_EQ(sortie->headerText(1), "出兵城池");
  // This menu has one column, so a second header text is accepted but stays blank.
  sortie->setText2("兵力");
  EXPECT_EQ(sortie->headerText(2), "");

  tapRow(*sortie, 1);
  EXPECT_EQ(sortie->topLabelText(), "从下邳");
  tapButton(*sortie, campaign::MENU_OK);
  // No bar is listening in this test, so OK shows up as the event alone and no target menu opens.
  const auto raised = log.of(core::EventConst::OPEN_ATTACK_CITY_UI);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(core::eventArgOr<std::string>(raised[0].args, 0, ""), "下邳");
  // OK forgets the choice after raising the event, which is why a second OK counts as one without
  // a choice.
  EXPECT_EQ(sortie->topLabelText(), "");
  EXPECT_FALSE(sortie->getCity());
  // Handing a city on is not closing: the callback has not run yet.
  EXPECT_EQ(closings, 0);

  // OK without a choice closes like Cancel.
  tapButton(*sortie, campaign::MENU_OK);
  EXPECT_FALSE(sortie->isShown());
  EXPECT_EQ(closings, 1);
}

TEST_F(SortieMenusTest, CancelKeepsTheChoiceUntilTheRowsAreRebuilt) {
  campaign::openSortieCityMenu(*sortie, [this] { ++closings; });
  tapRow(*sortie, 0);
  tapButton(*sortie, campaign::MENU_CANCEL);
  EXPECT_FALSE(sortie->isShown());
  EXPECT_EQ(closings, 1);
  campaign::openSortieCityMenu(*sortie, [this] { ++closings; });
  // Reopening does not rebuild the rows, so the choice made before Cancel is still there and OK
  // can send it without a new tap.
  EXPECT_EQ(sortie->topLabelText(), "从襄阳");
  tapButton(*sortie, campaign::MENU_OK);
  ASSERT_EQ(log.of(core::EventConst::OPEN_ATTACK_CITY_UI).size(), 1u);

  // A city gained meanwhile shows only after the rebuild, which forgets the choice.
  gd().shili_chengchi["主角"].push_back("樊城");
  // Makes a fresh choice, since the last OK cleared the old one; otherwise initRows() would have
  // nothing to forget.
  tapRow(*sortie, 0);
  EXPECT_EQ(sortie->rowCount(), 2u);
  sortie->initRows();
  EXPECT_EQ(rowKeys(*sortie), (std::vector<std::string>{"襄阳", "下邳", "樊城"}));
  EXPECT_EQ(sortie->topLabelText(), "");
  tapButton(*sortie, campaign::MENU_OK);
  EXPECT_FALSE(sortie->isShown());
  // Still the one event from before the rebuild: OK without a choice closed the menu and raised
  // nothing.
  EXPECT_EQ(log.of(core::EventConst::OPEN_ATTACK_CITY_UI).size(), 1u);
}

TEST_F(SortieMenusTest, TargetMenuListsTheSortieCitysOwnNeighbours) {
  // The sortie city's own entry, in its order: 下邳 offers 水泊梁山, which
  // does not offer 下邳 back.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"临安", {"扬州"}},
      {"下邳", {"小沛", "水泊梁山", "彭城"}},
      {"水泊梁山", {"邺城", "巨鹿", "北海", "瓦岗寨", "小沛"}},
      {"蒙古", {"天水", "咸阳", "长安", "巨鹿", "邺城", "北平", "洛阳", "虎牢关", "瓦岗寨"}},
  };
  for (const auto& [from, cities] : cases) {
    // The same menu is refilled for each case, so the full comparison also catches rows left from
    // the city before.
    target->initFromCity(from);
    EXPECT_EQ(target->getChubingCity(), from);
    EXPECT_EQ(rowKeys(*target), cities) << from;
  }
  // Nine rows: five show, and the list scrolls to the others.
  target->initFromCity("蒙古");
  // An inner container taller than the visible box is what makes the list scrollable.
  const auto& list = target->itemsListView();
  EXPECT_GT(list->getInnerContainerSize().height, list->getContentSize().height);
}

TEST_F(SortieMenusTest, OwnTargetIsRefusedAndAnEmptyOneIsTakenWithATip) {
  gd().chengchi_wujiang["襄阳"] = {"步兵1"};
  gd().chengchi_wujiang["樊城"] = {};
  // 下邳 offers 小沛, 水泊梁山 and 彭城, so below the front row is 小沛 and the back row 彭城.
  campaign::openAttackCityMenu(*sortie, *target, "下邳", [this] { ++closings; });
  EXPECT_EQ(target->headerText(1), "攻击城池");
  // The first neighbour becomes one of the player's cities.
  const std::string own = rowKeys(*target).front();
  // The city changes hands after the rows were built. The refusal below therefore shows that
  // ownership is looked up when OK is tapped, not when the list is filled.
  gd().shili_chengchi["主角"].push_back(own);

  tapRow(*target, 0);
  EXPECT_EQ(target->topLabelText(), "攻打" + own);
  // The second round shows that a refusal keeps the choice: OK meets the same city again and
  // refuses it again, where a forgotten choice would close the menu.
  for (int i = 0; i < 2; ++i) {
    tapButton(*target, campaign::MENU_OK);
    EXPECT_EQ(lastTip(), "自家城池");
    advance(0.5);
  }
  EXPECT_TRUE(target->isShown());
  EXPECT_EQ(target->getCity(), own);
  EXPECT_TRUE(log.of(core::EventConst::OPEN_XUAN_REN_UI).empty());
  EXPECT_FALSE(gd().attackKongCheng);

  // Another row: a city without a roster is taken after the screen, with a tip.
  const std::string empty = rowKeys(*target).back();
  // Removes the entry itself; a city with no entry at all counts as empty.
  gd().chengchi_wujiang.erase(empty);
  tapRow(*target, rowKeys(*target).size() - 1);
  tapButton(*target, campaign::MENU_OK);
  EXPECT_EQ(lastTip(), "占领空城");
  EXPECT_TRUE(gd().attackKongCheng);
  const auto raised = log.of(core::EventConst::OPEN_XUAN_REN_UI);
  ASSERT_EQ(raised.size(), 1u);
  // Argument 0 is the city the troops leave, argument 1 the city they attack.
  EXPECT_EQ(core::eventArgOr<std::string>(raised[0].args, 0, ""), "下邳");
  EXPECT_EQ(core::eventArgOr<std::string>(raised[0].args, 1, ""), empty);
  EXPECT_EQ(target->topLabelText(), "");
  // Neither the two refusals nor the taken city ran the closing callback; the road goes on to the
  // screen.
  EXPECT_EQ(closings, 0);
}

TEST_F(SortieMenusTest, TheWholeRoadFromTheBarToTheBattle) {
  // The bar's part of the road, as the home-base bar does it.
  bool barButtons = true;
  // The same closing is passed to all three steps, so whichever one ends the road switches the bar
  // on.
  auto closing = [&barButtons] { barButtons = true; };
  // Weak, so that the test does not keep the screen alive and can see it go.
  std::weak_ptr<campaign::FightPrepareUI> screen;
  core::EventTable bar;
  // Each event carries what the next step needs: the sortie city here, then both cities for the
  // screen.
  bar.add(core::EventConst::OPEN_ATTACK_CITY_UI, [&](const core::EventArgs& a) {
    campaign::openAttackCityMenu(*sortie, *target, core::eventArgOr<std::string>(a, 0, ""), closing);
  });
  bar.add(core::EventConst::OPEN_XUAN_REN_UI, [&](const core::EventArgs& a) {
    barButtons = false;
    target->hide();
    screen = campaign::openXuanRenUI(scene(), core::eventArgOr<std::string>(a, 0, ""),
                                     core::eventArgOr<std::string>(a, 1, ""), closing);
  });
  bar.registerAll();
  gd().chengchi_wujiang["襄阳"] = {"步兵1", "骑兵2"};

  barButtons = false;  // the Fight button switches the bar off
  campaign::openSortieCityMenu(*sortie, closing);
  tapRow(*sortie, 0);
  tapButton(*sortie, campaign::MENU_OK);
  EXPECT_FALSE(sortie->isShown());
  ASSERT_TRUE(target->isShown());
  EXPECT_EQ(target->getChubingCity(), "襄阳");
  const std::string to = rowKeys(*target).front();
  // 下邳 is the player's other city. As a target it would be refused and the screen would never
  // open.
  ASSERT_NE(to, "下邳");
  tapRow(*target, 0);
  tapButton(*target, campaign::MENU_OK);
  auto s = screen.lock();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getLocalZOrder(), 1);
  EXPECT_EQ(s->maxLimit, 15);
  EXPECT_EQ(s->minLimit, 1);
  // Still off with the screen open, so the later switch to true can only come from the screen's
  // leaving.
  EXPECT_FALSE(barButtons);

  // Taps the second of two candidates, so the list in START_WAR must reflect the choice and not
  // the whole roster.
  for (const auto& b : s->choiceGeneralButtons)
    if (b->getUid() == "骑兵2") tapNode(*b->getRoot());
  advance(0.25);
  tapNode(*s->fightButton);
  // The locked pointer is an owner too; the screen cannot expire until it is dropped.
  s.reset();
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(barButtons);  // the screen's leaving switched the bar back on
  const auto war = log.of(core::EventConst::START_WAR);
  ASSERT_EQ(war.size(), 1u);
  EXPECT_EQ(sortie_test::uidsOf(*core::eventArg<core::Value>(war[0].args, 0)), (std::vector<std::string>{"骑兵2"}));
  EXPECT_EQ(core::eventArgOr<std::string>(war[0].args, 1, ""), "襄阳");
  EXPECT_EQ(core::eventArgOr<std::string>(war[0].args, 2, ""), to);
}

}  // namespace
