#pragma once
// The unit information view: the modal "武将资料" screen a long press on a
// unit opens. On the left the unit's portrait, name, side, army line, level
// and experience, HP, MP and statuses; on the right five tabs ("武将列传",
// "部队属性", "能力", "装备", "策略"); at the bottom the buttons that step to
// the previous or next unit of the map and Close.
//
// The view is a touch layer over the whole battle map (and at least the
// screen) on the running scene: every touch that begins on it stays with it,
// so the map, its units and the End-turn and Retreat buttons below do not
// react while it is open. Only its own buttons, the equipment rows of tab 4
// and the strategy rows of tab 5 answer; the item and strategy detail dialogs
// they open lie above the view.
//
// It reads the unit only when a part of it is built or rewritten and listens
// to no event. The list of units the step buttons walk is built once, when
// the view opens. Each tab body is built the first time its tab is shown,
// then hidden and rewritten from the current unit whenever it is shown again.
//
// The frame, the left column, stepping and the shared drawing operations are
// in GeneralInfoView.cpp; tabs 1 and 2 in GeneralInfoViewProfile.cpp, tabs 3
// to 5 in GeneralInfoViewAbilities.cpp.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/General.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Widget.h"
#include "rules/ItemInfo.h"
#include "rules/MagicInfo.h"
#include "ui/TouchLayer.h"

namespace battlemap {

class GeneralInfoView;
using GeneralInfoViewPtr = std::shared_ptr<GeneralInfoView>;

// Where the detail dialogs of the item and strategy rows come from. Until
// something installs them a touch on such a row is only logged.
struct InfoViewDialogs {
  std::function<void(const rules::ItemRow& itemConfig)> openItemInfo;
  std::function<void(const rules::MagicInfoRow& magicConfig)> openMagicInfo;
};
InfoViewDialogs& infoViewDialogs();

// Makes a long press on a unit open the view (battle::generalHooks()).
void installGeneralInfoView();
// Takes the hook and the dialogs out again (tests).
void uninstallGeneralInfoView();

class GeneralInfoView : public ui::TouchLayer {
 public:
  // ---- pictures -------------------------------------------------------------------
  static constexpr const char* RES_DIR = "quelt/general/info_view/";
  static constexpr const char* MAIN_BG = "quelt/general/info_view/main_bg.png";
  static constexpr const char* TITLE_BG = "quelt/general/info_view/tile_bg.png";
  static constexpr const char* BUTTON = "quelt/general/info_view/button.png";
  static constexpr const char* EXP_FG = "quelt/general/info_view/exp_fg.png";
  static constexpr const char* HP_FG = "quelt/general/info_view/hp_fg.png";
  static constexpr const char* MP_FG = "quelt/general/info_view/mp_fg.png";
  static constexpr const char* GENERAL_BG = "quelt/general/info_view/general_bg.png";
  static constexpr const char* PROP = "quelt/general/info_view/prop.png";
  static constexpr const char* PROP_EXTRA = "quelt/general/info_view/prop_extra.png";
  static constexpr const char* LISTVIEW_BG = "quelt/general/info_view/listview_bg.png";
  static constexpr const char* EMPTY_ITEM_ICON = "quelt/item/none.png";

  // ---- measures, in px (one cell is 48) ------------------------------------------
  static constexpr float CELL = 48;
  static constexpr float PANEL_WIDTH = 6 * CELL;
  static constexpr float PANEL_HEIGHT = 9 * CELL;
  static constexpr float TITLE_HEIGHT = 0.5f * CELL;
  static constexpr float COLUMN_WIDTH = 3 * CELL;
  static constexpr float LEFT_HEIGHT = 6 * CELL;
  static constexpr float RIGHT_HEIGHT = 6.5f * CELL;
  static constexpr float TAB_STRIP_HEIGHT = CELL;
  static constexpr float BODY_WIDTH = 3 * CELL;
  static constexpr float BODY_HEIGHT = 5.5f * CELL;
  static constexpr float BOTTOM_HEIGHT = CELL;
  // The portrait is shown one cell high, so that the name and side beside it
  // and the two groups under it fit above the bottom bar.
  static constexpr float HEAD_HEIGHT = CELL;
  // Every line of the view.
  static constexpr float LINE_WIDTH = 1.3f;

  // The army-class pictures of tab 2: archers, infantry, cavalry, others.
  static constexpr std::array<const char*, 4> ARMY_ICON_IDS{"19", "1", "10", "138"};

  // ---- the tab bodies -----------------------------------------------------------------
  // Tab 1 "武将列传".
  struct ProfileTab {
    engine::NodePtr node;
    engine::LabelPtr wuliLabel, minjieLabel, zhiliLabel, yunqiLabel, tongshuaiLabel, addhpLabel, addmpLabel;
    engine::LabelPtr generalDescLabel;
  };
  // Tab 2 "部队属性". armyWuqiLabel and armyFangjuLabel hold the army type's
  // HP and MP growth.
  struct ArmyTab {
    engine::NodePtr node;
    engine::SpritePtr generalIcon;
    engine::LabelPtr armyNameLabel, armyWuqiLabel, armyFangjuLabel;
    engine::LabelPtr attackRateLabel, mentalityRateLabel, defenseRateLabel, explodeRateLabel, moraleRateLabel;
    engine::LabelPtr movementLabel;
    engine::SpritePtr attackRangeIcon;
    engine::LabelPtr generalDescLabel;
  };
  // Tab 3 "能力": per ability the bar of the present value (progress1,
  // "prop_extra.png"), the bar of the base value over it (progress2,
  // "prop.png") and the label of the front bar.
  struct AbilityBars {
    engine::widgets::LoadingBarPtr progress1, progress2;
    engine::LabelPtr label;
  };
  struct AbilitiesTab {
    engine::NodePtr node;
    std::map<std::string, AbilityBars> childs;  // "attack", "mentality", "defense", "explode", "morale"
    engine::LabelPtr movement;
  };
  // What one slot row of tab 4 shows; absent parts are hidden.
  struct SlotRecord {
    std::string name;
    std::optional<std::string> icon;
    std::optional<int> lv;
    std::optional<std::string> exp;
    std::optional<int> maxExp;
    std::optional<float> percent;
    std::optional<std::string> abilityDesc;
  };
  // One slot row of tab 4. itemConfig is the row of the item in the slot
  // (null when the item has none); a touch on the row opens its detail.
  struct SlotRow {
    engine::NodePtr node;
    engine::LabelPtr nameLabel;
    engine::SpritePtr icon;
    engine::LabelPtr lvLabel;
    engine::widgets::LoadingBarPtr expProgress;
    engine::LabelPtr expLabel;
    engine::LabelPtr descLabel;
    const rules::ItemRow* itemConfig = nullptr;
  };
  struct EquipTab {
    engine::NodePtr node;
    SlotRow wuqiNode, fangjuNode, shipinNode;
  };
  // A row of the strategy list: the strategy it shows, none for a filler row.
  class MagicListItem : public engine::widgets::Widget {
   public:
    const rules::MagicInfoRow* magicConfig = nullptr;
  };
  struct MagicTab {
    engine::NodePtr node;
    engine::widgets::ListViewPtr listview;
  };

  // ---- construction -----------------------------------------------------------------
  // Builds the whole view for the unit and adds it on top of the running
  // scene; null without a unit or a running scene.
  static GeneralInfoViewPtr create(const battle::GeneralPtr& general);
  explicit GeneralInfoView(battle::GeneralPtr general);
  bool init() override;
  void onExit() override;
  // Keeps every touch that lands on the view from what lies beneath.
  void onTouch(const ui::TouchEvent& event) override;

  // ---- tabs ---------------------------------------------------------------------------
  // Each hides the tab bodies built so far, then builds its own on its first
  // call or rewrites it from `general`, and shows it.
  void showButton1View();
  void showButton2View();
  void showButton3View();
  void showButton4View();
  void showButton5View();
  void hideAllButtonView();
  // Rewrites the left column for a unit.
  void showLeft(const battle::GeneralPtr& unit);
  // Rewrites the tab on screen from `general`.
  void showRight();

  // ---- the unit list and the bottom bar -------------------------------------------------
  // Every shown living unit of the map: player, friend, then enemy units, each
  // side in reading order of their cells.
  static battle::GeneralList sortedGenerals();
  void showPrevGeneral();
  void showNextGeneral();
  // Removes the view from the scene.
  void close();

  // ---- drawing operations shared by the tabs --------------------------------------------
  struct LineArgs {
    bool left = false, top = false, right = false, bottom = false;
    std::optional<float> width, height;  // the node's size by default
  };
  struct Progress {
    engine::widgets::LoadingBarPtr bar;
    engine::LabelPtr label;  // null without a text
  };
  // A black outline 0.5 px wide, 1 px inside the node's bounds.
  static void addBlackRect(engine::Node& node);
  // The caption at the node's top-left corner and a grey frame whose top edge
  // leaves a gap for it.
  static void addGroupRect(const std::string& tile, engine::Node& node);
  // Grey lines along the chosen edges.
  static void addLines(engine::Node& node, const LineArgs& args);
  // A bar of the given size placed by its left middle, filled with the
  // nine-slice picture; a centred label of size height - 1 when a text is
  // given; grey lines along its left and top edges. The caller adds the bar.
  static Progress addProgress(const std::optional<std::string>& text, float percent, const std::string& image,
                              float width, float height);
  // A node of the size placed at (x, y) by the anchor in parent, with a
  // wrapping label of size 12 and grey lines along its left and top edges.
  static engine::LabelPtr addTextArea(const std::string& text, float x, float y, float width, float height,
                                      const engine::Vec2& anchor, engine::Node& parent);

  // ---- the protagonist's texts ------------------------------------------------------------
  // The talent text of tab 1 for the protagonist's talent ("" for another).
  static std::string protagonistTalentText(const std::string& tianfu, bool cavalryOrInfantry);

  // ---- fields -------------------------------------------------------------------------
  battle::GeneralPtr general;
  battle::GeneralList generals;
  int generalIndex = 1;
  int showButtonViewIndex = 1;
  std::optional<ProfileTab> node1View;
  std::optional<ArmyTab> node2View;
  std::optional<AbilitiesTab> node3View;
  std::optional<EquipTab> node4View;
  std::optional<MagicTab> node5View;

  // The panel and the parts of the left column that stepping rewrites.
  engine::NodePtr bgNode;
  engine::NodePtr leftNode, rightNode, bodyNode;
  engine::SpritePtr generalHeadIcon;
  engine::LabelPtr generalNameLabel, generalSideLabel, armyNameLabel, lvLabel;
  engine::widgets::LoadingBarPtr expProgress, hpProgress, mpProgress;
  engine::LabelPtr expLabel, hpLabel, mpLabel, statusLabel;
  // The tab buttons (in tab order) and the bottom bar's buttons.
  std::array<engine::widgets::ButtonPtr, 5> tabButtons;
  engine::widgets::ButtonPtr prevButton, nextButton, closeButton;

 private:
  void initBg();
  void initTitle();
  void initLeft();
  void initRight();
  void initBottom();
  void fillLeft(const battle::GeneralPtr& unit, bool opening);
  void stepTo(int index);

  void buildProfileTab();
  void fillProfileTab();
  void buildArmyTab();
  void fillArmyTab(bool firstBuild);
  void buildAbilitiesTab();
  void fillAbilitiesTab();
  void buildEquipTab();
  void fillEquipTab();
  void buildMagicTab();
  void fillMagicTab();
  // The tab body node made for a tab, added hidden-free to the body area.
  engine::NodePtr newBody();
  SlotRow buildSlotRow(float bottom);
  void drawSlot(SlotRow& row, const SlotRecord& record, const rules::ItemRow* itemConfig);
  std::vector<SlotRecord> slotRecords(std::array<const rules::ItemRow*, 3>& configs) const;
  void openItem(const SlotRow& row) const;
  void openMagic(const MagicListItem& item) const;

  // The army-class sheets tab 2 holds while the view is on the scene.
  bool holdsArmySheets_ = false;
};

}  // namespace battlemap
