// Fuzz target for the battle-script reader: any input is a script or is
// refused with a rules::DataError naming the file; a script that is read has
// lists whose lengths walk to their ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "rules/DataFile.h"
#include "storybattle/BattleScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const storybattle::BattleScript s = storybattle::parseBattleScript(text, "s_plot00.json", "00");
    for (const core::Value* list : {&s.battleStartPlot, &s.battleMiddlePlot, &s.battleEndPlot})
      for (std::size_t k = 1; k <= list->length(); ++k)
        if (list->get(static_cast<std::int64_t>(k)).isNil()) fuzzsupport::failure("battlescript", "a hole in a list");
  } catch (const rules::DataError& e) {
    fuzzsupport::expectNamed("battlescript", e.what(), "s_plot00.json");
  }
  return 0;
}
