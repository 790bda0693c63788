/*
 * Keeps one process-wide callback that protagonist() calls afresh on each lookup, so an installed
 * source may change its answer, or give none, between two calls.
 */
#include "rules/Protagonist.h"

namespace rules {

namespace {
ProtagonistSource& source() {
  static ProtagonistSource s;
  return s;
}
}  // namespace

void setProtagonistSource(ProtagonistSource s) { source() = std::move(s); }

void setProtagonist(std::string name, std::string bingzhong) {
  ProtagonistInfo info{std::move(name), std::move(bingzhong)};
  source() = [info]() -> std::optional<ProtagonistInfo> { return info; };
}

std::optional<ProtagonistInfo> protagonist() {
  if (!source()) return std::nullopt;
  return source()();
}

}  // namespace rules
