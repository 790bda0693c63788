#pragma once
// The options of the quelt executable, read from its command line. A wrong
// or extra argument is named, so that the usage printed after it says what
// to fix.
#include <string>
#include <vector>

namespace core {

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  int frames = 0;         // 0: run until the window is closed
  bool headless = false;  // --headless-frames
  std::string screenshot;
  // For Usage: what was wrong, naming the argument ("unknown option '--fast'").
  std::string error;
};

// The largest frame count --frames and --headless-frames take.
inline constexpr int kMaxCommandLineFrames = 1000000;

// Reads the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace core
