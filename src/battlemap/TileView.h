#pragma once
// The terrain popup of the battle map: a small panel beside a tapped empty
// cell with a picture of the cell as it looks now, its terrain name, a note
// when units cannot enter it, and the four strategy elements (fire, water,
// mountain, wind) in colour where they work on it and grey where they do not.
//
// Three cells by two (144 x 96 px), anchored at its bottom-left corner.
#include <array>
#include <memory>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "rules/MapTileInfo.h"
#include "ui/GraySprite.h"

namespace battlemap {

class TileView : public engine::Node {
 public:
  static constexpr float WIDTH = 144;
  static constexpr float HEIGHT = 96;
  // Element icons, in their order on the panel.
  static constexpr std::array<const char*, 4> ELEMENTS = {"fire", "water", "mountain", "wind"};

  static std::shared_ptr<TileView> create();
  bool init() override;

  // Fills the panel from a terrain row and the cell's screen rectangle (the
  // picture is cut from a capture of the screen as it is now).
  void initFromTile(const rules::MapTileRow& tileInfo, const engine::Rect& rect);

  const engine::SpritePtr& getPicture() const { return picture_; }
  const engine::LabelPtr& getNameLabel() const { return nameLabel_; }
  const engine::LabelPtr& getCannotMoveLabel() const { return cannotMoveLabel_; }
  // The icon of one element (index in ELEMENTS order).
  const ui::GraySpritePtr& getIcon(std::size_t i) const { return icons_[i]; }

 private:
  engine::DrawNodePtr backdrop_;
  engine::SpritePtr picture_;
  engine::LabelPtr nameLabel_;
  engine::LabelPtr cannotMoveLabel_;
  std::array<ui::GraySpritePtr, 4> icons_;
};

using TileViewPtr = std::shared_ptr<TileView>;

}  // namespace battlemap
