#pragma once
// Sprite-sheet frames known by name, for the whole process.
//
// A sheet is a frame list "<base>.plist" and its picture. Adding a sheet
// registers every frame of the list under its name ("101_stand_down_0.png");
// Sprite::create("#name") and every other frame lookup of the engine then
// finds it. Frames and textures are shared by pointer, so a sprite (or an
// animation) that shows a frame keeps it, and its picture, after the sheet's
// frames have left the cache.
//
// Which picture a sheet uses, the first that exists: "<base><suffix>" (the
// suffix the caller gives, ".png" by default; sheets kept in the packed
// texture container pass kPackedTextureSuffix, and our resource tree keeps
// those pictures as PNG, found by the next steps), the picture that the frame
// list's metadata names (beside the list), then "<base>.png". When none can be
// read the frames still load, over a placeholder picture, and the fault is
// logged.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

// The picture suffix callers give for sheets stored in the packed texture
// container.
inline constexpr const char* kPackedTextureSuffix = ".pkt";

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // Adds the sheet "<base>.plist" with the picture chosen as described above.
  // False (logged) when the frame list is missing or does not read; then
  // nothing changes. Adding a sheet that is already in with the same picture
  // changes nothing; with another picture its frames are replaced.
  bool addSpriteFrames(const std::string& base, const std::string& suffix = ".png");
  // The same with the frame list's own file name ("quelt/char/101.plist") and
  // an explicit picture file (empty: the metadata's picture, then the PNG).
  bool addSpriteFramesWithFile(const std::string& plistFile, const std::string& pictureFile = "");

  // Removes the frames that the sheet put in (a frame that a later sheet
  // registered under the same name stays). Unknown sheets are ignored.
  void removeSpriteFrames(const std::string& base);
  void removeSpriteFramesFromFile(const std::string& plistFile);
  // Removes every frame that nothing but the cache holds (no sprite or
  // animation shows it), and forgets the sheets left without frames.
  void removeUnusedSpriteFrames();
  // Empties the cache.
  void removeAllSpriteFrames();

  // Registers one frame under a name (replacing another of that name).
  void addSpriteFrame(const SpriteFramePtr& frame, const std::string& name);
  void removeSpriteFrameByName(const std::string& name);

  // The frame of that name; null when unknown, logged once per name.
  SpriteFramePtr getSpriteFrameByName(const std::string& name);
  // The same without logging (for callers that try other sources next).
  SpriteFramePtr findSpriteFrame(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

  bool isSheetLoaded(const std::string& base) const;
  bool isSheetFileLoaded(const std::string& plistFile) const { return sheets_.count(plistFile) != 0; }
  // The frame names a sheet still has in the cache, in the list's order.
  std::vector<std::string> sheetFrameNames(const std::string& plistFile) const;

  std::size_t frameCount() const { return frames_.size(); }
  std::size_t sheetCount() const { return sheets_.size(); }

 private:
  SpriteFrameCache();
  void installLookup();

  struct Entry {
    SpriteFramePtr frame;
    std::string sheet;  // the plist file that put it in; empty for single frames
  };
  struct Sheet {
    std::string requested;  // the picture the caller asked for
    std::string picture;  // the picture file used ("" for the placeholder)
    TexturePtr texture;
    std::vector<std::string> names;
    bool complete = true;  // every frame of the list is still in
  };

  std::string choosePicture(const std::string& plistFile, const std::string& metadataName,
                            const std::string& explicitPicture) const;
  void dropSheet(const std::string& plistFile);

  std::map<std::string, Entry> frames_;
  std::map<std::string, Sheet> sheets_;
  std::set<std::string> reportedMissing_;
};

}  // namespace engine
