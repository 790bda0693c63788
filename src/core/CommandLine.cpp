/*
 * Walks the arguments once from left to right, filling a CommandLine that starts as a plain run.
 * The first mistake ends the walk, and usage builds a fresh result, so options read before it are
 * dropped.
 */
#include "core/CommandLine.h"

#include <charconv>

namespace core {
namespace {

CommandLine usage(std::string error) {
  CommandLine c;
  c.action = CommandLine::Action::Usage;
  c.error = std::move(error);
  return c;
}

// The whole text must be a number in range: "12x" stops at the x and fails, as do "", "0" and
// 1000001. `out` is written only on success.
bool parseCount(const std::string& text, int& out) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v <= 0 || v > kMaxCommandLineFrames) return false;
  out = v;
  return true;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      // These stand alone: anything beside them is a mistake to point out,
      // not something to drop silently.
      if (args.size() > 1)
        return usage("'" + arg + "' takes no other arguments, but '" + args[i == 0 ? 1 : 0] + "' was given");
      c.action = arg == "--version" ? CommandLine::Action::Version : CommandLine::Action::Help;
      return c;
    }
    if (arg == "--frames" || arg == "--headless-frames") {
      if (i + 1 >= args.size()) return usage("'" + arg + "' needs a number of frames");
      // Stepping the index here consumes the value, so the loop does not read it again as an
      // argument.
      const std::string& count = args[++i];
      if (!parseCount(count, c.frames))
        return usage("'" + arg + "' needs a number of frames from 1 to " + std::to_string(kMaxCommandLineFrames) +
                     ", not '" + count + "'");
      // The last frame option wins: "--headless-frames 5 --frames 9" gives 9 frames with headless
      // false.
      c.headless = arg == "--headless-frames";
    } else if (arg == "--screenshot") {
      if (i + 1 >= args.size()) return usage("'--screenshot' needs the path of a PNG file");
      c.screenshot = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return usage("unknown option '" + arg + "'");
    } else {
      return usage("unexpected argument '" + arg + "'");
    }
  }
  return c;
}

}  // namespace core
