#pragma once
// The drawings of every resource family. Each function draws one picture or
// one frame; Generator.cpp decides where they go.
#include <string>

#include "Canvas.h"
#include "Catalog.h"

namespace resgen {

// ---- units ------------------------------------------------------------------

// Side colours: player blue, friend green, enemy red; a sprite named for more
// than one side (or for none) is drawn in a neutral grey violet.
Rgba sideColour(unsigned sides);

struct UnitLook {
  Rgba body;
  Rgba plume;             // helmet plume: tells apart classes of one army type
  std::string glyph;      // drawn on the torso
  bool glyphIsId = false;  // the id stands in for an unknown army type
  bool mounted = false;   // rides a horse
  bool vehicle = false;   // a cart or engine
  bool civil = false;     // a strategist: staff instead of a blade
  bool archer = false;    // bow
  bool beast = false;     // a beast on four legs (the tigers): no rider, no weapon
};
UnitLook lookFor(const UnitSprite& unit);

// Draws one frame of an action. `kind` is "stand", "move", "attack",
// "defense", "hurt", "excitation", "dead" (anything else draws the standing
// pose with the kind written on it); `facing` is "up", "down", "left" or
// "right" (empty for the facing-less actions, which face down): facing right
// is the left-facing figure mirrored with its character upright, never a
// mirrored character. `frame` counts from 0 within the action's `frames`.
// The 48 x 48 cell box has its top-left corner at (ox, oy); attack frames
// are 64 x 64 pictures whose cell box is at (8, 8).
void drawUnitFrame(Canvas& c, double ox, double oy, const UnitLook& look, const std::string& kind,
                   const std::string& facing, int frame, int frames);

// ---- portraits, icons -----------------------------------------------------------

inline constexpr int kPortraitWidth = 80;
inline constexpr int kPortraitHeight = 96;
Canvas drawPortrait(const Portrait& p);

Canvas drawIcon(const Icon& icon);  // item, strategy, status and range icons
// The shape of a gear kind (see gearKind) in `tint` on a clear 32 x 32
// picture: each kind its own (helmet, shield, headband, sword ...).
Canvas drawGearShape(const std::string& kind, Rgba tint);

// ---- effects ------------------------------------------------------------------------

// One frame of a strategy or status effect; `t` is the middle of the frame's
// time slot, (index + 0.5) / count, so the first and last frames show something.
Canvas drawEffectFrame(const EffectSheet& sheet, const std::string& prefix, double t, int size);
// One frame (1 .. length) of a physical-attack or special-attack picture sequence.
Canvas drawStripFrame(const FrameStrip& strip, int n);

// ---- map and UI ---------------------------------------------------------------------

Canvas drawTerrainMark(const std::string& mark);
Canvas drawHpBar(Rgba colour);
Canvas drawTipBackground();
Canvas drawTipBanner();
Canvas drawChatBackground();
Canvas drawBubbleEnd(bool left);
Canvas drawBubbleMiddle();
Canvas drawBubbleArrow(bool left);
Canvas drawTransparent(int w, int h);
Canvas drawCarouselButton();
Canvas drawCoverPicture();

// ---- battle map view ------------------------------------------------------------------
Canvas drawSelectBox();                               // the 48 x 48 cell highlight
Canvas drawElementIcon(const std::string& element);  // "fire", "water", "mountain", "wind"; 16 x 16
Canvas drawInfoButton();                              // nine-slice face of the battle map's buttons

}  // namespace resgen
