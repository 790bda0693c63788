// The load and save menus on real slot files in the temporary writable
// folder: the rows of the slots that exist, every opening starting with no
// slot chosen (OK without a choice does nothing), the load menu's Cancel, and loads of a good, a missing and a
// damaged slot through the world state.
#include <gtest/gtest.h>

#include "campaign/LoadSaveMenus.h"
#include "core/EventConst.h"
#include "title_support.h"

namespace title_test {
namespace {

using campaign::LoadMenuSelect;
using campaign::SaveMenuSelect;

class LoadSaveMenus : public WorldTest {
 protected:
  template <typename T>
  std::shared_ptr<T> addMenu() {
    auto menu = engine::make<T>();
    scene().addChild(menu, 100);
    menu->hide();
    return menu;
  }
  // Chooses row `index` with a tap and lets the tap report.
  void choose(const campaign::ListSelectMenu& menu, std::size_t index) {
    tapRow(menu, index);
    settle();
  }
};

TEST_F(LoadSaveMenus, SlotTextsAndTheRowsOfExistingSlots) {
  struct Case {
    int slot;
    const char* text;
  };
  for (const Case& c : {Case{1, "战场自动存档"}, Case{2, "大地图自动存档"}, Case{11, "大地图存档1"},
                        Case{12, "大地图存档2"}, Case{13, "大地图存档3"}}) {
    EXPECT_EQ(campaign::slotRowText(c.slot), c.text);
    EXPECT_EQ(campaign::slotForRowText(c.text), c.slot);
  }
  EXPECT_EQ(campaign::slotRowText(20), "");
  EXPECT_FALSE(campaign::slotForRowText(""));
  EXPECT_FALSE(campaign::slotForRowText("大地图存档4"));

  // No file at all: no rows. Then the rows follow the files, in the order asked.
  EXPECT_TRUE(campaign::existingSlotRows({1, 2, 11, 12, 13}).empty());
  startCampaign();
  ASSERT_TRUE(gd().save(false, 13));
  ASSERT_TRUE(gd().save(false, 2));
  writeSlot(20, "local SaveDatas = {} return SaveDatas");
  EXPECT_EQ(campaign::existingSlotRows({1, 2, 11, 12, 13, 20}),
            (std::vector<std::string>{"大地图自动存档", "大地图存档3"}));
}

TEST_F(LoadSaveMenus, SaveMenuWritesTheSlotChosenInThisOpeningOnly) {
  startCampaign();
  auto menu = addMenu<SaveMenuSelect>();
  int completions = 0;
  // The home base's completion: a manual-save row writes its slot.
  menu->setCallback([&] {
    ++completions;
    const auto slot = campaign::slotForRowText(menu->result().value_or(""));
    if (slot && *slot >= 11 && *slot <= 13)
      core::EventMgr::triggerEvent(core::EventConst::SAVE_DATA, false, *slot);
  });

  menu->initFromList(campaign::manualSaveRows());
  menu->show();
  ASSERT_EQ(menu->rowCount(), 3u);
  EXPECT_EQ(menu->rowNode(1)->label(1)->getString(), "");
  // OK before any choice does nothing: the menu stays, nothing is written.
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_TRUE(menu->isShown());
  EXPECT_EQ(completions, 0);
  choose(*menu, 1);
  EXPECT_EQ(menu->headerText(1), "大地图存档2");
  gd().money = 4321;
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_FALSE(menu->isShown());
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(gd().lastSaveOk);
  ASSERT_TRUE(slotExists(12));

  // Reopened, the last choice is gone: OK at once overwrites nothing, and a
  // Cancel after a choice writes nothing either.
  for (bool chooseFirst : {false, true}) {
    menu->initFromList(campaign::manualSaveRows());
    menu->show();
    EXPECT_EQ(menu->headerText(1), "");
    EXPECT_FALSE(menu->result());
    if (chooseFirst) choose(*menu, 0);
    tapButton(*menu, chooseFirst ? campaign::MENU_CANCEL : campaign::MENU_OK);
    EXPECT_EQ(menu->isShown(), !chooseFirst);
    menu->hide();
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(slotExists(11));

  // A second choice replaces the first.
  menu->show();
  choose(*menu, 0);
  choose(*menu, 2);
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_TRUE(slotExists(13));
  EXPECT_FALSE(slotExists(11));

  // What was written reads back.
  gd().money = 1;
  ASSERT_TRUE(gd().load(12));
  EXPECT_EQ(gd().getMoney(), 4321);
}

TEST_F(LoadSaveMenus, LoadMenuStartsEveryOpeningWithNoSlotChosen) {
  startCampaign();
  ASSERT_TRUE(gd().save(false, 11));
  auto menu = addMenu<LoadMenuSelect>();
  std::vector<std::optional<std::string>> results;
  menu->setCallback([&] { results.push_back(menu->result()); });
  menu->initFromList(campaign::existingSlotRows({1, 2, 11, 12, 13}));
  ASSERT_EQ(menu->rowCount(), 1u);

  // OK with no row chosen does nothing.
  menu->show();
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_TRUE(menu->isShown());
  EXPECT_TRUE(results.empty());

  // Choose, OK: the completion sees the slot.
  choose(*menu, 0);
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_FALSE(menu->isShown());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], "大地图存档1");

  // Reopened: no choice is left from last time, OK does nothing.
  menu->show();
  EXPECT_EQ(menu->headerText(1), "");
  tapButton(*menu, campaign::MENU_OK);
  EXPECT_TRUE(menu->isShown());
  EXPECT_EQ(results.size(), 1u);

  // Choose, Cancel: the completion sees "", the header is empty.
  choose(*menu, 0);
  EXPECT_EQ(menu->headerText(1), "大地图存档1");
  tapButton(*menu, campaign::MENU_CANCEL);
  EXPECT_FALSE(menu->isShown());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], "");
  EXPECT_EQ(menu->headerText(1), "");
}

TEST_F(LoadSaveMenus, LoadingAGoodMissingOrDamagedSlot) {
  startCampaign();
  gd().money = 2468;
  ASSERT_TRUE(gd().save(false, 11));
  writeSlot(12, "local SaveDatas = {[\"money\"] = os.exit()} return SaveDatas");
  writeSlot(13, std::string("\x00\x01garbage", 9));

  struct Case {
    int slot;
    bool loads;
    std::int64_t moneyAfter;
  };
  for (const Case& c : {Case{11, true, 2468}, Case{12, false, 77}, Case{13, false, 77}, Case{2, false, 77}}) {
    gd().money = 77;
    auto menu = addMenu<LoadMenuSelect>();
    menu->initFromList(campaign::existingSlotRows({2, 11, 12, 13}));
    std::optional<bool> loaded;
    menu->setCallback([&] {
      if (auto slot = campaign::slotForRowText(menu->result().value_or(""))) {
        core::EventMgr::triggerEvent(core::EventConst::LOAD_DATA, *slot);
        loaded = gd().lastLoadOk;
      }
    });
    menu->show();
    if (c.slot == 2) {
      // Never written: not offered, and loading it straight is a failure.
      EXPECT_EQ(menu->rowCount(), 3u);
      core::EventMgr::triggerEvent(core::EventConst::LOAD_DATA, 2);
      loaded = gd().lastLoadOk;
    } else {
      menu->setText1(campaign::slotRowText(c.slot));
      tapButton(*menu, campaign::MENU_OK);
    }
    ASSERT_TRUE(loaded) << c.slot;
    EXPECT_EQ(*loaded, c.loads) << c.slot;
    EXPECT_EQ(gd().getMoney(), c.moneyAfter) << c.slot;
    EXPECT_TRUE(reportedErrors().empty()) << c.slot;
    menu->removeFromParent();
  }
}

}  // namespace
}  // namespace title_test
