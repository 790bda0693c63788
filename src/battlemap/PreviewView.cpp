/*
 * Builds the two preview panels and turns damage estimates into bar lengths and label texts. Each
 * init runs the basic panel's init, then adds the bottom row, whose labels the later fill calls
 * dereference, so init has to succeed first. A fill call shows the target's own figures and uses
 * the acting unit just for the estimates. The attack panel writes to its widgets directly, while
 * the strategy panel collects its values in a Params that updateView applies. Panels can be filled
 * again and again, so each fill must also reset what the previous one marked.
 */
#include "battlemap/PreviewView.h"

#include <cmath>
#include <utility>

#include "battle/GeneralUtils.h"
#include "battle/MapConst.h"
#include "battlemap/MapViewConst.h"
#include "ui/UIConst.h"

namespace battlemap {

namespace {

constexpr float kCell = battle::MapConst::BLOCK_WIDTH;

// Text is centred vertically on y, and anchorX decides which point of it sits at x: 0.5 its
// middle, 0 its left edge.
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

}  // namespace

void PreviewView::initBottomRow(float captionX, float captionAnchorX, float valueCells, const std::string& hitValue) {
  const float y = panelHeight() * 0.15f;
  hurtLabel = makeLabel("损伤", MapViewConst::HURT_LABEL_COLOR, captionX, y, captionAnchorX);
  // The "100" here and hitValue below are starting texts; the fill calls replace them.
  hurtValueLabel = makeLabel("100", MapViewConst::NORMAL_LABEL_COLOR, kCell * valueCells, y);
  hitrateLabel = makeLabel("命中", MapViewConst::HITRATE_LABEL_COLOR, kCell * 2.2f, y);
  hitrateValueLabel = makeLabel(hitValue, ui::FontWhiteColor, kCell * 3, y);
  for (const auto& l : {hurtLabel, hurtValueLabel, hitrateLabel, hitrateValueLabel}) addChild(l);
}

// ---- attack preview ------------------------------------------------------------------------------

std::shared_ptr<AttackPreviewView> AttackPreviewView::create() { return engine::make<AttackPreviewView>(); }

bool AttackPreviewView::init() {
  if (!GeneralViewBasic::init()) return false;
  setName("attackPreviewView");
  initBottomRow(kCell * 0.5f, 0.5f, 1.2f, "100%");
  return true;
}

void AttackPreviewView::initFromGeneral(const battle::General& general, const battle::General& target) {
  fillBasic(target);
  const double hp = percentOf(target.getCurrentHp(), target.getMaxHp());
  const double mp = percentOf(target.getCurrentMp(), target.getMaxMp());
  const std::optional<battle::damgeInfo> info = battle::GeneralUtils::calcAttackDamge(&general, &target);
  // Without a damage record the loss is 0 and the HP branch runs, so both HP bars end at the same
  // point and the amount reads 0.
  const double pct = info ? info->estimatedDamgePercentLimit : 0;
  if (info && info->type == "mp") {
    mpProgress->setPercent(static_cast<float>(mp - pct));
    hurtMpProgress->setPercent(static_cast<float>(mp));
    hpProgress->setPercent(static_cast<float>(hp));
    hurtHpProgress->setPercent(0);
  } else {
    // The value bar stops at what would remain and the hurt bar at the present level: with 80 % HP
    // and a 30 % loss they are 50 and 80, and the stretch between them is the loss.
    hpProgress->setPercent(static_cast<float>(hp - pct));
    hurtHpProgress->setPercent(static_cast<float>(hp));
    mpProgress->setPercent(static_cast<float>(mp));
    // Clears the mark an earlier MP-damaging preview may have left on this panel.
    hurtMpProgress->setPercent(0);
  }
  hurtValueLabel->setString(whole(info ? info->estimatedDamgeLimit : 0));
  hitrateValueLabel->setString(std::to_string(battle::GeneralUtils::calcAttackHitrate(general, target)) + "%");
}

// ---- strategy preview -------------------------------------------------------------------------------

std::shared_ptr<MagicPreviewView> MagicPreviewView::create() { return engine::make<MagicPreviewView>(); }

bool MagicPreviewView::init() {
  if (!GeneralViewBasic::init()) return false;
  setName("magicPreviewView");
  // The 3 is a plain coordinate, not a number of cells. With anchor 0 the caption grows only to
  // the right, so longer texts such as "恢复HP" keep their left edge in place.
  initBottomRow(3, 0, 1.4f, "0%");
  return true;
}

void MagicPreviewView::initFromGeneral(const battle::General& general, const battle::General& target,
                                       const rules::MagicInfoRow& magicConfig) {
  fillBasic(target);
  const float hp = percentOf(target.getCurrentHp(), target.getMaxHp());
  const float mp = percentOf(target.getCurrentMp(), target.getMaxMp());
  const battle::damgeInfo info = battle::GeneralUtils::calcMagicDamge(general, target, magicConfig);
  const std::string hit = std::to_string(battle::GeneralUtils::calcMagicHitrate(general, target, magicConfig)) + "%";
  const float pct = static_cast<float>(info.estimatedDamgePercentLimit);
  const double amount = info.estimatedDamgeLimit;
  const std::string hurtType = magicConfig.hurtType.value_or("");

  // Starts empty on each call; a field no branch sets takes updateView's default.
  Params p;
  p.hpPercent = hp;
  p.mpPercent = mp;
  // Set ahead of the branches so that one of them can replace it, as addHp does with a fixed 100%.
  p.hitrateValueText = hit;
  if (hurtType == "subHp") {
    p.hpPercent = hp - pct;
    p.hpHurtPercent = hp;
    p.hurtValueText = whole(amount);
  } else if (hurtType == "addHp") {
    p.hpHealPercent = hp + pct;
    p.hurtText = "恢复HP";
    p.hurtColor = MapViewConst::HEAL_LABEL_COLOR;
    // The sign is flipped before rounding down, so an estimate of -30 is shown as 30.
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
    // Other hurt types mark no loss or gain on the bars, and with no hurtValueText the amount is
    // hidden.
    p.hurtText = magicConfig.effectDesc;
  }
  updateView(p);
}

// Writes every bar, even for absent fields, so a heal mark from one strategy does not stay for the
// next.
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
  // When the value is absent the label keeps its old text, which the line above hides.
  if (params.hurtValueText) hurtValueLabel->setString(*params.hurtValueText);
  hitrateLabel->setString(params.hitrateText.value_or("命中"));
  hitrateValueLabel->setString(params.hitrateValueText.value_or("100%"));
}

}  // namespace battlemap
