#include "engine/Application.h"

#include <SDL.h>
#include <SDL_image.h>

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

void initImageLoaders() {
  static bool done = false;
  if (done) return;
  done = true;
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  if ((IMG_Init(wanted) & wanted) != wanted) logError("image loaders: ", IMG_GetError());
}
}  // namespace

Application::Application(AppConfig config) : config_(std::move(config)) {}

Application::~Application() {
  Director& d = Director::instance();
  if (renderer_ && d.getRenderer() == renderer_.get()) d.setRenderer(nullptr);
  renderer_.reset();
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Application::init() {
  initImageLoaders();
  Director& d = Director::instance();
  if (config_.headless) {
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, config_.width, config_.height, 32, SDL_PIXELFORMAT_RGBA32);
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      logError("SDL video: ", SDL_GetError());
      return false;
    }
    sdlVideo_ = true;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, SDL_WINDOW_SHOWN);
    if (!window_) {
      logError("window: ", SDL_GetError());
      return false;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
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

Vec2 Application::toWorld(int windowX, int windowY) const {
  int w = config_.width, h = config_.height;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  const Size design = Director::instance().getVisibleSize();
  const float x = static_cast<float>(windowX) * design.width / static_cast<float>(w > 0 ? w : 1);
  const float y = design.height - static_cast<float>(windowY) * design.height / static_cast<float>(h > 0 ? h : 1);
  return {x, y};
}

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
        }
        break;
      case SDL_TEXTINPUT:
        d.dispatchTextInput(e.text.text);
        break;
      case SDL_TEXTEDITING:
        d.dispatchTextComposition(e.edit.text);
        break;
      case SDL_KEYDOWN:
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
      SDL_FreeSurface(frame_);
      frame_ = nullptr;
    }
  }
}

void Application::captureWindowFrame() {
  if (!window_ || frame_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!frame_) return;
  if (SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, frame_->pixels, frame_->pitch) != 0) {
    logError("reading the window frame: ", SDL_GetError());
  }
}

void Application::runFrames(int n) {
  Director& d = Director::instance();
  for (int i = 0; i < n && !d.isEndRequested(); ++i) {
    d.stepFrame(d.getAnimationInterval());
    renderFrame();
    if (window_) SDL_RenderPresent(renderer_->sdl());
  }
}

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
      std::this_thread::sleep_for(std::min<Clock::duration>(next - now, std::chrono::milliseconds(10)));
      continue;
    }
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(d.getAnimationInterval()));
    int steps = 0;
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

Color4B Application::pixelAt(int x, int y) {
  if (!drawn_) renderFrame();
  captureWindowFrame();
  if (!frame_) return Color4B::transparent();
  const Size design = Director::instance().getVisibleSize();
  // Design units to frame pixels, y flipped.
  const float sx = static_cast<float>(frame_->w) / design.width;
  const float sy = static_cast<float>(frame_->h) / design.height;
  const int px = static_cast<int>(static_cast<float>(x) * sx);
  const int py = static_cast<int>((design.height - 1 - static_cast<float>(y)) * sy);
  if (px < 0 || py < 0 || px >= frame_->w || py >= frame_->h) return Color4B::transparent();
  const auto* p = static_cast<const std::uint8_t*>(frame_->pixels) + py * frame_->pitch + px * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
