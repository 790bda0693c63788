// Tabs 1 and 2 of the unit information view: "武将列传" (basic abilities,
// growth and talents) and "部队属性" (the army: class picture, profession,
// growth of the army type, its ability ratings, movement, attack range and
// description).
#include <cmath>
#include <string>

#include "battlemap/GeneralInfoView.h"
#include "battlemap/GeneralInfoViewDetail.h"
#include "core/ResMgr.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "rules/Protagonist.h"
#include "ui/UIConst.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralWorld.h"

namespace battlemap {

using engine::Vec2;
namespace detail = info_view_detail;

namespace {

constexpr float kTabFont = 12;

// A unit counts as the protagonist by the fixed id or by the name stored in the player's record.
// The empty test keeps a unit without a name from matching a record in which no name has been set.
bool isProtagonistUnit(const battle::General& unit) {
  const std::string name = unit.getName();
  const std::string& chosen = world::zhujiao().name;
  return name == rules::PROTAGONIST_UID || (!chosen.empty() && name == chosen);
}

// Turns a loosely typed value into a displayable int: a value without a number gives 0, and
// fractions are cut toward zero (2.9 gives 2). NaN and infinity are caught first because casting
// them to int is undefined.
int wholeNumber(const core::Value& v) {
  const double d = v.number().value_or(0);
  return std::isfinite(d) ? static_cast<int>(d) : 0;
}

// The army-class picture of a unit: archers before infantry ("弓兵" is both).
const char* armyIconId(const battle::General& unit) {
  // The first test that holds wins, so the order matters for a unit that answers to several
  // classes. The indices depend on the order of ARMY_ICON_IDS, whose fourth picture serves a unit
  // that none of the three tests claims.
  if (unit.isGongBing()) return GeneralInfoView::ARMY_ICON_IDS[0];
  if (unit.isBuBing()) return GeneralInfoView::ARMY_ICON_IDS[1];
  if (unit.isQiBing()) return GeneralInfoView::ARMY_ICON_IDS[2];
  return GeneralInfoView::ARMY_ICON_IDS[3];
}

// The five ability keys of tab 2 with their names.
struct Rating {
  // The key is handed to getArmyAbilityRate, and the name is the caption printed before the rate.
  const char* key;
  const char* name;
};
// fillArmyTab pairs these entries by index with its list of labels and pads index 4, so morale has
// to stay last and both lists must change together.
constexpr Rating kRatings[5] = {
    {"attack", "攻击力"}, {"mentality", "精神力"}, {"defense", "防御力"}, {"explode", "爆发力"}, {"morale", "士气"}};

}  // namespace

// Picks the talent text by exact match on the talent's name. The unit's class matters for "攻击"
// alone; the other four talents read the same for every class. A name outside the five gives an
// empty text, which leaves the description area blank.
std::string GeneralInfoView::protagonistTalentText(const std::string& tianfu, bool cavalryOrInfantry) {
  if (tianfu == "攻击")
    return cavalryOrInfantry ? "物理伤害固定加上自身HP最大值5%，军队胜利7次后20几率出分身斩直接杀血20%"
                             : "物理伤害固定加上自身HP最大值5%，军队胜利7次后33几率攻击范围格子内所有敌军";
  if (tianfu == "防御") return "70%几率把最高伤害固定为自身HP最大值20%，军队胜利7次后33几率反击范围格子内所有敌军";
  if (tianfu == "智力") return "法术伤害固定加上自身MP最大值10%，军队胜利7次后33几率攻击范围格子内所有敌军";
  if (tianfu == "敏捷") return "15%几率闪避，军队胜利7次后达到25%";
  if (tianfu == "力量") return "20%几率造成2倍伤害，军队胜利7次后达到40%";
  return {};
}

// ---- tab 1 "武将列传" -----------------------------------------------------------------------

void GeneralInfoView::buildProfileTab() {
  // The tab is put together in a local and moved into node1View at the end. The labels start
  // empty; fillProfileTab writes their texts.
  ProfileTab tab;
  tab.node = newBody();

  // The group is centred across the body, and its top edge lies at 90 % of the body's height. Its
  // position is the lower-left corner, hence the subtraction of gh.
  const float gw = 0.9f * BODY_WIDTH, gh = 2 * CELL;
  const float groupTop = 0.9f * BODY_HEIGHT;
  auto group = engine::Node::create();
  group->setContentSize(engine::Size(gw, gh));
  group->setPosition((BODY_WIDTH - gw) / 2, groupTop - gh);
  tab.node->addChild(group);
  addGroupRect("基本能力", *group);
  auto cell = [&](float column, float line) {
    return detail::addLabel(*group, "", ui::FontSmallSize, Vec2(0.5f, 1), Vec2(column * gw, line * gh));
  };
  tab.wuliLabel = cell(0.25f, 0.8f);
  tab.minjieLabel = cell(0.7f, 0.8f);
  tab.zhiliLabel = cell(0.25f, 0.6f);
  tab.yunqiLabel = cell(0.7f, 0.6f);
  tab.tongshuaiLabel = cell(0.25f, 0.4f);
  tab.addhpLabel = cell(0.7f, 0.4f);
  tab.addmpLabel = cell(0.25f, 0.2f);

  // The group ends 2 CELL below groupTop, so starting at 2.2 CELL leaves a gap of 0.2 CELL above
  // the description.
  tab.generalDescLabel = addTextArea("", BODY_WIDTH / 2, groupTop - 2.2f * CELL, 0.9f * BODY_WIDTH, 2.5f * CELL + 100,
                                     Vec2(0.5f, 1), *tab.node);
  node1View = std::move(tab);
}

// Needs node1View built and general set, as both are dereferenced straight away. It rewrites all
// seven labels and the description, so it can run again for another unit without leaving old text
// behind.
void GeneralInfoView::fillProfileTab() {
  ProfileTab& tab = *node1View;
  const battle::General& unit = *general;
  auto line = [](const char* name, int value) { return std::string(name) + " " + std::to_string(value); };
  // Both growth rates come from the unit's own basic properties, for the protagonist too; the
  // branches below differ in the other five abilities and the description.
  const int hpGrowth = wholeNumber(unit.getBasicProp2("hpAddRate"));
  const int mpGrowth = wholeNumber(unit.getBasicProp2("mpAddRate"));
  if (isProtagonistUnit(unit)) {
    // The protagonist's abilities are the rates the player built up.
    const world::ProtagonistRecord& z = world::zhujiao();
    tab.wuliLabel->setString(line("攻击", z.gongji));
    tab.minjieLabel->setString(line("敏捷", z.minjie));
    tab.zhiliLabel->setString(line("智力", z.zhili));
    // The caption is "力量" in both branches although the label is named after yunqi: the
    // protagonist's figure is liliang, other units' is the property "yunqi". The "防御" line pairs
    // fangyu with "tongshuai" in the same way.
    tab.yunqiLabel->setString(line("力量", z.liliang));
    tab.tongshuaiLabel->setString(line("防御", z.fangyu));
    // Cavalry and infantry share one wording of the "攻击" talent; archers that are not also
    // infantry, and remaining classes, get the other.
    tab.generalDescLabel->setString(protagonistTalentText(z.tianfu, unit.isQiBing() || unit.isBuBing()));
  } else {
    tab.wuliLabel->setString(line("攻击", wholeNumber(unit.getBasicProp2("wuli"))));
    tab.minjieLabel->setString(line("敏捷", wholeNumber(unit.getBasicProp2("minjie"))));
    tab.zhiliLabel->setString(line("智力", wholeNumber(unit.getBasicProp2("zhili"))));
    tab.yunqiLabel->setString(line("力量", wholeNumber(unit.getBasicProp2("yunqi"))));
    tab.tongshuaiLabel->setString(line("防御", wholeNumber(unit.getBasicProp2("tongshuai"))));
    tab.generalDescLabel->setString(unit.getTF());
  }
  tab.addhpLabel->setString(line("HP", hpGrowth));
  tab.addmpLabel->setString(line("MP", mpGrowth));
}

// ---- tab 2 "部队属性" -----------------------------------------------------------------------

void GeneralInfoView::buildArmyTab() {
  // Runs in a fixed order: load the pictures, create empty widgets, move the tab into node2View,
  // fill it, and then place the range caption by the width of the filled text.
  ArmyTab tab;
  tab.node = newBody();

  // The army-class pictures stay loaded while the view is on the scene.
  const core::ResMgr::Holder holder = std::static_pointer_cast<const void>(shared_from_this());
  // The sheets are requested before fillArmyTab looks up a frame in the cache. The view itself is
  // the holder, and shared_from_this needs it to be owned by a shared_ptr already, so this cannot
  // run from a constructor.
  for (const char* id : ARMY_ICON_IDS) core::ResMgr::addSpriteFrames(std::string("quelt/char/") + id, ".png", holder);
  holdsArmySheets_ = true;

  const float rowWidth = 0.8f * BODY_WIDTH, rowTop = 0.9f * BODY_HEIGHT;
  const float left = (BODY_WIDTH - rowWidth) / 2;
  auto row = engine::Node::create();
  row->setContentSize(engine::Size(rowWidth, CELL));
  row->setPosition(left, rowTop - CELL);
  tab.node->addChild(row);
  auto square = engine::Scale9Sprite::create(GENERAL_BG);
  square->setContentSize(engine::Size(CELL, CELL));
  square->setAnchorPoint(Vec2(0, 0));
  row->addChild(square);
  tab.generalIcon = engine::Sprite::create();
  tab.generalIcon->setPosition(CELL / 2, CELL / 2);
  square->addChild(tab.generalIcon);
  // The three lines start 4 to the right of the square picture and step down by 15.6 from the
  // row's top edge.
  tab.armyNameLabel = detail::addLabel(*row, "", kTabFont, Vec2(0, 1), Vec2(CELL + 4, CELL));
  tab.armyWuqiLabel = detail::addLabel(*row, "", kTabFont, Vec2(0, 1), Vec2(CELL + 4, CELL - 15.6f));
  tab.armyFangjuLabel = detail::addLabel(*row, "", kTabFont, Vec2(0, 1), Vec2(CELL + 4, CELL - 31.2f));

  const float blockWidth = 0.85f * BODY_WIDTH, blockHeight = 2 * CELL;
  auto block = engine::Node::create();
  block->setContentSize(engine::Size(blockWidth, blockHeight));
  // The block takes its left edge from the narrower row above so that the two line up, and its top
  // lies 0.1 CELL below that row.
  block->setPosition(left, rowTop - 1.1f * CELL - blockHeight);
  tab.node->addChild(block);
  // These pointers lead into the local tab and are used before it is moved away. The first five
  // follow the order of kRatings; movement is the sixth line.
  engine::LabelPtr* lines[6] = {&tab.attackRateLabel,  &tab.mentalityRateLabel, &tab.defenseRateLabel,
                                &tab.explodeRateLabel, &tab.moraleRateLabel,    &tab.movementLabel};
  for (int i = 0; i < 6; ++i)
    *lines[i] = detail::addLabel(*block, "", kTabFont, Vec2(0, 1), Vec2(0, blockHeight - 13.2f * i));
  // The caption waits at x = 0 because its column depends on the width of a text that is not set
  // yet.
  auto rangeCaption = detail::addLabel(*block, "攻击范围", kTabFont, Vec2(0, 1), Vec2(0, blockHeight));
  tab.attackRangeIcon = engine::Sprite::create();
  // Anchored at the top left, the icon hangs down and to the right of its position whatever the
  // size of its texture.
  tab.attackRangeIcon->setAnchorPoint(Vec2(0, 1));
  block->addChild(tab.attackRangeIcon);
  tab.generalDescLabel = addTextArea("", BODY_WIDTH / 2, block->getPositionY(), 0.8f * BODY_WIDTH,
                                     0.25f * RIGHT_HEIGHT + 100, Vec2(0.5f, 1), *tab.node);
  // fillArmyTab works on node2View, so the move has to come first; after it the local tab and the
  // lines array must not be used.
  node2View = std::move(tab);
  fillArmyTab(true);

  // "攻击范围" stands level with the first line, beyond its first text; the
  // icon under it.
  const float rangeX = 1.3f * node2View->attackRateLabel->getContentSize().width;
  rangeCaption->setPositionX(rangeX);
  node2View->attackRangeIcon->setPosition(rangeX - 5, blockHeight - 24);
}

// Writes the current unit into the widgets that buildArmyTab made; node2View and general have to
// be set.
void GeneralInfoView::fillArmyTab(bool firstBuild) {
  ArmyTab& tab = *node2View;
  const battle::General& unit = *general;

  const std::string frame = battle::General::getGeneralIcon2(armyIconId(unit));
  // A frame missing from the cache is logged, and the sprite keeps the picture it had.
  if (auto f = engine::SpriteFrameCache::instance().getSpriteFrameByName(frame)) {
    tab.generalIcon->setSpriteFrame(f);
  } else {
    engine::logError("unit information view: no army picture ", frame);
  }
  tab.armyNameLabel->setString(unit.getProfessionName());
  // The two labels named after wuqi and fangju carry the army type's HP and MP growth here, read
  // from the unit's model rather than from its basic properties as on tab 1.
  tab.armyWuqiLabel->setString("HP: " + detail::valueText(unit.model->getArmyProp("hpAddRate")));
  tab.armyFangjuLabel->setString("MP: " + detail::valueText(unit.model->getArmyProp("mpAddRate")));

  engine::LabelPtr* lines[5] = {&tab.attackRateLabel, &tab.mentalityRateLabel, &tab.defenseRateLabel,
                                &tab.explodeRateLabel, &tab.moraleRateLabel};
  for (int i = 0; i < 5; ++i) {
    // The first build pads the morale line to the width of the others.
    const std::string gap = firstBuild && i == 4 ? "  " : " ";
    (*lines[i])->setString(kRatings[i].name + gap + std::to_string(unit.getArmyAbilityRate(kRatings[i].key)));
  }
  tab.movementLabel->setString("移动力 " + std::to_string(unit.getProp(world::GeneralDataConst::PROP_MOVEMENT)));

  const auto icon = unit.getAttackRangeIcon();
  // The test on icon comes first so that an absent path is not dereferenced. The result of
  // setTexture then decides visibility, so a unit without a usable picture does not show the
  // previous unit's range.
  tab.attackRangeIcon->setVisible(icon && tab.attackRangeIcon->setTexture(*icon));
  // An absent description becomes an empty text, which clears what an earlier unit left.
  tab.generalDescLabel->setString(unit.getArmyDesc().value_or(""));
}

}  // namespace battlemap
