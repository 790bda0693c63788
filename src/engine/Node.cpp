/*
 * Keeps a tree of nodes in which parents own children through shared pointers and children point
 * back with plain ones. Transforms are cached per node and rebuilt when asked for, while world
 * values are worked out by walking up the parents. Adding a child to a running node enters its
 * whole subtree, and removing it exits the subtree before the link is cut. Hooks may change the
 * tree while it is being walked, so the walks go over copies and check the parent again. Timers
 * and actions are handed to the Director's scheduler and action manager.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {
namespace {
// One counter serves all nodes, so a later arrival has a higher number whichever parent it joins.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

NodePtr Node::create() { return make<Node>(); }

Node::Node() = default;

Node::~Node() {
  // Children may outlive us when something else holds them.
  for (auto& c : children_) {
    // The back pointers are not owning, so each must be cleared here or it would dangle in
    // whatever still holds the child, listener or action.
    if (c) c->parent_ = nullptr;
  }
  for (auto& l : listeners_) {
    if (l) l->owner_ = nullptr;
  }
  for (auto& e : actions_) {
    // The action may have been started on another node since, and that target must stay.
    if (e.action && e.action->target_ == this) e.action->target_ = nullptr;
  }
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
  if (p == position_) return;
  position_ = p;
  // Only this node's own matrix is stale. Descendants keep theirs, because world transforms are
  // multiplied out on each request.
  transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a) {
  if (a == anchor_) return;
  anchor_ = a;
  transformDirty_ = true;
}

void Node::setContentSize(const Size& s) { setContentSizeRaw(s); }

void Node::setContentSizeRaw(const Size& s) {
  if (s == contentSize_) return;
  contentSize_ = s;
  transformDirty_ = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  transformDirty_ = true;
}

void Node::setScaleX(float s) {
  scaleX_ = s;
  transformDirty_ = true;
}

void Node::setScaleY(float s) {
  scaleY_ = s;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

const AffineTransform& Node::nodeToParentTransform() const {
  if (transformDirty_) {
    // translate(position) * rotate * scale * translate(-anchor)
    const Vec2 ap = getAnchorPointInPoints();
    float cosr = 1, sinr = 0;
    if (rotation_ != 0) {
      // The minus sign makes positive degrees turn clockwise with y up: at 90 the sine is -1 and
      // the x axis points down.
      const double rad = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;  // clockwise
      cosr = static_cast<float>(std::cos(rad));
      sinr = static_cast<float>(std::sin(rad));
    }
    const float a = cosr * scaleX_;
    const float b = sinr * scaleX_;
    const float c = -sinr * scaleY_;
    const float d = cosr * scaleY_;
    // The offset puts the anchor point exactly on the position. With position (100, 50), anchor
    // (10, 5) in points, scale 2 and no rotation, it is (80, 40), and the anchor maps to 2 * 10 +
    // 80 = 100 and 2 * 5 + 40 = 50.
    localTransform_ = AffineTransform(a, b, c, d, position_.x - (a * ap.x + c * ap.y), position_.y - (b * ap.x + d * ap.y));
    transformDirty_ = false;
  }
  return localTransform_;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // The parent goes on the left so that a point passes through the node's own transform first and
  // the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// The box is in the parent's coordinates, not in the world's.
Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- look -----------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

std::uint8_t Node::getDisplayedOpacity() const {
  unsigned value = opacity_;
  // The flag tested is the parent's, and the first ancestor with it off ends the walk, so nothing
  // above it counts either. Two levels of 128 give 128 * 128 / 255 = 64; the value cannot exceed
  // 255, so the cast loses nothing.
  for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
  return static_cast<std::uint8_t>(value);
}

void Node::setColor(const Color3B& c) { color_ = c; }

Color3B Node::getDisplayedColor() const {
  unsigned r = color_.r, g = color_.g, b = color_.b;
  for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
    r = r * p->color_.r / 255;
    g = g * p->color_.g / 255;
    b = b * p->color_.b / 255;
  }
  return Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

// --- tree -------------------------------------------------------------------

void Node::addChild(const NodePtr& child) {
  // Keeps the z order the child already has. A null child is ignored silently here, while the
  // overload with a z order logs it.
  if (child) addChild(child, child->localZ_);
}

void Node::addChild(const NodePtr& child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(const NodePtr& child, int localZOrder, int tag) {
  if (!child) return;
  // Set before the insert, so that the enter hooks already see the tag.
  child->tag_ = tag;
  insertChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  insertChild(child, localZOrder);
}

void Node::insertChild(const NodePtr& child, int z) {
  if (!child) {
    logError("addChild: null child");
    return;
  }
  if (child->parent_) {
    logError("addChild: node '", child->name_, "' already has a parent");
    return;
  }
  // The parent test above misses the root of this very tree, since a root has no parent. Adding it
  // below itself would make a cycle, and the upward walks would never end.
  for (const Node* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      logError("addChild: a node cannot be added to itself or its own descendant");
      return;
    }
  }
  child->parent_ = this;
  child->localZ_ = z;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  // Comes last, because the hooks may look at the parent or the sibling list, and both must be in
  // place.
  if (running_) child->enterTree();
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  // Ordered by z, then by arrival. The sort is put off until the children are asked for, so adding
  // many costs one sort.
  std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

// The reference is to the live list: adding or removing a child can invalidate iterators into it,
// so code that runs hooks while iterating must copy it first.
const std::vector<NodePtr>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

void Node::setLocalZOrder(int z) {
  if (z == localZ_) return;
  localZ_ = z;
  if (parent_) {
    // A new arrival number puts the node after siblings of equal z. If A and B are both at 0 and A
    // goes to 1 and back to 0, the order becomes B, A.
    arrival_ = nextArrival();
    parent_->childrenDirty_ = true;
  }
}

NodePtr Node::getChildByName(const std::string& name) const {
  // With duplicate names the child lowest in z order wins, and among equals the earliest arrival.
  for (const auto& c : getChildren()) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

NodePtr Node::getChildByTag(int tag) const {
  for (const auto& c : getChildren()) {
    if (c->tag_ == tag) return c;
  }
  return nullptr;
}

// The parent must itself be held by a shared pointer, or shared_from_this throws.
NodePtr Node::getParentPtr() const { return parent_ ? parent_->shared_from_this() : nullptr; }

void Node::detachChild(std::size_t index, bool cleanupChild) {
  NodePtr child = children_[index];  // alive until we are done with it
  // Exit and cleanup run while the child is still linked, so its hooks can reach the parent.
  if (child->running_) child->exitTree();
  if (cleanupChild) child->cleanup();
  // The exit hooks may have rearranged the children: find the child again.
  auto it = std::find(children_.begin(), children_.end(), child);
  // When a hook has already removed the child, its parent pointer is left alone, as it may name a
  // new parent by now.
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
  }
}

void Node::removeChild(const NodePtr& child, bool cleanupChild) { removeChild(child.get(), cleanupChild); }

void Node::removeChild(Node* child, bool cleanupChild) {
  if (!child || child->parent_ != this) return;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, cleanupChild);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  if (NodePtr c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
  if (NodePtr c = getChildByName(name)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
  // The copy keeps the children alive and the loop valid while the list shrinks. A child that a
  // hook has already detached is skipped, and one added meanwhile stays.
  std::vector<NodePtr> old = children_;
  for (const auto& c : old) {
    if (c->parent_ == this) removeChild(c, cleanupChild);
  }
}

void Node::removeFromParent(bool cleanupSelf) {
  if (!parent_) return;
  // The parent may hold the last reference, and the node must survive until the call returns.
  NodePtr self = shared_from_this();
  parent_->removeChild(this, cleanupSelf);
}

// --- lifecycle ---------------------------------------------------------------

void Node::runHook(const char* where, void (Node::*hook)(), const std::function<void()>& callback) {
  guarded(where, [&] { (this->*hook)(); });
  if (callback) {
    // The callback refers to a member that the call itself may replace or clear. Running a copy
    // keeps the function alive until it returns.
    std::function<void()> fn = callback;
    guarded(where, fn);
  }
}

void Node::enterTree() {
  if (running_) return;
  NodePtr self = shared_from_this();
  // Set before the hook, so that children added by onEnter enter at once; the loop below meets
  // them again, and their own running check makes that harmless.
  running_ = true;
  runHook("onEnter", &Node::onEnter, onEnterCallback_);
  std::vector<NodePtr> snapshot = getChildren();
  for (const auto& c : snapshot) {
    // A hook may detach this child or take this node out of the tree, and then the remaining
    // children must not enter.
    if (c->parent_ == this && running_) c->enterTree();
  }
}

// Goes the opposite way to entering: children leave first, last one first, and the node's own hook
// runs after them, with running_ still true.
void Node::exitTree() {
  // An exit hook that removes its own node must not run the exit twice.
  if (!running_ || exiting_) return;
  exiting_ = true;
  NodePtr self = shared_from_this();
  std::vector<NodePtr> snapshot = getChildren();
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if ((*it)->parent_ == this) (*it)->exitTree();
  }
  runHook("onExit", &Node::onExit, onExitCallback_);
  running_ = false;
  exiting_ = false;
}

// Stops actions and timers in the whole subtree, whether or not it is running. Touch listeners
// stay attached, so a node that is added again still has them.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  unscheduleUpdate();
  std::vector<NodePtr> snapshot = children_;
  for (const auto& c : snapshot) c->cleanup();
}

// --- time -------------------------------------------------------------------

void Node::scheduleUpdate() { Director::instance().getScheduler().scheduleUpdate(*this); }

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(*this); }

bool Node::isUpdateScheduled() const { return Director::instance().getScheduler().isUpdateScheduled(*this); }

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
  // The delay goes where schedule passes its interval, with 0 in place of kRepeatForever.
  Director::instance().getScheduler().scheduleFor(*this, key, std::move(fn), delay, 0, 0);
}

void Node::schedule(std::function<void()> fn, float interval, const std::string& key) {
  Director::instance().getScheduler().scheduleFor(*this, key, std::move(fn), interval, Scheduler::kRepeatForever,
                                                  interval);
}

void Node::unschedule(const std::string& key) { Director::instance().getScheduler().unscheduleFor(*this, key); }

void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAllFor(*this); }

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().getScheduler().isScheduledFor(*this, key);
}

// --- actions ----------------------------------------------------------------

ActionPtr Node::runAction(const ActionPtr& action) {
  if (!action) return nullptr;
  ActionPtr a = action;
  // An action object drives one target at a time, so one already in use is cloned. Callers who
  // want to stop it later must keep the returned pointer, which may differ from the one passed in.
  if (a->target_ != nullptr) a = a->clone();
  ActionManager& am = Director::instance().getActionManager();
  // Each start gets its own run number, stored in the action and in the entry, so an old entry can
  // be told from a later run of the same object.
  a->run_ = am.nextRun();
  a->startWithTarget(this);
  actions_.push_back({a, am.currentFrame(), a->run_});
  am.track(*this);
  return a;
}

void Node::stopAction(const ActionPtr& action) {
  if (!action) return;
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->action == action) {
      // The entry is copied and erased before stop is called, so the action stays alive and the
      // list is already consistent if stopping leads back here.
      ActionEntry e = *it;
      actions_.erase(it);
      // If the entry holds run 5 but the action has since been started as run 8, the entry is
      // dropped and the newer run goes on.
      if (e.action->target_ == this && e.action->run_ == e.run) e.action->stop();
      return;
    }
  }
}

void Node::stopActionByTag(int tag) {
  if (tag == Action::kInvalidTag) return;
  for (const auto& e : actions_) {
    if (e.action->getTag() == tag) {
      // A copy of the pointer is passed because stopAction erases the entry that e refers to.
      stopAction(ActionPtr(e.action));
      return;
    }
  }
}

void Node::stopAllActionsByTag(int tag) {
  if (tag == Action::kInvalidTag) return;
  // Collected first, since stopping erases from the list being walked.
  std::vector<ActionPtr> matching;
  for (const auto& e : actions_) {
    if (e.action->getTag() == tag) matching.push_back(e.action);
  }
  for (const auto& a : matching) stopAction(a);
}

void Node::stopAllActions() {
  std::vector<ActionEntry> old;
  // Swapping empties the list before anything stops, so an action started during the loop goes
  // into the new list and is not stopped by it.
  old.swap(actions_);
  for (const auto& e : old) {
    if (e.action->target_ == this && e.action->run_ == e.run) e.action->stop();
  }
}

ActionPtr Node::getActionByTag(int tag) const {
  if (tag == Action::kInvalidTag) return nullptr;
  for (const auto& e : actions_) {
    if (e.action->getTag() == tag) return e.action;
  }
  return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

// --- touch ------------------------------------------------------------------

void Node::addTouchListener(const TouchListenerPtr& listener) {
  if (!listener) return;
  // A listener has a single owner pointer, so it must be removed from its old node before it can
  // join another.
  if (listener->owner_ && listener->owner_ != this) {
    logError("addTouchListener: the listener already belongs to another node");
    return;
  }
  // Adding the same listener twice keeps one entry, so a single removal is enough.
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listener->owner_ = this;
  listeners_.push_back(listener);
}

void Node::removeTouchListener(const TouchListenerPtr& listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  (*it)->owner_ = nullptr;
  listeners_.erase(it);
}

void Node::removeAllTouchListeners() {
  // Others may still hold the listeners, so the owner is cleared before they are let go.
  for (auto& l : listeners_) l->owner_ = nullptr;
  listeners_.clear();
}

}  // namespace engine
