#pragma once

// The pictures the composition draws with: the two canvases, four star icons,
// three sets of pre-cut attribute labels and the fill colour. One ImageAssets
// is owned by whoever shows the weapon; a roll reloads it from the nine files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>
#include <optional>
#include <span>
#include <string>

#include "model/tables.h"

namespace korvane {

inline constexpr const char* kPanelFile = "ZEP_EXTRACT.jpg";
inline constexpr const char* kPropertyFile = "ZEP_PROPSHOW.jpg";
inline constexpr std::array<const char*, 3> kLabelSourceFiles{"Source1.jpg", "Source2.jpg",
                                                              "Source3.jpg"};
// Indexed by StarGrade, Iron to Gold.
inline constexpr std::array<const char*, 4> kStarIconFiles{
    "IronStar23X23.jpg", "CopperStar23X23.jpg", "SilverStar23X23.jpg", "GoldStar23X23.jpg"};
inline constexpr std::array<const char*, 9> kAssetFiles{
    kPanelFile,         kPropertyFile,       "Source1.jpg",         "Source2.jpg",
    "Source3.jpg",      "IronStar23X23.jpg", "CopperStar23X23.jpg", "SilverStar23X23.jpg",
    "GoldStar23X23.jpg"};

// Label set 1 stands beside green text, set 2 beside yellow, set 3 beside red.
inline constexpr int kLabelSetCount = 3;
inline constexpr int kLabelCellSize = 16;
// The panel pixel whose colour fills every area the composition clears.
inline constexpr int kBackgroundSampleRow = 132;
inline constexpr int kBackgroundSampleColumn = 11;

// No asset comes near these: a file beyond them is refused from its header or
// its size before anything is decoded, which bounds the memory of a roll.
inline constexpr std::int64_t kMaxAssetSide = 1024;  // pixels across or down
inline constexpr std::uintmax_t kMaxAssetFileBytes = 16u << 20;

using LabelSet = std::array<cv::Mat, kAttributeCount>;
using MessageFunction = std::function<void(const std::string&)>;

struct ImageAssets {
  cv::Mat panel;                     // attribute panel canvas, from "ZEP_EXTRACT.jpg"
  cv::Mat property;                  // luck line and star list canvas, from "ZEP_PROPSHOW.jpg"
  std::array<cv::Mat, 4> starIcons;  // indexed by StarGrade
  std::array<LabelSet, kLabelSetCount> labelSets;
  cv::Vec3b background{0, 0, 0};  // blue, green, red
};

// One asset file as read: the picture, or empty with the reason when the file
// exists but cannot serve (no reason for a missing file).
struct AssetRead {
  cv::Mat picture;  // 8-bit, three channels, blue, green, red
  std::optional<std::string> problem;
};

// Decodes the bytes of an asset file. Only a JPEG or a PNG whose header claims
// at most kMaxAssetSide pixels either way, and a PNG only when each of its
// chunks lies within the file, is decoded: so the decoder never allocates far
// beyond the file and the picture. Anything else, and any file the decoder
// refuses, comes back empty with the reason. Never throws on what the bytes
// hold.
AssetRead DecodeAsset(std::span<const std::uint8_t> bytes);

// Rereads all nine files from `directory` and rebuilds every member; a file
// that is missing or cannot be decoded leaves its member empty. Shows "ERROR"
// when the property picture did not load. Never reads outside a picture: a
// panel too small to sample leaves the background black, a source too small
// for a band leaves that strip empty, and everything skipped, missing or
// undecodable apart from a missing property picture is reported, with the
// reason, in one further message. All members are replaced together once
// every file is read, so a failure part way leaves `assets` as it was.
void LoadImageAssets(ImageAssets& assets, const std::filesystem::path& directory,
                     const MessageFunction& showMessage);

// Cuts the twelve name strips out of one source picture: attribute i from rows
// 5 + 32i to 20 + 32i and columns 5 to 4 + 16n (n its label width). Each strip
// is a copy. A band that lies outside the source leaves its strip empty.
// Returns true when all twelve were cut.
bool CutLabelStrips(const cv::Mat& source, LabelSet& labels);

// The panel's pixel at row 132, column 11, or nothing when the panel is not an
// 8-bit three-channel picture that large.
std::optional<cv::Vec3b> SampleBackgroundColour(const cv::Mat& panel);

// Where the assets are: the current directory when it holds "ZEP_PROPSHOW.jpg"
// or "ZEP_EXTRACT.jpg", else <executableDir>/assets, else
// <executableDir>/../share/korvane/assets; the current directory again when
// none of them does, so the loader names the files missing where the user is.
std::filesystem::path FindAssetDirectory(const std::filesystem::path& executableDir);

}  // namespace korvane
