#pragma once
// Screen capture for pop-ups that show a piece of the screen as it is now.
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace ui::UIUtils {

// Renders the running scene into a picture of the screen's size (cleared to
// opaque black first) and makes `sp` (or a new sprite when none is given)
// show the part `rect` of it, upright. `rect` is in screen coordinates with
// the origin at the bottom-left. The picture keeps the screen's pixel
// density; the sprite is scaled to cover `rect`'s size. Returns the sprite.
engine::SpritePtr captureScreen(const engine::Rect& rect, engine::SpritePtr sp = nullptr);

}  // namespace ui::UIUtils
