/*
 * Turns marked-up text into one node per glyph, places the nodes in rows and fades them in one
 * after another. rebuild parses the text and fills sprites_ and sizes_ in step, so an index means
 * the same glyph in both; layout adds rows_ under the same index and sets the positions.
 * playFadeInAnim hides the glyphs and starts the clock that update turns into a count of glyphs to
 * start. When the last has started, followPace decides whether the stored callback gets its
 * delayed call, while playEnded cuts the whole sequence short and drops the callback.
 */
#include "ui/FadeLabel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/text/LineBreak.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "ui/Markup.h"
#include "ui/UIConst.h"

namespace ui {
namespace {

// Longer than the gap between two glyphs at the usual pace: at 15 per second about 0.2 * 15 = 3
// glyphs are fading at a time.
constexpr float kGlyphFadeTime = 0.2f;
constexpr float kEndDelay = 0.4f;
// The delayed end call is scheduled under this key, so followPace and playEnded can find and
// cancel it.
const char* const kEndKey = "fadeLabelEnd";

// The label's colour with the components the value names replaced.
engine::Color3B runColor(const engine::Color3B& base, const std::string& value) {
  // Drops what precedes the last six characters, such as "#" or an alpha pair: "#FF8000" gives
  // 255, 128, 0. A shorter value sets the leading components: "FF80" changes red and green and
  // keeps the base blue.
  const std::string six = value.size() > 6 ? value.substr(value.size() - 6) : value;
  engine::Color3B c = base;
  if (auto r = markup::hexPair(six, 0)) c.r = static_cast<std::uint8_t>(*r);
  if (auto g = markup::hexPair(six, 2)) c.g = static_cast<std::uint8_t>(*g);
  if (auto b = markup::hexPair(six, 4)) c.b = static_cast<std::uint8_t>(*b);
  return c;
}

}  // namespace

std::shared_ptr<FadeLabel> FadeLabel::create(Params params) { return engine::make<FadeLabel>(std::move(params)); }

FadeLabel::FadeLabel(Params params)
    : text_(std::move(params.text)),
      fontName_(std::move(params.fontName)),
      fontSize_(params.fontSize),
      fontColor_(params.fontColor),
      dimensions_(params.dimensions),
      callbacks_(std::move(params.callbacks)) {}

bool FadeLabel::init() {
  container_ = engine::Node::create();
  addChild(container_);
  rebuild();
  return true;
}

void FadeLabel::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  rebuild();
}

// Only the positions are worked out again; the glyph nodes stay, so a reveal in progress goes on.
void FadeLabel::setDimensions(const engine::Size& dimensions) {
  dimensions_ = dimensions;
  layout();
}

void FadeLabel::rebuild() {
  unscheduleUpdate();
  container_->removeAllChildren();
  sprites_.clear();
  sizes_.clear();
  rows_.clear();
  labelStatus_ = STATUS_START;

  for (const markup::Run& run : markup::parse(text_)) {
    // Parsing an empty string gives one such run; without this skip it would reach the "not
    // define" throw below.
    if (run.text.empty() && run.attributes.empty()) continue;  // an empty text
    std::string font = fontName_;
    float size = fontSize_;
    engine::Color3B color = fontColor_;
    if (const auto* v = run.find("fontName")) font = v->text;
    if (const auto* v = run.find("fontSize"); v && v->number && *v->number > 0) size = static_cast<float>(*v->number);
    if (const auto* v = run.find("fontColor")) color = runColor(fontColor_, v->text);
    std::function<void()> touchCallback;
    if (const auto* v = run.find("callback")) {
      const double index = v->number.value_or(0);
      // Only whole positions within the list are taken: with three callbacks "2" picks
      // callbacks_[1], while "0", "4" and "1.5" are logged and the run is shown without a touch
      // action. The range is checked before the cast to an index.
      if (index >= 1 && index <= static_cast<double>(callbacks_.size()) && index == std::floor(index)) {
        touchCallback = callbacks_[static_cast<std::size_t>(index) - 1];
      } else {
        engine::logError("FadeLabel: no callback ", v->text, " for \"", run.text, "\"");
      }
    }

    std::vector<engine::NodePtr> made;
    if (run.text.empty()) {
      const auto* image = run.find("image");
      if (!image) throw std::runtime_error("not define");
      auto sp = engine::Sprite::create(image->text);
      float scale = 1;
      if (const auto* s = run.find("scale"); s && s->number) scale = static_cast<float>(*s->number);
      sp->setScale(scale);
      // The content size does not include the node's scale, so the layout is given the scaled
      // extent.
      sizes_.push_back({sp->getContentSize().width * scale, sp->getContentSize().height * scale, 0xFFFC});
      made.push_back(sp);
    } else {
      for (const std::string& ch : markup::splitChars(run.text)) {
        if (ch == "\n") {
          // An invisible glyph one line tall, so an empty row keeps its height.
          auto lf = engine::Node::create();
          const auto m = engine::text::measureGlyph(U' ', font, size);
          sizes_.push_back({0, m.height, U'\n'});
          made.push_back(lf);
          continue;
        }
        auto label = engine::Label::create(ch, font, size);
        label->setTextColor(engine::Color4B(color));
        std::size_t at = 0;
        sizes_.push_back(
            {label->getContentSize().width, label->getContentSize().height, engine::text::nextCodepoint(ch, at)});
        made.push_back(label);
      }
    }
    for (auto& glyph : made) {
      if (touchCallback) {
        auto listener = engine::TouchListener::create();
        listener->onTouchBegan = [touchCallback](const engine::Touch&) {
          touchCallback();
          return false;
        };
        glyph->addTouchListener(listener);
      }
      container_->addChild(glyph);
      sprites_.push_back(glyph);
    }
  }
  layout();
}

void FadeLabel::layout() {
  std::vector<engine::text::WrapItem> items;
  items.reserve(sizes_.size());
  for (const GlyphSize& g : sizes_) items.push_back({g.cp, g.width, 0});
  const engine::text::Wrapped wrapped = engine::text::wrapItems(items, dimensions_.width);

  // Each glyph on the row of its line. A line feed that ends a row holding
  // anything goes to the start of the next row (an invisible glyph of no
  // width, which gives an empty row its height); one that ends an empty row
  // stays on it.
  rows_.assign(sprites_.size(), 1);
  std::vector<float> xs = wrapped.x;
  bool carried = false;  // the row of this line already holds a line feed
  for (std::size_t li = 0; li < wrapped.lines.size(); ++li) {
    const engine::text::WrapLine& line = wrapped.lines[li];
    const int row = static_cast<int>(li) + 1;
    // The line feed is left out here, as its row is decided separately below.
    const std::size_t glyphsEnd = line.lineFeed ? line.end - 1 : line.end;
    for (std::size_t i = line.first; i < glyphsEnd; ++i) rows_[i] = row;
    if (!line.lineFeed) {
      carried = false;
      continue;
    }
    const std::size_t lf = line.end - 1;
    // For "a\n\nb" the first line feed follows "a" and moves to row 2; the second finds that row
    // carrying one and moves to row 3, where "b" stands too. For "\na" the line feed has nothing
    // before it and stays on row 1, with "a" on row 2.
    const bool moves = glyphsEnd > line.first || carried;
    rows_[lf] = moves ? row + 1 : row;
    xs[lf] = moves ? 0 : xs[lf];
    carried = moves;
  }

  // Taken from the rows rather than from the wrapped lines, because a line feed at the end of the
  // text can lie one row below the last line. An empty label has no maximum to read.
  const int rowCount = sprites_.empty() ? 0 : *std::max_element(rows_.begin(), rows_.end());
  std::vector<float> heights(static_cast<std::size_t>(rowCount) + 1, 0);
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    heights[static_cast<std::size_t>(rows_[i])] = std::max(heights[static_cast<std::size_t>(rows_[i])], sizes_[i].height);
  std::vector<float> tops(heights.size(), 0);
  float sum = 0;
  // Rows count from 1, so entry 0 is unused. With rows 20 and 30 tall the tops are 0 and 20 and
  // the sum is 50; glyphs of row 2 are centred at y = -(20 + 15) = -35.
  for (std::size_t r = 1; r < heights.size(); ++r) {
    tops[r] = sum;
    sum += heights[r];
  }

  maxWidth_ = 0;
  maxHeight_ = sum;
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    const auto r = static_cast<std::size_t>(rows_[i]);
    const float cx = xs[i] + sizes_[i].width / 2;
    const float cy = -(tops[r] + heights[r] / 2);
    sprites_[i]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprites_[i]->setPosition(cx, cy);
    maxWidth_ = std::max(maxWidth_, xs[i] + sizes_[i].width);
  }
}

void FadeLabel::playFadeInAnim(float wordPerSecond, std::function<void()> callback) {
  if (sprites_.empty()) {
    labelStatus_ = STATUS_END;
    if (callback) callback();
    return;
  }
  // Starting again during a reveal drops the callback of the earlier one without calling it.
  if (labelStatus_ == STATUS_PLAYING) playEnded();
  // Written as a negation so that NaN falls back to 15 as well as zero and negative values.
  if (!(wordPerSecond > 0)) wordPerSecond = 15;
  labelStatus_ = STATUS_PLAYING;
  for (auto& g : sprites_) {
    g->stopAllActions();
    g->setOpacity(0);
  }
  elapsed_ = 0;
  total_ = static_cast<double>(sprites_.size()) / wordPerSecond;
  started_ = 0;
  endCallback_ = std::move(callback);
  scheduleUpdate();
}

void FadeLabel::update(float dt) {
  if (labelStatus_ != STATUS_PLAYING) return;
  const std::size_t n = sprites_.size();
  elapsed_ += dt;
  // The + 1 starts the first glyph on the first frame, and the last one starts when elapsed_
  // reaches total_. With 30 glyphs at 15 per second, total_ is 2: after 1 s this gives floor(29 *
  // 0.5 + 1) = 15, after 2 s 30. A long frame may overshoot, hence the cap at n; the loop then
  // starts all the glyphs it missed.
  const double k = std::floor(static_cast<double>(n - 1) * elapsed_ / total_ + 1);
  const std::size_t upTo = k >= static_cast<double>(n) ? n : static_cast<std::size_t>(k);
  for (; started_ < upTo; ++started_) sprites_[started_]->runAction(engine::FadeIn::create(kGlyphFadeTime));
  if (upTo < n) return;
  labelStatus_ = STATUS_END;
  unscheduleUpdate();
  followPace(isQuickDialog());
}

// Turning the pace off cancels the pending call but keeps endCallback_, so turning it on again
// starts a full new delay. Repeated calls with quick on leave a running delay alone.
void FadeLabel::followPace(bool quick) {
  if (labelStatus_ != STATUS_END || !endCallback_) return;
  if (!quick) {
    unschedule(kEndKey);
    return;
  }
  if (isScheduled(kEndKey)) return;
  std::weak_ptr<Node> weak = weak_from_this();
  scheduleOnce(
      [weak] {
        auto self = std::static_pointer_cast<FadeLabel>(weak.lock());
        if (!self) return;
        // Taken out of the member before it runs, so it is called once at most, and a callback
        // that starts a new reveal does not have its new endCallback_ cleared afterwards.
        auto cb = std::move(self->endCallback_);
        self->endCallback_ = nullptr;
        if (cb) cb();
      },
      kEndDelay, kEndKey);
}

void FadeLabel::playEnded() {
  labelStatus_ = STATUS_END;
  unscheduleUpdate();
  unschedule(kEndKey);
  endCallback_ = nullptr;
  for (auto& g : sprites_) {
    g->stopAllActions();
    g->setOpacity(255);
  }
}

void FadeLabel::onExit() {
  for (auto& g : sprites_) g->stopAllActions();
}

}  // namespace ui
