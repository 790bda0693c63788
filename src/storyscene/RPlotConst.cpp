/*
 * Keeps the story scripts' fixed word tables in function-local statics, each built on its first
 * call and handed out by reference. References and pointers into them therefore stay good for the
 * rest of the run. The string-keyed maps compare with std::less<>, so they can be searched by a
 * string_view without building a string.
 */
#include "storyscene/RPlotConst.h"

namespace storyscene::RPlotConst {

const std::map<std::string, int, std::less<>>& ACTION_MAPPING() {
  static const std::map<std::string, int, std::less<>> m{
      {"无", -1},       {"活埋", -1},     {"普通", 0},      {"跪着", 1},      {"脸红", 2},      {"举手", 3},
      {"哭", 4},        {"伸手", 5},      {"作揖", 6},      {"盘坐脸红", 7},  {"盘坐举手", 8},  {"盘坐哭", 9},
      {"倒下", 10},     {"下跪", 11},     {"被缚", 12},     {"单膝跪地", 13}, {"挥剑劈下", 14}, {"挥剑扬起", 15},
      {"起身", 16},     {"单手举起", 17}, {"未知", 18}};
  return m;
}

const std::map<std::string, std::string, std::less<>>& DIR_MAPPING() {
  // The default-direction word gives "up", the same facing RPlotRole takes when it is created
  // without one.
  static const std::map<std::string, std::string, std::less<>> m{
      {"朝东", "right"}, {"朝北", "up"}, {"朝南", "down"}, {"朝西", "left"}, {"默认方向", "up"}};
  return m;
}

const std::map<int, HeadChangeRow>& HEAD_MAPPING() {
  static const std::map<int, HeadChangeRow> m{
      {0, {"Kestrin", "quelt/head/7.jpg", "普通"}},  {1, {"Kestrin", "quelt/head/1.jpg", "惊讶"}},
      {2, {"Kestrin", "quelt/head/2.jpg", "愤怒"}},  {3, {"Kestrin", "quelt/head/3.jpg", "欣喜"}},
      {10, {"Pastrel", "quelt/head/224.jpg", "蒙目"}},  {11, {"Pastrel", "quelt/head/8.jpg", "独目"}},
      {20, {"Osgarn", "quelt/head/214.jpg", "邪恶"}},  {21, {"Osgarn", "quelt/head/42.jpg", "正常"}},
      {22, {"Osgarn", "quelt/head/42.jpg", "正常"}},   {30, {"Coswyn", "quelt/head/226.jpg", "称帝"}}};
  return m;
}

// Null for a number in a gap between groups: row 3 exists, rows 4 to 9 do not.
const HeadChangeRow* headMapping(int row) {
  const auto& m = HEAD_MAPPING();
  auto it = m.find(row);
  return it == m.end() ? nullptr : &it->second;
}

const std::map<std::string, std::string, std::less<>>& GAMEWIN_MAPPING() {
  static const std::map<std::string, std::string, std::less<>> m{
      {"Kestrin统一", "gold"}, {"Coswyn统一", "red"}, {"Osgarn统一", "blue"}};
  return m;
}

}  // namespace storyscene::RPlotConst
