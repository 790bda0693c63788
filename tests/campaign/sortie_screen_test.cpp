// The sortie selection screen and its general icons: choosing and
// un-choosing, the limits, the opening list, the slots, the information
// panel, Fight and Cancel, on the virtual clock with real taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/FightPrepareIcon.h"
#include "campaign/FightPrepareUI.h"
#include "engine/Director.h"
#include "sortie_support.h"

namespace {

using campaign::FightPrepareUI;
using campaign::FightPrepareUIPtr;
using campaign::OpitionalGeneralButton;
using campaign::OpitionalGeneralButtonPtr;
using sortie_test::uidsOf;
using Status = OpitionalGeneralButton::Status;

// Runs on the small rule tables with the screen opened directly, without a bar or menus. Tests set
// the roster before open(), because the candidate icons already exist when create() returns.
// closed counts runs of the closing callback, and the base class's log records the events.
class SortieScreenTest : public sortie_test::SortieTest {
 protected:
  // The screen for 襄阳 -> 樊城 with `opening`, added as the bar adds it.
  FightPrepareUIPtr open(const core::Value& opening = FightPrepareUI::openingList()) {
    // The scene and the returned pointer both own the screen, so a test that wants to see it
    // destroyed must drop its own pointer as well.
    auto screen = FightPrepareUI::create(opening, [this] { ++closed; }, "襄阳", "樊城");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one. The null check below keeps the failure from becoming a crash.
    EXPECT_TRUE(screen);
    if (screen) scene().addChild(screen, 1);
    return screen;
  }
  void setRoster(world::UidList roster) { gd().chengchi_wujiang["襄阳"] = std::move(roster); }

  // Reports an unknown uid as a failure and returns null. Tests that dereference the result
  // directly depend on the uid being among the candidates.
  OpitionalGeneralButtonPtr icon(const FightPrepareUI& s, const std::string& uid) {
    for (const auto& b : s.choiceGeneralButtons)
      if (b->getUid() == uid) return b;
    ADD_FAILURE() << "no icon for " << uid;
    return nullptr;
  }
  // A real tap on a candidate, then the icon's 0.2 s pause passes.
  void tapIcon(const FightPrepareUI& s, const std::string& uid) {
    // Stops this helper on a missing icon, before the tap would dereference it.
    auto b = icon(s, uid);
    ASSERT_TRUE(b);
    tapNode(*b->getRoot());
    advance(0.25);
  }
  // The uids of the slot icons in slots 1..15 ("" for an empty slot).
  std::vector<std::string> slots(const FightPrepareUI& s) {
    // Each slot has a must frame and an optional frame at the same index, and the icon may sit in
    // either, so both are searched. Empty slots at the end are trimmed, but a gap in the middle
    // stays as "". Two generals in slots 1 and 2 give two entries, not fifteen, and a screen with
    // nobody chosen gives an empty vector.
    std::vector<std::string> out;
    for (int i = 0; i < campaign::FIGHT_PREPARE_SLOTS; ++i) {
      std::string who;
      for (const auto* frames : {&s.mustSelectImages, &s.optionalSelectImages})
        for (const auto& child : (*frames)[i]->getChildren())
          if (auto b = std::dynamic_pointer_cast<campaign::SelectedGeneralButton>(child)) who = b->getUid();
      out.push_back(who);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  // The comparison adds 1 for a child that is a slot icon and 0 for any other child, such as
  // decoration.
  static int iconsIn(const engine::Node& frame) {
    int n = 0;
    for (const auto& child : frame.getChildren())
      n += std::dynamic_pointer_cast<campaign::SelectedGeneralButton>(child) != nullptr;
    return n;
  }

  int closed = 0;
};

TEST_F(SortieScreenTest, ChoosingAndUnchoosingOnTheHomeBaseRoad) {
  setRoster({"步兵1", "骑兵2", "策士3"});
  auto s = open();
  // The label reads chosen/maxLimit; the default opening list allows 15.
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 0/15");
  EXPECT_FALSE(s->fightButton->isEnabled());
  EXPECT_FALSE(s->fightButton->isBright());
  // Slot 1 must be filled (minLimit 1), 2..15 are optional.
  EXPECT_TRUE(s->mustSelectImages[0]->isVisible());
  EXPECT_FALSE(s->optionalSelectImages[0]->isVisible());
  EXPECT_FALSE(s->mustSelectImages[1]->isVisible());
  // Index 14 is slot 15, the last one the limit of 15 leaves open.
  EXPECT_TRUE(s->optionalSelectImages[14]->isVisible());

  tapIcon(*s, "骑兵2");
  EXPECT_EQ(icon(*s, "骑兵2")->getStatus(), Status::Selected);
  // The candidate's picture is darkened while he is chosen and goes back to white when he is let
  // go.
  EXPECT_EQ(icon(*s, "骑兵2")->getIconSprite()->getColor(), (engine::Color3B{100, 100, 100}));
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 1/15");
  EXPECT_TRUE(s->fightButton->isEnabled());
  EXPECT_EQ(slots(*s), (std::vector<std::string>{"骑兵2"}));
  // Choosing a general also puts him in the information panel.
  EXPECT_EQ(s->shownGeneral, "骑兵2");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Se15.wav"}));

  // The same tap works as a toggle: on a chosen icon it un-chooses.
  tapIcon(*s, "骑兵2");
  EXPECT_EQ(icon(*s, "骑兵2")->getStatus(), Status::Normal);
  EXPECT_EQ(icon(*s, "骑兵2")->getIconSprite()->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 0/15");
  EXPECT_FALSE(s->fightButton->isEnabled());
  EXPECT_TRUE(slots(*s).empty());
  const auto pressed = log.of(core::EventConst::GENERAL_BUTTON_PRESSED);
  ASSERT_EQ(pressed.size(), 2u);
  // Argument 1 tells the direction: true for chosen, false for un-chosen.
  EXPECT_TRUE(*core::eventArg<bool>(pressed[0].args, 1));
  EXPECT_FALSE(*core::eventArg<bool>(pressed[1].args, 1));
}

TEST_F(SortieScreenTest, TwoQuickTapsChooseOnce) {
  setRoster({"步兵1"});
  auto s = open();
  auto b = icon(*s, "步兵1");
  tapNode(*b->getRoot());
  advance(0.1);
  tapNode(*b->getRoot());  // inside the icon's 0.2 s: lost
  advance(0.3);
  // Had the second tap counted, it would have toggled him back: the status would be Normal, the
  // list empty and the log two entries long.
  EXPECT_EQ(b->getStatus(), Status::Selected);
  EXPECT_EQ(s->playerList, (std::vector<std::string>{"步兵1"}));
  EXPECT_EQ(log.of(core::EventConst::GENERAL_BUTTON_PRESSED).size(), 1u);
}

TEST_F(SortieScreenTest, UnchoosingMovesTheLaterOnesUpAndFightSendsThem) {
  setRoster({"步兵1", "骑兵2", "策士3", "步兵4"});
  auto s = open();
  // Does not own the screen, so it can show whether anything else still does.
  std::weak_ptr<FightPrepareUI> weak = s;
  // Slots follow the order of the taps, not the roster: 步兵4, 骑兵2, 步兵1. Letting the middle one go
  // moves 步兵1 from slot 3 to slot 2.
  for (const char* uid : {"步兵4", "骑兵2", "步兵1"}) tapIcon(*s, uid);
  tapIcon(*s, "骑兵2");
  EXPECT_EQ(slots(*s), (std::vector<std::string>{"步兵4", "步兵1"}));
  // Slot 1 is a must slot, slot 2 optional: each icon sits in the frame shown.
  EXPECT_EQ(iconsIn(*s->mustSelectImages[0]), 1);
  EXPECT_EQ(iconsIn(*s->optionalSelectImages[1]), 1);
  // The hidden frame of slot 2 must stay empty, or the moved icon would be lost from view.
  EXPECT_EQ(iconsIn(*s->mustSelectImages[1]), 0);
  // The position is relative to the frame holding the icon, so after the move it is the offset
  // inside slot 2, not a place on the screen.
  EXPECT_EQ(s->selectedGenerals.back()->getPosition(), engine::Vec2(0, 15));

  // Forgets the events of the choosing taps, so that the first entry checked below is the first
  // one Fight raises.
  log.clear();
  tapNode(*s->fightButton);
  // Drops the test's own share; what is left would be a holder that failed to let go.
  s.reset();
  EXPECT_TRUE(weak.expired());  // removed from the scene
  EXPECT_EQ(closed, 1);
  const auto war = log.of(core::EventConst::START_WAR);
  ASSERT_EQ(war.size(), 1u);
  const auto* list = core::eventArg<core::Value>(war[0].args, 0);
  ASSERT_TRUE(list);
  EXPECT_EQ(uidsOf(*list), (std::vector<std::string>{"步兵4", "步兵1"}));
  EXPECT_EQ(core::eventArgOr<std::string>(war[0].args, 1, ""), "襄阳");
  EXPECT_EQ(core::eventArgOr<std::string>(war[0].args, 2, ""), "樊城");
  const auto off = log.of(core::EventConst::DISABLE_BUTTON_NEIZHENG);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_FALSE(*core::eventArg<bool>(off[0].args, 0));
  EXPECT_EQ(log.raised.front().event, core::EventConst::START_WAR);  // the war first, then the bar
  EXPECT_EQ(sounds().back(), "Se5.wav");
  // The screen's handlers left with it.
  EXPECT_EQ(core::EventMgr::handlerCount(core::EventConst::GENERAL_BUTTON_PRESSED), 1u);  // the log's
  EXPECT_EQ(core::EventMgr::handlerCount(core::EventConst::GENERAL_INFO_REFRESHED), 1u);
}

TEST_F(SortieScreenTest, AFullScreenOnlyShowsInformationUntilOneIsUnchosen) {
  setRoster({"步兵1", "骑兵2", "策士3"});
  // At most 2 and at least 1 general. Slot 3 lies beyond the limit, so neither of its frames
  // shows.
  auto s = open(FightPrepareUI::openingList(2, 1));
  EXPECT_FALSE(s->optionalSelectImages[2]->isVisible());
  EXPECT_FALSE(s->mustSelectImages[2]->isVisible());
  tapIcon(*s, "步兵1");
  tapIcon(*s, "骑兵2");
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 2/2");
  // Kept for comparison: a refused tap must not add a sound.
  const std::size_t soundsBefore = sounds().size();

  tapIcon(*s, "策士3");
  // A refused general reads None, whereas one who was chosen and let go reads Normal.
  EXPECT_EQ(icon(*s, "策士3")->getStatus(), Status::None);
  EXPECT_EQ(s->playerList, (std::vector<std::string>{"步兵1", "骑兵2"}));
  EXPECT_EQ(s->shownGeneral, "策士3");
  EXPECT_EQ(sounds().size(), soundsBefore);
  // The log runs from the start of the test, so the two choosing taps raised none of these; they
  // report through GENERAL_BUTTON_PRESSED.
  EXPECT_EQ(log.of(core::EventConst::GENERAL_INFO_REFRESHED).size(), 1u);

  tapIcon(*s, "步兵1");  // a chosen icon can always be un-chosen
  // Un-choosing 步兵1 brought the count to 1 of 2, so the general refused before now fits and goes
  // in behind 骑兵2.
  tapIcon(*s, "策士3");
  EXPECT_EQ(s->playerList, (std::vector<std::string>{"骑兵2", "策士3"}));
  EXPECT_EQ(slots(*s), (std::vector<std::string>{"骑兵2", "策士3"}));
}

TEST_F(SortieScreenTest, OpeningListWithMustGoAndLeftOutGenerals) {
  // 步兵1 is listed twice on purpose, to show that a doubled uid gives one icon.
  setRoster({"步兵1", "骑兵2", "步兵1", "策士3", "步兵4"});
  // A plain uid must go, a uid with a leading "!" is left out, and the number 7 is no uid and is
  // passed over. The limits are set on the same value under their own keys.
  core::Value opening = core::Value::list({"骑兵2", "!策士3", 7, "步兵4"});
  opening.set("maxLimit", 4);
  opening.set("minLimit", 3);
  auto s = open(opening);

  std::vector<std::string> order;
  for (const auto& b : s->choiceGeneralButtons) order.push_back(b->getUid());
  // The must-go generals come first in the order of the opening list, then the rest of the roster.
  // 策士3 is in the roster but is dropped by his "!" entry.
  EXPECT_EQ(order, (std::vector<std::string>{"骑兵2", "步兵4", "步兵1"}));  // one icon for the doubled uid
  auto must = icon(*s, "骑兵2");
  EXPECT_EQ(must->getStatus(), Status::Disabled);
  EXPECT_EQ(must->getLevelLabel()->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
  EXPECT_EQ(must->getIconSprite()->getColor(), (engine::Color3B{100, 100, 100}));
  EXPECT_EQ(s->shownGeneral, "骑兵2");  // the first must-go general from the start

  EXPECT_EQ(slots(*s), (std::vector<std::string>{"骑兵2", "步兵4"}));
  // The must-go general's slot icon is tinted darker than a chosen candidate's picture, 50 against
  // 100.
  EXPECT_EQ(s->selectedGenerals[0]->getColor(), (engine::Color3B{50, 50, 50}));
  // minLimit 3 makes slots 1 to 3 must slots, and maxLimit 4 leaves slot 4 optional and hides slot
  // 5.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s->mustSelectImages[i]->isVisible()) << i;
  EXPECT_TRUE(s->optionalSelectImages[3]->isVisible());
  EXPECT_FALSE(s->optionalSelectImages[4]->isVisible());
  EXPECT_EQ(s->fightGeneralsInfoLabel->getString(), "出阵武将 2/4");
  // The two must-go generals count towards the total, but 2 is below the least count of 3.
  EXPECT_FALSE(s->fightButton->isEnabled());

  // A tap on a must-go general only shows him.
  tapIcon(*s, "骑兵2");
  // playerList holds the player's own choices; must-go generals take slots without being in it, so
  // code that needs all who march must use buildSortieList().
  EXPECT_TRUE(s->playerList.empty());
  EXPECT_EQ(log.of(core::EventConst::GENERAL_INFO_REFRESHED).size(), 1u);

  tapIcon(*s, "步兵1");
  // Two must-go generals and one chosen make 3, which reaches minLimit.
  EXPECT_TRUE(s->fightButton->isEnabled());
  EXPECT_EQ(slots(*s), (std::vector<std::string>{"骑兵2", "步兵4", "步兵1"}));
  // The must-go generals lead the list and the player's choices follow, in the same order as the
  // slots.
  EXPECT_EQ(uidsOf(s->buildSortieList()), (std::vector<std::string>{"骑兵2", "步兵4", "步兵1"}));
}

TEST_F(SortieScreenTest, CandidatesAtTheProtagonistsLevelInACentredGrid) {
  setRoster({"步兵1", "骑兵2", "策士3", "步兵4", "骑兵5", "策士6", "步兵7"});
  auto s = open();
  auto first = s->choiceGeneralButtons.front();
  const float w = first->getWidth(), h = first->getHeight();
  const engine::Size box = s->allGeneralsBg->getContentSize();
  // As many whole icons as fit side by side. The two checks below make sure that the seven
  // candidates fill more than one row, since otherwise the row spacing would go untested.
  const int columns = static_cast<int>(box.width / w);
  ASSERT_GE(columns, 2);
  ASSERT_LT(columns, 7);
  // The width left over is split evenly, half on each side of the grid.
  const float left = (box.width - columns * w) / 2;
  for (std::size_t k = 0; k < s->choiceGeneralButtons.size(); ++k) {
    const auto& b = s->choiceGeneralButtons[k];
    const auto& root = b->getRoot();
    // A node's position is that of its anchor point, so it is converted to the left and top edges
    // first; the check then holds for any anchor.
    const float x = root->getPositionX() - root->getAnchorPoint().x * w;
    const float top = root->getPositionY() + (1 - root->getAnchorPoint().y) * h;
    EXPECT_FLOAT_EQ(x, left + (k % columns) * w) << k;
    // The first row starts 5 below the top and rows are 5 apart. With 3 columns, k = 4 is column 1
    // of row 1, and its top is box.height - 5 - (h + 5).
    EXPECT_FLOAT_EQ(top, box.height - 5 - (k / columns) * (h + 5)) << k;
    EXPECT_EQ(b->getLevelLabel()->getString(), "Lv. 12") << b->getUid();
    EXPECT_EQ(b->getNameLabel()->getString(), b->getUid());
    // Opening the screen registered the candidates, at the protagonist's level of 12 from SetUp
    // and not at a level of their own.
    auto record = world::GeneralDataMgr::isExisted(b->getUid());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getLevel(), 12);
  }
}

TEST_F(SortieScreenTest, CancelClosesAndKeepsTheRegistrationsAndTheEmptyCityFlag) {
  setRoster({"步兵1"});
  // Set by hand, as the target menu does for a city without a roster, to show that Cancel leaves
  // it while Fight clears it.
  gd().attackKongCheng = true;
  auto s = open();
  tapIcon(*s, "步兵1");
  tapNode(*s->cancelButton);
  EXPECT_EQ(closed, 1);
  // The test's pointer keeps the object alive here, so leaving the scene is checked apart from
  // being destroyed.
  EXPECT_FALSE(s->getParent());
  EXPECT_TRUE(log.of(core::EventConst::START_WAR).empty());
  EXPECT_TRUE(gd().attackKongCheng);
  EXPECT_TRUE(world::GeneralDataMgr::isExisted("步兵1"));
  // Lets go of the screen, so that its destruction has the chance to run the callback a second
  // time.
  s.reset();
  scene().removeAllChildren();
  EXPECT_EQ(closed, 1);  // the closing callback runs once
}

TEST_F(SortieScreenTest, AnEmptyTargetCityLeavesTheBarAlone) {
  setRoster({"步兵1"});
  gd().attackKongCheng = true;
  auto s = open();
  tapIcon(*s, "步兵1");
  s->onFight();
  EXPECT_EQ(log.of(core::EventConst::START_WAR).size(), 1u);
  // With the flag set, Fight starts the war but does not raise the bar's event, and it resets the
  // flag so that the next sortie starts without it.
  EXPECT_TRUE(log.of(core::EventConst::DISABLE_BUTTON_NEIZHENG).empty());
  EXPECT_FALSE(gd().attackKongCheng);
  EXPECT_EQ(closed, 1);
}

TEST_F(SortieScreenTest, FightIsRefusedBelowTheLeastCount) {
  setRoster({"步兵1"});
  auto s = open();
  tapNode(*s->fightButton);  // a disabled button takes no tap
  // Calls the handler directly, past the disabled button, so the count check inside onFight() is
  // tested by itself: 0 chosen against a least count of 1.
  s->onFight();              // nor does the screen go without a general
  EXPECT_TRUE(log.of(core::EventConst::START_WAR).empty());
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(s->getParent());
}

TEST_F(SortieScreenTest, InformationPanel) {
  setRoster({"骑兵2", "澜川"});
  gd().PLD["澜川"] = 37;
  auto s = open();
  // The record exists because opening the screen registered the roster. The reference is good as
  // long as 澜川 stays registered.
  const auto& rec = *world::GeneralDataMgr::isExisted("澜川");

  s->refreshGeneralInfoPanel("澜川");
  EXPECT_EQ(s->nameLabel->getString(), "澜川");
  EXPECT_EQ(s->armyLabel->getString(), rec.getProp("name").string().value_or("?"));
  EXPECT_EQ(s->headIcon->getImageName(), "quelt/head/17.png");
  EXPECT_EQ(s->hpLabel->getString(), std::to_string(static_cast<int>(rec.getPropNumber("hp"))));
  EXPECT_FLOAT_EQ(s->hpBar->getPercent(), 100);
  EXPECT_FLOAT_EQ(s->mpBar->getPercent(), 100);
  const double attack = rec.getPropNumber("attack");
  EXPECT_EQ(s->attackLabel->getString(), std::to_string(static_cast<int>(attack)));
  // The bar is scaled to 999: an attack of 333 would fill a third of it. The tolerance covers the
  // rounding between double and the bar's stored percentage.
  EXPECT_NEAR(s->attackBar->getPercent(), attack / 999 * 100, 1e-3);
  EXPECT_EQ(s->expLabel->getString(), "37");  // fatigue, not experience
  // Fatigue is used as a percentage directly, so 37 fills 37 per cent.
  EXPECT_FLOAT_EQ(s->expBar->getPercent(), 37);
  EXPECT_EQ(s->movementLabel->getString(), std::to_string(static_cast<int>(rec.getPropNumber("movement"))));

  // A general without a fatigue entry gets one of 0.
  ASSERT_EQ(gd().PLD.count("骑兵2"), 0u);
  s->refreshGeneralInfoPanel("骑兵2");
  EXPECT_EQ(s->expLabel->getString(), "0");
  EXPECT_EQ(gd().PLD.at("骑兵2"), 0);
}

TEST_F(SortieScreenTest, ProtagonistPortraitByArmyType) {
  setRoster({"主角"});
  auto s = open();
  struct Case {
    const char* army;
    const char* uid;
    const char* portrait;
  } cases[] = {
      {"步兵", "凌霄", "quelt/head/302.png"},  // the chosen name stands for him too
      {"女兵", "凌霄", "quelt/head/316.png"},
      {"女神", "主角", "quelt/head/316.png"},
      {"骑兵", "主角", "quelt/head/302.png"},
  };
  for (const Case& c : cases) {
    // The army type changes while the screen stays open, so each refresh has to read it anew. Of
    // the four types here, 女兵 and 女神 give portrait 316 and the other two 302, whichever of his two
    // names is passed.
    gd().zhujiao.bingzhong = c.army;
    s->refreshGeneralInfoPanel(c.uid);
    EXPECT_EQ(s->headIcon->getImageName(), c.portrait) << c.army << " " << c.uid;
  }
  // Under his chosen name, whichever uid stands for him.
  EXPECT_EQ(s->nameLabel->getString(), "凌霄");
}

TEST_F(SortieScreenTest, UnitIconOfEachKindOfGeneral) {
  // An expected icon is either a sheet with a frame name or a single image, and the fields of the
  // other form stay blank. The protagonist appears with both values of fallback because his icon
  // must not depend on it.
  struct Case {
    const char* uid;
    bool fallback;
    campaign::GeneralIconSource icon;
  } cases[] = {
      // The protagonist's icon is the sprite of his army type (here infantry).
      {"主角", true, {"quelt/char/101", "101_stand_down_0.png", ""}},
      {"主角", false, {"quelt/char/101", "101_stand_down_0.png", ""}},
      {"步兵3", true, {"quelt/char/101", "101_stand_down_0.png", ""}},
      {"骑兵3", false, {"", "", "quelt/char/201_2.png"}},
  };
  for (const Case& c : cases) {
    const auto got = campaign::generalIconSource(c.uid, c.fallback);
    ASSERT_TRUE(got) << c.uid;
    EXPECT_EQ(*got, c.icon) << c.uid;
  }
  // A cavalry protagonist shows the cavalry sprite on his card and his slot,
  // and his card bears his chosen name.
  gd().zhujiao.bingzhong = "骑兵";
  setRoster({"主角", "步兵3"});
  auto s = open();
  // The army type was changed before the roster was opened, so the card takes the cavalry image in
  // place of the infantry sprite expected above.
  EXPECT_EQ(icon(*s, "主角")->getIconSource()->image, "quelt/char/201_2.png");
  EXPECT_EQ(icon(*s, "主角")->getNameLabel()->getString(), "凌霄");
  tapIcon(*s, "主角");
  // The slot icon finds its picture separately from the card, so it is checked as well.
  EXPECT_EQ(s->selectedGenerals.front()->getIconSource()->image, "quelt/char/201_2.png");
  // A candidate below 160 holds his unit sheet; both icons hold the icon sheet while shown.
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/101"), 1);
  // One hold per icon on show: the cards of 主角 and 步兵3 and the slot icon of 主角 make 3.
  EXPECT_EQ(core::ResMgr::spriteFramesCount(campaign::GENERAL_ICONS_RES), 3);
  s->onCancel();
  // The test still owns the screen here, so the icons gave up their holds on leaving the scene and
  // not on being destroyed.
  EXPECT_EQ(core::ResMgr::spriteFramesCount(campaign::GENERAL_ICONS_RES), 0);
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/101"), 1);  // until the next battle's clear-all
}

}  // namespace
