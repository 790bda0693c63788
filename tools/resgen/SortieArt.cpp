// Pictures of the sortie selection screen. A slot that must be filled has a
// red frame, an optional one a grey frame; both are parchment inside, so the
// unit icon and the slot number read on them. The candidate's card is a
// lighter parchment with a brown rim.
#include "SortieArt.h"

namespace resgen {

namespace {

const Rgba kParchment{226, 210, 174, 255};
const Rgba kCard{240, 230, 204, 255};
const Rgba kBrown{120, 82, 42, 255};
const Rgba kMustRim{178, 40, 32, 255};
const Rgba kOptionalRim{110, 112, 120, 255};

}  // namespace

Canvas drawSortieSlotFrame(bool must) {
  Canvas c(48, 64);
  c.fillRoundRect(0, 0, 48, 64, 4, must ? kMustRim : kOptionalRim);
  c.fillRoundRect(2, 2, 44, 60, 3, kParchment);
  // The band of the slot number under the icon.
  c.fillRect(3, 49, 42, 1, must ? kMustRim : kOptionalRim);
  if (must) c.strokeRect(3, 3, 42, 45, 1, Rgba{178, 40, 32, 110});
  return c;
}

Canvas drawSortieIconCard() {
  Canvas c(60, 62);
  c.fillRoundRect(0, 0, 60, 62, 5, kBrown);
  c.fillRoundRect(2, 2, 56, 58, 4, kCard);
  c.gradientRect(4, 4, 52, 44, Rgba{208, 222, 196, 255}, Rgba{182, 200, 168, 255});
  return c;
}

}  // namespace resgen
