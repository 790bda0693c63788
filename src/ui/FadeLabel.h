#pragma once
// The typewriter label: its text laid out glyph by glyph (one text label per
// character, one sprite per image run) in a wrap box, its rows broken by the
// rules of engine/text/LineBreak.h, revealed one glyph after another at a
// number of characters per second.
//
// The text takes the markup of ui/Markup.h with these attributes per run:
// fontName, fontSize, fontColor (the value's last six characters as RRGGBB; a
// pair that is not hexadecimal keeps that component of the label's colour),
// callback (position from 1 in the label's callbacks, called once per touch
// on the run's glyphs), image (a picture shown as one glyph when the run's
// text is empty) and scale (of that picture). A run with neither text nor
// image is an error ("not define").
//
// The label's origin is the text's top-left corner; rows go downward.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace ui {

class FadeLabel : public engine::Node {
 public:
  enum Status { STATUS_START = 1, STATUS_PLAYING = 2, STATUS_END = 3 };

  struct Params {
    std::string text;
    std::string fontName;
    float fontSize = 16;
    engine::Color3B fontColor = engine::Color3B::white();
    engine::Size dimensions;  // 0 x 0: no wrapping
    std::vector<std::function<void()>> callbacks;
  };

  static std::shared_ptr<FadeLabel> create(Params params);

  explicit FadeLabel(Params params);
  bool init() override;

  // Nothing when the text is unchanged; otherwise a new layout, fully visible.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setDimensions(const engine::Size& dimensions);
  // The extent of the last layout; (0, 0) before any.
  engine::Size getLabelSize() const { return {maxWidth_, maxHeight_}; }

  // Reveals the glyphs at `wordPerSecond` characters per second. At the end,
  // with "QuickDialog" on, `callback` runs 0.4 s later; with it off the label
  // never calls it.
  void playFadeInAnim(float wordPerSecond = 15, std::function<void()> callback = nullptr);
  bool isRunningAmim() const { return labelStatus_ == STATUS_PLAYING; }
  // Once the reveal has ended, the label follows a change of "QuickDialog":
  // quick, it calls back 0.4 s later (if it has not yet); not, it waits.
  void followPace(bool quick);
  // Every glyph fully visible at once; the reveal stops and the label will
  // not call back.
  void playEnded();
  Status getStatus() const { return labelStatus_; }

  // The glyphs in text order (line feeds included, as invisible glyphs).
  const std::vector<engine::NodePtr>& getSprites() const { return sprites_; }
  // The row of each glyph (from 1).
  const std::vector<int>& getGlyphRows() const { return rows_; }

  void update(float dt) override;
  void onExit() override;

 private:
  struct GlyphSize {
    float width = 0;
    float height = 0;
    char32_t cp = 0;  // the character it shows (U+FFFC for a picture)
  };
  void rebuild();
  void layout();

  std::string text_;
  std::string fontName_;
  float fontSize_;
  engine::Color3B fontColor_;
  engine::Size dimensions_;
  std::vector<std::function<void()>> callbacks_;

  engine::NodePtr container_;
  std::vector<engine::NodePtr> sprites_;
  std::vector<GlyphSize> sizes_;
  std::vector<int> rows_;
  Status labelStatus_ = STATUS_START;
  float maxWidth_ = 0;
  float maxHeight_ = 0;

  // The reveal in progress.
  double elapsed_ = 0;
  double total_ = 0;
  std::size_t started_ = 0;
  std::function<void()> endCallback_;
};

using FadeLabelPtr = std::shared_ptr<FadeLabel>;

}  // namespace ui
