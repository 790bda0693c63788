#include "battlemap/PreviewView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/GeneralUtils.h"
#include "battle/MapConst.h"
#include "battlemap/MapViewConst.h"
#include "engine/Sprite.h"
#include "ui/UIConst.h"

namespace battlemap {

namespace {

constexpr float kCell = battle::MapConst::BLOCK_WIDTH;
constexpr float kBarWidth = PreviewPanel::WIDTH * 0.6f;
constexpr float kBarHeight = 8;
constexpr float kBarX = 26;
constexpr const char* kFolder = "quelt/general/tile_view/";

const engine::Color4F kHpFill{0.80f, 0.23f, 0.17f, 1};
const engine::Color4F kMpFill{0.20f, 0.41f, 0.84f, 1};
const engine::Color4F kHurtFill{1.0f, 0.62f, 0.16f, 1};
const engine::Color4F kHealFill{0.36f, 0.85f, 0.40f, 1};

engine::LabelPtr makeLabel(const std::string& text, const engine::Color3B& color, float x, float y,
                           float anchorX = 0.5f) {
  auto label = engine::Label::create(text, ui::FontName, ui::FontSize);
  label->setTextColor(engine::Color4B(color));
  label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
  label->setPosition(x, y);
  return label;
}

// A whole number as the panels show it.
std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }

double percentOf(int value, int max) { return max > 0 ? static_cast<double>(value) / max * 100 : 0; }

}  // namespace

// ---- bars ----------------------------------------------------------------------------------

std::shared_ptr<PreviewBar> PreviewBar::create(float width, float height, const engine::Color4F& color) {
  auto bar = engine::make<PreviewBar>(width, height, color);
  return bar;
}

PreviewBar::PreviewBar(float width, float height, engine::Color4F color) : color_(color) {
  setContentSize(width, height);
}

bool PreviewBar::init() {
  setAnchorPoint(engine::Vec2(0, 0));
  fill_ = engine::DrawNode::create();
  addChild(fill_);
  return true;
}

void PreviewBar::setPercent(float percent) {
  percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
  fill_->clear();
  const engine::Size s = getContentSize();
  if (percent_ > 0) fill_->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(s.width * percent_ / 100, s.height), color_);
}

// ---- the basic panel ---------------------------------------------------------------------------

bool PreviewPanel::init() {
  setAnchorPoint(engine::Vec2(0, 0));
  setContentSize(WIDTH, HEIGHT);

  auto background = engine::DrawNode::create();
  background->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(WIDTH, HEIGHT), ui::LightBlackColor);
  addChild(background);

  nameLabel = makeLabel("名字", ui::FontWhiteColor, 5, HEIGHT * 0.85f, 0);
  addChild(nameLabel);
  armyTypeLabel = makeLabel("兵种类型 Lv 1", ui::FontWhiteColor, WIDTH - 5, HEIGHT * 0.85f, 1);
  addChild(armyTypeLabel);

  auto row = [](float y, const char* icon, PreviewBarPtr& heal, PreviewBarPtr& hurt, PreviewBarPtr& value,
                engine::LabelPtr& text, const engine::Color4F& fill, const char* placeholder) {
    auto node = engine::Node::create();
    node->setPosition(0, y);
    auto picture = engine::Sprite::create(std::string(kFolder) + icon);
    picture->setPosition(kBarX / 2, 0);
    node->addChild(picture);
    auto backdrop = engine::DrawNode::create();
    backdrop->drawSolidRect(engine::Vec2(kBarX - 1, -kBarHeight / 2 - 1),
                            engine::Vec2(kBarX + kBarWidth + 1, kBarHeight / 2 + 1), ui::BlackColor);
    node->addChild(backdrop);
    heal = PreviewBar::create(kBarWidth, kBarHeight, kHealFill);
    hurt = PreviewBar::create(kBarWidth, kBarHeight, kHurtFill);
    value = PreviewBar::create(kBarWidth, kBarHeight, fill);
    for (const auto& bar : {heal, hurt, value}) {
      bar->setPosition(kBarX, -kBarHeight / 2);
      bar->setPercent(0);
      node->addChild(bar);
    }
    // The figures lie over the right part of the bars.
    text = engine::Label::create(placeholder, ui::FontName, ui::FontSmallSize);
    text->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    text->setAnchorPoint(engine::Vec2(1, 0.5f));
    text->setPosition(kBarX + kBarWidth, 0);
    node->addChild(text, 1);
    return node;
  };
  hpNode = row(HEIGHT * 0.55f, "hp.png", healHpProgress, hurtHpProgress, hpProgress, hpLabel, kHpFill, "100 / 100");
  addChild(hpNode);
  mpNode = row(HEIGHT * 0.35f, "mp.png", healMpProgress, hurtMpProgress, mpProgress, mpLabel, kMpFill, "40 / 40");
  addChild(mpNode);
  return true;
}

void PreviewPanel::setNameString(const std::string& name, std::string_view side) {
  nameLabel->setString(name);
  engine::Color3B color = ui::FontWhiteColor;
  if (side == "player") color = ui::FontRedColor;
  if (side == "enemy") color = ui::FontBlueColor;
  if (side == "friend") color = ui::FontOrangeColor;
  nameLabel->setTextColor(engine::Color4B(color));
}

void PreviewPanel::fillTarget(const battle::General& target) {
  setNameString(target.getName(), target.getSide());
  armyTypeLabel->setString(target.getProfessionName() + " Lv " + std::to_string(target.getLevel()));
  hpLabel->setString(std::to_string(target.getCurrentHp()) + " / " + std::to_string(target.getMaxHp()));
  mpLabel->setString(std::to_string(target.getCurrentMp()) + " / " + std::to_string(target.getMaxMp()));
}

void PreviewPanel::initBottomRow(float captionX, float captionAnchorX, float valueCells, const std::string& hitValue) {
  const float y = HEIGHT * 0.15f;
  hurtLabel = makeLabel("损伤", MapViewConst::HURT_LABEL_COLOR, captionX, y, captionAnchorX);
  hurtValueLabel = makeLabel("100", MapViewConst::NORMAL_LABEL_COLOR, kCell * valueCells, y);
  hitrateLabel = makeLabel("命中", MapViewConst::HITRATE_LABEL_COLOR, kCell * 2.2f, y);
  hitrateValueLabel = makeLabel(hitValue, ui::FontWhiteColor, kCell * 3, y);
  for (const auto& l : {hurtLabel, hurtValueLabel, hitrateLabel, hitrateValueLabel}) addChild(l);
}

// ---- attack preview ------------------------------------------------------------------------------

std::shared_ptr<AttackPreviewView> AttackPreviewView::create() { return engine::make<AttackPreviewView>(); }

bool AttackPreviewView::init() {
  if (!PreviewPanel::init()) return false;
  setName("attackPreviewView");
  initBottomRow(kCell * 0.5f, 0.5f, 1.2f, "100%");
  return true;
}

void AttackPreviewView::initFromGeneral(const battle::General& general, const battle::General& target) {
  fillTarget(target);
  const double hp = percentOf(target.getCurrentHp(), target.getMaxHp());
  const double mp = percentOf(target.getCurrentMp(), target.getMaxMp());
  const std::optional<battle::damgeInfo> info = battle::GeneralUtils::calcAttackDamge(&general, &target);
  const double pct = info ? info->estimatedDamgePercentLimit : 0;
  if (info && info->type == "mp") {
    mpProgress->setPercent(static_cast<float>(mp - pct));
    hurtMpProgress->setPercent(static_cast<float>(mp));
    hpProgress->setPercent(static_cast<float>(hp));
    hurtHpProgress->setPercent(0);
  } else {
    hpProgress->setPercent(static_cast<float>(hp - pct));
    hurtHpProgress->setPercent(static_cast<float>(hp));
    mpProgress->setPercent(static_cast<float>(mp));
    hurtMpProgress->setPercent(0);
  }
  hurtValueLabel->setString(whole(info ? info->estimatedDamgeLimit : 0));
  hitrateValueLabel->setString(std::to_string(battle::GeneralUtils::calcAttackHitrate(general, target)) + "%");
}

// ---- strategy preview -------------------------------------------------------------------------------

std::shared_ptr<MagicPreviewView> MagicPreviewView::create() { return engine::make<MagicPreviewView>(); }

bool MagicPreviewView::init() {
  if (!PreviewPanel::init()) return false;
  setName("magicPreviewView");
  initBottomRow(3, 0, 1.4f, "0%");
  return true;
}

void MagicPreviewView::initFromGeneral(const battle::General& general, const battle::General& target,
                                       const rules::MagicInfoRow& magicConfig) {
  fillTarget(target);
  const float hp = static_cast<float>(percentOf(target.getCurrentHp(), target.getMaxHp()));
  const float mp = static_cast<float>(percentOf(target.getCurrentMp(), target.getMaxMp()));
  const battle::damgeInfo info = battle::GeneralUtils::calcMagicDamge(general, target, magicConfig);
  const std::string hit = std::to_string(battle::GeneralUtils::calcMagicHitrate(general, target, magicConfig)) + "%";
  const float pct = static_cast<float>(info.estimatedDamgePercentLimit);
  const double amount = info.estimatedDamgeLimit;
  const std::string hurtType = magicConfig.hurtType.value_or("");

  Params p;
  p.hpPercent = hp;
  p.mpPercent = mp;
  p.hitrateValueText = hit;
  if (hurtType == "subHp") {
    p.hpPercent = hp - pct;
    p.hpHurtPercent = hp;
    p.hurtValueText = whole(amount);
  } else if (hurtType == "addHp") {
    p.hpHealPercent = hp + pct;
    p.hurtText = "恢复HP";
    p.hurtColor = MapViewConst::HEAL_LABEL_COLOR;
    p.hurtValueText = whole(-amount);
    p.hitrateText = "效果";
    p.hitrateValueText = "100%";
  } else if (hurtType == "subMp") {
    p.mpPercent = mp - pct;
    p.mpHurtPercent = mp;
    p.hurtValueText = whole(amount);
  } else if (hurtType == "addMp") {
    p.mpHealPercent = mp + pct;
    p.hurtText = "恢复MP";
    p.hurtColor = MapViewConst::HEAL_LABEL_COLOR;
    p.hurtValueText = whole(-amount);
    p.hitrateText = "效果";
  } else {
    p.hurtText = magicConfig.effectDesc;
  }
  updateView(p);
}

void MagicPreviewView::updateView(const Params& params) {
  hpProgress->setPercent(params.hpPercent.value_or(0));
  healHpProgress->setPercent(params.hpHealPercent.value_or(0));
  hurtHpProgress->setPercent(params.hpHurtPercent.value_or(0));
  mpProgress->setPercent(params.mpPercent.value_or(0));
  healMpProgress->setPercent(params.mpHealPercent.value_or(0));
  hurtMpProgress->setPercent(params.mpHurtPercent.value_or(0));
  hurtLabel->setString(params.hurtText.value_or("损伤"));
  hurtLabel->setTextColor(engine::Color4B(params.hurtColor.value_or(MapViewConst::HURT_LABEL_COLOR)));
  hurtValueLabel->setVisible(params.hurtValueText.has_value());
  if (params.hurtValueText) hurtValueLabel->setString(*params.hurtValueText);
  hitrateLabel->setString(params.hitrateText.value_or("命中"));
  hitrateValueLabel->setString(params.hitrateValueText.value_or("100%"));
}

}  // namespace battlemap
