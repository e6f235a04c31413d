/*
 * Turns the nine asset files into the canvases, icons, label strips and fill colour of an
 * ImageAssets. LoadImageAssets sends each file through ReadAsset and ReadAssetFile to DecodeAsset,
 * which checks the byte count, the header's claim and the PNG chunks before decoding. A refusal
 * travels back as an empty picture with a reason, while a missing file gives no reason. The loader
 * gathers the names that fell short and goes on, so one bad file does not stop the rest.
 * FindAssetDirectory picks the directory separately and opens no picture.
 */
#include "imaging/image_assets.h"

#include <exception>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "imaging/picture_codec.h"
#include "imaging/picture_header.h"

namespace korvane {

namespace {

constexpr int kBandPitch = 32;
constexpr int kBandOffset = 5;
constexpr int kBytesPerMebibyteShift = 20;

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Why a header's claim is refused, or nothing.
std::optional<std::string> SizeProblem(const std::optional<PictureSize>& size) {
  if (!size) return "not a JPEG or PNG picture";
  if (size->width <= 0 || size->height <= 0 || size->width > kMaxAssetSide ||
      size->height > kMaxAssetSide) {
    return "claims " + SizeText(size->width, size->height) + " pixels, beyond " +
           SizeText(kMaxAssetSide, kMaxAssetSide);
  }
  return std::nullopt;
}

std::string FileTooLarge() {
  return "larger than " + std::to_string(kMaxAssetFileBytes >> kBytesPerMebibyteShift) + " MiB";
}

AssetRead Refused(std::string problem) { return {cv::Mat(), std::move(problem)}; }

// A missing file reads as an empty picture without a reason; asking the
// decoder only for regular files keeps devices and pipes from being read.
AssetRead ReadAssetFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With ec passed, a failed lookup makes exists return false, so it too reads as missing.
  if (!std::filesystem::exists(file, ec)) return {};
  if (!std::filesystem::is_regular_file(file, ec)) return Refused("not a file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return Refused("cannot be read: " + ec.message());
  if (size > kMaxAssetFileBytes) return Refused(FileTooLarge());
  std::vector<std::uint8_t> bytes(size);
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // A short read sets the fail state, so a file that did not open, or shrank after its size was
  // taken, ends here.
  if (!in) return Refused("cannot be read");
  return DecodeAsset(bytes);
}

AssetRead ReadAsset(const std::filesystem::path& directory, const char* name) {
  // Joining the path and allocating the buffer can throw; the exception becomes this file's
  // reason.
  try {
    return ReadAssetFile(directory / name);
  } catch (const std::exception& e) {
    return Refused(e.what());
  }
}

// The file's name, with the reason when there is one.
std::string Described(const char* name, const std::optional<std::string>& problem) {
  return problem ? std::string(name) + " (" + *problem + ")" : std::string(name);
}

cv::Rect LabelBand(int attribute) {
  // Attribute 2 with a label width of 3 would give x 5, y 5 + 32 * 2 = 69, 48 wide and 16 high:
  // rows 69 to 84.
  const int width = kLabelCellSize * AttributeTable[attribute].labelWidth;
  return {kBandOffset, kBandOffset + kBandPitch * attribute, width, kLabelCellSize};
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Appends every file that did not load.
void LoadStarIcons(ImageAssets& assets, const std::filesystem::path& directory,
                   std::vector<std::string>& skipped) {
  for (std::size_t g = 0; g < kStarIconFiles.size(); ++g) {
    const AssetRead icon = ReadAsset(directory, kStarIconFiles[g]);
    assets.starIcons[g] = icon.picture;
    if (icon.picture.empty()) skipped.push_back(Described(kStarIconFiles[g], icon.problem));
  }
}

// Appends every source that could not give all twelve strips.
void LoadLabelSets(ImageAssets& assets, const std::filesystem::path& directory,
                   std::vector<std::string>& skipped) {
  for (int s = 0; s < kLabelSetCount; ++s) {
    const AssetRead source = ReadAsset(directory, kLabelSourceFiles[s]);
    // A missing source is an empty matrix, whose type is not CV_8UC3, so every strip fails. A
    // source that decoded but is too small is listed without a reason.
    if (!CutLabelStrips(source.picture, assets.labelSets[s])) {
      skipped.push_back(Described(kLabelSourceFiles[s], source.problem));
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
    // Released first, so a strip left from an earlier cut cannot survive when this band does not
    // fit.
    labels[i].release();
    // The intersection equals the band only when the band lies wholly inside the source.
    if (!usable || (band & bounds) != band) {
      all = false;
      continue;
    }
    // A bare region would share the source's pixels and keep the whole picture in memory.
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

AssetRead DecodeAsset(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxAssetFileBytes) return Refused(FileTooLarge());
  const std::optional<PictureSize> size = ReadPictureSize(bytes);
  if (auto problem = SizeProblem(size)) return Refused(std::move(*problem));
  if (IsPng(bytes) && !PngChunksFit(bytes)) {
    return Refused("a PNG chunk claims more bytes than the file holds, or IEND is missing");
  }
  cv::Mat picture;
  try {
    picture = DecodePicture(bytes);
  } catch (const std::exception&) {
    picture.release();
  }
  // The header check judged the claim alone; the decoded matrix is measured again before callers
  // rely on its type and size.
  if (picture.empty() || picture.type() != CV_8UC3 || picture.cols > kMaxAssetSide ||
      picture.rows > kMaxAssetSide) {
    return Refused("cannot be decoded");
  }
  return {picture, std::nullopt};
}

void LoadImageAssets(ImageAssets& assets, const std::filesystem::path& directory,
                     const MessageFunction& showMessage) {
  ImageAssets fresh;
  std::vector<std::string> skipped;
  const AssetRead panel = ReadAsset(directory, kPanelFile);
  const AssetRead property = ReadAsset(directory, kPropertyFile);
  fresh.panel = panel.picture;
  fresh.property = property.picture;
  if (fresh.property.empty()) showMessage("ERROR");
  // A missing property picture is told by "ERROR" alone; a broken one by its reason too.
  if (property.problem) skipped.push_back(Described(kPropertyFile, property.problem));
  LoadStarIcons(fresh, directory, skipped);
  LoadLabelSets(fresh, directory, skipped);
  const auto background = SampleBackgroundColour(fresh.panel);
  fresh.background = background.value_or(cv::Vec3b(0, 0, 0));
  // Put first, ahead of the files already listed. A panel that loaded but is too small to sample
  // is named here without a reason.
  if (!background) skipped.insert(skipped.begin(), Described(kPanelFile, panel.problem));
  // From here the new set is in place; an exception earlier, even from showMessage, leaves the old
  // one.
  assets = std::move(fresh);
  if (!skipped.empty()) {
    showMessage("Image assets missing, unreadable or too small in " + directory.string() + ": " +
                JoinNames(skipped));
  }
}

std::filesystem::path FindAssetDirectory(const std::filesystem::path& executableDir) {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  if (!ec && HoldsAssets(current)) return current;
  for (const auto& candidate :
       {executableDir / "assets", executableDir / "../share/korvane/assets"}) {
    // An executableDir of /opt/bin gives /opt/share/korvane/assets, the ".." folded away by text
    // alone, without following links.
    if (HoldsAssets(candidate)) return candidate.lexically_normal();
  }
  return ec ? std::filesystem::path(".") : current;
}

}  // namespace korvane
