#pragma once
// The attack and strategy previews: a small panel beside a target that shows
// what an attack or a strategy of the acting unit would do to it — the
// target's name, profession and level, its HP and MP with the expected loss
// or gain marked on the bars, the expected amount and the hit chance.
//
// Both are the basic unit panel (4 x 2 cells, a translucent black
// background, the name in the side colour, a profession-and-level text, and
// an HP and an MP row with three bars laid on one another: the value bar on
// top, the hurt bar and the heal bar beneath) with a bottom row of four
// texts: the amount caption and value, the hit caption and value.
//
// The hurt bar, reaching further than the value bar, shows what the action
// would take; the heal bar shows how far it would fill the bar.
#include <memory>
#include <optional>
#include <string>

#include "battle/General.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "rules/MagicInfo.h"

namespace battlemap {

// One bar of the panel: the share `percent` (0..100) of its width filled.
class PreviewBar : public engine::Node {
 public:
  static std::shared_ptr<PreviewBar> create(float width, float height, const engine::Color4F& color);
  PreviewBar(float width, float height, engine::Color4F color);
  bool init() override;
  // Kept within 0..100.
  void setPercent(float percent);
  float getPercent() const { return percent_; }

 private:
  engine::Color4F color_;
  float percent_ = 0;
  engine::DrawNodePtr fill_;
};
using PreviewBarPtr = std::shared_ptr<PreviewBar>;

class PreviewPanel : public engine::Node {
 public:
  static constexpr float WIDTH = 192;
  static constexpr float HEIGHT = 96;

  bool init() override;
  // The name, coloured by side: player red, enemy blue, friend orange.
  void setNameString(const std::string& name, std::string_view side);
  // Name, profession and level, the HP and MP texts of the target.
  void fillTarget(const battle::General& target);

  engine::LabelPtr nameLabel, armyTypeLabel;
  engine::NodePtr hpNode, mpNode;
  PreviewBarPtr hpProgress, hurtHpProgress, healHpProgress;
  PreviewBarPtr mpProgress, hurtMpProgress, healMpProgress;
  engine::LabelPtr hpLabel, mpLabel;
  // The bottom row.
  engine::LabelPtr hurtLabel, hurtValueLabel, hitrateLabel, hitrateValueLabel;

 protected:
  // The four bottom texts: the amount caption at x (anchored by its x part),
  // the amount value, the hit caption and the hit value centred at the given
  // multiples of a cell.
  void initBottomRow(float captionX, float captionAnchorX, float valueCells, const std::string& hitValue);
};

class AttackPreviewView : public PreviewPanel {
 public:
  static std::shared_ptr<AttackPreviewView> create();
  bool init() override;
  // An attack of `general` on `target`: one physical damage record (it draws
  // its own random numbers) and the physical hit percent.
  void initFromGeneral(const battle::General& general, const battle::General& target);
};

class MagicPreviewView : public PreviewPanel {
 public:
  // What updateView sets; each field optional.
  struct Params {
    std::optional<float> hpPercent, hpHealPercent, hpHurtPercent;
    std::optional<float> mpPercent, mpHealPercent, mpHurtPercent;
    std::optional<std::string> hurtText;            // "损伤" when absent
    std::optional<engine::Color3B> hurtColor;       // the hurt colour when absent
    std::optional<std::string> hurtValueText;       // the value is hidden when absent
    std::optional<std::string> hitrateText;         // "命中" when absent
    std::optional<std::string> hitrateValueText;    // "100%" when absent
  };

  static std::shared_ptr<MagicPreviewView> create();
  bool init() override;
  // The strategy `magicConfig` of `general` on `target`, by its hurt type.
  void initFromGeneral(const battle::General& general, const battle::General& target,
                       const rules::MagicInfoRow& magicConfig);
  void updateView(const Params& params);
};

}  // namespace battlemap
