#pragma once
// The text module in one include, for the label node:
//
//   engine::text::TextStyle style;
//   style.fontName = "隶书";
//   style.size = 18;
//   style.outline = 2;
//   style.dimensions = {300, 0};  // wrap at 300 px, height from the text
//   auto layout = engine::text::layoutText(u8text, style);
//   // layout.contentSize is the label's content size
//   auto bitmap = engine::text::renderLayout(layout, {255, 255, 255, 255}, {0, 0, 0, 255});
//   // bitmap.pixels: RGBA8, straight alpha, top row first -> upload as a texture
//
// measureText / measureGlyph give sizes without building a bitmap.
#include "engine/text/FontCache.h"
#include "engine/text/FontResolver.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"
