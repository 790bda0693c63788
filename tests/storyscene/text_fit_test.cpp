// Every screen and list of the game, opened with the longest texts of the
// shipped data (general, item and strategy names, effects, descriptions,
// prices, slot names): no drawn text leaves its box, touches a line of its
// box, runs into another text or is drawn under 12 px, and no two buttons
// overlap. One case per screen; a failure names the screen and the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/MapUtils.h"
#include "battlemap/DetailDialog.h"
#include "battlemap/GeneralInfoView.h"
#include "battlemap/GeneralMenu.h"
#include "battlemap/GeneralView.h"
#include "battlemap/HurtView.h"
#include "battlemap/ItemListView.h"
#include "battlemap/MagicListView.h"
#include "battlemap/NewTurnView.h"
#include "campaign/CityActionMenus.h"
#include "campaign/FightPrepareUI.h"
#include "campaign/GameStartUI.h"
#include "campaign/HomeMenus.h"
#include "campaign/LoadSaveMenus.h"
#include "campaign/NeiZhengUI.h"
#include "campaign/SortieMenus.h"
#include "campaign/TitleMenus.h"
#include "campaign/Versus.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/text/TextLayout.h"
#include "engine/tmx/TmxMap.h"
#include "homebase/EquipUI.h"
#include "homebase/EquipView.h"
#include "homebase/ShopUI.h"
#include "homebase/ShopView.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/MagicInfo.h"
#include "rules/Protagonist.h"
#include "rules/RuleData.h"
#include "storybattle/BattleWinUI.h"
#include "storyscene/SPlotUI.h"
#include "support/HeadlessTest.h"
#include "text_fit_support.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"

namespace {

// Opens one screen per test case, lets it run for a moment and turns each fault found on its node
// tree into a test failure. TextFitTest::SetUp() first fills the game state with wide names, full
// stock and large figures, and the openers in screens() build their screens from that state.
// TextFitCase takes an index into screens(), calls the opener, advances the clock, saves a picture
// and hands the returned root to text_fit::faultsOf(). Text widths are measured here in one font
// and size, which is enough to rank texts when an opener looks for the widest. The game state is
// global, so SetUp() and TearDown() reset it around each case.
float widthOf(const std::string& text) { return engine::text::measureText(text, ui::FontName, ui::FontSmallSize).width; }

// The `n` widest of the texts, widest first.
std::vector<std::string> widest(std::vector<std::string> texts, std::size_t n) {
  // Sorting puts equal texts of a width side by side for unique(), and the cut comes last so that
  // repeats do not use up places: "AAA", "AAA", "B" with n = 2 gives "AAA" and "B". Fewer than n
  // texts come back as they are.
  std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return widthOf(a) > widthOf(b); });
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  if (texts.size() > n) texts.resize(n);
  return texts;
}

// The members are public because the openers are lambdas and free functions outside the class;
// they reach the game through gd(), stage(), unit(), generals and home.
class TextFitTest : public HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The rule tables are cleared and loaded before anything else, since the new game and the
    // loops further down read them.
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    core::EventMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    ui::TipUtils::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
    world::GeneralDataMgr::reset();
    random_ = std::make_shared<core::ScriptedRandom>();
    // The scripted source is installed, and its value queued, before newGame(), so that a draw
    // made while the game is set up has a fixed result.
    core::setRandomSource(random_);
    world::GameData::init();
    homebase::resetShopChoice();
    random_->pushInt(1);
    gd().newGame();
    // Written after newGame(), so nothing it sets can replace these values.
    world::ZhujiaoRecord& z = gd().zhujiao;
    z.level = 40;
    z.bingzhong = "虎豹骑";
    z.tianfu = "攻击";
    z.name = "Alvestre";
    gd().nandu = "普通";
    gd().COUNT = 20;
    // Six digits, to give the money figures a wide text.
    gd().money = 999999;

    // The widest general names of the shipped roster stand in every list of generals.
    std::vector<std::string> names;
    for (const auto& row : rules::GeneralInfo())
      if (row.name != "主角") names.push_back(row.name);
    // At most 14 names; with the lead in front the roster has up to 15 entries. The field itself
    // stays without the lead, as openers also use it for the other generals.
    generals = widest(names, 14);
    world::UidList roster{"主角"};
    roster.insert(roster.end(), generals.begin(), generals.end());
    // The player holds every city; the first holds the roster.
    world::UidList cities;
    for (const auto& row : rules::ChengChiConst()) cities.push_back(row.name);
    gd().shili_chengchi["主角"] = cities;
    // Needs at least one city in the table. The openers use this city wherever a screen asks for
    // one with generals in it.
    home = cities.front();
    gd().chengchi_wujiang[home] = roster;
    gd().jiuguanWJ = generals;
    // Every piece of gear is for sale and in the store; every consumable too.
    world::UidList goods;
    for (const auto& row : rules::EquipTypeInfo()) {
      // Each piece goes to two places: its name into the shop's goods, and one of it into the
      // player's store.
      goods.push_back(row.name);
      gd().addItem(row.name);
    }
    for (const auto& row : rules::ItemTypeInfo()) gd().addItem(row.name, 99);
    gd().shop[home] = goods;
  }

  void TearDown() override {
    // The screens go first, while the services and game data they were built on still exist. The
    // rest is then taken down, with the base fixture last.
    scene().removeAllChildren();
    battle::uninstallBattleServices();
    battle::MapUtils::reset();
    homebase::resetShopChoice();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    ui::resetUIKit();
    ui::TipUtils::reset();
    core::ResMgr::reset();
    core::AudioMgr::reset();
    core::EventMgr::reset();
    // The global source is cleared here; random_ itself still holds the object until the fixture
    // ends.
    core::setRandomSource(nullptr);
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }

  static world::GameData& gd() { return world::gameData(); }
  engine::Scene& stage() { return scene(); }

  // The protagonist as a unit on a small open field, at full HP and MP.
  battle::GeneralPtr unit() {
    // Openers that need a unit call this once; the services installed here are taken out again by
    // TearDown().
    battle::installBattleServices();
    engine::tmx::TmxMap map;
    // A field of 8 by 8 cells of 48 pixels, 384 pixels each way, so row 3 and column 3 lie well
    // inside it.
    map.width = map.height = 8;
    map.tileWidth = map.tileHeight = 48;
    battle::MapUtils::initLevel(map, "fit.tmx");
    auto field = engine::Node::create();
    scene().addChild(field);
    gd().bg = field;
    gd().mapView = field;
    // The widest experience a bar shows short of the next level.
    world::GeneralDataMgr::getOrRegGeneralData("主角")->addExp(99);
    // The battle data are registered after the experience is added, so they are made from the
    // raised value and the unit is then created from them.
    auto data = world::GeneralDataMgr::regGeneralBattleData(
        "主角", "player", core::Value::record({{"row", core::Value(3)}, {"col", core::Value(3)}}));
    battle::GeneralPtr g = battle::General::create("主角", "player", data);
    field->addChild(g);
    battle::MapUtils::addGeneral(g);
    return g;
  }

  // Returns the menu it was given, so an opener can create, place and keep it in one expression.
  template <typename Menu>
  std::shared_ptr<Menu> place(std::shared_ptr<Menu> menu) {
    scene().addChild(menu, 1);
    return menu;
  }

  // Kept beside the global source so that values can be queued on it.
  std::shared_ptr<core::ScriptedRandom> random_;
  std::vector<std::string> generals;
  std::string home;
};

// The opener returns the root of the part to be judged; a null root fails the case. A screen that
// needs another running time gives it as a third value, as the result panels do with 0.3.
struct Screen {
  const char* name;
  std::function<engine::NodePtr(TextFitTest&)> open;
  // How long the screen runs before it is looked at (the result panels
  // close by themselves once their figures have run).
  double settle = 1;
};

// Opens a list-select menu filled by its own rows and shows it.
template <typename Menu>
engine::NodePtr shownMenu(TextFitTest& t, std::shared_ptr<Menu> menu, const std::function<void(Menu&)>& fill) {
  // The rows are filled after show(), so what the filler leaves behind is what gets judged.
  // Callers must name Menu themselves, as in shownMenu<SaveMenuSelect>, because a lambda cannot be
  // deduced as a std::function.
  t.stage().addChild(menu, 1);
  menu->show();
  fill(*menu);
  return menu;
}

// The unit information view on one of its five tabs.
engine::NodePtr infoTab(TextFitTest& t, int tab) {
  auto view = battlemap::GeneralInfoView::create(t.unit());
  // A null view goes back as a null root, which the test reports.
  if (!view) return nullptr;
  switch (tab) {
    case 1:
      view->showButton1View();
      break;
    case 2:
      view->showButton2View();
      break;
    case 3:
      view->showButton3View();
      break;
    case 4:
      view->showButton4View();
      break;
    case 5:
      view->showButton5View();
      break;
    default:
      ADD_FAILURE() << "no tab " << tab;
  }
  return view;
}

// One menu of the title screen, shown with the rows it is given in play
// (the versus lists with every general) and its first row chosen.
template <typename Menu>
engine::NodePtr titleMenu(TextFitTest& t, std::shared_ptr<Menu> campaign::GameStartUI::*field) {
  // The menu is chosen by a pointer to a member of GameStartUI, so one function serves each of its
  // menus whatever their types.
  auto ui = engine::make<campaign::GameStartUI>();
  t.stage().addChild(ui);
  // Hides the title's own content, whose texts are judged by the "title" case; here the judged
  // tree begins at the menu.
  if (ui->rootNode) ui->rootNode->setVisible(false);
  std::shared_ptr<Menu> menu = (*ui).*field;
  // An ordinary if, so both branches are compiled for each Menu: initFromList(names, values) must
  // exist even on a type that never gets here at run time.
  if (std::is_base_of_v<campaign::ItemMenuSelect2, Menu> || std::is_base_of_v<campaign::ItemMenuSelect, Menu>) {
    std::vector<std::string> names, values;
    for (const auto& [name, value] : campaign::versusRows()) {
      names.push_back(name);
      values.push_back(value);
    }
    menu->initFromList(names, values);
  }
  menu->show();
  // A row can only be chosen once the list has its rows.
  menu->chooseRow(0);
  return menu;
}

// Shared by the save and load screens, so both are tested with the same slot texts.
std::vector<std::string> allSlotRows() {
  std::vector<std::string> rows;
  for (const auto& r : campaign::saveSlotRows()) rows.emplace_back(r.text);
  return rows;
}

const std::vector<Screen>& screens() {
  using namespace campaign;
  // Built once, on the first call, which comes from the instantiation at the end, before any
  // fixture exists. The entries must therefore not touch the game while the list is built; only
  // the openers may, as they run inside a test.
  static const std::vector<Screen> list = {
      {"save",
       [](TextFitTest& t) {
         return shownMenu<SaveMenuSelect>(t, engine::make<SaveMenuSelect>(), [](SaveMenuSelect& m) {
           m.initFromList(allSlotRows());
           // Rows count from 0, so this marks the second slot.
           m.chooseRow(1);
         });
       }},
      {"load",
       [](TextFitTest& t) {
         return shownMenu<LoadMenuSelect>(t, engine::make<LoadMenuSelect>(), [](LoadMenuSelect& m) {
           m.initFromList(allSlotRows());
           m.chooseRow(1);
         });
       }},
      {"sortieCity",
       [](TextFitTest& t) {
         return shownMenu<ItemMenu>(t, ItemMenu::create(), [](ItemMenu& m) {
           m.initRows();
           m.chooseRow(0);
         });
       }},
      {"targetCity",
       [](TextFitTest& t) {
         // The filler may hold t by reference because shownMenu() calls it before returning.
         return shownMenu<ItemMenuAttackCity>(t, ItemMenuAttackCity::create(), [&t](ItemMenuAttackCity& m) {
           m.initFromCity(t.home);
           m.chooseRow(0);
         });
       }},
      {"recruitCity",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuZhaoBingCity>(t, ItemMenuZhaoBingCity::create(), [](ItemMenuZhaoBingCity& m) {
           m.initRows();
           m.setText1("招兵城池");
           m.setText2("士兵数");
           m.setText3("上限");
         });
       }},
      {"recruit",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuZhaoBing>(t, ItemMenuZhaoBing::create(), [](ItemMenuZhaoBing& m) {
           // The city whose recruits have the widest names.
           std::string best;
           // Below any real width, so the first city is taken even if its names measure 0.
           float bestWidth = -1;
           const auto& table = rules::ChengChiArmyConst();
           for (std::size_t i = 0; i < table.size(); ++i) {
             float w = 0;
             // A city counts by its widest single name, not by the sum: widths 30 and 50 give 50,
             // which beats a city with 48 and 48.
             for (const auto& type : table.at(i).armyTypes) w = std::max(w, widthOf(type));
             if (w > bestWidth) {
               bestWidth = w;
               best = table.keyAt(i);
             }
           }
           // The city comes before the rows, which are made for it.
           m.setChengchi(best);
           m.initRows();
         });
       }},
      {"transferFrom",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuDiaoBingFrom>(t, ItemMenuDiaoBingFrom::create(), [](ItemMenuDiaoBingFrom& m) {
           m.initRows();
           m.setText1("调兵城池");
           m.setText2("武将数");
           m.chooseRow(0);
         });
       }},
      {"transferTo",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuDiaoBingTo>(t, ItemMenuDiaoBingTo::create(), [&t](ItemMenuDiaoBingTo& m) {
           m.setFromChengchi(t.home);
           m.initRows();
           m.chooseRow(0);
         });
       }},
      {"transfer",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuDiaoBing>(t, ItemMenuDiaoBing::create(), [&t](ItemMenuDiaoBing& m) {
           // Both ends of the transfer are set before initRows(), and markAll() waits until there
           // are rows to mark.
           m.setFromChengchi(t.home);
           m.setToChengchi("下邳");
           m.initRows();
           m.setText1("武将");
           m.setText2("疲劳度");
           m.setText3("调动");
           m.markAll();
         });
       }},
      {"specialAttack",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuBisha>(t, ItemMenuBisha::create(), [](ItemMenuBisha& m) {
           m.initRows();
           m.chooseRow(0);
         });
       }},
      {"tavern",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuJiuguan>(t, ItemMenuJiuguan::create(), [](ItemMenuJiuguan& m) {
           m.initRows();
           m.chooseRow(0);
         });
       }},
      {"practice",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuPractice>(t, ItemMenuPractice::create(), [](ItemMenuPractice& m) {
           m.initRows();
           m.chooseRow(0);
         });
       }},
      {"promotion",
       [](TextFitTest& t) {
         return shownMenu<ItemMenuZhuanzhi>(t, ItemMenuZhuanzhi::create(), [](ItemMenuZhuanzhi& m) {
           m.initRows();
           m.chooseRow(0);
         });
       }},
      {"equipment",
       [](TextFitTest& t) {
         auto view = t.place(homebase::EquipView::create([] {}));
         view->show();
         // The general whose list holds the widest texts (each army type
         // lists only the gear it may wear).
         std::string best = "主角";
         float bestWidth = -1;
         for (const auto& uid : t.gd().chengchi_wujiang[t.home]) {
           // Choosing a general changes the list in the view, so the labels are read anew for
           // each. The sum of all column widths decides, and on a tie the earlier general stays.
           view->generalSelected(uid);
           float w = 0;
           for (const auto& item : view->equipListView->getItems())
             for (const auto& child : item->getChildren())
               if (auto row = std::dynamic_pointer_cast<homebase::ListRow>(child))
                 for (const auto& label : row->getColumnLabels()) w += widthOf(label->getString());
           if (w > bestWidth) {
             bestWidth = w;
             best = uid;
           }
         }
         // The loop leaves the last general chosen, so the best one is chosen again: with sums of
         // 300, 450 and 400 the view would otherwise show the third.
         view->generalSelected(best);
         return view;
       }},
      {"shop",
       [](TextFitTest& t) {
         auto view = t.place(homebase::ShopView::create([] {}));
         view->show();
         return view;
       }},
      {"sortie",
       [](TextFitTest& t) {
         auto view = FightPrepareUI::create(FightPrepareUI::openingList(), [] {}, t.home, "下邳");
         t.stage().addChild(view, 1);
         // generals is sorted widest first, so its front has the widest name for the panel.
         view->refreshGeneralInfoPanel(t.generals.front());
         return view;
       }},
      {"strategies",
       [](TextFitTest& t) {
         auto g = t.unit();
         auto menu = battlemap::MagicMenu::create();
         t.stage().addChild(menu, 1);
         menu->initFromGeneral(g);
         // Every strategy of the game, each in its own row.
         menu->listview->removeAllItems();
         const rules::MagicInfoRow* widestName = nullptr;
         for (const auto& row : rules::MagicInfo()) {
           // The row passed to the item is the one in the rule table, not a copy, and widestName
           // points there too. Both stay valid because the tables are reset only in TearDown(),
           // after the screen is gone.
           menu->listview->pushBackCustomItem(battlemap::MagicMenu::MenuItem::create(g, &row, menu));
           if (!widestName || widthOf(row.name) > widthOf(widestName->name)) widestName = &row;
         }
         menu->listview->refreshView();
         // Chosen after all rows are in and the list has been refreshed.
         menu->choose(widestName);
         return menu;
       }},
      {"items",
       [](TextFitTest& t) {
         auto g = t.unit();
         auto menu = battlemap::ItemMenu::create();
         t.stage().addChild(menu, 1);
         menu->initFromGeneral(g);
         return menu;
       }},
      {"itemDetail",
       [](TextFitTest& t) {
         const rules::ItemRow* longest = nullptr;
         // The first row is taken whatever its width, and a row without a description counts as an
         // empty text. The measure is of the unwrapped text, so the winner is the one that needs
         // the most room once wrapped. The table must have at least one row.
         for (const auto& row : rules::EquipTypeInfo())
           if (!longest || widthOf(row.desc.value_or("")) > widthOf(longest->desc.value_or(""))) longest = &row;
         auto view = battlemap::ItemInfoView::create(*longest);
         t.stage().addChild(view, 1);
         return view;
       }},
      {"strategyDetail",
       [](TextFitTest& t) {
         // Picked in the same way as the item above, by the unwrapped width of the description.
         const rules::MagicInfoRow* longest = nullptr;
         for (const auto& row : rules::MagicInfo())
           if (!longest || widthOf(row.desc) > widthOf(longest->desc)) longest = &row;
         auto view = battlemap::MagicInfoView::create(*longest);
         t.stage().addChild(view, 1);
         return view;
       }},
      {"title",
       [](TextFitTest& t) {
         auto ui = engine::make<GameStartUI>();
         t.stage().addChild(ui);
         return ui;
       }},
      {"titleArmy", [](TextFitTest& t) { return titleMenu(t, &GameStartUI::bingzhongMenu); }},
      {"titleTalent", [](TextFitTest& t) { return titleMenu(t, &GameStartUI::tianfuMenu); }},
      {"titleDifficulty", [](TextFitTest& t) { return titleMenu(t, &GameStartUI::nanduMenu); }},
      {"versusFirst", [](TextFitTest& t) { return titleMenu(t, &GameStartUI::itemMenuSelect0); }},
      {"versusSecond", [](TextFitTest& t) { return titleMenu(t, &GameStartUI::itemMenuSelect1); }},
      {"versusClassic",
       [](TextFitTest& t) {
         // titleMenu() returns a plain node, so it is cast back to reach initFromList(). The list
         // was first filled with the versus rows; it is now filled with the classic battles and
         // its first row chosen again.
         auto menu = std::dynamic_pointer_cast<ListFormMenu>(titleMenu(t, &GameStartUI::itemMenuSelect1));
         std::vector<std::string> names, values;
         for (const auto& c : classicBattles()) {
           names.push_back(c.name);
           values.push_back(c.value);
         }
         menu->initFromList(names, values);
         menu->chooseRow(0);
         return menu;
       }},
      {"campShop",
       [](TextFitTest& t) {
         auto view = homebase::ShopUI::create();
         t.stage().addChild(view, 1);
         return view;
       }},
      {"homeBar",
       [](TextFitTest& t) {
         auto bar = NeiZhengUI::create();
         t.stage().addChild(bar, 1);
         return bar;
       }},
      {"victoryReward",
       [](TextFitTest& t) {
         std::vector<std::string> names;
         for (const auto& row : rules::EquipTypeInfo()) names.push_back(row.name);
         world::BattleInfo info;
         info.rewardMoney = 999999;
         for (const auto& name : widest(names, 3)) info.rewardItems.push_back({name, 10});
         // Stored before the panel is created, since create() is given only a callback and no
         // reward.
         t.gd().battleInfo = info;
         auto panel = storybattle::BattleWinUI::create([] {});
         t.stage().addChild(panel, 1);
         return panel;
       }},
      {"statusPanel",
       [](TextFitTest& t) {
         auto g = t.unit();
         auto panel = battlemap::GeneralTileView::create();
         t.stage().addChild(panel, 1);
         panel->initFromGeneral(g);
         return panel;
       }},
      {"resultPanel",
       [](TextFitTest& t) {
         auto g = t.unit();
         auto panel = battlemap::PlayerHurtView::create();
         t.stage().addChild(panel, 1);
         panel->initFromGeneral(g, 999, 99, 99, 99, 99, {});
         return panel;
       },
       0.3},
      {"enemyResultPanel",
       [](TextFitTest& t) {
         auto g = t.unit();
         auto panel = battlemap::GeneralHurtView::create();
         t.stage().addChild(panel, 1);
         panel->initFromGeneral(g, 999, 99, {});
         return panel;
       },
       0.3},
      {"commandMenu",
       [](TextFitTest& t) {
         // Called for what it sets up: the services, the map and the field. The menu itself is not
         // handed the unit.
         t.unit();
         auto menu = battlemap::GeneralMenu::create();
         t.stage().addChild(menu, 1);
         menu->pos(200, 100);
         return menu;
       }},
      {"battleButtons",
       [](TextFitTest& t) {
         auto view = battlemap::NewTurnView::create();
         t.stage().addChild(view, 1);
         return view;
       }},
      {"storyBattleBar",
       [](TextFitTest& t) {
         auto bar = engine::make<storyscene::SPlotUI>();
         t.stage().addChild(bar, 1);
         bar->show();
         return bar;
       }},
      {"campEquipment",
       [](TextFitTest& t) {
         // Registers the generals before the screen is made, so that their data exist when it
         // builds its cells.
         for (const auto& uid : t.generals) world::GeneralDataMgr::getOrRegGeneralData(uid);
         auto screen = homebase::EquipUI::create();
         t.stage().addChild(screen, 1);
         // The general with the most gear to choose from, one piece marked:
         // the slots, the stats and their changes, the store cells.
         auto gearFor = [&t](const std::string& uid) {
           const core::Value army = world::GeneralDataMgr::getProp(uid, world::GeneralDataConst::PROP_ARMYTYPE);
           std::string type = army.isString() ? army.asString() : std::string();
           // An army type that is not a string, is empty or is the protagonist's marker stands for
           // the type chosen by the player, here "虎豹骑" from SetUp().
           if (type.empty() || type == rules::PROTAGONIST_ARMY) type = t.gd().zhujiao.bingzhong;
           return t.gd().getAllEquips(type).size();
         };
         homebase::GeneralNodePtr best;
         for (const auto& cell : screen->generalCells())
           if (!best || gearFor(cell->uid()) > gearFor(best->uid())) best = cell;
         if (best) screen->generalChosen(best);
         // Looked up after the general is chosen, so the piece marked is one of the cells shown
         // for that general.
         if (!screen->equipCells().empty()) screen->equipChosen(screen->equipCells().front());
         return screen;
       }},
      {"info1", [](TextFitTest& t) { return infoTab(t, 1); }},
      {"info2", [](TextFitTest& t) { return infoTab(t, 2); }},
      {"info3", [](TextFitTest& t) { return infoTab(t, 3); }},
      {"info4", [](TextFitTest& t) { return infoTab(t, 4); }},
      {"info5", [](TextFitTest& t) { return infoTab(t, 5); }},
  };
  return list;
}

// The parameter is a position in screens(), so the test and the name generator find the same entry
// by the same number.
class TextFitCase : public TextFitTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(TextFitCase, EveryTextFitsItsBoxAndNoButtonsOverlap) {
  const Screen& screen = screens().at(GetParam());
  // Adds the screen's name to failures reported from inside the opener as well.
  SCOPED_TRACE(screen.name);
  engine::NodePtr root = screen.open(*this);
  ASSERT_TRUE(root);
  // Time must pass before the picture and the measuring, so that both see the screen as it stands
  // after its settle time.
  advance(screen.settle);
  // A picture of the screen for a look by eye; the screen is drawn, not blank.
  renderFrame();
  EXPECT_TRUE(saveShot("text-fit", std::string(screen.name) + ".png"));
  // A blank frame has a single colour, so more than 20 shows that something was drawn. The frame
  // must have been rendered first.
  EXPECT_GT(pictures::distinctColours(framePixels(), {0, 0, 800, 480}, 4), 20);
  // ADD_FAILURE does not end the test, so one run lists all the faults of the screen.
  for (const std::string& fault : text_fit::faultsOf(root)) ADD_FAILURE() << screen.name << ": " << fault;
}

// The end of the range is left out: with 3 screens the indices are 0, 1 and 2. A new entry in
// screens() becomes a case without a change here.
INSTANTIATE_TEST_SUITE_P(Screens, TextFitCase, ::testing::Range<std::size_t>(0, screens().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // The name becomes part of the test's name, for which GoogleTest
                           // requires letters, digits and underscores only, and no repeats within
                           // the suite.
                           return std::string(screens().at(info.param).name);
                         });

}  // namespace
