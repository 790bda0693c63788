/*
 * Sends each line to one process-wide sink, or to the console when none is set. The sink gets the
 * line without a line feed; the console printer adds it.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

LogSink setLogSink(LogSink s) {
  LogSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

void printLine(LogLevel level, std::string_view line) {
  if (sink()) {
    sink()(level, line);
    return;
  }
  std::FILE* out = level == LogLevel::Error ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace engine
