#pragma once
// The small unit panels of the battle map.
//
// GeneralViewBasic is the panel every one of them is built on: a translucent
// black box anchored at its lower-left corner with the unit's name (in its
// side's colour) and its profession and level on top, then an HP row and an
// MP row, each an icon, three bars laid on one another (the heal and hurt
// bars beneath, which only the previews fill, and the value bar on top) and
// the "current / max" text over the bars' right part. The space under the MP
// row is the derived panel's own.
//
// GeneralTileView is the status panel a double tap on a unit opens: the basic
// panel plus a bottom row with the unit's experience (player units) or its
// side (friend and enemy units), and the terrain of its cell with the unit's
// terrain bonus there. It is a snapshot of the moment it was filled.
#include <memory>
#include <string>
#include <string_view>

#include "battle/General.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/LoadingBar.h"

namespace battlemap {

class GeneralViewBasic : public engine::Node {
 public:
  static constexpr float DEFAULT_WIDTH = 192;
  static constexpr float DEFAULT_HEIGHT = 96;
  static constexpr float BAR_HEIGHT = 8;
  // Heights of the rows' middles, as shares of the panel's height.
  static constexpr float NAME_ROW = 0.85f;
  static constexpr float HP_ROW = 0.55f;
  static constexpr float MP_ROW = 0.35f;

  static constexpr const char* RES_DIR = "quelt/general/tile_view/";
  static constexpr const char* HP_ICON = "quelt/general/tile_view/hp.png";
  static constexpr const char* MP_ICON = "quelt/general/tile_view/mp.png";
  static constexpr const char* HP_FG = "quelt/general/tile_view/hp_fg.png";
  static constexpr const char* MP_FG = "quelt/general/tile_view/mp_fg.png";
  static constexpr const char* HURT_FG = "quelt/general/tile_view/hurt_fg.png";
  static constexpr const char* HEAL_FG = "quelt/general/tile_view/heal_fg.png";

  static std::shared_ptr<GeneralViewBasic> create(float w = DEFAULT_WIDTH, float h = DEFAULT_HEIGHT);
  GeneralViewBasic(float w = DEFAULT_WIDTH, float h = DEFAULT_HEIGHT);
  bool init() override;

  // The name coloured by side ("player" red, "enemy" blue, "friend" orange):
  // on desktop platforms the text takes the colour, elsewhere the text keeps
  // its colour and gets a 2 px outline in it.
  void setNameString(const std::string& name, std::string_view side);
  // The side's colour of the name.
  static engine::Color3B sideColor(std::string_view side);

  // Name, "<profession> Lv <level>", and the HP and MP rows at the unit's
  // present values.
  void fillBasic(const battle::General& general);
  // "%d / %d" with the fractions dropped.
  static std::string valueText(double value, double maxValue);
  // value / max x 100, 0 for a zero maximum.
  static float percentOf(double value, double maxValue);

  float panelWidth() const { return width_; }
  float panelHeight() const { return height_; }

  engine::LabelPtr nameLabel, armyTypeLabel;
  engine::NodePtr hpNode, mpNode;
  engine::widgets::LoadingBarPtr hpProgress, hurtHpProgress, healHpProgress;
  engine::widgets::LoadingBarPtr mpProgress, hurtMpProgress, healMpProgress;
  engine::LabelPtr hpLabel, mpLabel;

 protected:
  // One row of an icon, a backdrop, the bars and the text, in a node whose
  // origin lies on the row's middle at the panel's left edge.
  struct BarRow {
    engine::NodePtr node;
    engine::widgets::LoadingBarPtr heal, hurt, value;
    engine::LabelPtr label;
  };
  BarRow addBarRow(float y, const std::string& icon, const std::string& valueFill, const std::string& placeholder);
  // A label in the game's font at FontSize, placed by anchor.
  engine::LabelPtr addText(engine::Node& parent, const std::string& text, const engine::Vec2& anchor,
                           const engine::Vec2& position);

 private:
  float width_;
  float height_;
};

class GeneralTileView : public GeneralViewBasic {
 public:
  static constexpr float BOTTOM_ROW = 0.15f;

  static std::shared_ptr<GeneralTileView> create();
  GeneralTileView() = default;
  bool init() override;

  void initFromGeneral(const battle::GeneralPtr& general);
  void initPlayer(const battle::General& general);
  void initFriend();
  void initEnemy();

  engine::LabelPtr descLabel, expLabel, tileNameLabel, tileAdditionLabel;
};

}  // namespace battlemap
