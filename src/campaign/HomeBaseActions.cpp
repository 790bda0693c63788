// What each of the home-base bar's thirteen buttons does, and how the save
// and load menus meet the save slots.
#include "campaign/HomeBaseActions.h"

#include "campaign/NeiZhengUI.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;

const std::vector<HomeSlotRow>& kSlots() {
  static const std::vector<HomeSlotRow> rows = {{1, "战场自动存档"},
                                                {2, "大地图自动存档"},
                                                {11, "大地图存档1"},
                                                {12, "大地图存档2"},
                                                {13, "大地图存档3"}};
  return rows;
}

// Opens a first menu of a chain: headers, the closing callback, shown.
void openFirst(NeiZhengUI& bar, BarMenu& m, std::initializer_list<const char*> headers, bool rebuild) {
  if (rebuild && m.init) m.init({});
  if (m.setText) {
    int cell = 1;
    for (const char* h : headers) m.setText(cell++, h);
  }
  bar.setButtonEnabled(false);
  if (m.setCallback) m.setCallback(bar.buttonRelease());
  m.show();
}

}  // namespace

const std::vector<HomeSlotRow>& homeSlotRows() { return kSlots(); }

std::optional<int> homeSlotForText(const std::string& text) {
  for (const auto& row : kSlots())
    if (text == row.text) return row.slot;
  return std::nullopt;
}

std::vector<std::string> existingHomeSlotRows() {
  std::vector<std::string> out;
  auto& files = engine::FileUtils::instance();
  for (const auto& row : kSlots())
    if (files.isFileExist(world::GameData::slotPath(row.slot))) out.emplace_back(row.text);
  return out;
}

std::string setButtonTipText(const std::string& nandu, int count, const std::string& music) {
  return "当前难度" + nandu + "\n当前周目" + std::to_string(count) + "\n当前音乐" + music;
}

void NeiZhengUI::initTouchEvent() {
  const std::pair<engine::widgets::ButtonPtr, void (NeiZhengUI::*)()> bindings[] = {
      {fightButton, &NeiZhengUI::onFightButton},       {xiuxiButton, &NeiZhengUI::onXiuXiButton},
      {zhuanzhiButton, &NeiZhengUI::onChangeButton},   {bishaButton, &NeiZhengUI::onBishaButton},
      {equipsButton, &NeiZhengUI::onEquipsButton},     {setButton, &NeiZhengUI::onSetButton},
      {jiuguanButton, &NeiZhengUI::onJiuguanButton},   {shopButton, &NeiZhengUI::onShopButton},
      {practiceButton, &NeiZhengUI::onPracticeButton}, {zhaobingButton, &NeiZhengUI::onZhaoBingButton},
      {diaobingButton, &NeiZhengUI::onDiaoBingButton}, {saveButton, &NeiZhengUI::onSaveButton},
      {loadButton, &NeiZhengUI::onLoadButton},
  };
  // The buttons belong to the bar's own layout tree, so they never outlive it.
  for (const auto& [button, action] : bindings)
    if (button) ui::UIHelper::buttonRegister(button, [this, action = action] { (this->*action)(); });
}

void NeiZhengUI::onFightButton() {
  // Its rows are rebuilt when the bar rebuilds its menus, not here.
  openFirst(*this, menu(MENU_SORTIE_CITY), {"出兵城池", "武将数"}, false);
}

void NeiZhengUI::onXiuXiButton() { xiuxiFunc(); }

void NeiZhengUI::onChangeButton() { openFirst(*this, menu(MENU_ZHUANZHI), {}, true); }

void NeiZhengUI::onBishaButton() { openFirst(*this, menu(MENU_BISHA), {}, true); }

void NeiZhengUI::onJiuguanButton() { openFirst(*this, menu(MENU_JIUGUAN), {}, true); }

void NeiZhengUI::onPracticeButton() { openFirst(*this, menu(MENU_PRACTICE), {}, true); }

void NeiZhengUI::onZhaoBingButton() { openFirst(*this, menu(MENU_ZHAOBING_CITY), {"招兵城池", "士兵数", "上限"}, true); }

void NeiZhengUI::onDiaoBingButton() { openFirst(*this, menu(MENU_DIAOBING_FROM), {"调兵城池", "武将数"}, true); }

void NeiZhengUI::onEquipsButton() {
  setButtonEnabled(false);
  // The screen brings its general list, store and slots up to date as it shows.
  if (equipView.show) equipView.show();
}

void NeiZhengUI::onShopButton() {
  setButtonEnabled(false);
  if (shopUI.show) shopUI.show();
}

void NeiZhengUI::onSetButton() {
  auto& gd = world::gameData();
  const std::string before = gd.music.empty() ? "打开" : gd.music;
  if (before == "打开") {
    gd.music = "关闭";
    core::AudioMgr::stopMusic(0);  // switched off: silent at once
  } else {
    // Nothing plays now: the next track a screen or battle asks for does.
    gd.music = "打开";
  }
  ui::TipUtils::showTip3(setButtonTipText(gd.nandu, gd.COUNT, gd.music));
}

void NeiZhengUI::onSaveButton() {
  BarMenu& m = menu(MENU_SAVE);
  if (m.setRows) {
    std::vector<std::string> rows;
    for (const auto& row : kSlots())
      if (row.slot >= world::SLOT_MANUAL_FIRST) rows.emplace_back(row.text);
    m.setRows(rows);
  }
  std::weak_ptr<NeiZhengUI> self = std::static_pointer_cast<NeiZhengUI>(shared_from_this());
  if (m.setCallback)
    m.setCallback([self] {
      if (auto bar = self.lock()) bar->saveCompleted();
    });
  m.show();
}

void NeiZhengUI::saveCompleted() {
  BarMenu& m = menu(MENU_SAVE);
  const std::string choice = m.result ? m.result() : std::string();
  const std::optional<int> slot = homeSlotForText(choice);
  if (!slot || *slot < world::SLOT_MANUAL_FIRST) return;
  core::EventMgr::triggerEvent(EC::SAVE_DATA, false, *slot);
  ui::TipUtils::showTip(world::gameData().lastSaveOk ? "保存成功" : "保存失败");
}

void NeiZhengUI::refreshLoadRows() {
  BarMenu& m = menu(MENU_LOAD);
  if (m.setRows) m.setRows(existingHomeSlotRows());
}

void NeiZhengUI::onLoadButton() {
  // The rows are read again at every opening, so a slot saved a moment ago
  // can be loaded at once.
  refreshLoadRows();
  BarMenu& m = menu(MENU_LOAD);
  std::weak_ptr<NeiZhengUI> self = std::static_pointer_cast<NeiZhengUI>(shared_from_this());
  if (m.setCallback)
    m.setCallback([self] {
      if (auto bar = self.lock()) bar->loadCompleted();
    });
  m.show();
}

void NeiZhengUI::loadCompleted() {
  BarMenu& m = menu(MENU_LOAD);
  const std::string choice = m.result ? m.result() : std::string();
  const std::optional<int> slot = homeSlotForText(choice);
  if (!slot) return;
  // The bar may be replaced by the load (a battle save brings its battle
  // back), so keep it alive to the end of this step.
  auto keep = shared_from_this();
  auto& gd = world::gameData();
  core::EventMgr::triggerEvent(EC::LOAD_DATA, *slot);
  if (!gd.lastLoadOk) {
    // The world is as it was; say so instead of pretending.
    ui::TipUtils::showTip("读取失败");
    return;
  }
  enterGame();
  ui::TipUtils::showTip("读取成功");
  core::EventMgr::triggerEvent(EC::REFRESH_BIGMAP);
}

}  // namespace campaign
