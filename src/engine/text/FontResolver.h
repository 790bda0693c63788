#pragma once
// Maps the font names the game uses to installed font files through fontconfig.
//
//  - An empty name is the platform default font: a face that covers Chinese
//    (every text the player sees is Chinese), e.g. WenQuanYi Micro Hei.
//  - A name ending in .ttf, .ttc or .otf is a font file, looked up through the
//    resource search paths; index 0 of a collection is used.
//  - Any other name is a font family ("隶书", "Microsoft Yahei", "Arial"). When
//    the family is not installed, fontconfig's substitute is taken; for a
//    family named in Chinese or a well-known Chinese family ("Microsoft
//    Yahei", "SimSun" ...) the substitute must cover Chinese, for a Latin one
//    ("Arial") it is the usual Latin substitute, and Chinese characters in it
//    come from the fallback chain.
//
// A name that cannot be resolved falls back to the default font and is logged
// once. The family name is handed to fontconfig as a family only, never parsed
// as a pattern, so characters such as ':' or '-' in it select nothing else.
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// The platform default font.
inline constexpr const char* kDefaultFontName = "";

struct FontFile {
  std::string path;  // empty when no font at all could be found
  int index = 0;     // face index inside a collection
  bool operator==(const FontFile&) const = default;
};

bool isFontFilePath(std::string_view name);

// The font file for a name (see above). Results are cached per name, so a
// font file is looked up in the search paths once, until the caches are cleared.
FontFile resolveFont(const std::string& name);

// The faces tried, in order, for each glyph of a text in the font `name`: the
// resolved font, then a Chinese font, then DejaVu Sans; duplicates removed.
std::vector<FontFile> fontFallbackChain(const std::string& name);

// Forgets cached resolutions and the record of names already logged.
void clearFontResolutionCache();

}  // namespace engine::text
