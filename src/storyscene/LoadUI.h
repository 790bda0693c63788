#pragma once
// The full-screen load screen of the story scenes: three slots, each showing
// the chapter title, the level and the name of the save it holds; a tap on a
// filled slot loads it and restarts the main scene. Its three slots are the
// story's own: the autosave, the camp's save and the battle bar's save.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/Value.h"
#include "ui/TouchLayer.h"
#include "world/GameData.h"

namespace storyscene {

class LoadUI : public ui::TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/LoadingUI.csb";
  // The save slot each of the screen's slots 1 to 3 stands for.
  static int slotFile(int slot) { return world::SLOT_STORY_AUTO - 1 + slot; }

  explicit LoadUI(std::function<void()> callback = nullptr);
  bool init() override;

  // Slot 1 to 3: the record read at construction, if any.
  const std::optional<core::Value>& record(int slot) const { return records_.at(static_cast<std::size_t>(slot - 1)); }
  // Slot 1 to 3: whether its file was there but could not be read.
  bool isDamaged(int slot) const { return damaged_.at(static_cast<std::size_t>(slot - 1)); }
  const engine::NodePtr& layout() const { return ui_; }
  // What the slot's button does.
  void onSlot(int slot);
  void onClose();

 private:
  std::function<void()> callback_;
  engine::NodePtr ui_;
  std::array<std::optional<core::Value>, 3> records_;
  std::array<bool, 3> damaged_{};
};

}  // namespace storyscene
