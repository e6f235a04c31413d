#include "imaging/picture_export.h"

#include <opencv2/imgcodecs.hpp>
#include <system_error>
#include <vector>

namespace korvane {

namespace {

// An error text, or nothing when the picture was written.
std::optional<std::string> WritePicture(const cv::Mat& picture, const std::filesystem::path& file) {
  if (picture.empty()) return file.filename().string() + " not written: the picture is empty";
  bool written = false;
  try {
    written = cv::imwrite(file.string(), picture);
  } catch (const cv::Exception&) {
    written = false;
  }
  if (!written) return "cannot write '" + file.string() + "'";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ExportPictures(const cv::Mat& panel, const cv::Mat& property,
                                          const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return "cannot create '" + directory.string() + "': " + ec.message();
  std::vector<std::string> errors;
  if (auto e = WritePicture(panel, directory / "panel.png")) errors.push_back(*e);
  if (auto e = WritePicture(property, directory / "property.png")) errors.push_back(*e);
  if (errors.empty()) return std::nullopt;
  std::string joined = errors[0];
  if (errors.size() > 1) joined += "; " + errors[1];
  return joined;
}

}  // namespace korvane
