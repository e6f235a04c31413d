#include "imaging/picture_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <opencv2/imgcodecs.hpp>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace korvane {

namespace {

constexpr const char* kPanelName = "panel.png";
constexpr const char* kPropertyName = "property.png";

constexpr int kNameAttempts = 16;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

std::string Reason(int error) { return std::generic_category().message(error); }

// A new file under a fresh hidden name beside `target`, open for writing, or
// -1 with errno set.
int CreateBeside(const std::filesystem::path& target, const std::string& tag,
                 std::filesystem::path& created) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    created =
        target.parent_path() / ("." + target.filename().string() + tag + std::to_string(random()));
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The picture as PNG bytes, or the reason it has none.
std::optional<std::string> Encode(const cv::Mat& picture, const char* name,
                                  std::vector<uchar>& bytes) {
  if (picture.empty()) {
    return std::string(name) + " not written: the picture is empty (its asset did not load)";
  }
  try {
    if (cv::imencode(".png", picture, bytes)) return std::nullopt;
  } catch (const std::exception&) {
  }
  return std::string("cannot encode ") + name;
}

// A file under a fresh hidden name beside `target`, which takes the target's
// place only when renamed over it; removed when dropped unless renamed.
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path target) : target_(std::move(target)) {}
  ~StagedFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes `bytes` to the staged file and forces them to disk.
  std::optional<std::string> Write(std::span<const uchar> bytes);
  // Renames the staged file over the target.
  std::optional<std::string> Commit();

 private:
  std::optional<std::string> Failed(const std::string& action, int error) const {
    return "cannot " + action + " '" + target_.string() + "': " + Reason(error);
  }

  std::filesystem::path target_;
  std::filesystem::path path_;
};

std::optional<std::string> StagedFile::Write(std::span<const uchar> bytes) {
  std::filesystem::path name;
  const int fd = CreateBeside(target_, ".new.", name);
  if (fd < 0) return Failed("write", errno);
  path_ = name;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  const int writeError = done < bytes.size() ? (errno != 0 ? errno : EIO) : 0;
  const bool synced = writeError == 0 && ::fsync(fd) == 0;
  const int syncError = synced ? 0 : errno;
  const bool closed = ::close(fd) == 0;
  if (writeError != 0) return Failed("write", writeError);
  if (!synced) return Failed("write", syncError);
  if (!closed) return Failed("write", errno);
  return std::nullopt;
}

std::optional<std::string> StagedFile::Commit() {
  if (::rename(path_.c_str(), target_.c_str()) != 0) return Failed("replace", errno);
  path_.clear();
  return std::nullopt;
}

// A second name for an existing file, so that it can be put back; empty when
// there is no file to keep.
std::filesystem::path KeepOld(const std::filesystem::path& target) {
  std::filesystem::path name;
  const int fd = CreateBeside(target, ".old.", name);
  if (fd < 0) return {};
  ::close(fd);
  ::unlink(name.c_str());
  if (::link(target.c_str(), name.c_str()) != 0) return {};
  return name;
}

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
  if (ec) return "cannot create '" + directory.string() + "': " + ec.message();
  const std::array<std::filesystem::path, 2> targets{directory / kPanelName,
                                                     directory / kPropertyName};
  for (const auto& target : targets) {
    if (auto e = InTheWay(target)) return e;
  }
  StagedFile panelFile(targets[0]);
  StagedFile propertyFile(targets[1]);
  if (auto e = panelFile.Write(bytes[0])) return e;
  if (auto e = propertyFile.Write(bytes[1])) return e;
  return CommitBoth(panelFile, targets[0], propertyFile);
}

}  // namespace korvane
