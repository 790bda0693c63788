/*
 * Finds a picture's pixel size by looking at the leading bytes of its PNG or JPEG data, without
 * decoding any pixels. A file name is resolved through the FileUtils search paths, a bounded
 * prefix is read, and the bytes go to the PNG reader first and then to the JPEG one. Both readers
 * check the length before they index, so short data gives no size instead of a read past the end.
 */
#include "engine/ImageSize.h"

#include <fstream>

#include "engine/FileUtils.h"

namespace engine {

namespace {

constexpr std::size_t kHeaderBytes = 64 * 1024;

// Callers must make sure that at + 1 is inside the buffer. The high byte comes first: 0x01 0x40
// gives 320.
std::uint32_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 8) | b[at + 1];
}
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

std::optional<Size> pngSize(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The height ends at byte 23, so 24 bytes cover every index used below.
  if (b.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  const std::uint32_t w = be32(b, 16), h = be32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return Size(static_cast<float>(w), static_cast<float>(h));
}

// Walks the JPEG markers up to the first frame header (SOF0..SOF15 but the
// table markers DHT, JPG and DAC that share the range).
std::optional<Size> jpegSize(const std::vector<std::uint8_t>& b) {
  // Four bytes are the start marker plus one more marker; the loop needs as many from each
  // position for a marker and its length.
  if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xff) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone, so the next two bytes are another marker and must not be read as
    // a length.
    if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // the image data before any frame header
    const std::uint32_t length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // The length counts its own two bytes, one of precision, two of height and two of width,
      // which makes 7. The width's last byte is at + 8, hence the 9.
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      const std::uint32_t h = be16(b, at + 5), w = be16(b, at + 7);
      if (w == 0 || h == 0) return std::nullopt;
      return Size(static_cast<float>(w), static_cast<float>(h));
    }
    // The length leaves out the two marker bytes. A segment at 2 with length 16 ends at 20, where
    // the next marker must start.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> imageSizeFromHeader(const std::vector<std::uint8_t>& bytes) {
  if (auto s = pngSize(bytes)) return s;
  return jpegSize(bytes);
}

std::optional<Size> imageFileSize(const std::string& path) {
  const std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(kHeaderBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Cut to what was really read, or the zero padding of a shorter file would be parsed as data.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return imageSizeFromHeader(bytes);
}

}  // namespace engine
