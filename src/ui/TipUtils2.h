#pragma once
// The announcement banner near the top of the screen: short lines rise and
// fade one after another, at most two on show at a time, the others waiting
// their turn. No callbacks.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace ui::TipUtils2 {

class TipBox : public engine::Node {
 public:
  struct Tip {
    std::string text;
    std::optional<engine::Color3B> color;
  };

  bool init() override;

  // Queues a tip; it shows at once unless two are on show.
  void addTip(const std::string& text, std::optional<engine::Color3B> color);
  void showNextTip();

  const std::deque<Tip>& getTipList() const { return tipList_; }
  const std::vector<engine::LabelPtr>& getLabelList() const { return labelList_; }

 private:
  std::deque<Tip> tipList_;
  std::vector<engine::LabelPtr> labelList_;
};

using TipBoxPtr = std::shared_ptr<TipBox>;

// Creates the banner on the running scene when there is none (or it has left
// its scene), shows it when hidden, and adds the tip. The colour defaults to
// (246, 246, 246).
void showTip(const std::string& tip, std::optional<engine::Color3B> color = std::nullopt);
// Forgets the banner without removing it; the next tip makes a new one.
void plotOver();

TipBoxPtr tipBox();

// Registers plotOver for PLOT_OVER and SCENE_EXIT (once).
void install();
void reset();

}  // namespace ui::TipUtils2
