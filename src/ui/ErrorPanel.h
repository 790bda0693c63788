#pragma once
// The panel an uncaught error ends in: the message and its traceback over a
// dimmed screen, above everything else, and a Close button that ends the
// application. The game does not go on behind it: it takes every touch.
//
// It is built from the layout "quelt/ui/ErrorUI.csb"; when that cannot be
// read, from the same parts made in code, so an error always shows.
#include <memory>
#include <string>

#include "engine/DrawNode.h"
#include "engine/Touch.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"

namespace ui {

class ErrorPanel : public engine::LayerColor {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/ErrorUI.csb";
  static constexpr int ZORDER = 99999;

  // Builds the panel and adds it to the running scene at ZORDER.
  static std::shared_ptr<ErrorPanel> show(const std::string& errorMessage, const std::string& traceback);

  ErrorPanel(std::string errorMessage, std::string traceback);
  bool init() override;

  const engine::NodePtr& getRoot() const { return root_; }
  const engine::widgets::TextPtr& getErrorLabel() const { return errorLabel_; }
  const engine::widgets::ButtonPtr& getCloseButton() const { return closeButton_; }
  // The layout could not be read and the panel was made in code.
  bool isFallback() const { return fallback_; }

 private:
  void buildFallback();

  std::string message_;
  std::string traceback_;
  engine::TouchListenerPtr blocker_;
  engine::NodePtr root_;
  engine::widgets::TextPtr errorLabel_;
  engine::widgets::ButtonPtr closeButton_;
  bool fallback_ = false;
};

using ErrorPanelPtr = std::shared_ptr<ErrorPanel>;

// Makes ErrorPanel::show the panel of the game's error hook.
void installErrorPanel();

}  // namespace ui
