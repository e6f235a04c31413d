/*
 * Encodes both pictures in memory, then touches the disk: it makes the directory, checks both
 * targets, stages both files and renames them into place. Each step returns its error text at once
 * and an empty optional means success, so a later step can rely on the ones before it. CommitBoth
 * comes last because it alone replaces a target.
 */
#include "imaging/picture_export.h"

#include <unistd.h>

#include <array>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "common/staged_file.h"
#include "imaging/picture_codec.h"

namespace korvane {

namespace {

constexpr const char* kPanelName = "panel.png";
constexpr const char* kPropertyName = "property.png";

// The picture as PNG bytes, or the reason it has none.
std::optional<std::string> Encode(const cv::Mat& picture, const char* name,
                                  std::vector<uchar>& bytes) {
  // Tested before EncodePng, which gives nothing for an empty picture too, so that this cause gets
  // a message of its own.
  if (picture.empty()) {
    return std::string(name) + " not written: the picture is empty (its asset did not load)";
  }
  std::optional<std::vector<std::uint8_t>> png = EncodePng(picture);
  if (!png) return std::string("cannot encode ") + name;
  bytes = std::move(*png);
  return std::nullopt;
}

// Asks about the path itself without following links, so a symbolic link is refused like a
// directory, even one that leads to a regular file. A missing target or a regular file gives no
// error.
std::optional<std::string> InTheWay(const std::filesystem::path& target) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(target, ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    return std::nullopt;
  }
  return "cannot replace '" + target.string() + "': it is not a file";
}

// Puts both staged files in place, or neither: when the second rename fails,
// the first target gets its old file back, or none if it had none. (Where the
// old file cannot be given a second name, the first rename stays.)
std::optional<std::string> CommitBoth(StagedFile& first, const std::filesystem::path& firstTarget,
                                      StagedFile& second) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(firstTarget, ec);
  const std::filesystem::path old = existed ? KeepOld(firstTarget) : std::filesystem::path();
  if (auto error = first.Commit()) {
    if (!old.empty()) ::unlink(old.c_str());
    return error;
  }
  auto error = second.Commit();
  // On failure the old file is renamed back over the new one, or the new one is removed where
  // there was no file before. On success only the spare name goes.
  if (error && !old.empty()) {
    ::rename(old.c_str(), firstTarget.c_str());
  } else if (error && !existed) {
    ::unlink(firstTarget.c_str());
  } else if (!old.empty()) {
    ::unlink(old.c_str());
  }
  return error;
}

}  // namespace

std::optional<std::string> ExportPictures(const cv::Mat& panel, const cv::Mat& property,
                                          const std::filesystem::path& directory) {
  std::array<std::vector<uchar>, 2> bytes;
  if (auto e = Encode(panel, kPanelName, bytes[0])) return e;
  if (auto e = Encode(property, kPropertyName, bytes[1])) return e;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // The error code is tested rather than the return value, which is also false when the directory
  // already exists.
  if (ec) return "cannot create '" + directory.string() + "': " + ec.message();
  const std::array<std::filesystem::path, 2> targets{directory / kPanelName,
                                                     directory / kPropertyName};
  for (const auto& target : targets) {
    if (auto e = InTheWay(target)) return e;
  }
  StagedFile panelFile(targets[0]);
  StagedFile propertyFile(targets[1]);
  // Both writes come before the first rename, so a disk that fills up during the second leaves
  // panel.png as it was.
  if (auto e = panelFile.Write(bytes[0])) return e;
  if (auto e = propertyFile.Write(bytes[1])) return e;
  return CommitBoth(panelFile, targets[0], propertyFile);
}

}  // namespace korvane
