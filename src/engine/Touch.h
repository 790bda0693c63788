#pragma once
// Touches and touch listeners.
//
// A touch is dispatched at "began" to the listeners of the running scene from
// front to back (the reverse of drawing order: higher global z first, then
// later siblings and higher local z first). Hidden nodes (or nodes under a
// hidden ancestor), touch-disabled nodes and disabled listeners are skipped,
// and so are points outside a clipping ancestor. A listener hears "began"
// only when its hit test passes (by default: the point lies in its node's
// content rectangle). Two independent choices follow:
//  - claiming (onTouchBegan returns true): the listener gets the moved,
//    ended and cancelled phases of that touch;
//  - swallowing (setSwallowTouches): a swallowing listener whose hit test
//    passed stops the began from reaching the listeners behind it, whether
//    or not it claimed.
// Every listener callback runs inside engine::guarded, with the owner node
// held alive for the call.
//
// The mouse wheel goes to what lies under the pointer: the front-most
// listener whose hit test passes, or the nearest of its node's ancestors
// that takes the wheel (onMouseWheel returning true), so that a wheel over a
// row scrolls the list that holds it. When neither takes it, a swallowing
// listener stops it there (a dialog in front keeps the wheel from the list
// behind it); otherwise it goes on to the listeners behind.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

class Touch {
 public:
  Touch() = default;
  Touch(int id, const Vec2& location) : id_(id), start_(location), previous_(location), location_(location) {}

  int getId() const { return id_; }
  // World (screen) coordinates with the origin at the bottom-left.
  const Vec2& getLocation() const { return location_; }
  const Vec2& getPreviousLocation() const { return previous_; }
  const Vec2& getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

  void moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_ = 0;
  Vec2 start_;
  Vec2 previous_;
  Vec2 location_;
};

class TouchListener {
 public:
  static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

  // Return true to claim the touch.
  std::function<bool(const Touch&)> onTouchBegan;
  std::function<void(const Touch&)> onTouchMoved;
  std::function<void(const Touch&)> onTouchEnded;
  std::function<void(const Touch&)> onTouchCancelled;
  // The wheel turned by `lines` notches over the owner (positive: away from
  // the player, to see what lies above); the location in world coordinates.
  // Return true when the owner took it.
  std::function<bool(const Vec2& location, float lines)> onMouseWheel;

  void setSwallowTouches(bool on) { swallow_ = on; }
  bool isSwallowTouches() const { return swallow_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

  // Replaces the default hit test; gets the owner and the touch location in
  // world coordinates. An empty function restores the default.
  using HitTest = std::function<bool(const Node& owner, const Vec2& worldLocation)>;
  void setHitTest(HitTest fn) { hitTest_ = std::move(fn); }
  const HitTest& getHitTest() const { return hitTest_; }

  Node* getOwner() const { return owner_; }

 private:
  friend class Node;
  Node* owner_ = nullptr;
  bool swallow_ = false;
  bool enabled_ = true;
  HitTest hitTest_;
};

// The Director's touch dispatcher (one per process, reached through the
// Director's dispatchTouch* functions).
class TouchDispatcher {
 public:
  void began(int id, const Vec2& location, Node* scene);
  void moved(int id, const Vec2& location);
  void ended(int id, const Vec2& location);
  void cancelled(int id, const Vec2& location);
  // The mouse wheel at `location`; true when a listener took it.
  bool wheel(const Vec2& location, float lines, Node* scene);
  // Cancels every touch in progress (delivering cancelled to the claimers).
  void cancelAll();
  bool isTouchActive(int id) const { return active_.count(id) != 0; }
  void reset();

 private:
  struct Claim {
    std::weak_ptr<Node> node;
    std::weak_ptr<TouchListener> listener;
  };
  struct Active {
    Touch touch;
    std::vector<Claim> claims;
  };
  enum class Phase { Moved, Ended, Cancelled };
  void deliver(Active& active, Phase phase);

  std::map<int, Active> active_;
};

}  // namespace engine
