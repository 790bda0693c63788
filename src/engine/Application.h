#pragma once
// The back ends that run the Director's frames and draw the running scene:
// an SDL window (accelerated renderer when there is one, software
// otherwise; the mouse is touch 0) or headless (no window: a software
// renderer drawing into a surface that can be saved as PNG). Both draw the
// same node tree through the same renderer code.
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Types.h"
#include "engine/WindowSettings.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

struct AppConfig {
  bool headless = false;
  // The design frame the scenes are laid out in.
  int width = 800;
  int height = 533;
  // The window's size in screen points (headless: the surface's pixels);
  // 0 means the design size.
  int outputWidth = 0;
  int outputHeight = 0;
  // The window's state at start (ignored headless).
  bool maximized = false;
  bool fullscreen = false;
  std::string title = "quelt";
  // The video drivers to open a window on, in order; empty: every driver of
  // SDL that shows one. A driver named in SDL_VIDEODRIVER is used as asked.
  std::vector<std::string> videoDrivers;
};

class Application {
 public:
  explicit Application(AppConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the window or the surface, sets the Director's design size and
  // renderer. False (with the reason logged) on failure: among them, no
  // display to show a window on (SDL's drivers that draw nowhere are not
  // taken unless SDL_VIDEODRIVER names them).
  bool init();

  // The main loop on the real clock, one frame per animation interval, until
  // the window is closed or Director::end() is called (or after `maxFrames`
  // frames when it is above 0). Headless, the frames run back to back.
  // Returns the process exit code.
  int run(int maxFrames = 0);
  // Runs n frames on the Director's interval, drawing each.
  void runFrames(int n);

  // Draws the running scene now.
  void renderFrame();
  // Writes the last drawn frame (drawing one if none was) as a PNG.
  bool saveFrame(const std::string& path);
  // A pixel of the last drawn frame, in design units with the origin at the
  // bottom-left like the scene; transparent outside the frame.
  Color4B pixelAt(int x, int y);

  bool isHeadless() const { return config_.headless; }
  // The window (null headless).
  SDL_Window* window() const { return window_; }
  Renderer* renderer() const { return renderer_.get(); }
  // Whether the window back end runs on the software renderer.
  bool isSoftwareRenderer() const { return software_; }

  // Where the design frame sits in the output as it is now.
  Viewport viewport() const;
  // Fullscreen on the desktop's resolution, or back to the window.
  void setFullscreen(bool on);
  bool isFullscreen() const;
  // The window's size (when neither maximised nor fullscreen) and state, to
  // keep for the next run.
  WindowSettings windowState() const;

 private:
  // Starts SDL's video on a driver that shows a window; false with every
  // driver's reason in `reason`.
  bool openVideo(std::string& reason);
  void handleEvents(bool& quit);
  void syncTextInput();
  // Reads the window's frame into frame_ (headless frames live there already).
  void captureWindowFrame();
  // Window coordinates (screen points) to output pixels, and on to the world.
  Vec2 toOutput(int windowX, int windowY) const;
  Vec2 toWorld(int windowX, int windowY) const;
  // Keeps the window's size while it is neither maximised nor fullscreen.
  void noteWindowSize();

  AppConfig config_;
  bool sdlVideo_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool software_ = false;
  bool drawn_ = false;
  bool mouseDown_ = false;
  bool textInputOn_ = false;
  int normalWidth_ = 0;  // the window's last size as a plain window
  int normalHeight_ = 0;
};

}  // namespace engine
