#pragma once
// The seed a name gives: FNV-1a over its bytes. Every generated picture and
// track that varies by name draws from it, so a name always gives the same
// art.
#include <cstdint>
#include <string>

namespace resgen {

inline std::uint32_t hashOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace resgen
