/*
 * Routes touches and wheel steps to the listeners of a node tree, frontmost first. A new touch is
 * offered to the listeners it hits, and those that claim it are stored in active_ under the touch
 * id; later events of that id go to these claimers alone, wherever the touch moves. Callbacks may
 * change the tree or call the dispatcher again, so state is checked anew before a call, callbacks
 * are copied, and active_ entries are copied or taken out before delivery. Claims refer to nodes
 * and listeners weakly, so an open touch does not keep them alive.
 */
#include "engine/Touch.h"

#include <algorithm>
#include <optional>

#include "engine/ErrorBoundary.h"
#include "engine/Node.h"

namespace engine {
namespace {

// One entry per listener, not per node. The strong pointers keep both alive for the whole
// dispatch, even if a callback removes them from the tree.
struct Candidate {
  NodePtr node;
  TouchListenerPtr listener;
  std::optional<Rect> clip;  // world-space clip of the node's ancestors
  float globalZ;
};

// Walks the tree in drawing order (children below z 0, the node, the other
// children), collecting the listeners of visible, touch-enabled nodes.
void collect(const NodePtr& node, const AffineTransform& parentWorld, const std::optional<Rect>& clip,
             std::vector<Candidate>& out) {
  // An invisible node hides its whole subtree, whereas a touch-disabled one only loses its own
  // listeners.
  if (!node->isVisible()) return;
  const AffineTransform world = parentWorld * node->nodeToParentTransform();
  std::optional<Rect> childClip = clip;
  // The node's clip narrows its children only; its own listeners are stored with the clip of its
  // ancestors. Nested clips intersect.
  if (auto r = node->childClipRect()) {
    const Rect w = world.applyRect(*r);
    childClip = clip ? clip->intersection(w) : w;
  }
  const auto& children = node->getChildren();
  std::size_t i = 0;
  // Relies on the children being sorted by local z. The index carries on into the second loop, so
  // each child is visited once.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], world, childClip, out);
  if (node->isTouchEnabled()) {
    // Reversed here so that, walked front to back, a node's listeners come
    // in the order they were added.
    const auto& ls = node->getTouchListeners();
    for (auto it = ls.rbegin(); it != ls.rend(); ++it) out.push_back({node, *it, clip, node->getGlobalZOrder()});
  }
  for (; i < children.size(); ++i) collect(children[i], world, childClip, out);
}

bool hits(const Candidate& c, const Vec2& location) {
  // Checked before the custom hit test, so a listener with its own test is still limited by the
  // clip.
  if (c.clip && !c.clip->containsPoint(location)) return false;
  if (const auto& test = c.listener->getHitTest()) return test(*c.node, location);
  const Size& s = c.node->getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(c.node->convertToNodeSpace(location));
}

// The candidates of the tree under `scene`, front to back.
std::vector<Candidate> frontToBack(Node* scene) {
  std::vector<Candidate> candidates;
  collect(scene->shared_from_this(), AffineTransform::identity(), std::nullopt, candidates);
  // Stability keeps drawing order among equal global z. Nodes drawn as A (0), B (1), C (0) sort to
  // A, C, B, and the reversal gives B, C, A.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.globalZ < b.globalZ; });
  std::reverse(candidates.begin(), candidates.end());
  return candidates;
}

// Earlier callbacks may have changed the tree: a candidate is checked again
// before it is called.
bool stillLive(const Candidate& c) {
  // The owner no longer matches once a listener was removed or moved to another node.
  if (c.listener->getOwner() != c.node.get() || !c.listener->isEnabled()) return false;
  return c.node->isRunning() && c.node->isTouchEnabled() && c.node->isVisibleInTree();
}

// The wheel offered to `node` and then to its ancestors, nearest first.
bool offerWheel(Node* node, const Vec2& location, float lines) {
  for (Node* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isRunning() || !n->isTouchEnabled() || !n->isVisibleInTree()) continue;
    for (const auto& listener : n->getTouchListeners()) {
      if (!listener->isEnabled() || !listener->onMouseWheel) continue;
      // The callback may drop the node or replace itself, so the node and a copy of the function
      // are held while it runs.
      NodePtr keep = n->shared_from_this();
      auto fn = listener->onMouseWheel;
      bool taken = false;
      guarded("mouse wheel", [&] { taken = fn(location, lines); });
      if (taken) return true;
    }
  }
  return false;
}

}  // namespace

bool TouchDispatcher::wheel(const Vec2& location, float lines, Node* scene) {
  if (!scene || lines == 0) return false;
  for (const Candidate& c : frontToBack(scene)) {
    if (!stillLive(c) || !hits(c, location)) continue;
    if (offerWheel(c.node.get(), location, lines)) return true;
    // A swallowing listener ends the search even when nobody took the wheel, so nothing behind it
    // is scrolled.
    if (c.listener->isSwallowTouches()) return false;
  }
  return false;
}

void TouchDispatcher::began(int id, const Vec2& location, Node* scene) {
  if (auto it = active_.find(id); it != active_.end()) {
    // A touch that never ended: its claimers hear it cancelled first.
    Active old = std::move(it->second);
    // Erased before delivery, so a callback that uses the same id does not meet the old entry.
    active_.erase(it);
    deliver(old, Phase::Cancelled);
  }
  // Comes after the cancellation above, so a stale touch is closed even when there is no scene.
  if (!scene) return;

  Active active;
  active.touch = Touch(id, location);
  for (const Candidate& c : frontToBack(scene)) {
    if (!stillLive(c) || !hits(c, location)) continue;
    bool claimed = false;
    if (c.listener->onTouchBegan) {
      auto fn = c.listener->onTouchBegan;
      guarded("touch began", [&] { claimed = fn(active.touch); });
    }
    if (claimed) active.claims.push_back({c.node, c.listener});
    // Swallowing does not depend on claiming: a listener that declined the touch, or has no
    // onTouchBegan, still blocks those behind it.
    if (c.listener->isSwallowTouches()) break;
  }
  // An unclaimed touch is not stored, so its later events find no entry and do nothing.
  if (!active.claims.empty()) active_[id] = std::move(active);
}

void TouchDispatcher::deliver(Active& active, Phase phase) {
  const char* where = phase == Phase::Moved ? "touch moved" : phase == Phase::Ended ? "touch ended" : "touch cancelled";
  const std::vector<Claim> claims = active.claims;
  for (const auto& claim : claims) {
    NodePtr node = claim.node.lock();
    TouchListenerPtr listener = claim.listener.lock();
    // Only ownership is checked here, not visibility or the enabled state, so a claimer hidden in
    // the middle of a touch still hears how it ends.
    if (!node || !listener || listener->getOwner() != node.get()) continue;
    const auto& fn = phase == Phase::Moved   ? listener->onTouchMoved
                     : phase == Phase::Ended ? listener->onTouchEnded
                                             : listener->onTouchCancelled;
    if (!fn) continue;
    auto call = fn;
    guarded(where, [&] { call(active.touch); });
  }
}

void TouchDispatcher::moved(int id, const Vec2& location) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  // The stored touch is moved before it is copied, so the new position also serves later events.
  it->second.touch.moveTo(location);
  Active copy = it->second;  // a callback may end or restart the touch
  deliver(copy, Phase::Moved);
}

void TouchDispatcher::ended(int id, const Vec2& location) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  Active active = std::move(it->second);
  // Taken out first: a callback may begin a new touch with this id, and erasing afterwards would
  // remove that one.
  active_.erase(it);
  active.touch.moveTo(location);
  deliver(active, Phase::Ended);
}

void TouchDispatcher::cancelled(int id, const Vec2& location) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  Active active = std::move(it->second);
  active_.erase(it);
  active.touch.moveTo(location);
  deliver(active, Phase::Cancelled);
}

void TouchDispatcher::cancelAll() {
  std::map<int, Active> all;
  // The swap empties active_ before any callback runs. Touches begun by these callbacks land in
  // the emptied map and are not cancelled by this loop.
  all.swap(active_);
  for (auto& [id, active] : all) deliver(active, Phase::Cancelled);
}

// Forgets the touches without telling their claimers, unlike cancelAll.
void TouchDispatcher::reset() { active_.clear(); }

}  // namespace engine
