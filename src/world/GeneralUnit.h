#pragma once
// The battle unit as the general records see it, and the combat percentages
// behind the records' chance rolls.
//
// The records sit below the battle code, so they never see the unit itself:
// the battle unit derives from GeneralUnit, and the battle code installs the
// formulas (GeneralRates) that turn an attacker and a target into the
// percentage that one chance roll is made on.
#include <functional>
#include <string>

#include "rules/MagicInfo.h"

namespace world {

class GeneralUnit {
 public:
  virtual ~GeneralUnit() = default;
  // The unit's uid.
  virtual std::string getId() const = 0;
};

struct GeneralRates {
  using PairRate = std::function<double(const GeneralUnit& g, const GeneralUnit& target)>;
  using MagicRate =
      std::function<double(const GeneralUnit& g, const GeneralUnit& target, const rules::MagicInfoRow& magicConfig)>;
  PairRate calcAttackHitrate;
  PairRate calcCritrate;
  PairRate calcDoublerate;
  MagicRate calcMagicHitrate;
};

// Installs the formulas (the battle code does at start-up; tests install fixed rates).
void setGeneralRates(GeneralRates rates);
// The installed formulas. A roll asked while a formula is missing stops with
// an assertion naming it.
const GeneralRates& generalRates();

}  // namespace world
