#pragma once
// The generic dialog: a title, a question and up to three buttons, from the
// layout "quelt/ui/Dialog.csb". It is modal: it takes every touch on its area.
// A button without a caption is hidden; pressing a shown one runs its
// callback, then the dialog removes itself (so a callback that fails leaves
// the dialog up). The caller adds it where it wants it; its frame stands in
// the middle of the screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/widgets/Button.h"
#include "ui/TouchLayer.h"

namespace ui {

class Dialog : public TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/Dialog.csb";
  // A dialog opened without a title of its own.
  static constexpr const char* DEFAULT_TITLE = "提示";

  struct Params {
    std::optional<std::string> title;
    std::optional<std::string> buttonLeftText;
    std::function<void()> buttonLeftCallback;
    std::optional<std::string> buttonMiddleText;
    std::function<void()> buttonMiddleCallback;
    std::optional<std::string> buttonRightText;
    std::function<void()> buttonRightCallback;
  };

  static std::shared_ptr<Dialog> create(std::string content, Params params = {});

  Dialog(std::string content, Params params);
  // Throws engine::layout::LayoutError when the layout cannot be read.
  bool init() override;
  void onEnter() override;
  // Modal: touches on the dialog stop here.
  void onTouch(const TouchEvent&) override {}

  const engine::NodePtr& getRoot() const { return root_; }
  engine::widgets::ButtonPtr getLeftButton() const { return left_; }
  engine::widgets::ButtonPtr getMiddleButton() const { return middle_; }
  engine::widgets::ButtonPtr getRightButton() const { return right_; }
  std::string getTitle() const;
  std::string getContent() const;

 private:
  void wire(const engine::widgets::ButtonPtr& button, const std::optional<std::string>& text,
            std::function<void()> callback);

  std::string content_;
  Params params_;
  engine::NodePtr root_;
  engine::widgets::ButtonPtr left_, middle_, right_;
};

using DialogPtr = std::shared_ptr<Dialog>;

}  // namespace ui
