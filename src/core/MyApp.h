#pragma once
// The application object. Creating it seeds the random generator from the
// current time in whole seconds (four draws discarded), so two launches in the
// same second play alike; run() adds the search path "res/" (searched after
// "res/quelt/ui/") and enters the title scene.
//
// The window or headless back end that runs the frames is the engine's
// Application, owned by the executable beside this object.
#include <cstdint>
#include <functional>

namespace core {

class MyApp {
 public:
  // The current time in whole seconds.
  using SecondsClock = std::function<std::int64_t()>;

  // `clock` defaults to the system clock.
  explicit MyApp(SecondsClock clock = {});
  ~MyApp();
  MyApp(const MyApp&) = delete;
  MyApp& operator=(const MyApp&) = delete;

  // Search path "res/", then the title scene.
  void run();
  // Ends the application at the end of the current frame (the error panel's
  // Close button).
  void exit();
};

// The application object while one exists, else null.
MyApp* app();

// Seeds the process-wide generator with `seconds` and discards four fractions.
void seedRandomAtLaunch(std::int64_t seconds);

}  // namespace core
