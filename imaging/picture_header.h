#pragma once

// The size a JPEG or PNG file claims in its header, read without decoding, so
// that a picture can be refused before the decoder allocates for it.

#include <cstdint>
#include <optional>
#include <span>

namespace korvane {

struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// The width and height that `bytes` claim: from the first frame header (SOF)
// of a JPEG, the one its decoder uses, or from the IHDR chunk of a PNG.
// Nothing when `bytes` are neither, or end before the size.
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);

// Whether `bytes` are a PNG whose every chunk, up to IEND, lies within them.
// The PNG decoder allocates what a chunk claims before reading it, so a small
// file with a chunk that claims more than it holds could cost any memory.
bool PngChunksFit(std::span<const std::uint8_t> bytes);

// Whether `bytes` start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

// Whether `bytes` start as a JPEG does: its start-of-image marker, then the
// next marker.
bool IsJpeg(std::span<const std::uint8_t> bytes);

}  // namespace korvane
