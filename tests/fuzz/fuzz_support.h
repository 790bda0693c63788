#pragma once
// What every fuzz target of a file reader shares: a quiet log (this header
// gives the target's LLVMFuzzerInitialize, so include it in the target's one
// source), and the one way a reader may answer input it refuses, an error
// that names the file. Anything else (another exception escaping, a crash,
// a sanitizer report) is a finding.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"

namespace fuzzsupport {

[[noreturn]] inline void failure(const char* target, const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "%s fuzz: %s %.*s\n", target, what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// A refusal must name the file it refuses.
inline void expectNamed(const char* target, std::string_view message, std::string_view file) {
  if (message.find(file) == std::string_view::npos) failure(target, "a refusal that does not name its file:", message);
}

}  // namespace fuzzsupport

// The readers log what they refuse; the fuzzer needs quiet.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
  return 0;
}
