// Pictures of the unit information view: a light paper the black texts read
// on, a darker title bar, bar fills that stretch smoothly, the framed square
// of the army picture, ruled paper for the strategy list and the empty
// equipment slot.
#include "InfoViewArt.h"

#include <cmath>

namespace resgen {

namespace {

const Rgba kPaper{236, 224, 196, 255};
const Rgba kInk{70, 48, 26, 255};

// A small fixed grain so the repeated tile does not look flat; the value
// depends only on the pixel, and wraps at the tile's edges.
double grain(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h % 1000) / 1000.0;
}

}  // namespace

Canvas drawInfoPanelTile() {
  Canvas c(48, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const double g = grain(x, y);
      c.set(x, y, g > 0.5 ? darker(kPaper, (g - 0.5) * 0.08) : lighter(kPaper, (0.5 - g) * 0.12));
    }
  return c;
}

Canvas drawInfoTitleBar() {
  // Stretched as nine slices (the middle third): a rim and a flat band.
  Canvas c(48, 24);
  c.fillRect(0, 0, 48, 24, darker(kPaper, 0.45));
  c.gradientRect(1, 1, 46, 22, Rgba{214, 176, 112, 255}, Rgba{186, 142, 82, 255});
  c.fillRect(1, 1, 46, 1, Rgba{240, 214, 160, 255});
  return c;
}

Canvas drawInfoBarFill(Rgba colour) {
  // The whole picture is the stretched centre: a highlight at the top and a
  // shade at the bottom survive any size.
  Canvas c(8, 8);
  for (int y = 0; y < 8; ++y) {
    const double t = y / 7.0;
    const Rgba row = t < 0.35 ? lighter(colour, 0.35 - t) : darker(colour, (t - 0.35) * 0.45);
    c.fillRect(0, y, 8, 1, row);
  }
  return c;
}

Canvas drawInfoArmySquare() {
  Canvas c(48, 48);
  c.fillRoundRect(0.5, 0.5, 47, 47, 5, kInk);
  c.gradientRect(3, 3, 42, 42, Rgba{118, 150, 96, 255}, Rgba{84, 116, 70, 255});
  c.strokeRect(3, 3, 42, 42, 1, Rgba{200, 176, 120, 255});
  return c;
}

Canvas drawInfoListTile() {
  Canvas c(48, 48);
  const Rgba paper = lighter(kPaper, 0.35);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) c.set(x, y, grain(x, y) > 0.7 ? darker(paper, 0.03) : paper);
  // Faint ruling, so rows read even where the list has none.
  for (int y = 11; y < 48; y += 12) c.fillRect(0, y, 48, 1, withAlpha(darker(paper, 0.18), 255));
  return c;
}

Canvas drawEmptySlotIcon() {
  Canvas c(32, 32);
  c.fillRoundRect(0, 0, 32, 32, 5, Rgba{96, 92, 88, 255});
  c.fillRoundRect(2, 2, 28, 28, 4, Rgba{150, 146, 140, 255});
  // A dashed inner outline and a diagonal stroke: nothing in the slot.
  const Rgba dash{220, 216, 208, 255};
  for (int k = 5; k < 27; k += 6) {
    c.fillRect(k, 5, 3, 1.5, dash);
    c.fillRect(k, 25.5, 3, 1.5, dash);
    c.fillRect(5, k, 1.5, 3, dash);
    c.fillRect(25.5, k, 1.5, 3, dash);
  }
  c.line({9, 23}, {23, 9}, 2, dash);
  return c;
}

}  // namespace resgen
