/*
 * Formats floating-point values for printing and swaps the engine's log sink for one that appends
 * to a file, keeping the earlier sink for uninstalling.
 */
#include "core/DebugLog.h"

#include "engine/FileUtils.h"
#include "engine/Platform.h"

namespace core {
namespace detail {

void appendPrintedNumber(std::string& out, double v) {
  // So 3.0 prints as "3" and 0.5 as "0.5"; whole values from 1e15 up take the %.14g form below.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    // No "-0".
    out += (v == 0) ? "0" : buf;
    return;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  out += buf;
}

}  // namespace detail

namespace {
bool& installed() {
  static bool on = false;
  return on;
}
engine::LogSink& previousSink() {
  static engine::LogSink s;
  return s;
}
}  // namespace

bool installDebugLog() {
  if (engine::platformName() != "mac") return false;
  auto& files = engine::FileUtils::instance();
  const std::string path = files.getWritablePath() + kDebugLogFile;
  files.removeFile(path);
  engine::LogSink previous = engine::setLogSink([path](engine::LogLevel, std::string_view line) {
    std::string text(line);
    text += '\n';
    engine::FileUtils::instance().appendStringToFile(text, path);
  });
  // On a second install the sink handed back is the file sink itself, so only the first one is
  // kept as the sink to restore.
  if (!installed()) previousSink() = std::move(previous);
  installed() = true;
  return true;
}

void uninstallDebugLog() {
  if (!installed()) return;
  engine::setLogSink(std::move(previousSink()));
  previousSink() = nullptr;
  installed() = false;
}

}  // namespace core
