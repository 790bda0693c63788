#include "storyscene/LoadUI.h"

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/MainScene.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace storyscene {

namespace {

void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::widgets::Text>(node)) t->setString(text);
  else if (auto l = std::dynamic_pointer_cast<engine::Label>(node)) l->setString(text);
}

// The level of the first saved general, as text ("" without one).
std::string firstLevel(const core::Value& rec) {
  const core::Value& list = rec.get("generalList");
  if (!list.isTable() || list.length() == 0) return {};
  const core::Value& level = list.get(1).get("level");
  return level.isNumber() ? std::to_string(static_cast<long long>(level.asNumber())) : std::string();
}

}  // namespace

LoadUI::LoadUI(std::function<void()> callback) : callback_(std::move(callback)) {
  if (!callback_) callback_ = [] {};
}

bool LoadUI::init() {
  if (!ui::TouchLayer::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  setContentSize(screen);
  ui_ = engine::widgets::loadLayout(LAYOUT);
  addChild(ui_);
  if (auto root = ui::UIHelper::seekNodeByName(ui_, "Root")) {
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(ui_->convertToNodeSpace({screen.width / 2, screen.height / 2}));
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string n = std::to_string(slot);
    // The slot's save is read, never applied, until its button is tapped.
    // A file that is there but cannot be read (or would be refused) says
    // so: it is never shown as an empty slot.
    world::GameData::SlotCheck check = world::GameData::checkSlot(slotFile(slot));
    damaged_[static_cast<std::size_t>(slot - 1)] = check.state == world::GameData::SlotCheck::State::Damaged;
    const auto& rec = records_[static_cast<std::size_t>(slot - 1)] = std::move(check.record);
    auto title = ui::UIHelper::seekNodeByName(ui_, "TitleLabel" + n);
    auto level = ui::UIHelper::seekNodeByName(ui_, "LevelLabel" + n);
    auto name = ui::UIHelper::seekNodeByName(ui_, "SavingNameLabel" + n);
    auto desc = ui::UIHelper::seekNodeByName(ui_, "DescLabel" + n);
    if (rec) {
      setText(title, rec->get("plotTitle").isString() ? rec->get("plotTitle").asString() : std::string());
      setText(level, "Lv." + firstLevel(*rec));
      setText(name, rec->get("savingName").isString() ? rec->get("savingName").asString() : std::string());
    } else if (isDamaged(slot)) {
      setText(title, world::GameData::DAMAGED_SLOT_TEXT);
      for (const auto& node : {name, level})
        if (node) node->setVisible(false);
    } else {
      for (const auto& node : {desc, title, name, level})
        if (node) node->setVisible(false);
    }
    ui::UIHelper::buttonRegisterByName(ui_, "SavingButton" + n, [weak, slot] {
      if (auto self = std::static_pointer_cast<LoadUI>(weak.lock())) self->onSlot(slot);
    });
  }
  ui::UIHelper::buttonRegisterByName(ui_, "CloseButton", [weak] {
    if (auto self = std::static_pointer_cast<LoadUI>(weak.lock())) self->onClose();
  });
  return true;
}

void LoadUI::onSlot(int slot) {
  if (isDamaged(slot)) {
    // It is there but cannot be read: as a load that fails says.
    ui::TipUtils::showTip("读取失败");
    return;
  }
  if (!record(slot)) {
    ui::TipUtils::showTip("暂无存档");
    return;
  }
  auto& gd = world::gameData();
  core::EventMgr::triggerEvent(core::EventConst::LOAD_DATA, slotFile(slot));
  // A save that turns out unreadable leaves the game where it is.
  if (!gd.lastLoadOk) {
    ui::TipUtils::showTip("读取失败");
    return;
  }
  gd.setNoClearBattleInfo(true);
  engine::logInfo("正在切换场景，进入MainScene");
  engine::Director::instance().replaceScene(core::MainScene::create());
}

void LoadUI::onClose() {
  auto keep = shared_from_this();
  if (callback_) callback_();
  removeFromParent();
}

}  // namespace storyscene
