// The story camp's equipment screen on the shipped rows: the generals list,
// the slots, the two-column store list and its cells, the stat preview, the
// pop-up and "装上", all through the real touch dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Text.h"
#include "homebase/EquipUI.h"
#include "homebase_support.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace EC = core::EventConst;
using engine::widgets::Text;

// The home base's fixture, with the two soldiers the camp's screen lists.
class EquipUITest : public homebase_test::HomeBaseTest {
 protected:
  void SetUp() override {
    HomeBaseTest::SetUp();
    gd().chengchi_wujiang["襄阳"] = {"主角", "策士3", "弓兵4"};
  }
  void TearDown() override {
    screen_.reset();
    HomeBaseTest::TearDown();
  }

  homebase::EquipUI& open(std::function<void()> cb = nullptr) {
    screen_ = homebase::EquipUI::create(std::move(cb));
    scene().addChild(screen_);
    return *screen_;
  }

  static std::string text(const engine::NodePtr& root, const std::string& name) {
    auto t = engine::widgets::seekWidgetByName<Text>(root, name);
    return t ? t->getString() : "?";
  }
  static bool shown(const engine::NodePtr& root, const std::string& name) {
    auto n = ui::UIHelper::seekNodeByName(root, name);
    return n && n->isVisible();
  }
  static engine::Color4B colour(const engine::NodePtr& root, const std::string& name) {
    auto t = engine::widgets::seekWidgetByName<Text>(root, name);
    return t ? t->getTextColor() : engine::Color4B(0, 0, 0, 0);
  }

  // A tap on the middle of a control, through the touch dispatch.
  void tapOn(const engine::NodePtr& node) {
    ASSERT_TRUE(node);
    const engine::Size s = node->getContentSize();
    const engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    tap(p.x, p.y);
    advanceFrames(1);
  }
  void tapCell(const homebase::EquipNodePtr& cell) { tapOn(ui::UIHelper::seekNodeByName(cell->layout(), "Panel")); }
  void tapCell(const homebase::GeneralNodePtr& cell) { tapOn(ui::UIHelper::seekNodeByName(cell->layout(), "Panel")); }

  homebase::GeneralNodePtr generalCell(const std::string& id) {
    for (const auto& c : screen_->generalCells())
      if (c->getGeneralId() == id) return c;
    return nullptr;
  }
  std::vector<std::string> storeIds() {
    std::vector<std::string> out;
    for (const auto& c : screen_->equipCells()) out.push_back(c->getEquipInfo().itemId);
    return out;
  }
  std::vector<std::string> inventoryIds() {
    std::vector<std::string> out;
    for (const auto& e : gd().equipItems) out.push_back(e.itemId);
    return out;
  }
  homebase::EquipNodePtr storeCell(const std::string& id) {
    for (const auto& c : screen_->equipCells())
      if (c->getEquipInfo().itemId == id) return c;
    return nullptr;
  }
  // Adds an inventory piece at a level and experience.
  void addPiece(const std::string& id, int level = 1, int exp = 0) {
    gd().addItem(id, 1, level);
    gd().equipItems.back().exp = exp;
  }
  // What the protagonist wears in a slot: id and level.
  std::pair<std::string, int> worn(const std::string& slot) {
    const auto& e = world::GeneralDataMgr::getEquip("主角", slot);
    return {e ? e->getId() : "", e ? e->getLevel().value_or(0) : 0};
  }

  homebase::EquipUIPtr screen_;
};

TEST_F(EquipUITest, ListsTheGeneralsWithTheProtagonistByNameAndShowsEmptySlots) {
  auto& ui = open();
  // The registry's order: the last general of the roster first.
  std::vector<std::string> ids;
  for (const auto& c : ui.generalCells()) ids.push_back(c->getGeneralId());
  EXPECT_EQ(ids, (std::vector<std::string>{"弓兵4", "策士3", "苍衡"}));
  auto hero = generalCell("苍衡");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->uid(), "主角");
  EXPECT_EQ(text(hero->layout(), "NameLabel"), "苍衡");
  EXPECT_EQ(text(hero->layout(), "LevelLabel"), "Lv 1");
  EXPECT_EQ(hero->headId(), "302");
  EXPECT_NEAR(hero->getScaleX(), 0.7f, 1e-6);

  // The first general is the chosen one; he wears his army's bow and helmet
  // and no accessory.
  ASSERT_EQ(ui.getSelectedGeneral(), ui.generalCells().front());
  EXPECT_TRUE(ui.generalCells().front()->isSelected());
  EXPECT_FALSE(hero->isSelected());
  auto wuqi = ui::UIHelper::seekNodeByName(ui.layout(), "WuqiNode");
  EXPECT_EQ(text(wuqi, "ItemTypeLabel"), "武器:");
  EXPECT_EQ(text(wuqi, "ItemNameLabel"), "短弓");
  EXPECT_TRUE(shown(wuqi, "ItemSprite"));
  EXPECT_TRUE(shown(wuqi, "LvLabel"));
  // The store holds nothing: its half of the screen says so.
  EXPECT_TRUE(ui.equipCells().empty());
  EXPECT_TRUE(shown(ui.layout(), "EmptyEquipsLabel"));
  EXPECT_EQ(text(ui.layout(), "EmptyEquipsLabel"), "库房里没有弓兵能用的装备");

  // Slots without a piece that has a row show their captions and "无".
  for (const char* slot : {"wuqi", "fangju"})
    world::GeneralDataMgr::changeEquip("主角", slot, std::optional<std::string>("默认饰品"));
  tapCell(hero);
  ASSERT_EQ(ui.getSelectedGeneral(), hero);
  const struct {
    const char* node;
    const char* caption;
  } slots[] = {{"WuqiNode", "武器:"}, {"FangjuNode", "防具:"}, {"ShipinNode", "辅助:"}};
  for (const auto& s : slots) {
    auto node = ui::UIHelper::seekNodeByName(ui.layout(), s.node);
    ASSERT_TRUE(node) << s.node;
    EXPECT_EQ(text(node, "ItemTypeLabel"), s.caption);
    EXPECT_EQ(text(node, "ItemNameLabel"), "无");
    EXPECT_EQ(colour(node, "ItemNameLabel"), engine::Color4B(255, 255, 255));
    for (const char* part : {"ItemSprite", "LvLabel", "ExpProgress", "AbilityKeyLabel", "EffectLabel"})
      EXPECT_FALSE(shown(node, part)) << s.node << " " << part;
  }

  // A heroine's army type gives her cell portrait 316.
  gd().zhujiao.bingzhong = "女兵";
  EXPECT_EQ(homebase::GeneralNode::create("苍衡", "主角")->headId(), "316");
}

TEST_F(EquipUITest, TheStoreListsUsablePiecesTwoToARowWithTheirTexts) {
  addPiece("铁剑", 1, 40);
  addPiece("七星剑");  // a scholar's sword: not for foot soldiers
  addPiece("铁甲", 2, 100);
  addPiece("铁盔");
  addPiece("双板斧", 3, 0);
  addPiece("玉玺");
  auto& ui = open();
  tapCell(generalCell("苍衡"));
  ASSERT_EQ(ui.getSelectedGeneral(), generalCell("苍衡"));
  EXPECT_FALSE(ui.generalCells().front()->isSelected());

  EXPECT_EQ(storeIds(), (std::vector<std::string>{"铁剑", "铁甲", "铁盔", "双板斧", "玉玺"}));
  EXPECT_FALSE(shown(ui.layout(), "EmptyEquipsLabel"));
  // Five pieces: three rows, the last with its left cell only.
  const auto& rows = ui.getEquipList()->getItems();
  ASSERT_EQ(rows.size(), 3u);
  const float W = homebase::EquipNode::getWidth();
  const float H = homebase::EquipNode::getHeight();
  EXPECT_FLOAT_EQ(rows[0]->getContentSize().height, H + 10);
  std::vector<std::size_t> perRow;
  for (const auto& row : rows) {
    std::vector<homebase::EquipNodePtr> cells;
    for (const auto& c : row->getChildren())
      if (auto cell = std::dynamic_pointer_cast<homebase::EquipNode>(c)) cells.push_back(cell);
    perRow.push_back(cells.size());
    EXPECT_LT(cells[0]->getPosition().x, W);  // left column
    if (cells.size() == 2) {
      EXPECT_GE(cells[1]->getPosition().x, W);
    }
    // Whole cells, unsqueezed, side by side inside the row.
    for (const auto& cell : cells) {
      EXPECT_FLOAT_EQ(cell->getScaleX(), 1.0f);
      EXPECT_FLOAT_EQ(cell->getScaleY(), 1.0f);
      EXPECT_GE(cell->getBoundingBox().getMinX(), 0);
      EXPECT_LE(cell->getBoundingBox().getMaxX(), row->getContentSize().width);
    }
    if (cells.size() == 2) {
      EXPECT_LE(cells[0]->getBoundingBox().getMaxX(), cells[1]->getBoundingBox().getMinX());
    }
  }
  EXPECT_EQ(perRow, (std::vector<std::size_t>{2, 2, 1}));

  const struct {
    const char* id;
    const char* type;
    const char* lv;    // "" when the level parts are hidden
    const char* exp;
    float percent;
    const char* key;   // "" when the ability is hidden
    const char* value;
    const char* effect;
    bool white;        // the piece is sold
  } cases[] = {
      {"铁剑", "武器:", "1", "40/100", 40, "攻击力", "+25", "无", true},
      {"铁甲", "防具:", "2", "Max", 100, "防御力", "+46", "无", true},
      {"铁盔", "辅助:", "1", "0/100", 0, "", "", "HP上限+100", true},
      {"双板斧", "武器:", "3", "0/100", 0, "攻击力", "+70", "溅射目标四周的敌军（伤害减半），50%几率再次反击", true},
      {"玉玺", "辅助:", "1", "0/100", 0, "", "", "HP上限+50%", false},
  };
  for (const auto& c : cases) {
    auto cell = storeCell(c.id);
    ASSERT_TRUE(cell) << c.id;
    const auto& root = cell->layout();
    EXPECT_EQ(text(root, "ItemTypeLabel"), c.type) << c.id;
    EXPECT_EQ(text(root, "ItemNameLabel"), c.id);
    EXPECT_EQ(colour(root, "ItemNameLabel") == engine::Color4B(255, 255, 255), c.white) << c.id;
    EXPECT_EQ(text(root, "LvLabel"), c.lv) << c.id;
    EXPECT_EQ(text(root, "ProgressLabel"), c.exp) << c.id;
    auto bar = engine::widgets::seekWidgetByName<engine::widgets::LoadingBar>(root, "ProgressBar");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.id;
    EXPECT_EQ(shown(root, "AbilityKeyLabel"), *c.key != 0) << c.id;
    EXPECT_EQ(shown(root, "AbilityValueLabel"), *c.key != 0) << c.id;
    if (*c.key) {
      EXPECT_EQ(text(root, "AbilityKeyLabel"), c.key);
      EXPECT_EQ(text(root, "AbilityValueLabel"), c.value);
    }
    EXPECT_EQ(text(root, "EffectLabel"), c.effect) << c.id;
    auto sprite = engine::widgets::seekWidgetByName<engine::widgets::ImageView>(root, "ItemSprite");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isVisible());
  }

  // The store follows the chosen general's army: a foot soldier may use no
  // scholar's sword, so his list is empty and no pop-up is ever shown.
  gd().equipItems.clear();
  addPiece("七星剑");
  tapCell(generalCell("弓兵4"));
  EXPECT_TRUE(storeIds().empty());
  EXPECT_TRUE(ui.getEquipList()->getItems().empty());
  EXPECT_FALSE(ui.getPopMenu()->isVisible());
  tapCell(generalCell("策士3"));
  EXPECT_EQ(storeIds(), (std::vector<std::string>{"七星剑"}));
}

TEST_F(EquipUITest, ChoosingAPiecePreviewsTheChangeAgainstTheWornOne) {
  // A worn piece takes the level its wearer's level gives (level 4 -> 2).
  const struct {
    const char* wornId;  // "默认饰品" = nothing worn in that slot
    int heroLevel;
    const char* storeId;
    int storeLevel;
    const char* stem;
    const char* text;  // "" = label hidden
    bool red;
  } cases[] = {
      {"铁剑", 1, "铁剑", 2, "attack", "+9", false},  // 34 against 25
      {"铁剑", 4, "铁剑", 1, "attack", "-9", true},
      {"铁剑", 4, "铁剑", 2, "attack", "", false},  // equal: hidden
      {"默认饰品", 1, "铁甲", 1, "defense", "+35", false},
      {"铁甲", 1, "铁甲", 1, "defense", "", false},
      // A swap that loses a stat shows the loss.
      {"双板斧", 1, "七星剑", 1, "attack", "-30", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.storeId) + " against " + c.wornId);
    gd().equipItems.clear();
    gd().zhujiao.bingzhong = std::string(c.storeId) == "七星剑" ? "策士" : "步兵";
    gd().zhujiao.level = c.heroLevel;
    world::GeneralDataMgr::getOrRegGeneralData("主角")->setLevel(c.heroLevel);
    const std::string slot = std::string(c.storeId) == "铁甲" ? "fangju" : "wuqi";
    world::GeneralDataMgr::changeEquip("主角", slot, std::optional<std::string>(c.wornId));
    addPiece(c.storeId, c.storeLevel);
    scene().removeAllChildren();
    gd().chengchi_wujiang["襄阳"] = {"主角"};
    auto& ui = open();
    auto cell = storeCell(c.storeId);
    ASSERT_TRUE(cell);
    tapCell(cell);
    EXPECT_EQ(ui.getSelectedEquip(), cell);
    EXPECT_TRUE(cell->isSelected());
    auto label = engine::widgets::seekWidgetByName<Text>(ui.layout(), std::string(c.stem) + "ChangeLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->isVisible(), *c.text != 0);
    if (*c.text) {
      EXPECT_EQ(label->getString(), c.text);
      EXPECT_EQ(label->getTextColor().r > label->getTextColor().g, c.red);
    }
    // Stats neither piece adds stay hidden.
    EXPECT_FALSE(shown(ui.layout(), "hpChangeLabel"));
    EXPECT_FALSE(shown(ui.layout(), "moraleChangeLabel"));
  }
}

TEST_F(EquipUITest, ThePopUpSitsBesideTheChosenCellAndASecondTapTakesItAway) {
  for (const char* id : {"铁剑", "铁甲", "铁盔"}) addPiece(id);
  gd().chengchi_wujiang["襄阳"] = {"主角"};
  auto& ui = open();
  auto pop = ui.getPopMenu();
  ASSERT_TRUE(pop);
  EXPECT_FALSE(pop->isVisible());
  EXPECT_FLOAT_EQ(pop->getScaleX(), 0.8f);
  // One button: a panel half as high, its one button titled "装上".
  EXPECT_FLOAT_EQ(pop->getContentSize().height, pop->panelLayoutSize().height * 0.5f);
  EXPECT_EQ(text(pop->layout(), "TitleLabel"), "装备");
  auto b1 = engine::widgets::seekWidgetByName<engine::widgets::Button>(pop->layout(), "Button1");
  ASSERT_TRUE(b1);
  EXPECT_EQ(b1->getTitleText(), "装上");
  EXPECT_FALSE(shown(pop->layout(), "Button2"));
  EXPECT_FALSE(shown(pop->layout(), "Button3"));

  const float W = homebase::EquipNode::getWidth();
  const float H = homebase::EquipNode::getHeight();
  const struct {
    const char* id;
    bool left;
  } cells[] = {{"铁剑", true}, {"铁甲", false}, {"铁盔", true}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.id);
    auto cell = storeCell(c.id);
    tapCell(cell);
    ASSERT_TRUE(pop->isVisible());
    const float cx = cell->getPosition().x;
    const float top = cell->getParent()->getPosition().y + H;
    // Level with the top of the cell's row; on the top row of the list in
    // view, where that would cut it off, level with the row's lower edge.
    const auto& list = ui.getEquipList();
    const float half = pop->getContentSize().height * pop->getScaleY() / 2;
    const float viewTop = -list->getInnerContainerPosition().y + list->getContentSize().height;
    const float rowBottom = cell->getParent()->getPosition().y;
    EXPECT_FLOAT_EQ(pop->getPosition().y, top + half > viewTop ? rowBottom : top);
    EXPECT_LE(pop->getPosition().y + half, viewTop);
    EXPECT_FLOAT_EQ(pop->getPosition().x, c.left ? cx + 0.64f * W : cx - 0.24f * W);
    EXPECT_FLOAT_EQ(pop->getAnchorPoint().x, c.left ? 0.0f : 1.0f);
    EXPECT_EQ(shown(pop->layout(), "LeftArrowSprite"), c.left);
    EXPECT_EQ(shown(pop->layout(), "RightArrowSprite"), !c.left);
  }
  // Only one cell is marked at a time.
  const auto all = ui.equipCells();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& cell) { return cell->isSelected(); }), 1);

  // The chosen cell tapped again: unmarked, no pop-up, no preview.
  auto helm = storeCell("铁盔");
  tapCell(helm);
  EXPECT_FALSE(helm->isSelected());
  EXPECT_FALSE(ui.getSelectedEquip());
  EXPECT_FALSE(pop->isVisible());
  for (const auto& stem : homebase::EquipUI::stems()) EXPECT_FALSE(shown(ui.layout(), stem + "ChangeLabel")) << stem;
}

TEST_F(EquipUITest, EquippingPutsThePieceOnAndTheWornOneBackAtItsOwnLevel) {
  gd().chengchi_wujiang["襄阳"] = {"主角"};
  addPiece("铁剑", 4, 30);
  addPiece("双板斧", 1, 10);
  addPiece("铁剑", 1, 0);
  // A piece keeps its own level whoever wears it: the level-4 sword on a
  // level-8 wearer (whose new gear would be level 3) stays level 4.
  auto hero = world::GeneralDataMgr::getOrRegGeneralData("主角");
  hero->setLevel(8);
  auto& ui = open();
  // The first sword goes on.
  tapCell(storeCell("铁剑"));
  tapOn(ui::UIHelper::seekNodeByName(ui.getPopMenu()->layout(), "Button1"));
  EXPECT_EQ(worn("wuqi"), (std::pair<std::string, int>{"铁剑", 4}));
  EXPECT_EQ(inventoryIds(), (std::vector<std::string>{"双板斧", "铁剑"}));
  auto slot = ui::UIHelper::seekNodeByName(ui.layout(), "WuqiNode");
  EXPECT_EQ(text(slot, "ItemNameLabel"), "铁剑");
  EXPECT_EQ(text(slot, "LvLabel"), "4");
  EXPECT_EQ(text(slot, "ProgressLabel"), "30/100");
  EXPECT_EQ(text(slot, "AbilityValueLabel"), "+52");
  EXPECT_TRUE(shown(slot, "ItemSprite"));
  EXPECT_EQ(storeIds(), (std::vector<std::string>{"双板斧", "铁剑"}));
  EXPECT_FALSE(ui.getSelectedEquip());
  EXPECT_FALSE(ui.getPopMenu()->isVisible());

  // The axe goes on at its level 1: the sword returns at its own level 4
  // with its experience, not at the axe's level; nothing is lost or doubled.
  hero->setLevel(1);
  tapCell(storeCell("双板斧"));
  tapOn(ui::UIHelper::seekNodeByName(ui.getPopMenu()->layout(), "Button1"));
  EXPECT_EQ(worn("wuqi"), (std::pair<std::string, int>{"双板斧", 1}));
  auto ids = inventoryIds();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"铁剑", "铁剑"}));
  int level4 = 0;
  for (const auto& e : gd().equipItems)
    if (e.itemId == "铁剑" && e.level == 4) {
      ++level4;
      EXPECT_EQ(e.exp, world::ItemExp(30));
    }
  EXPECT_EQ(level4, 1);
  EXPECT_EQ(text(slot, "ItemNameLabel"), "双板斧");
  EXPECT_EQ(storeIds().size(), 2u);

  // The chosen piece of two alike is the one that goes on (the level-1 sword).
  homebase::EquipNodePtr low;
  for (const auto& c : ui.equipCells())
    if (c->getEquipInfo().level == 1) low = c;
  ASSERT_TRUE(low);
  tapCell(low);
  tapOn(ui::UIHelper::seekNodeByName(ui.getPopMenu()->layout(), "Button1"));
  EXPECT_EQ(worn("wuqi"), (std::pair<std::string, int>{"铁剑", 1}));
  ids = inventoryIds();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"双板斧", "铁剑"}));
}

TEST_F(EquipUITest, APercentEffectPieceCanBeChosenAndTheHomeBasesUidEventIsIgnored) {
  addPiece("绝影");
  gd().chengchi_wujiang["襄阳"] = {"主角", "弓兵4"};
  auto& ui = open();
  auto first = ui.getSelectedGeneral();
  tapCell(generalCell("苍衡"));
  // The horse's percent bonus is no fixed addition: chosen, it shows no change.
  tapCell(storeCell("绝影"));
  EXPECT_TRUE(reportedErrors().empty());
  EXPECT_EQ(ui.getSelectedEquip(), storeCell("绝影"));
  for (const auto& stem : homebase::EquipUI::stems()) EXPECT_FALSE(shown(ui.layout(), stem + "ChangeLabel")) << stem;
  EXPECT_TRUE(homebase::equipAddProps("绝影", 1).empty());
  // The home base screen's event, a stray payload and a cell of no list of
  // this screen change nothing here.
  core::EventMgr::triggerEvent(EC::UI_GENERAL_SELECTED, std::string("弓兵4"));
  core::EventMgr::triggerEvent(EC::UI_CAMP_GENERAL_SELECTED, std::string("弓兵4"));
  core::EventMgr::triggerEvent(EC::UI_CAMP_GENERAL_SELECTED, homebase::GeneralNode::create("弓兵4"));
  EXPECT_EQ(ui.getSelectedGeneral(), generalCell("苍衡"));
  EXPECT_NE(ui.getSelectedGeneral(), first);
  EXPECT_EQ(ui.getSelectedEquip(), storeCell("绝影"));
}

TEST_F(EquipUITest, APopUpWithFewerButtonsIsShorterAndShowsTheArrowAsked) {
  const struct {
    int buttons;
    float panel;  // of the laid-out height H
    float b1, b2, title, arrows;
  } cases[] = {
      {1, 0.5f, 0.15f, -1, 0.35f, 0.2f},
      {2, 0.7f, 0.4f, 0.15f, 0.6f, 0.35f},
  };
  const auto laid = engine::layout::loadLayout(homebase::PopMenu::LAYOUT);
  const float H = laid.find("Panel")->size.height;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    int pressed = 0;
    std::vector<homebase::PopMenu::ButtonInfo> info;
    for (int i = 0; i < c.buttons; ++i) info.push_back({"按钮" + std::to_string(i + 1), [&pressed, i] { pressed = i + 1; }});
    auto pop = homebase::PopMenu::create("标题", info);
    ASSERT_TRUE(pop);
    const auto& root = pop->layout();
    EXPECT_FLOAT_EQ(pop->panelLayoutSize().height, H);
    EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(root, "Panel")->getContentSize().height, c.panel * H);
    EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(root, "Button1")->getPosition().y, c.b1 * H);
    EXPECT_EQ(shown(root, "Button2"), c.buttons == 2);
    if (c.buttons == 2) {
      EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(root, "Button2")->getPosition().y, c.b2 * H);
    }
    EXPECT_FALSE(shown(root, "Button3"));
    EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(root, "TitleLabel")->getPosition().y, c.title * H);
    for (const char* arrow : {"LeftArrowSprite", "RightArrowSprite"})
      EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(root, arrow)->getPosition().y, c.arrows * H);
    // x positions stay as laid out.
    EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(root, "Button1")->getPosition().x, laid.find("Button1")->position.x);

    scene().addChild(pop);
    pop->show(false, {1.0f, 0.5f}, 400, 260);
    EXPECT_TRUE(pop->isVisible());
    EXPECT_FALSE(shown(root, "LeftArrowSprite"));
    EXPECT_TRUE(shown(root, "RightArrowSprite"));
    tapOn(ui::UIHelper::seekNodeByName(root, "Button" + std::to_string(c.buttons)));
    EXPECT_EQ(pressed, c.buttons);
    pop->removeFromParent();
  }
  // Three buttons keep the file's layout.
  auto full = homebase::PopMenu::create("标题", {{"一", nullptr}, {"二", nullptr}, {"三", nullptr}});
  EXPECT_FLOAT_EQ(full->getContentSize().height, H);
  EXPECT_FLOAT_EQ(ui::UIHelper::seekNodeByName(full->layout(), "Button3")->getPosition().y,
                  laid.find("Button3")->position.y);
  EXPECT_TRUE(shown(full->layout(), "Button3"));
}

TEST_F(EquipUITest, CloseCallsBackRemovesTheScreenAndItsHandlers) {
  int calls = 0;
  auto& ui = open([&] { ++calls; });
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_CAMP_GENERAL_SELECTED), 1u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_GENERAL_SELECTED), 0u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_EQUIP_SELECTED), 1u);
  tapOn(ui::UIHelper::seekNodeByName(ui.layout(), "CloseButton"));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(screen_->getParent());
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_CAMP_GENERAL_SELECTED), 0u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_EQUIP_SELECTED), 0u);
}

TEST_F(EquipUITest, WritesAPictureOfTheScreen) {
  addPiece("铁剑", 2, 40);
  addPiece("铁甲", 1, 100);
  addPiece("双板斧", 3, 0);
  addPiece("铁盔");
  addPiece("玉玺");
  world::GeneralDataMgr::changeEquip("主角", "wuqi", std::optional<std::string>("铁剑"), 1);
  gd().chengchi_wujiang["襄阳"] = {"主角", "策士3", "弓兵4"};
  auto& ui = open();
  tapCell(generalCell("苍衡"));
  tapCell(storeCell("双板斧"));
  renderFrame();
  ASSERT_TRUE(saveShot("scenes", "equipui_screen.png"));
  EXPECT_TRUE(ui.getPopMenu()->isVisible());
  // The menu over the chosen piece shows its buttons, and the chosen general's
  // and the piece's cells their pictures and names, not plain frames.
  EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*ui.getPopMenu())), 8);
  const auto general = ui::UIHelper::seekNodeByName(generalCell("苍衡")->layout(), "Panel");
  const auto piece = ui::UIHelper::seekNodeByName(storeCell("双板斧")->layout(), "Panel");
  ASSERT_TRUE(general && piece);
  EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*general)), 12);
  EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*piece)), 12);
}

}  // namespace
