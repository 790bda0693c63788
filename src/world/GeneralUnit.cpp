/*
 * Holds one set of combat formulas, empty until setGeneralRates replaces it as a whole.
 */
#include "world/GeneralUnit.h"

namespace world {

namespace {
GeneralRates& rates() {
  static GeneralRates r;
  return r;
}
}  // namespace

void setGeneralRates(GeneralRates r) { rates() = std::move(r); }
const GeneralRates& generalRates() { return rates(); }

}  // namespace world
