// Pictures of the command menu and of an attack target with its preview,
// drawn headless and written into the build folder for a look by eye:
// shots/battlemap/command_menu.png (the protagonist's column, "道具" grey
// with an empty stock) and shots/battlemap/attack_target_preview.png (the
// attack overlay with the enemy marked and the attack preview beside it).
// A few pixels are checked too.
#include <gtest/gtest.h>

#include <filesystem>

#include "battlemap/FieldPicture.h"
#include "menu_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using engine::Vec2;

int brightness(const engine::Color4B& c) { return c.r + c.g + c.b; }

class MenuPicture : public MenuTest {};

TEST_F(MenuPicture, TheCommandMenuAndAnAttackTargetWithItsPreview) {
  auto view = start();
  auto hero = unitById("主角");
  auto enemy = unitById("步兵6");
  enemy->setRowAndCol(11, 3);
  enemy->stand("down");
  enemy->battleModel->setHp(enemy->getMaxHp() * 2 / 3);
  gd().consumeItems.clear();

  openMenu(hero);
  advance(0.5);
  renderFrame();
  ASSERT_TRUE(saveShot("battlemap", "command_menu.png"));
  // The column's lower-left corner is on cell (13, 4): (144, 48) on screen.
  // Its paper shows beside the text of "取消", the bottom row.
  const engine::Color4B paper = pixelAt(154, 70);
  EXPECT_GT(paper.r, paper.b + 30);
  EXPECT_GT(brightness(paper), 450);

  tapRow(*view, "攻击");
  ASSERT_TRUE(view->attackRangeLayer);
  core::EventMgr::triggerEvent(EC::SHOW_ATTACK_PREVIEW, hero, enemy);
  advance(0.5);
  renderFrame();
  ASSERT_TRUE(saveShot("battlemap", "attack_target_preview.png"));
  // The preview stands right of the enemy, on cell (11, 4): its translucent
  // black darkens the field beneath.
  const engine::Color4B plain = battlemap::FieldPicture::terrainColor("平原");
  EXPECT_LT(brightness(pixelAt(290, 150)), brightness(plain));
  // The enemy's cell carries the attack box and its red mark.
  const engine::Color4B marked = pixelAt(96 + 3, 144 + 24);
  EXPECT_GT(marked.r, marked.g);
}

}  // namespace
}  // namespace map_test
