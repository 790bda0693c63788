/*
 * Builds the panel's nodes once in init() and refills them in initFromTile(), so one view can
 * serve cell after cell. The picture and the name start empty and the note hidden; a refill only
 * changes nodes that exist, so init() must have run first.
 */
#include "battlemap/TileView.h"

#include <string>

#include "ui/UIConst.h"
#include "ui/UIUtils.h"

namespace battlemap {

std::shared_ptr<TileView> TileView::create() { return engine::make<TileView>(); }

bool TileView::init() {
  setAnchorPoint(engine::Vec2(0, 0));
  setContentSize(WIDTH, HEIGHT);

  backdrop_ = engine::DrawNode::create();
  backdrop_->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(WIDTH, HEIGHT), ui::LightBlackColor);
  backdrop_->drawRect(engine::Vec2(0, 0), engine::Vec2(WIDTH, HEIGHT), ui::LightBlackColor);
  addChild(backdrop_);

  picture_ = engine::Sprite::create();
  picture_->setAnchorPoint(engine::Vec2(0, 1));
  // Hung by its top-left corner: a 48 px cell picture covers x 10 to 58 and y 38 to 86, left of
  // the labels at x 70.
  picture_->setPosition(10, 86);
  addChild(picture_);

  nameLabel_ = engine::Label::create("", ui::FontName, ui::FontSize);
  nameLabel_->setAnchorPoint(engine::Vec2(0, 1));
  nameLabel_->setPosition(70, 81);
  addChild(nameLabel_);

  cannotMoveLabel_ = engine::Label::create("无法移动", ui::FontName, ui::FontSize);
  cannotMoveLabel_->setTextColor(engine::Color4B(ui::FontGrayColor));
  cannotMoveLabel_->setAnchorPoint(engine::Vec2(0, 1));
  cannotMoveLabel_->setPosition(70, 61);
  cannotMoveLabel_->setVisible(false);
  addChild(cannotMoveLabel_);

  for (std::size_t i = 0; i < ELEMENTS.size(); ++i) {
    icons_[i] = ui::GraySprite::create(std::string("quelt/magic/type/") + ELEMENTS[i] + ".png");
    icons_[i]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centres at x 24, 56, 88 and 120, evenly placed across the 144 px.
    icons_[i]->setPosition(24 + 32 * static_cast<float>(i), 20);
    addChild(icons_[i]);
  }
  return true;
}

void TileView::initFromTile(const rules::MapTileRow& tileInfo, const engine::Rect& rect) {
  ui::UIUtils::captureScreen(rect, picture_);
  nameLabel_->setString(tileInfo.name);
  cannotMoveLabel_->setVisible(tileInfo.isCannotMove);
  for (std::size_t i = 0; i < ELEMENTS.size(); ++i) {
    // Both branches set a state, since the icon may still be grey from an earlier cell.
    if (tileInfo.supports(ELEMENTS[i])) {
      icons_[i]->normal();
    } else {
      icons_[i]->gray();
    }
  }
}

}  // namespace battlemap
