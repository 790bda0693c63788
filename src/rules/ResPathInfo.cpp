/*
 * Holds two fixed tables, path templates and ability labels, and builds resource paths from the
 * first. The path helpers all end in the getPath that takes an optional name, which looks the
 * template up by kind and joins its parts around the name. Only the portrait lookup also asks the
 * file system.
 */
#include "rules/ResPathInfo.h"

#include "engine/FileUtils.h"

namespace rules {

namespace ResPathInfo {
const std::vector<ResPath>& all() {
  static const std::vector<ResPath> paths = {
      {"armyAnimation", "quelt/char/", std::nullopt},
      {"equip", "quelt/item/", ".png"},
      {"generalIcon", std::nullopt, "_stand_down_0.png"},
      {"head", "quelt/head/", ".png"},
      {"item", "quelt/item/consume/", ".png"},
      {"magicAnimation", "quelt/magic/animation/", std::nullopt},
      {"magicIcon", "quelt/magic/icon/", ".png"},
      {"mapTile", "quelt/map/tiles/", ".png"},
      {"rangeIcon", "quelt/general/attack_type/", ".png"},
      {"statusAnimation", "quelt/magic/animation/", std::nullopt},
      {"statusIcon", "quelt/magic/status/", ".png"},
  };
  return paths;
}

const ResPath* find(std::string_view kind) {
  // The pointer leads into a static const vector, so it stays valid between calls.
  for (const auto& p : all())
    if (p.kind == kind) return &p;
  return nullptr;
}
}  // namespace ResPathInfo

namespace PropMappingInfo {
const std::vector<Entry>& all() {
  static const std::vector<Entry> entries = {
      {"attack", "攻击力"}, {"defense", "防御力"}, {"explode", "爆发力"}, {"mentality", "精神力"}, {"morale", "士气"},
  };
  return entries;
}

std::optional<std::string_view> find(std::string_view key) {
  for (const auto& e : all())
    if (e.key == key) return e.label;
  return std::nullopt;
}
}  // namespace PropMappingInfo

namespace InfoUtil {

std::optional<std::string> getPath(const std::optional<std::string>& name, std::string_view kind) {
  if (!name) return std::nullopt;
  const ResPath* p = ResPathInfo::find(kind);
  if (!p) return name;
  // With kind "head" the name "316" becomes "quelt/head/316.png"; "generalIcon" has no prefix, so
  // its names must bring their own folder.
  std::string out;
  if (p->prefix) out += *p->prefix;
  out += *name;
  if (p->postfix) out += *p->postfix;
  return out;
}

std::optional<std::string> getPath(long long number, std::string_view kind) {
  return getPath(std::optional<std::string>(std::to_string(number)), kind);
}

std::string getHeadPath(const std::string& id) {
  const std::string path = getPath(std::optional<std::string>(id), "head").value_or(id);
  auto& files = engine::FileUtils::instance();
  // The .png wins when both pictures exist. When neither does, the .png path is still returned, so
  // a result is no proof that the file is there.
  if (files.isFileExist(path)) return path;
  const std::string story = "quelt/head/" + id + ".jpg";
  return files.isFileExist(story) ? story : path;
}

std::optional<std::string> getItemPath(const std::optional<std::string>& name,
                                       const std::optional<std::string>& itemType) {
  // The type is tested for presence before it is read; a missing name still gives nullopt,
  // whatever the type.
  return getPath(name, itemType && *itemType == "消耗品" ? "item" : "equip");
}

}  // namespace InfoUtil

}  // namespace rules
