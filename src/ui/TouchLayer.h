#pragma once
// A layer that hands every touch landing on it to one hook, onTouch, with the
// began event. It claims nothing, so the hook runs once per touch. It swallows
// by default: nodes beneath get none of the touches that land on it (the
// input blocker, modal dialogs); subclasses that must let touches through
// turn swallowing off. A hidden layer gets no touches.
//
// It covers its parent: until its owner gives it a size of its own, it takes
// the parent's size when it enters the scene (the screen's size when the
// parent has none), so a layer on the battle map covers the map and a layer on
// the scene covers the screen.
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/Touch.h"
#include "ui/TouchEvent.h"

namespace ui {

class TouchLayer : public engine::Node {
 public:
  static std::shared_ptr<TouchLayer> create();

  TouchLayer();
  bool init() override;

  virtual void onTouch(const TouchEvent& event);
  // For a plain instance: called by the default onTouch.
  void setOnTouch(std::function<void(const TouchEvent&)> fn) { touchHook_ = std::move(fn); }

  void setSwallowTouches(bool on);
  bool isSwallowTouches() const;
  const engine::TouchListenerPtr& getTouchListener() const { return listener_; }

  // A size given by the owner is kept from then on.
  void setContentSize(const engine::Size& s) override;
  using Node::setContentSize;
  bool hasOwnSize() const { return !autoSize_; }

  // Subclasses that override onEnter call TouchLayer::onEnter.
  void onEnter() override;

 private:
  void fitToParent();

  engine::TouchListenerPtr listener_;
  std::function<void(const TouchEvent&)> touchHook_;
  bool autoSize_ = true;
};

using TouchLayerPtr = std::shared_ptr<TouchLayer>;

}  // namespace ui
