/*
 * Splits text with bracketed tags into a flat list of runs, each with its attributes, and supplies
 * the character and hex helpers for showing them. parse walks from bracket to bracket: text
 * outside tags becomes plain runs, and a tag with attributes takes the text up to its closing tag.
 * Tags inside a run are not parsed but stay in its text.
 */
#include "ui/Markup.h"

#include <algorithm>

namespace ui::markup {
namespace {

// Signs, exponents and blanks are refused, so "-1" stays text without a number; a lone "." fails
// for want of a digit.
bool isNumberText(std::string_view v) {
  if (v.empty()) return false;
  bool digit = false;
  for (char c : v) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.') {
      return false;
    }
  }
  return digit;
}

AttrValue makeValue(std::string_view v) {
  AttrValue out;
  out.text = std::string(v);
  if (isNumberText(v)) {
    try {
      out.number = std::stod(out.text);
    } catch (...) {
      // "1.2.3" is made of digits and dots but is no number we can read.
      out.number = std::nullopt;
    }
  }
  return out;
}

// An opening tag: a bracketed group whose second character is not "/".
bool holdsOpeningTag(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find('[', at)) != std::string_view::npos) {
    const std::size_t close = text.find(']', at + 1);
    if (close == std::string_view::npos) return false;
    // "[]" counts as an opening tag too, and testing for it first keeps the look at the next
    // character inside the group.
    if (close == at + 1 || text[at + 1] != '/') return true;
    at = close + 1;
  }
  return false;
}

void pushPlain(std::vector<Run>& runs, std::string_view text) {
  if (text.empty()) return;
  Run r;
  r.text = std::string(text);
  runs.push_back(std::move(r));
}

}  // namespace

// With a repeated name the first one wins. The pointer leads into attributes, so it is valid only
// while the run lives and the list is unchanged.
const AttrValue* Run::find(std::string_view name) const {
  for (const auto& [k, v] : attributes)
    if (k == name) return &v;
  return nullptr;
}

std::vector<Run> parse(std::string_view text) {
  std::vector<Run> runs;
  // Without an opening tag the text is one run exactly as it stands, brackets included; an empty
  // text gives one empty run.
  if (!holdsOpeningTag(text)) {
    Run r;
    r.text = std::string(text);
    runs.push_back(std::move(r));
    return runs;
  }
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const std::size_t lb = text.find('[', i);
    if (lb == std::string_view::npos) {
      pushPlain(runs, text.substr(i));
      break;
    }
    pushPlain(runs, text.substr(i, lb - i));
    const std::size_t rb = text.find(']', lb + 1);
    if (rb == std::string_view::npos) {
      pushPlain(runs, text.substr(lb));
      break;
    }
    const std::string_view inner = text.substr(lb + 1, rb - lb - 1);
    i = rb + 1;
    if (!inner.empty() && inner[0] == '/') continue;                   // a stray closing tag
    if (inner.find('=') == std::string_view::npos) continue;           // not a run
    Run run;
    std::size_t p = 0;
    // Attributes are split at blanks, so a value cannot hold one; a doubled blank gives an empty
    // token, which is ignored. Only the first "=" separates: "a=b=c" gives a the value "b=c".
    while (p <= inner.size()) {
      std::size_t blank = inner.find(' ', p);
      if (blank == std::string_view::npos) blank = inner.size();
      const std::string_view token = inner.substr(p, blank - p);
      const std::size_t eq = token.find('=');
      if (eq != std::string_view::npos && eq > 0)
        run.attributes.emplace_back(std::string(token.substr(0, eq)), makeValue(token.substr(eq + 1)));
      p = blank + 1;
    }
    if (run.attributes.empty()) continue;  // "[=x]": no name to close it by
    // The first attribute names the closing tag: "[fontSize=20 scale=2]" ends at "[/fontSize]". If
    // that is missing, the run takes the rest of the text.
    const std::string closing = "[/" + run.attributes.front().first + "]";
    const std::size_t end = text.find(closing, i);
    if (end == std::string_view::npos) {
      run.text = std::string(text.substr(i));
      i = n;
    } else {
      run.text = std::string(text.substr(i, end - i));
      i = end + closing.size();
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

std::size_t charLength(unsigned char lead) {
  if (lead >= 1 && lead <= 127) return 1;
  if (lead >= 192 && lead <= 223) return 2;
  if (lead >= 224 && lead <= 239) return 3;
  if (lead >= 240 && lead <= 247) return 4;
  // Zero, continuation bytes and invalid lead bytes count as one byte, so splitChars moves on
  // whatever the input.
  return 1;
}

std::vector<std::string> splitChars(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // A character cut off at the end of the text yields just the bytes that are left.
    const std::size_t len = std::min(charLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.emplace_back(text.substr(i, len));
    i += len;
  }
  return out;
}

// Each digit shifts the earlier one up four bits: "1F" gives 1, then 16 + 15 = 31. A pair that
// runs past the end gives no value, like one with a wrong character.
std::optional<unsigned> hexPair(std::string_view s, std::size_t at) {
  if (at + 2 > s.size()) return std::nullopt;
  unsigned v = 0;
  for (std::size_t k = at; k < at + 2; ++k) {
    const char c = s[k];
    v <<= 4;
    if (c >= '0' && c <= '9') {
      v |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      v |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return v;
}

}  // namespace ui::markup
