#pragma once
// The retained scene graph. Every node is held by a std::shared_ptr: parents
// own their children, and the engine holds a strong reference to a node for
// the whole of any callback it makes on it, so a node that removes itself
// inside its own callback lives until the callback returns. Code that outlives
// a node keeps a std::weak_ptr.
//
// Positions are in parent space with the origin at the bottom-left and y up.
// Rotation is in degrees, clockwise.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Action;
class TouchListener;
class RenderQueue;
struct DrawContext;

using NodePtr = std::shared_ptr<Node>;
using NodeWeak = std::weak_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;
using TouchListenerPtr = std::shared_ptr<TouchListener>;

// Constructs a T, then runs its init() hook. Returns null when init() refuses.
template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args);

class Node : public std::enable_shared_from_this<Node> {
 public:
  static NodePtr create();

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Two-phase set-up for subclasses, run by make<T>(); false means failure.
  virtual bool init() { return true; }

  // --- geometry -----------------------------------------------------------
  void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  // In fractions of the content size: (0,0) bottom-left, (0.5,0.5) centre.
  void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  }

  virtual void setContentSize(const Size& s);
  void setContentSize(float w, float h) { setContentSize(Size(w, h)); }
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float s);
  void setScale(float sx, float sy);
  void setScaleX(float s);
  void setScaleY(float s);
  // The x scale (the uniform scale when both agree).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // --- look ----------------------------------------------------------------
  virtual void setOpacity(std::uint8_t opacity);
  std::uint8_t getOpacity() const { return opacity_; }
  // The opacity drawn: own opacity times the cascading ancestors' ones.
  std::uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  // A tint multiplied into the drawn colour (white leaves it unchanged).
  virtual void setColor(const Color3B& c);
  const Color3B& getColor() const { return color_; }
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Visible itself and through every ancestor.
  bool isVisibleInTree() const;

  // --- tree ----------------------------------------------------------------
  // Adding a node that already has a parent, the node itself or one of its
  // ancestors is refused and logged.
  void addChild(const NodePtr& child);
  void addChild(const NodePtr& child, int localZOrder);
  void addChild(const NodePtr& child, int localZOrder, int tag);
  void addChild(const NodePtr& child, int localZOrder, const std::string& name);

  // cleanup: also stop the child's actions and scheduled calls (and those of
  // its descendants), as a node that leaves for good should.
  void removeChild(const NodePtr& child, bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);

  // Children in drawing order: by local z, then by insertion.
  const std::vector<NodePtr>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  NodePtr getChildByName(const std::string& name) const;
  NodePtr getChildByTag(int tag) const;
  Node* getParent() const { return parent_; }
  NodePtr getParentPtr() const;

  // Changing the z of a child already in place puts it last among equals.
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  // Drawing (and touch) order across the whole scene: every node of a higher
  // global z comes after every node of a lower one; equal ones keep tree order.
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float getGlobalZOrder() const { return globalZ_; }

  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

  // --- lifecycle -----------------------------------------------------------
  bool isRunning() const { return running_; }
  // Hooks run when the node joins or leaves the running scene. A node's
  // onEnter runs before its children enter; its onExit after they have left.
  // Overrides need not call these base versions.
  virtual void onEnter() {}
  virtual void onExit() {}
  // The same hooks for code that wraps a node instead of subclassing it.
  void setOnEnterCallback(std::function<void()> fn) { onEnterCallback_ = std::move(fn); }
  void setOnExitCallback(std::function<void()> fn) { onExitCallback_ = std::move(fn); }

  // Stops actions, scheduled calls and the per-frame update of the node and
  // of every descendant.
  void cleanup();

  // --- time ------------------------------------------------------------------
  // update(dt) is called every frame while the node is running.
  void scheduleUpdate();
  void unscheduleUpdate();
  bool isUpdateScheduled() const;
  virtual void update(float /*dt*/) {}

  // Node-bound delayed calls: paused while the node is not running, dropped
  // when it is cleaned up. Scheduling a key again replaces the earlier call.
  void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
  // Repeats every `interval` seconds (every frame when 0) until unscheduled.
  void schedule(std::function<void()> fn, float interval, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // Actions run while the node is running. An action already running on some
  // node is cloned instead of being shared.
  ActionPtr runAction(const ActionPtr& action);
  void stopAction(const ActionPtr& action);
  // Stops the oldest running action with this tag.
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  ActionPtr getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // --- touch -----------------------------------------------------------------
  void addTouchListener(const TouchListenerPtr& listener);
  void removeTouchListener(const TouchListenerPtr& listener);
  void removeAllTouchListeners();
  const std::vector<TouchListenerPtr>& getTouchListeners() const { return listeners_; }
  // A node with touch disabled keeps its listeners but gets no touches;
  // its children are not affected.
  void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }

  // --- transforms --------------------------------------------------------------
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  // The same, measured from the anchor point instead of the bottom-left corner.
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  // The content rectangle in parent space.
  Rect getBoundingBox() const;

  // --- drawing (for subclasses) -----------------------------------------------
  // Adds the node's own drawing to the queue; `ctx` holds the node-to-world
  // transform and the displayed colour and opacity.
  virtual void draw(RenderQueue& /*queue*/, const DrawContext& /*ctx*/) {}
  // A rectangle in node space outside of which the children are not drawn
  // and get no touches; none by default.
  virtual std::optional<Rect> childClipRect() const { return std::nullopt; }

  // Engine internals (tree walks of the Director, renderer and dispatchers).
  void enterTree();
  void exitTree();
  std::uint64_t arrivalOrder() const { return arrival_; }

 protected:
  // Lets a subclass (such as a sprite) react to a new size without recursion.
  void setContentSizeRaw(const Size& s);
  void markTransformDirty() { transformDirty_ = true; }

 private:
  friend class ActionManager;
  void insertChild(const NodePtr& child, int z);
  void detachChild(std::size_t index, bool cleanup);
  void sortChildrenIfNeeded() const;
  void runHook(const char* where, void (Node::*hook)(), const std::function<void()>& callback);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  mutable AffineTransform localTransform_;
  mutable bool transformDirty_ = true;

  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;
  bool visible_ = true;

  Node* parent_ = nullptr;
  mutable std::vector<NodePtr> children_;
  mutable bool childrenDirty_ = false;
  int localZ_ = 0;
  float globalZ_ = 0;
  std::uint64_t arrival_ = 0;
  std::string name_;
  int tag_ = -1;

  bool running_ = false;
  bool exiting_ = false;
  std::function<void()> onEnterCallback_;
  std::function<void()> onExitCallback_;

  struct ActionEntry {
    ActionPtr action;
    std::uint64_t startFrame;
    std::uint64_t run;
  };
  std::vector<ActionEntry> actions_;
  bool inActionList_ = false;

  std::vector<TouchListenerPtr> listeners_;
  bool touchEnabled_ = true;
};

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
  auto node = std::make_shared<T>(std::forward<Args>(args)...);
  if (!node->init()) return nullptr;
  return node;
}

}  // namespace engine
