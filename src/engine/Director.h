#pragma once
// The Director owns the clock, the running scene, the scheduler, the action
// manager and the touch dispatcher.
//
// Time runs in whole frames of the animation interval. A frame: the pending
// scene replacement (if any) takes place, then due scheduled calls run, then
// actions step, then per-frame updates run. In the window the frames follow
// the real clock; tests drive a virtual clock with advance().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Actions.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace engine {

class Scene;
class Renderer;
using ScenePtr = std::shared_ptr<Scene>;

// Receives text typed by the player while a text field has the focus (the
// back end turns on the platform's text input, IME included, while one is
// attached).
struct TextInputHandler {
  std::function<void(const std::string& utf8)> onText;
  std::function<void(const std::string& utf8)> onComposition;  // IME text not yet committed
  std::function<void()> onBackspace;
  std::function<void()> onReturn;
};

class Director {
 public:
  static Director& instance();

  // --- scenes ---------------------------------------------------------------
  // Makes `scene` the running scene at once (replacing any running one).
  void runWithScene(const ScenePtr& scene);
  // The running scene is replaced at the start of the next frame, so code
  // after the call still runs against the old scene. Without a running scene
  // it acts like runWithScene.
  void replaceScene(const ScenePtr& scene);
  Scene* getRunningScene() const { return running_.get(); }
  ScenePtr getRunningScenePtr() const { return running_; }

  // --- time -----------------------------------------------------------------
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return interval_; }
  // Runs every whole frame that fits in `seconds` plus what earlier calls
  // left over.
  void advance(double seconds);
  // Runs exactly n frames.
  void advanceFrames(int n);
  // One frame of dt seconds (the back ends' main loop calls this).
  void stepFrame(double dt);
  double getTotalTime() const { return totalTime_; }
  std::uint64_t getFrameCount() const { return frame_; }

  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return actions_; }

  // --- screen ---------------------------------------------------------------
  // Fixed-width design resolution: 800 wide, the height following the
  // given frame's aspect ratio. The back ends give the design frame itself
  // and scale it uniformly to fit the window when they draw (see Viewport).
  static constexpr float kDesignWidth = 800;
  void setFrameSize(float windowWidth, float windowHeight);
  Size getVisibleSize() const { return designSize_; }
  Size getWinSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  // Frame units per design unit (1 for the frame the back ends give).
  float getContentScale() const { return contentScale_; }

  // The renderer of the back end in use (null without one).
  void setRenderer(Renderer* r) { renderer_ = r; }
  Renderer* getRenderer() const { return renderer_; }

  // --- touch ----------------------------------------------------------------
  // The one path for pointer input, in world coordinates (bottom-left
  // origin). The mouse is touch 0.
  void dispatchTouchBegan(float x, float y, int id = 0);
  void dispatchTouchMoved(float x, float y, int id = 0);
  void dispatchTouchEnded(float x, float y, int id = 0);
  void dispatchTouchCancelled(float x, float y, int id = 0);
  // The mouse wheel turned by `lines` notches with the pointer at (x, y)
  // (positive: away from the player). True when something took it.
  bool dispatchMouseWheel(float x, float y, float lines);
  TouchDispatcher& getTouchDispatcher() { return touches_; }

  // --- text input -------------------------------------------------------------
  void attachTextInput(std::shared_ptr<TextInputHandler> handler);
  // Detaches `handler` if it is the one attached.
  void detachTextInput(const std::shared_ptr<TextInputHandler>& handler);
  bool isTextInputActive() const { return textInput_ != nullptr; }
  void dispatchTextInput(const std::string& utf8);
  void dispatchTextComposition(const std::string& utf8);
  void dispatchTextBackspace();
  void dispatchTextReturn();

  // --- application ------------------------------------------------------------
  // Asks the application to quit at the end of the current frame.
  void end() { endRequested_ = true; }
  bool isEndRequested() const { return endRequested_; }

  // Tears everything down to the start state: the running scene leaves (its
  // nodes exit and are cleaned up), pending calls, actions and touches are
  // dropped, the clock restarts at 0 with an interval of 1/60, the design
  // size returns to 800 x 533, the end request is cleared.
  void reset();

 private:
  Director();
  void swapScene(const ScenePtr& next);

  ScenePtr running_;
  ScenePtr next_;
  bool hasNext_ = false;
  double interval_ = 1.0 / 60;
  double accumulator_ = 0;
  double totalTime_ = 0;
  std::uint64_t frame_ = 0;
  Size designSize_{800, 533};
  float contentScale_ = 1;
  Scheduler scheduler_;
  ActionManager actions_;
  TouchDispatcher touches_;
  Renderer* renderer_ = nullptr;
  std::shared_ptr<TextInputHandler> textInput_;
  bool endRequested_ = false;
};

}  // namespace engine
