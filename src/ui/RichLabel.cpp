/*
 * Cuts marked-up text into runs, characters and rows, and makes one button node for each stretch
 * of a run on one row. init() calls build(), which measures the characters, lets wrapItems()
 * choose the rows and passes each stretch to addPiece(); place() then positions the results in
 * order. btns_ and records_ grow together, so one index names the same piece in both, and the
 * touch handlers and place() depend on that. Rows are chosen in measure units, while pieces are
 * set side by side by their drawn text width.
 */
#include "ui/RichLabel.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/text/LineBreak.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace ui {
namespace {

const char* const kPieceBackground = "quelt/chat/richLabelBg.png";
constexpr int kFadeTag = 0x7157;

// "RRGGBB" exactly; white otherwise.
engine::Color3B pieceColor(const markup::Run& run) {
  const auto* v = run.find("color");
  // The length check keeps out longer values, which the three pair reads alone would accept.
  // "FF8000" gives 255, 128, 0.
  if (!v || v->text.size() != 6) return engine::Color3B::white();
  auto r = markup::hexPair(v->text, 0);
  auto g = markup::hexPair(v->text, 2);
  auto b = markup::hexPair(v->text, 4);
  if (!r || !g || !b) return engine::Color3B::white();
  return {static_cast<std::uint8_t>(*r), static_cast<std::uint8_t>(*g), static_cast<std::uint8_t>(*b)};
}

// One piece: a flat button (its text does not move when pressed) over a
// nine-slice background, clicked by a press and a release inside it.
class Piece : public engine::Node {
 public:
  float textWidth = 0;
  float textHeight = 0;
  engine::TouchListenerPtr listener;
};

}  // namespace

const markup::AttrValue* RichLabel::PieceRecord::find(std::string_view name) const {
  for (const auto& [k, v] : attributes)
    if (k == name) return &v;
  return nullptr;
}

std::shared_ptr<RichLabel> RichLabel::create(Params params) { return engine::make<RichLabel>(std::move(params)); }

RichLabel::RichLabel(Params params) : params_(std::move(params)) {}

bool RichLabel::init() {
  setContentSize(1, 1);
  // Built here and not in the constructor, because addPiece() calls shared_from_this(), which
  // needs a shared_ptr that already owns the label.
  build();
  return true;
}

double RichLabel::charMeasure(const std::string& ch, float size) {
  if (ch.empty() || ch == "\n" || size <= 0) return 0;
  std::size_t pos = 0;
  const char32_t cp = engine::text::nextCodepoint(ch, pos);
  const float width = engine::text::measureGlyph(cp, "", size).width;
  return std::round(3.0 * width / size * 10000.0) / 10000.0;
}

// rowCapacity() divides by the rounded-up unit, so the width is multiplied by it here. For 280
// pixels at size 14 the unit is ceil(16 / 3) = 6 and 60 units fit, giving 360; rowCapacity() turns
// that back into 60 units, drawn 14 / 3 pixels each, 280 in all.
float RichLabel::rowWidthFitting(float pixels, float fontSize) {
  if (fontSize <= 0) return 0;
  const double unit = std::ceil((fontSize + 2) / 3.0);
  return static_cast<float>(std::floor(3.0 * pixels / fontSize) * unit);
}

int RichLabel::rowCapacity() const {
  const double unit = std::ceil((params_.fontSize + 2) / 3.0);
  if (unit <= 0) return 0;
  // The default size 14 and width 280 give floor(280 / 6) = 46 units, room for 15 characters of
  // measure 3.
  return static_cast<int>(std::floor(params_.rowWidth / unit));
}

void RichLabel::build() {
  const float s = params_.fontSize;
  const auto runs = markup::parse(params_.str);

  // Every character of every run, measured in units, broken into rows of
  // the row's capacity by the shared line-breaking rules.
  struct Char {
    std::string text;
    std::size_t run = 0;
  };
  std::vector<Char> chars;
  std::vector<engine::text::WrapItem> items;
  for (std::size_t ri = 0; ri < runs.size(); ++ri) {
    for (std::string& ch : markup::splitChars(runs[ri].text)) {
      std::size_t at = 0;
      const char32_t cp = engine::text::nextCodepoint(ch, at);
      items.push_back({cp, static_cast<float>(charMeasure(ch, s)), 0});
      chars.push_back({std::move(ch), ri});
    }
  }
  const engine::text::Wrapped wrapped = engine::text::wrapItems(items, static_cast<float>(rowCapacity()));
  std::vector<int> rowOf(chars.size(), 1);
  for (std::size_t li = 0; li < wrapped.lines.size(); ++li)
    for (std::size_t i = wrapped.lines[li].first; i < wrapped.lines[li].end; ++i) rowOf[i] = static_cast<int>(li) + 1;

  // A piece for each part of a run on one row. A line feed is no character:
  // it ends the piece before it and starts one after it, even an empty one,
  // so that an empty row keeps its height. A run without characters is one
  // empty piece where the text stands.
  std::size_t next = 0;  // the first character of the run being cut
  int row = 1;           // the row the text has reached
  for (std::size_t ri = 0; ri < runs.size(); ++ri) {
    const markup::Run& run = runs[ri];
    const int runIndex = static_cast<int>(ri) + 1;
    std::string text;
    double breadth = 0;
    bool open = true;  // a piece must be cut here even when it stays empty
    for (; next < chars.size() && chars[next].run == ri; ++next) {
      const Char& c = chars[next];
      if (c.text == "\n") {
        addPiece(run, runIndex, std::move(text), row, breadth);
        text.clear();
        breadth = 0;
        row = rowOf[next] + 1;
        open = true;
        continue;
      }
      if (rowOf[next] != row) {
        // Nothing is owed for an empty stretch here: the first character of a run may already lie
        // on a later row than the one where the run before it ended.
        if (!text.empty()) addPiece(run, runIndex, std::move(text), row, breadth);
        text.clear();
        breadth = 0;
        row = rowOf[next];
      }
      text += c.text;
      breadth += items[next].advance;
      open = false;
    }
    // A run "x" plus a line feed gets here with open still set, so after the piece "x" it leaves
    // an empty piece on the following row.
    if (open || !text.empty()) addPiece(run, runIndex, std::move(text), row, breadth);
  }
  place();
}

void RichLabel::addPiece(const markup::Run& run, int runIndex, std::string text, int row, double breadth) {
  const float s = params_.fontSize;
  PieceRecord rec;
  rec.attributes = run.attributes;
  rec.font = params_.font;
  rec.size = s;
  rec.text = std::move(text);
  rec.row = row;
  rec.breadth = breadth;
  rec.run = runIndex;
  const auto* number = run.find("number");
  // The attribute counts only when its value is a number: number=7 gives 7, while number=a in the
  // third run gives 3.
  rec.number = number && number->number ? *number->number : runIndex;

  auto piece = engine::make<Piece>();
  const float unit = std::floor((s + 2) / 3);
  // The button gets floor((s + 2) / 3) pixels per unit: at size 14, two characters of measure 3
  // make 6 x 5 = 30. place() goes by textWidth instead, so this width sets the background and the
  // click area, not where the next piece starts.
  const engine::Size size(static_cast<float>(unit * breadth), s);
  piece->setContentSize(size);
  piece->setAnchorPoint(engine::Vec2::anchorTopLeft());
  piece->setCascadeOpacityEnabled(true);

  auto bg = engine::Scale9Sprite::create(kPieceBackground);
  bg->setAnchorPoint(engine::Vec2::anchorBottomLeft());
  bg->setPreferredSize(size);
  bg->setPosition(0, 0);
  piece->addChild(bg);

  const auto* image = run.find("image");
  if (image) {
    const auto m = engine::text::measureText(rec.text, params_.font, s);
    piece->textWidth = m.width;
    piece->textHeight = m.height;
    auto sp = engine::Sprite::create(image->text);
    // Top-left corner at (0, -4) of the button, just under its bottom edge.
    sp->setAnchorPoint(engine::Vec2::anchorTopLeft());
    sp->setPosition(0, -4);
    const engine::Size is = sp->getContentSize();
    if (is.width > 0 && is.height > 0) sp->setScale(m.width / is.width, s / is.height);
    piece->addChild(sp, 1);
    sp->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5f, engine::Vec2(0, 2)), engine::MoveBy::create(0.5f, engine::Vec2(0, -2)))));
  } else {
    auto label = engine::Label::create(rec.text, params_.font, s);
    label->setTextColor(engine::Color4B(pieceColor(run)));
    label->setAnchorPoint(engine::Vec2::anchorTopLeft());
    label->setPosition(0, s);
    piece->addChild(label, 1);
    piece->textWidth = label->getContentSize().width;
    piece->textHeight = label->getContentSize().height;
  }
  // place() steps down by the textHeight of the piece before a row change, so an empty piece
  // borrows the height of a space to keep its blank row open.
  if (rec.text.empty()) piece->textHeight = engine::text::measureGlyph(U' ', params_.font, s).height;

  // Clickable only while a listener is set, so a label nobody listens to
  // leaves its touches to what lies beneath.
  auto listener = engine::TouchListener::create();
  // The label owns the piece, the piece its listener, and the listener these handlers, so strong
  // references here would keep them all alive for good.
  std::weak_ptr<Node> weakPiece = piece;
  auto weakSelf = std::weak_ptr<RichLabel>(std::static_pointer_cast<RichLabel>(shared_from_this()));
  const std::size_t index = records_.size();
  listener->onTouchBegan = [weakSelf](const engine::Touch&) {
    auto self = weakSelf.lock();
    return self && self->callback_;
  };
  listener->onTouchEnded = [weakSelf, weakPiece, index](const engine::Touch& t) {
    auto self = weakSelf.lock();
    auto p = weakPiece.lock();
    if (!self || !p || !self->callback_ || index >= self->records_.size()) return;
    const engine::Size& cs = p->getContentSize();
    if (!engine::Rect(0, 0, cs.width, cs.height).containsPoint(p->convertToNodeSpace(t.getLocation()))) return;
    // Function and record are copied, so both stay valid during the call even if the callback sets
    // another listener.
    auto cb = self->callback_;
    const PieceRecord rec = self->records_[index];
    cb(p, rec);
  };
  listener->setSwallowTouches(static_cast<bool>(callback_));
  piece->listener = listener;
  piece->addTouchListener(listener);

  addChild(piece);
  btns_.push_back(piece);
  records_.push_back(std::move(rec));
}

void RichLabel::place() {
  float x = 0;
  float y = 0;
  for (std::size_t i = 0; i < btns_.size(); ++i) {
    if (i > 0) {
      const auto* prev = static_cast<Piece*>(btns_[i - 1].get());
      if (records_[i].row == records_[i - 1].row) {
        x += prev->textWidth;
      } else {
        // A new row starts below the last piece of the row before it, by that piece's height plus
        // rowSpace: a height of 18 with -4 moves down 14. y counts downwards here and is negated
        // when the position is set.
        x = 0;
        y += prev->textHeight + params_.rowSpace;
      }
    }
    btns_[i]->setPosition(x, -y);
  }
}

void RichLabel::setClilckEventListener(ClickListener callback) {
  callback_ = std::move(callback);
  // Pieces built earlier took their swallowing from the callback of that moment, so each is told
  // again; an empty callback lets the touches through.
  for (auto& b : btns_) static_cast<Piece*>(b.get())->listener->setSwallowTouches(static_cast<bool>(callback_));
}

void RichLabel::startFadeOut(float time) {
  for (auto& b : btns_) {
    // Drops an earlier fade by its tag, so that two fades do not drive the same opacity.
    b->stopAllActionsByTag(kFadeTag);
    b->setOpacity(0);
    auto fade = engine::FadeIn::create(time);
    fade->setTag(kFadeTag);
    b->runAction(fade);
  }
}

void RichLabel::stopFadeOut() {
  for (auto& b : btns_) {
    b->stopAllActions();
    b->setOpacity(255);
  }
}

void RichLabel::onExit() { stopFadeOut(); }

}  // namespace ui
