// Fuzz target for the story-scene reader: any input is a script or is
// refused with a rules::DataError naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "rules/DataFile.h"
#include "storyscene/RPlotScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const core::Value plot = storyscene::parseRPlotScript(text, "r_plot00.json");
    if (!plot.isTable()) fuzzsupport::failure("storyscript", "a script that is no list of scenes");
  } catch (const rules::DataError& e) {
    fuzzsupport::expectNamed("storyscript", e.what(), "r_plot00.json");
  }
  return 0;
}
