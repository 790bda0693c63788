/*
 * Opens a window, or an in-memory surface when headless, and drives the Director singleton from
 * it. init sets up the output and hands its renderer to the Director, so it has to succeed before
 * run does anything useful. In a window, each pass of run polls SDL events, turns mouse positions
 * into design coordinates, steps the Director by as many fixed intervals as are due, draws once
 * and presents. Headless, frames are stepped and drawn back to back with no events and no waiting.
 * frame_ holds readable pixels in both modes: the drawing surface itself when headless, a copy
 * fetched on demand when there is a window.
 */
#include "engine/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {
namespace {
// A window that falls behind does not run more than this many frames to
// catch up; the rest of the backlog is dropped.
constexpr int kMaxCatchUpFrames = 5;
const Color4B kClearColor(0, 0, 0, 255);

// Runs once per process however many Applications are made. A missing loader is logged and startup
// goes on.
void initImageLoaders() {
  static bool done = false;
  if (done) return;
  done = true;
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  // IMG_Init returns the set of loaders that are ready, so the result is masked and compared with
  // the whole request; getting PNG without JPG counts as a failure.
  if ((IMG_Init(wanted) & wanted) != wanted) logError("image loaders: ", IMG_GetError());
}
}  // namespace

Application::Application(AppConfig config) : config_(std::move(config)) {}

// Teardown runs in reverse order of creation: the software renderer draws into frame_ and the
// other one belongs to window_, so renderer_ goes before both. The fields are tested one by one
// because init can return false halfway and leaves its cleanup to this destructor.
Application::~Application() {
  Director& d = Director::instance();
  // The Director outlives this object, so its pointer is cleared, but only while it still points
  // here; a renderer set by someone else stays.
  if (renderer_ && d.getRenderer() == renderer_.get()) d.setRenderer(nullptr);
  renderer_.reset();
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Application::init() {
  initImageLoaders();
  Director& d = Director::instance();
  // Output size in pixels or points, separate from the design size: with width 800 and outputWidth
  // 1600 the frame is 1600 wide while the Director still gets 800 below. Zero or less means the
  // same as the design size.
  const int outW = config_.outputWidth > 0 ? config_.outputWidth : config_.width;
  const int outH = config_.outputHeight > 0 ? config_.outputHeight : config_.height;
  if (config_.headless) {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which pixelAt relies on
    // when it indexes them.
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame_) {
      logError("headless surface: ", SDL_GetError());
      return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame_);
    if (!r) {
      logError("headless renderer: ", SDL_GetError());
      return false;
    }
    renderer_ = std::make_unique<Renderer>(r, true);
    software_ = true;
  } else {
    std::string reason;
    if (!openVideo(reason)) {
      logError("no window could be opened: ", reason);
      return false;
    }
    // Set as soon as the subsystem is up, so that a failure further down still has it shut down by
    // the destructor.
    sdlVideo_ = true;
    // A size kept from a larger screen is cut to this one.
    int w = outW, h = outH;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      w = std::min(w, usable.w);
      h = std::min(h, usable.h);
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      logError("window: ", SDL_GetError());
      return false;
    }
    // The size asked for, not the one SDL reports, so a window opened maximized or fullscreen
    // still has a plain size to come back to.
    normalWidth_ = w;
    normalHeight_ = h;
    SDL_SetWindowMinimumSize(window_, WindowSettings::kMinWidth, WindowSettings::kMinHeight);
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
      // Without a usable accelerated driver, drawing falls back to SDL's software renderer, and
      // software_ records that.
      r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
      software_ = true;
    }
    if (!r) {
      logError("renderer: ", SDL_GetError());
      return false;
    }
    renderer_ = std::make_unique<Renderer>(r, true);
    // Text input (and the IME) only while a text field asks for it.
    SDL_StopTextInput();
  }
  d.setFrameSize(static_cast<float>(config_.width), static_cast<float>(config_.height));
  d.setRenderer(renderer_.get());
  return true;
}

bool Application::openVideo(std::string& reason) {
  // A driver named in the environment is the only one tried; if it fails there is no fallback.
  // This is also the way to pick a driver that the list below leaves out.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reason = std::string(asked) + ": " + SDL_GetError();
    return false;
  }
  // Without a display SDL would fall back on a driver that draws nowhere,
  // and the game would run on where no one sees it.
  std::vector<std::string> drivers = config_.videoDrivers;
  if (drivers.empty()) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const std::string name = SDL_GetVideoDriver(i);
      if (name != "offscreen" && name != "dummy" && name != "evdev") drivers.push_back(name);
    }
  }
  bool open = false;
  for (const std::string& name : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      open = true;
      break;
    }
    // Failures pile up as "name: error; name: error". The text may be non-empty even on success,
    // so the return value decides.
    reason += (reason.empty() ? "" : "; ") + name + ": " + SDL_GetError();
  }
  // The hint is process-wide and would otherwise go on naming the last driver tried.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!open && drivers.empty()) reason = "SDL has no video driver that shows a window";
  return open;
}

// Scales window points to output pixels, each axis on its own: in a window 800 points wide with
// 1600 pixels of output, x = 100 becomes 200. Without a window, or when a size comes back as zero,
// the factor is 1.
Vec2 Application::toOutput(int windowX, int windowY) const {
  if (!window_ || !renderer_) return {static_cast<float>(windowX), static_cast<float>(windowY)};
  // On a high-density screen the output has more pixels than the window
  // has points.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
  const float sx = ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
  const float sy = wh > 0 && oh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
  return {static_cast<float>(windowX) * sx, static_cast<float>(windowY) * sy};
}

Vec2 Application::toWorld(int windowX, int windowY) const {
  const Vec2 p = toOutput(windowX, windowY);
  return viewport().toWorld(p.x, p.y, Director::instance().getVisibleSize());
}

// Recomputed on each call, so a resize or a move to another display needs no cached state to be
// refreshed.
Viewport Application::viewport() const {
  const Size design = Director::instance().getVisibleSize();
  int ow = static_cast<int>(design.width), oh = static_cast<int>(design.height);
  if (renderer_) SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
  return Viewport::fit(ow, oh, design);
}

void Application::setFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) return;
  // The size to come back to: leaving fullscreen, SDL keeps the desktop's
  // size on some platforms (and reports it as a plain window's), so the
  // window is given its own size back.
  const int backWidth = normalWidth_, backHeight = normalHeight_;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logError("fullscreen: ", SDL_GetError());
    return;
  }
  if (on || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) || backWidth <= 0 || backHeight <= 0) return;
  SDL_SetWindowSize(window_, backWidth, backHeight);
  normalWidth_ = backWidth;
  normalHeight_ = backHeight;
}

bool Application::isFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Keeps the last size the window had as a plain one. Sizes reported while it is maximized,
// minimized or fullscreen are ignored, or they would replace the size to go back to.
void Application::noteWindowSize() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) {
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) {
    normalWidth_ = w;
    normalHeight_ = h;
  }
}

// Reports the plain size even while the window is maximized or fullscreen, next to flags for those
// states. Without a window the default settings are returned.
WindowSettings Application::windowState() const {
  WindowSettings s;
  if (!window_) return s;
  s.width = std::clamp(normalWidth_, WindowSettings::kMinWidth, WindowSettings::kMaxSide);
  s.height = std::clamp(normalHeight_, WindowSettings::kMinHeight, WindowSettings::kMaxSide);
  const Uint32 flags = SDL_GetWindowFlags(window_);
  s.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  s.fullscreen = isFullscreen();
  return s;
}

// Calls SDL only when the wanted state changes, so it is cheap to run on every pass of the loop.
void Application::syncTextInput() {
  const bool wanted = Director::instance().isTextInputActive();
  if (wanted == textInputOn_ || !window_) return;
  textInputOn_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Sets quit but never clears it. mouseDown_ pairs the touch calls: moved, ended and cancelled are
// sent only after a began, so a press ignored on the bars has no follow-ups, while a drag that
// started inside goes on outside the frame.
void Application::handleEvents(bool& quit) {
  Director& d = Director::instance();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          // A press on the bars beside the frame touches nothing.
          const Vec2 out = toOutput(e.button.x, e.button.y);
          if (!viewport().contains(out.x, out.y)) break;
          mouseDown_ = true;
          const Vec2 p = toWorld(e.button.x, e.button.y);
          d.dispatchTouchBegan(p.x, p.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) {
          const Vec2 p = toWorld(e.motion.x, e.motion.y);
          d.dispatchTouchMoved(p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          const Vec2 p = toWorld(e.button.x, e.button.y);
          d.dispatchTouchEnded(p.x, p.y);
        }
        break;
      case SDL_MOUSEWHEEL: {
        // The wheel scrolls what lies under the pointer; over the bars
        // beside the frame it scrolls nothing.
        // Where the pointer was when the wheel turned.
#if SDL_VERSION_ATLEAST(2, 26, 0)
        const int mx = e.wheel.mouseX, my = e.wheel.mouseY;
#else
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
#endif
        const Vec2 out = toOutput(mx, my);
        if (!viewport().contains(out.x, out.y)) break;
        float lines = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
        const Vec2 p = toWorld(mx, my);
        d.dispatchMouseWheel(p.x, p.y, lines);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
          // The button may be released elsewhere: the touch is cancelled.
          mouseDown_ = false;
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          const Vec2 p = toWorld(mx, my);
          d.dispatchTouchCancelled(p.x, p.y);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          quit = true;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          noteWindowSize();
        }
        break;
      case SDL_TEXTINPUT:
        d.dispatchTextInput(e.text.text);
        break;
      case SDL_TEXTEDITING:
        d.dispatchTextComposition(e.edit.text);
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F11 would flip the mode back and forth.
        if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
          setFullscreen(!isFullscreen());
          break;
        }
        if (d.isTextInputActive()) {
          if (e.key.keysym.sym == SDLK_BACKSPACE) d.dispatchTextBackspace();
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) d.dispatchTextReturn();
        }
        break;
      default:
        break;
    }
  }
}

void Application::renderFrame() {
  if (!renderer_) return;
  Director& d = Director::instance();
  if (Scene* s = d.getRunningScene()) {
    renderer_->renderTree(*s, d.getVisibleSize(), kClearColor);
  } else {
    SDL_SetRenderDrawColor(renderer_->sdl(), kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    SDL_RenderClear(renderer_->sdl());
  }
  drawn_ = true;
  if (window_) {
    // Keep the frame readable (saveFrame, pixelAt) before it is shown.
    if (frame_) {
      // The copy belongs to the previous frame; dropping it makes captureWindowFrame read again.
      // Headless, frame_ is the drawing target and has to stay.
      SDL_FreeSurface(frame_);
      frame_ = nullptr;
    }
  }
}

void Application::captureWindowFrame() {
  // An existing copy is still current, because renderFrame drops it whenever it draws.
  if (!window_ || frame_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!frame_) return;
  if (SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, frame_->pixels, frame_->pitch) != 0) {
    logError("reading the window frame: ", SDL_GetError());
  }
}

// Steps and draws up to n frames without waiting or polling events; stops early once the Director
// is asked to end.
void Application::runFrames(int n) {
  Director& d = Director::instance();
  for (int i = 0; i < n && !d.isEndRequested(); ++i) {
    d.stepFrame(d.getAnimationInterval());
    renderFrame();
    if (window_) SDL_RenderPresent(renderer_->sdl());
  }
}

// A maxFrames of zero or less means no limit. Returns 1 if there is no renderer, otherwise 0.
int Application::run(int maxFrames) {
  if (!renderer_) return 1;
  Director& d = Director::instance();
  if (config_.headless) {
    // No display to pace: frames run back to back on the virtual clock.
    int frames = 0;
    while (!d.isEndRequested() && (maxFrames <= 0 || frames < maxFrames)) {
      runFrames(1);
      ++frames;
    }
    return 0;
  }
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  int frames = 0;
  bool quit = false;
  while (!quit) {
    handleEvents(quit);
    syncTextInput();
    if (quit || d.isEndRequested()) break;
    const auto now = Clock::now();
    if (now < next) {
      // Sleeps at most 10 ms at a time and then goes round again, so input is still polled while
      // the next frame is far off.
      std::this_thread::sleep_for(std::min<Clock::duration>(next - now, std::chrono::milliseconds(10)));
      continue;
    }
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(d.getAnimationInterval()));
    int steps = 0;
    // With an interval of 20 ms and a loop 50 ms behind, three steps run and next ends 10 ms ahead
    // of now. At 200 ms behind, five steps cover 100 ms, and the line after the loop drops the
    // rest by setting next to one interval from now.
    while (now >= next && steps < kMaxCatchUpFrames) {
      d.stepFrame(d.getAnimationInterval());
      next += interval;
      ++steps;
      ++frames;
      if (d.isEndRequested() || (maxFrames > 0 && frames >= maxFrames)) break;
    }
    if (now >= next) next = now + interval;
    audio().update();
    renderFrame();
    if (maxFrames > 0 && frames >= maxFrames) {
      // Has to come before the present, since SDL does not promise the back buffer's contents
      // afterwards.
      captureWindowFrame();  // the last frame stays readable for a screenshot
      SDL_RenderPresent(renderer_->sdl());
      break;
    }
    SDL_RenderPresent(renderer_->sdl());
  }
  return 0;
}

bool Application::saveFrame(const std::string& path) {
  if (!drawn_) renderFrame();
  captureWindowFrame();
  if (!frame_) return false;
  if (IMG_SavePNG(frame_, path.c_str()) != 0) {
    logError("saving ", path, ": ", IMG_GetError());
    return false;
  }
  return true;
}

// Takes design coordinates with y pointing up. At scale 1 with no bars and a design height of 600,
// y = 0 gives fy = 599.5 and so row 599, the bottom one. Points outside the frame or on the bars
// give transparent.
Color4B Application::pixelAt(int x, int y) {
  if (!drawn_) renderFrame();
  captureWindowFrame();
  if (!frame_) return Color4B::transparent();
  const Size design = Director::instance().getVisibleSize();
  // The middle of the design unit, in frame pixels (y flipped).
  const Viewport vp = Viewport::fit(frame_->w, frame_->h, design);
  const float fx = vp.x + (static_cast<float>(x) + 0.5f) * vp.scale;
  const float fy = vp.y + (design.height - static_cast<float>(y) - 0.5f) * vp.scale;
  // Tested before the casts, because they truncate toward zero: -0.5 would become pixel 0 and pass
  // as inside. Written as a negation, it also turns away NaN.
  if (!(fx >= 0 && fy >= 0)) return Color4B::transparent();
  const int px = static_cast<int>(fx);
  const int py = static_cast<int>(fy);
  if (px >= frame_->w || py >= frame_->h || !vp.contains(fx, fy)) return Color4B::transparent();
  // Rows are pitch bytes apart, which may be more than 4 times the width.
  const auto* p = static_cast<const std::uint8_t*>(frame_->pixels) + py * frame_->pitch + px * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
