#include "ui/RichLabel.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace ui {
namespace {

constexpr double kEps = 1e-9;
const char* const kPieceBackground = "quelt/chat/richLabelBg.png";
constexpr int kFadeTag = 0x7157;

// "RRGGBB" exactly; white otherwise.
engine::Color3B pieceColor(const markup::Run& run) {
  const auto* v = run.find("color");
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

int RichLabel::rowCapacity() const {
  const double unit = std::ceil((params_.fontSize + 2) / 3.0);
  if (unit <= 0) return 0;
  return static_cast<int>(std::floor(params_.rowWidth / unit));
}

void RichLabel::build() {
  const float s = params_.fontSize;
  const double capacity = rowCapacity();
  const auto runs = markup::parse(params_.str);

  int row = 1;
  double used = 0;  // U: the measure already on the current row
  for (std::size_t ri = 0; ri < runs.size(); ++ri) {
    const markup::Run& run = runs[ri];
    const int runIndex = static_cast<int>(ri) + 1;
    const std::vector<std::string> chars = markup::splitChars(run.text);
    std::vector<double> m(chars.size());
    double total = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      m[i] = charMeasure(chars[i], s);
      total += m[i];
    }

    std::size_t start = 0;
    if (used > 0) {
      if (total <= capacity - used + kEps) {
        addPiece(run, runIndex, run.text, row, total);
        used += total;
        continue;
      }
      std::string taken;
      double takenMeasure = 0;
      while (start < chars.size() && used + takenMeasure + m[start] <= capacity + kEps) {
        taken += chars[start];
        takenMeasure += m[start];
        ++start;
      }
      if (!taken.empty()) addPiece(run, runIndex, taken, row, takenMeasure);
      ++row;
      used = 0;
    }

    std::string pending;
    double pendingMeasure = 0;
    for (std::size_t i = start; i < chars.size(); ++i) {
      const bool lineFeed = chars[i] == "\n";
      if (!lineFeed && used + m[i] <= capacity + kEps) {
        pending += chars[i];
        pendingMeasure += m[i];
        used += m[i];
        continue;
      }
      if (!lineFeed && pending.empty() && used == 0) {
        // A character wider than a whole row stands alone on its row.
        pending = chars[i];
        pendingMeasure = m[i];
        used = m[i];
        continue;
      }
      addPiece(run, runIndex, pending, row, pendingMeasure);
      ++row;
      used = m[i];
      if (lineFeed) {
        pending.clear();
        pendingMeasure = 0;
      } else {
        pending = chars[i];
        pendingMeasure = m[i];
      }
    }
    addPiece(run, runIndex, pending, row, pendingMeasure);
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
  rec.number = number && number->number ? *number->number : runIndex;

  auto piece = engine::make<Piece>();
  const float unit = std::floor((s + 2) / 3);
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
  if (rec.text.empty()) piece->textHeight = engine::text::measureGlyph(U' ', params_.font, s).height;

  // Clickable only while a listener is set, so a label nobody listens to
  // leaves its touches to what lies beneath.
  auto listener = engine::TouchListener::create();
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
        x = 0;
        y += prev->textHeight + params_.rowSpace;
      }
    }
    btns_[i]->setPosition(x, -y);
  }
}

void RichLabel::setClilckEventListener(ClickListener callback) {
  callback_ = std::move(callback);
  for (auto& b : btns_) static_cast<Piece*>(b.get())->listener->setSwallowTouches(static_cast<bool>(callback_));
}

void RichLabel::startFadeOut(float time) {
  for (auto& b : btns_) {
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
