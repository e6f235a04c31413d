/*
 * Finds the claimed size by reading a few header bytes, holding no state and decoding nothing.
 * ReadPictureSize tells the format by its opening bytes, then reads a PNG at fixed offsets or
 * walks a JPEG segment by segment. PngChunksFit is a separate walk over the chunks of a PNG.
 * BigEndian does not check bounds, so whoever calls it must first know that the bytes are there.
 */
#include "imaging/picture_header.h"

#include <array>
#include <cstddef>

namespace korvane {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> kIhdr{'I', 'H', 'D', 'R'};
constexpr std::array<std::uint8_t, 4> kIend{'I', 'E', 'N', 'D'};
// A chunk: length, type, the data, then a checksum.
constexpr std::size_t kChunkFieldBytes = 4;
// Length, type and checksum: the 12 bytes a chunk takes besides its data.
constexpr std::size_t kChunkFrameBytes = 3 * kChunkFieldBytes;
// The 8 signature bytes and the 4 of the first chunk's length come before its type.
constexpr std::size_t kPngChunkTypeAt = 12;
constexpr std::size_t kPngWidthAt = 16;
constexpr std::size_t kPngHeightAt = 20;

constexpr std::uint8_t kJpegMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kTemporary = 0x01;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
// Frame headers are SOF0 to SOF15, less three markers in their range.
constexpr std::uint8_t kFirstFrame = 0xC0;
constexpr std::uint8_t kLastFrame = 0xCF;
constexpr std::uint8_t kDefineHuffmanTables = 0xC4;
constexpr std::uint8_t kJpegExtension = 0xC8;
constexpr std::uint8_t kDefineArithmeticCoding = 0xCC;
// Within a frame header, after the marker and the length: precision, height, width.
constexpr std::size_t kFrameHeightAt = 5;
constexpr std::size_t kFrameWidthAt = 7;

// Most significant byte first: 0x01 0x02 gives 258. `count` must be at most 4, or the high bytes
// are shifted out.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < count; ++k) value = (value << 8) | bytes[at + k];
  return value;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at,
                std::span<const std::uint8_t> prefix) {
  if (bytes.size() < at + prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (bytes[at + k] != prefix[k]) return false;
  }
  return true;
}

// Needs 24 bytes, up to the end of the height, and IHDR as the first chunk.
std::optional<PictureSize> PngSize(std::span<const std::uint8_t> bytes) {
  if (!StartsWith(bytes, kPngChunkTypeAt, kIhdr) ||
      bytes.size() < kPngHeightAt + kChunkFieldBytes) {
    return std::nullopt;
  }
  return PictureSize{BigEndian(bytes, kPngWidthAt, kChunkFieldBytes),
                     BigEndian(bytes, kPngHeightAt, kChunkFieldBytes)};
}

bool IsFrameHeader(std::uint8_t marker) {
  return marker >= kFirstFrame && marker <= kLastFrame && marker != kDefineHuffmanTables &&
         marker != kJpegExtension && marker != kDefineArithmeticCoding;
}

// Walks the marker segments after SOI up to the first frame header.
std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != kJpegMarker) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    // Steps one byte only, since the second 0xFF may itself begin the marker.
    if (marker == kJpegMarker) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone; the two bytes after them are no length and must not be used as
    // one.
    if (marker == kTemporary || (marker >= kFirstRestart && marker <= kLastRestart)) {
      at += 2;
      continue;
    }
    // Compressed data follows a start of scan, so the walk by lengths cannot go on.
    if (marker == kStartOfScan || marker == kStartOfImage) return std::nullopt;
    if (IsFrameHeader(marker)) {
      if (bytes.size() < at + kFrameWidthAt + 2) return std::nullopt;
      // The file holds the height before the width. A zero is passed on as claimed.
      return PictureSize{BigEndian(bytes, at + kFrameWidthAt, 2),
                         BigEndian(bytes, at + kFrameHeightAt, 2)};
    }
    // The length counts its own two bytes but not the marker: 16 moves on by 18. Even a length of
    // 0 moves on by 2, so the loop ends.
    at += 2 + BigEndian(bytes, at + 2, 2);
  }
  return std::nullopt;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes) { return StartsWith(bytes, 0, kPngSignature); }

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == kJpegMarker && bytes[1] == kStartOfImage &&
         bytes[2] == kJpegMarker;
}

bool PngChunksFit(std::span<const std::uint8_t> bytes) {
  if (!IsPng(bytes)) return false;
  std::size_t at = kPngSignature.size();
  // The subtraction cannot wrap: `at` starts within the signature checked above, and grows only by
  // chunks found to fit.
  while (bytes.size() - at >= kChunkFrameBytes) {
    const std::size_t length = BigEndian(bytes, at, kChunkFieldBytes);
    if (length > bytes.size() - at - kChunkFrameBytes) return false;
    // Comes after the length test, so IEND must fit as well. Bytes after it are not looked at.
    if (StartsWith(bytes, at + kChunkFieldBytes, kIend)) return true;
    at += kChunkFrameBytes + length;
  }
  return false;
}

std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes) {
  if (IsPng(bytes)) return PngSize(bytes);
  if (IsJpeg(bytes)) return JpegSize(bytes);
  return std::nullopt;
}

}  // namespace korvane
