/*
 * Turns a font name into a file path and face index, asking fontconfig for families and FileUtils
 * for names that end like a font file. resolveFont and fontFallbackChain look first in caches held
 * by one shared ResolverState. On a miss, resolveUncached does the work and hands failures to
 * cjkFont, with latinFont as the last resort. An empty path means failure throughout, so the steps
 * test it before moving on.
 */
#include "engine/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::text {
namespace {

// The language whose coverage the substitutes must have.
constexpr const char* kTextLang = "zh-cn";
constexpr const char* kLatinFallbackFamily = "DejaVu Sans";

// The have flags record that a match was attempted, not that it succeeded, so a system without
// such a font is asked once and the empty result stays until the state is reset.
struct ResolverState {
  std::unordered_map<std::string, FontFile> resolved;
  std::unordered_map<std::string, std::vector<FontFile>> chains;
  std::set<std::string> logged;
  bool haveCjk = false;
  FontFile cjk;
  bool haveLatin = false;
  FontFile latin;
};

ResolverState& state() {
  static ResolverState s;
  return s;
}

void logOnce(const std::string& message) {
  if (state().logged.insert(message).second) logError(message);
}

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Runs one fontconfig match. `family` may be null (any family); `lang` may be null.
FontFile matchFont(const char* family, const char* lang) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (lang) {
    if (FcLangSet* langs = FcLangSetCreate()) {
      FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
      FcPatternAddLangSet(pattern, FC_LANG, langs);
      FcLangSetDestroy(langs);
    }
  }
  // Both substitutions must come before FcFontMatch: the first applies the configured rules, such
  // as aliases, and the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FontFile out;
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      // The string belongs to match, so it is copied before that pattern is destroyed.
      out.path = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // A match whose file is not a regular file counts as none, which sends callers to their next
  // fallback.
  if (!out.path.empty() && !isRegularFile(out.path)) return {};
  return out;
}

const FontFile& cjkFont() {
  auto& s = state();
  if (!s.haveCjk) {
    s.cjk = matchFont(nullptr, kTextLang);
    s.haveCjk = true;
    if (s.cjk.path.empty()) logOnce("text: no font with Chinese coverage was found");
  }
  return s.cjk;
}

const FontFile& latinFont() {
  auto& s = state();
  if (!s.haveLatin) {
    s.latin = matchFont(kLatinFallbackFamily, nullptr);
    s.haveLatin = true;
  }
  return s.latin;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A family written in Chinese, or one of the usual Chinese families of other
// systems: its substitute must be a Chinese face, not a Latin one.
bool isChineseFamily(const std::string& name) {
  static const std::set<std::string> known = {
      "microsoft yahei", "microsoft jhenghei", "simsun", "nsimsun", "simhei",   "kaiti",
      "fangsong",        "lisu",               "youyuan", "stheiti", "stkaiti", "stsong",
      "pingfang sc",     "heiti sc",           "songti sc", "hiragino sans gb"};
  // One non-ASCII byte is enough; pure ASCII names are compared in lowercase, so "SimSun" finds
  // "simsun".
  for (unsigned char c : name) {
    if (c >= 0x80) return true;
  }
  return known.count(lowered(name)) > 0;
}

FontFile resolveUncached(const std::string& name) {
  if (name.empty()) return cjkFont();
  if (isFontFilePath(name)) {
    const std::string full = FileUtils::instance().fullPathForFilename(name);
    if (!full.empty() && isRegularFile(full)) return FontFile{full, 0};
    logOnce("text: font file \"" + name + "\" not found, using the default font");
    return cjkFont();
  }
  FontFile f = matchFont(name.c_str(), isChineseFamily(name) ? kTextLang : nullptr);
  if (f.path.empty()) {
    logOnce("text: no font for \"" + name + "\", using the default font");
    return cjkFont();
  }
  return f;
}

}  // namespace

// Compares the last four bytes in lowercase, so "A.TTF" is a file. The length test also keeps the
// unsigned subtraction from wrapping on shorter names.
bool isFontFilePath(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string ext = lowered(name.substr(name.size() - 4));
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

FontFile resolveFont(const std::string& name) {
  auto& s = state();
  if (auto it = s.resolved.find(name); it != s.resolved.end()) return it->second;
  FontFile f = resolveUncached(name);
  if (f.path.empty()) f = latinFont();
  if (f.path.empty()) logOnce("text: no usable font for \"" + name + "\"");
  // An empty result is cached too, so a name that failed is not matched again on every call.
  s.resolved.emplace(name, f);
  return f;
}

std::vector<FontFile> fontFallbackChain(const std::string& name) {
  auto& s = state();
  if (auto it = s.chains.find(name); it != s.chains.end()) return it->second;
  std::vector<FontFile> chain;
  // The empty name resolves to cjkFont itself, so its chain holds at most two faces. Equality
  // covers path and index, so two faces of one collection both stay.
  for (const FontFile& f : {resolveFont(name), cjkFont(), latinFont()}) {
    if (f.path.empty()) continue;
    if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
  }
  s.chains.emplace(name, chain);
  return chain;
}

// Replacing the whole state also resets the have flags, so the default faces are matched afresh on
// next use.
void clearFontResolutionCache() { state() = ResolverState{}; }

}  // namespace engine::text
