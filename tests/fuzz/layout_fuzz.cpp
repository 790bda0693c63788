// Fuzz target for the screen-layout reader: any input is a layout or is
// refused with a LayoutError naming the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/layout/LayoutDesc.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::layout::LayoutDesc desc = engine::layout::parseLayout(text, "quelt/ui/Fuzz.csb");
    if (desc.file != "quelt/ui/Fuzz.csb") fuzzsupport::failure("layout", "a layout that lost its file name");
  } catch (const engine::layout::LayoutError& e) {
    fuzzsupport::expectNamed("layout", e.what(), "quelt/ui/Fuzz.csb");
  }
  return 0;
}
