/*
 * Puts a recording sink into the engine's log while a LogCapture lives and hands the previous sink
 * back when it ends, so nested captures have to end in reverse order.
 */
#pragma once
// Collects the printed log lines for the duration of a test.
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace coretest {

class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  LogCapture() {
    previous_ = engine::setLogSink(
        [this](engine::LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
  }
  ~LogCapture() { engine::setLogSink(std::move(previous_)); }
  // The installed sink holds this object's address, and a copy would restore the previous sink a
  // second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }

  std::vector<Line> lines;

 private:
  engine::LogSink previous_;
};

}  // namespace coretest
