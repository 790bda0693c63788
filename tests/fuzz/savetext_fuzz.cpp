// Fuzz target for the save text reader: any input either is refused with a
// place in the text, or is data that writes back to a text reading back equal
// (and writing the same text again).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/SaveText.h"
#include "engine/Log.h"

namespace {

[[noreturn]] void failure(const char* what) {
  std::fprintf(stderr, "savetext fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The writer logs what it leaves out; the fuzzer needs quiet.
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  core::SaveTextError err;
  auto value = core::parseSaveText(text, &err);
  if (!value) {
    if (err.kind == core::SaveTextError::Kind::None) failure("refused without a reason");
    if (err.kind == core::SaveTextError::Kind::Syntax && (err.line < 1 || err.column < 1))
      failure("syntax error without a place");
    return 0;
  }
  if (!value->isTable()) failure("accepted something that is not a table");
  auto written = core::table::getSaveText(*value);
  if (!written) failure("accepted data the writer cannot write whole");
  core::SaveTextError againErr;
  auto back = core::parseSaveText(*written, &againErr);
  if (!back) failure("the writer's text does not read back");
  if (!(*back == *value)) failure("the writer's text reads back different");
  if (core::table::getSaveText(*back) != written) failure("writing twice gives different texts");
  return 0;
}
