#pragma once
// The field picture of a battle map: the map's own picture when its sprite
// sheet is there, otherwise one drawn from the terrain of the loaded grid, a
// coloured cell per terrain with a mark for impassable and healing cells, so
// that a battle is always playable.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace battlemap::FieldPicture {

// The sheet of map number n is "quelt/tmx/map/<n+1>-1" with the frame
// "<n+1>-1.png". None when mapId is not a map number.
struct SheetName {
  std::string sheet;
  std::string frame;
};
std::optional<SheetName> sheetFor(std::string_view mapId);

// The colour a terrain is drawn in (a neutral grey for a name it does not know).
engine::Color4B terrainColor(std::string_view tileName);

// The picture of the loaded grid, cols x 48 by rows x 48 pixels.
engine::TexturePtr drawFromTerrain();

// The field picture for map mapId: the sheet's frame, loaded through the
// counted sheets and released again at once, or the drawn picture when the
// sheet is missing or lacks the frame.
engine::SpritePtr create(std::string_view mapId);

}  // namespace battlemap::FieldPicture
