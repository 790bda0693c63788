#pragma once
// The game's two log printers. Everything the game prints goes through here so
// that a sink can redirect it (the debug log file, test capture).
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Installs a sink for every printed line and returns the previous one.
// An empty sink restores the console printer (stdout for info, stderr for errors).
LogSink setLogSink(LogSink sink);

void printLine(LogLevel level, std::string_view line);

// Concatenates the streamed form of every argument.
template <typename... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <typename... Args>
void logInfo(const Args&... args) {
  printLine(LogLevel::Info, concat(args...));
}

template <typename... Args>
void logError(const Args&... args) {
  printLine(LogLevel::Error, concat(args...));
}

}  // namespace engine
