#pragma once
// The shared fixture of the headless tests: a fresh engine for every test,
// with the headless back end, the virtual clock at 1/60 s, a running empty
// scene, empty texture, sprite-frame and animation caches, a fresh recording
// null audio back end, a temporary writable folder, the search paths
// "res/quelt/ui/" then "res/" over the resource roots, and the errors of
// guarded callbacks recorded instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Pictures.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Types.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The running scene made for the test.
  engine::Scene& scene() const { return *scene_; }
  const engine::ScenePtr& scenePtr() const { return scene_; }
  engine::Application& app() const { return *app_; }

  // Virtual clock: whole frames of the Director's interval.
  void advance(double seconds);
  void advanceFrames(int n);

  // Touch 0 through the Director's dispatch, in scene coordinates
  // (bottom-left origin). tap = down then up at the same point.
  void touchDown(float x, float y);
  void touchMove(float x, float y);
  void touchUp(float x, float y);
  void tap(float x, float y);
  // The mouse wheel turned `lines` notches (positive: up) with the pointer
  // at (x, y), through the Director's dispatch as the window gives it.
  bool wheel(float x, float y, float lines);

  // Draws the running scene; saveFrame draws and writes it as PNG.
  void renderFrame();
  bool saveFrame(const std::string& path);
  // A pixel of the last drawn frame in scene coordinates (bottom-left
  // origin); draws a frame first when none was drawn.
  engine::Color4B pixelAt(int x, int y);
  // Draws and writes the frame as the picture `name` of the shots folder of
  // `group` (see Pictures.h); true when written.
  bool saveShot(std::string_view group, std::string_view name);
  // The pixels of the frame as pixelAt reads them, for the checks of
  // Pictures.h.
  pictures::Pixels framePixels() {
    return [this](int x, int y) { return pixelAt(x, y); };
  }

  // The temporary writable folder (with a trailing '/').
  const std::string& writablePath() const { return writable_; }
  // Messages of the errors reported by guarded callbacks during the test.
  const std::vector<std::string>& reportedErrors() const { return errors_; }

 private:
  std::unique_ptr<engine::Application> app_;
  engine::ScenePtr scene_;
  std::string writable_;
  std::vector<std::string> errors_;
};
