#include "imaging/image_assets.h"

#include <opencv2/imgcodecs.hpp>
#include <system_error>
#include <vector>

namespace korvane {

namespace {

constexpr int kBandPitch = 32;
constexpr int kBandOffset = 5;

// A missing file reads as an empty picture; asking the decoder only for files
// that exist keeps its warnings off the console.
cv::Mat ReadColour(const std::filesystem::path& directory, const char* name) {
  const std::filesystem::path file = directory / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  return cv::imread(file.string(), cv::IMREAD_COLOR);
}

cv::Rect LabelBand(int attribute) {
  const int width = kLabelCellSize * AttributeTable[attribute].labelWidth;
  return {kBandOffset, kBandOffset + kBandPitch * attribute, width, kLabelCellSize};
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Appends the name of every file that did not load.
void LoadStarIcons(ImageAssets& assets, const std::filesystem::path& directory,
                   std::vector<std::string>& skipped) {
  for (std::size_t g = 0; g < kStarIconFiles.size(); ++g) {
    assets.starIcons[g] = ReadColour(directory, kStarIconFiles[g]);
    if (assets.starIcons[g].empty()) skipped.push_back(kStarIconFiles[g]);
  }
}

// Appends the name of every source that could not give all twelve strips.
void LoadLabelSets(ImageAssets& assets, const std::filesystem::path& directory,
                   std::vector<std::string>& skipped) {
  for (int s = 0; s < kLabelSetCount; ++s) {
    const cv::Mat source = ReadColour(directory, kLabelSourceFiles[s]);
    if (!CutLabelStrips(source, assets.labelSets[s])) {
      skipped.push_back(kLabelSourceFiles[s]);
    }
  }
}

bool HoldsAssets(const std::filesystem::path& directory) {
  std::error_code ec;
  return std::filesystem::is_regular_file(directory / kPropertyFile, ec) ||
         std::filesystem::is_regular_file(directory / kPanelFile, ec);
}

}  // namespace

bool CutLabelStrips(const cv::Mat& source, LabelSet& labels) {
  const bool usable = source.type() == CV_8UC3;
  const cv::Rect bounds(0, 0, source.cols, source.rows);
  bool all = true;
  for (int i = 0; i < kAttributeCount; ++i) {
    const cv::Rect band = LabelBand(i);
    labels[i].release();
    if (!usable || (band & bounds) != band) {
      all = false;
      continue;
    }
    labels[i] = source(band).clone();
  }
  return all;
}

std::optional<cv::Vec3b> SampleBackgroundColour(const cv::Mat& panel) {
  if (panel.type() != CV_8UC3 || panel.rows <= kBackgroundSampleRow ||
      panel.cols <= kBackgroundSampleColumn) {
    return std::nullopt;
  }
  return panel.at<cv::Vec3b>(kBackgroundSampleRow, kBackgroundSampleColumn);
}

void LoadImageAssets(ImageAssets& assets, const std::filesystem::path& directory,
                     const MessageFunction& showMessage) {
  std::vector<std::string> skipped;
  assets.panel = ReadColour(directory, kPanelFile);
  assets.property = ReadColour(directory, kPropertyFile);
  if (assets.property.empty()) showMessage("ERROR");
  LoadStarIcons(assets, directory, skipped);
  LoadLabelSets(assets, directory, skipped);
  const auto background = SampleBackgroundColour(assets.panel);
  assets.background = background.value_or(cv::Vec3b(0, 0, 0));
  if (!background) skipped.insert(skipped.begin(), kPanelFile);
  // The property picture has its own message; everything else is told once.
  if (!skipped.empty()) {
    showMessage("Image assets missing or too small in " + directory.string() + ": " +
                JoinNames(skipped));
  }
}

std::filesystem::path FindAssetDirectory(const std::filesystem::path& executableDir) {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  if (!ec && HoldsAssets(current)) return current;
  for (const auto& candidate :
       {executableDir / "assets", executableDir / "../share/korvane/assets"}) {
    if (HoldsAssets(candidate)) return candidate.lexically_normal();
  }
  return ec ? std::filesystem::path(".") : current;
}

}  // namespace korvane
