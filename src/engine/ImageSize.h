#pragma once
// The pixel size of a PNG or JPEG picture, read from its header without
// decoding it: what a caller needs to lay things out on a picture it has not
// loaded yet (the story data check works out the visible stage of every
// background this way at start-up, where decoding them all would cost more
// than the rest of the start-up together).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

// The size the header of `bytes` gives: a PNG's IHDR, or the frame header
// (SOF) of a JPEG. None for other formats or a damaged header.
std::optional<Size> imageSizeFromHeader(const std::vector<std::uint8_t>& bytes);

// The same for a resource file found through the search paths (the first
// 64 KB are read). None when the file is missing or its header is unknown.
std::optional<Size> imageFileSize(const std::string& path);

}  // namespace engine
