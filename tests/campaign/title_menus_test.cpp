// The title screen's choice menus: their buttons, the completion callback
// (with its argument on the second versus list), no button hiding its menu,
// and the value column of each.
#include <gtest/gtest.h>

#include "campaign/TitleMenus.h"
#include "list_support.h"

namespace list_test {
namespace {

using namespace campaign;

class TitleMenus : public MenuTest {};

TEST_F(TitleMenus, ButtonsCallBackWithoutHiding) {
  auto select = engine::make<ItemMenuSelect>(true);
  auto selectNoOk = engine::make<ItemMenuSelect>(false);
  auto select2 = engine::make<ItemMenuSelect2>(true);
  auto select2NoOk = engine::make<ItemMenuSelect2>(false);
  auto army = engine::make<BingzhongMenu>();
  auto talent = engine::make<TianfuMenu>();
  for (const auto& m : std::vector<ListSelectMenuPtr>{select, selectNoOk, select2, select2NoOk, army, talent})
    scene().addChild(m, 100);

  // Which buttons each has; none has Cancel.
  struct Has {
    ListSelectMenuPtr menu;
    bool ok, withGear;
  };
  for (const Has& h : {Has{select, true, true}, Has{selectNoOk, false, true}, Has{select2, true, false},
                       Has{select2NoOk, false, false}, Has{army, true, false}, Has{talent, true, false}}) {
    EXPECT_EQ(h.menu->button(MENU_OK) != nullptr, h.ok) << h.menu->getName();
    EXPECT_EQ(h.menu->button(MENU_WITH_GEAR) != nullptr, h.withGear) << h.menu->getName();
    EXPECT_FALSE(h.menu->button(MENU_CANCEL)) << h.menu->getName();
    EXPECT_FALSE(h.menu->topLabel()) << h.menu->getName();
    // OK 10 pixels from the panel's right edge.
    if (h.ok) {
      EXPECT_FLOAT_EQ(h.menu->button(MENU_OK)->getBoundingBox().getMaxX(), h.menu->viewWidth() - 10)
          << h.menu->getName();
    }
  }
  // "带装备": its right edge 10 pixels left of the panel's middle.
  EXPECT_FLOAT_EQ(select->button(MENU_WITH_GEAR)->getBoundingBox().getMaxX(), select->viewWidth() / 2 - 10);
  EXPECT_EQ(select->button(MENU_WITH_GEAR)->getTitleText(), "带装备");

  // The second versus list reports which button; neither hides the menu.
  // (One menu shown at a time, as the title screen does: they overlap.)
  for (const auto& m : std::vector<ListSelectMenuPtr>{selectNoOk, select2, select2NoOk, army, talent}) m->hide();
  std::vector<bool> args;
  select->setCallback([&](bool withGear) { args.push_back(withGear); });
  select->initFromList({"甲", "乙"}, {"90", "80"});
  tapButton(*select, MENU_OK);
  tapButton(*select, MENU_WITH_GEAR);
  EXPECT_EQ(args, (std::vector<bool>{false, true}));
  EXPECT_TRUE(select->isShown());
  EXPECT_FALSE(select->result());

  select->hide();
  army->show();
  int armyDone = 0;
  army->setCallback([&] { ++armyDone; });
  tapButton(*army, MENU_OK);
  EXPECT_EQ(armyDone, 1);
  EXPECT_TRUE(army->isShown());
}

TEST_F(TitleMenus, ValueColumnsAndHeaders) {
  auto army = engine::make<BingzhongMenu>();
  auto talent = engine::make<TianfuMenu>();
  auto select2 = engine::make<ItemMenuSelect2>(true);
  scene().addChild(army);
  scene().addChild(talent);
  scene().addChild(select2);
  army->initFromList({"步兵", "骑兵"}, {"25", "26"});
  talent->initFromList({"攻击", "防御"}, {"x", "y"});
  select2->initFromList({"-", "甲"}, {"经典战役"});

  EXPECT_EQ(army->rowNode(1)->label(1)->getString(), "26");
  EXPECT_EQ(talent->rowNode(0)->label(1)->getString(), "");
  EXPECT_EQ(select2->rowNode(0)->label(1)->getString(), "经典战役");
  EXPECT_EQ(select2->rowNode(1)->label(1)->getString(), "");
  // The army menu's headers, the second one at 0.6 of the panel.
  EXPECT_EQ(army->headerText(1), "兵种");
  EXPECT_EQ(army->headerText(2), "基本属性");
  EXPECT_NEAR(army->headerLabel(2)->getPosition().x, 144, 0.01);
  EXPECT_EQ(talent->headerText(1), "");

  // A chosen row replaces the header text and stays through a rebuild.
  talent->hide();
  select2->hide();
  tapRow(*army, 1);
  settle();
  EXPECT_EQ(army->headerText(1), "骑兵");
  army->initFromList({"弓兵"}, {"26"});
  EXPECT_EQ(army->result(), "骑兵");
  EXPECT_EQ(army->headerText(1), "骑兵");
}

}  // namespace
}  // namespace list_test
