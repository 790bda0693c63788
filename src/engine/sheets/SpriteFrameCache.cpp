/*
 * Reads frame lists, pairs each with a picture and keeps the resulting frames in one map by name,
 * which the engine's frame lookup queries. A second map records, per plist file, the picture used
 * and the names it registered, while every frame entry names the sheet that owns it. Removal and
 * listing compare both sides, because a later sheet or a single frame can take over a name. The
 * complete flag ties removal to loading: once a frame is taken out, the next add of that sheet
 * rebuilds it instead of returning early.
 */
#include "engine/sheets/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/plist/SpriteSheet.h"
#include "engine/sheets/Placeholder.h"

namespace engine {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "quelt/char/101.plist" gives
// "quelt/char/", and a bare file name gives an empty folder.
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withoutPlistSuffix(const std::string& plistFile) {
  constexpr std::string_view kSuffix = ".plist";
  if (plistFile.size() >= kSuffix.size() && plistFile.compare(plistFile.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    return plistFile.substr(0, plistFile.size() - kSuffix.size());
  }
  return plistFile;
}

// A frame whose texture pixels lie inside a picture of w x h.
bool fitsIn(const plist::SheetFrame& f, float w, float h) {
  // The 0.01 absorbs float rounding: in a picture 64 wide, a right edge at 64.005 passes and one
  // at 64.02 does not.
  const plist::Rect r = f.textureRegion();
  return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= w + 0.01f &&
         r.y + r.height <= h + 0.01f;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

// Runs while the static in instance() is still being built, so nothing called from here may go
// through instance().
SpriteFrameCache::SpriteFrameCache() { installLookup(); }

// The callback keeps a bare this, so the object must outlive its use; instance() returns a
// function static, which lasts until program exit.
void SpriteFrameCache::installLookup() {
  // Frame names in Sprite::create("#name") and the other lookups of the
  // scene graph resolve here. Installed again whenever frames come in, so a
  // lookup put in meanwhile by other code does not hide the cache for good.
  setSpriteFrameLookup([this](const std::string& name) { return getSpriteFrameByName(name); });
}

bool SpriteFrameCache::addSpriteFrames(const std::string& base, const std::string& suffix) {
  const std::string plistFile = base + ".plist";
  const std::string picture = suffix.empty() ? std::string() : base + suffix;
  return addSpriteFramesWithFile(plistFile, picture);
}

std::string SpriteFrameCache::choosePicture(const std::string& plistFile, const std::string& metadataName,
                                            const std::string& explicitPicture) const {
  const FileUtils& files = FileUtils::instance();
  std::vector<std::string> candidates;
  if (!explicitPicture.empty()) candidates.push_back(explicitPicture);
  // The empty test must come first, since metadataName[0] is read last. Names that contain ".." or
  // start with a slash are passed over, and the search goes on with the PNG.
  if (!metadataName.empty() && metadataName.find("..") == std::string::npos && metadataName[0] != '/') {
    candidates.push_back(folderOf(plistFile) + metadataName);
  }
  candidates.push_back(withoutPlistSuffix(plistFile) + ".png");
  for (const auto& c : candidates) {
    if (files.isFileExist(c)) return c;
  }
  return {};
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, const std::string& pictureFile) {
  installLookup();
  // This shortcut skips reading the list and compares the picture as the caller asked for it, not
  // the file finally chosen.
  if (auto it = sheets_.find(plistFile);
      it != sheets_.end() && it->second.complete && it->second.requested == pictureFile) {
    return true;
  }
  // The list is parsed into a local before the cache is touched, so a list that fails to read
  // leaves the sheet's earlier frames in place.
  plist::SpriteSheet sheet;
  try {
    sheet = plist::loadSpriteSheet(plistFile);
  } catch (const plist::PlistError& e) {
    logError("sprite sheet not loaded: ", e.what());
    return false;
  }

  const std::string picture = choosePicture(plistFile, sheet.textureFileName, pictureFile);
  TexturePtr texture = picture.empty() ? nullptr : TextureCache::instance().addImage(picture);
  if (auto it = sheets_.find(plistFile); it != sheets_.end()) {
    // A different request can resolve to the texture already in use. Then only the request is
    // updated, so that the same call next time takes the shortcut above, and frame pointers stay
    // the same.
    if (texture && it->second.texture == texture && it->second.complete) {
      it->second.requested = pictureFile;
      return true;
    }
    dropSheet(plistFile);
  }

  // Noted now because texture is replaced by the placeholder below and would no longer tell the
  // two cases apart.
  const bool realPicture = texture != nullptr;
  float w = 0, h = 0;
  if (texture) {
    w = static_cast<float>(texture->getPixelsWide());
    h = static_cast<float>(texture->getPixelsHigh());
  } else {
    // Frames keep their places over a placeholder as large as the list needs.
    logError("sprite sheet picture not found for ", plistFile, "; frames shown as placeholders");
    // The size in the list is only a starting point: with 100 x 50 declared and a frame from x =
    // 90 that is 20 wide, w becomes 110.
    w = sheet.textureSize.width;
    h = sheet.textureSize.height;
    for (const auto& f : sheet.frames) {
      const plist::Rect r = f.textureRegion();
      w = std::max(w, r.x + r.width);
      h = std::max(h, r.y + r.height);
    }
    texture = placeholderTexture(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    // Read back because placeholderTexture limits each side to 4096; frames beyond that limit are
    // then skipped by fitsIn.
    w = static_cast<float>(texture->getPixelsWide());
    h = static_cast<float>(texture->getPixelsHigh());
  }

  Sheet record;
  record.requested = pictureFile;
  record.picture = realPicture ? picture : std::string();
  record.texture = texture;
  for (const auto& f : sheet.frames) {
    if (!fitsIn(f, w, h)) {
      logError("sprite sheet ", plistFile, ": frame \"", f.name, "\" lies outside its picture; skipped");
      continue;
    }
    auto frame = SpriteFrame::create(texture, Rect(f.rect.x, f.rect.y, f.rect.width, f.rect.height), f.rotated,
                                     Vec2(f.offset.x, f.offset.y), Size(f.sourceSize.width, f.sourceSize.height));
    // Overwriting the entry also moves ownership to this sheet, so dropping the sheet that had the
    // name before leaves this frame in.
    frames_[f.name] = Entry{frame, plistFile};
    record.names.push_back(f.name);
  }
  sheets_[plistFile] = std::move(record);
  return true;
}

void SpriteFrameCache::dropSheet(const std::string& plistFile) {
  auto it = sheets_.find(plistFile);
  if (it == sheets_.end()) return;
  for (const auto& name : it->second.names) {
    auto f = frames_.find(name);
    // The name may have gone already or belong to another sheet by now, so both are checked. The
    // sheet record is erased last because the loop walks its names.
    if (f != frames_.end() && f->second.sheet == plistFile) frames_.erase(f);
  }
  sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames(const std::string& base) { dropSheet(base + ".plist"); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistFile) { dropSheet(plistFile); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 means the map's own pointer is the last one. This applies to frames added
    // singly as well as to those from sheets.
    if (it->second.frame.use_count() == 1) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = sheets_.begin(); it != sheets_.end();) {
    const std::string& file = it->first;
    const std::size_t before = it->second.names.size();
    // Brings the name list in line with the frames that are left. If 7 of 10 frames were dropped,
    // 3 names remain and the sheet is marked incomplete.
    std::erase_if(it->second.names, [&](const std::string& name) {
      auto f = frames_.find(name);
      return f == frames_.end() || f->second.sheet != file;
    });
    // Adding the sheet again must bring the dropped frames back.
    if (it->second.names.size() != before) it->second.complete = false;
    if (it->second.names.empty()) {
      it = sheets_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeAllSpriteFrames() {
  frames_.clear();
  sheets_.clear();
  // Forgetting the reported names lets a frame that is still missing be logged once more.
  reportedMissing_.clear();
  installLookup();
}

void SpriteFrameCache::addSpriteFrame(const SpriteFramePtr& frame, const std::string& name) {
  if (!frame || name.empty()) return;
  installLookup();
  frames_[name] = Entry{frame, {}};
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = frames_.find(name);
  if (it == frames_.end()) return;
  // The owner is looked up before the erase, as the entry holds its name. The sheet's name list
  // keeps the removed name, which sheetFrameNames filters out.
  if (auto sheet = sheets_.find(it->second.sheet); sheet != sheets_.end()) sheet->second.complete = false;
  frames_.erase(it);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
  if (auto f = findSpriteFrame(name)) return f;
  // insert reports true only for a new name, which limits the log to one line per name even when a
  // lookup is repeated every frame.
  if (reportedMissing_.insert(name).second) logError("sprite frame not in the cache: ", name);
  return nullptr;
}

SpriteFramePtr SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.frame;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& base) const { return isSheetFileLoaded(base + ".plist"); }

std::vector<std::string> SpriteFrameCache::sheetFrameNames(const std::string& plistFile) const {
  std::vector<std::string> out;
  auto it = sheets_.find(plistFile);
  if (it == sheets_.end()) return out;
  for (const auto& name : it->second.names) {
    auto f = frames_.find(name);
    if (f != frames_.end() && f->second.sheet == plistFile) out.push_back(name);
  }
  return out;
}

}  // namespace engine
