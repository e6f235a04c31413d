#include "common/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 16;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

std::string Reason(int error) { return std::generic_category().message(error); }

std::string Failed(const std::string& action, const fs::path& target, const std::string& reason) {
  return "cannot " + action + " '" + target.string() + "': " + reason;
}

// A new file under a fresh hidden name beside `target`, open for writing, or
// -1 with errno set.
int CreateBeside(const fs::path& target, const std::string& tag, fs::path& created) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    created = target.parent_path() / ("." + target.filename().string() + tag + std::to_string(random()));
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Streams `write` into the file `path` opened with `flags`: 0, or the error
// that stopped it. Synced to disk when `sync`.
int WriteThrough(const fs::path& path, const FileWriter& write, bool sync) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return errno != 0 ? errno : EIO;
  errno = 0;
  write(out);
  out.flush();
  if (!out) return errno != 0 ? errno : EIO;
  out.close();
  if (!out) return errno != 0 ? errno : EIO;
  if (!sync) return 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

// The file a name finally stands for: symbolic links followed, even to a
// file that does not exist yet.
fs::path Resolved(const fs::path& target, std::error_code& ec) {
  std::error_code missing;  // a name that does not exist yet is no error here
  if (!fs::is_symlink(fs::symlink_status(target, missing))) return target;
  return fs::weakly_canonical(target, ec);
}

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// A device or a pipe, written in place: it has no file to replace.
std::optional<std::string> WriteStraight(const fs::path& file, const fs::path& shown,
                                         const FileWriter& write) {
  const int error = WriteThrough(file, write, false);
  if (error != 0) return Failed("write", shown, Reason(error));
  return std::nullopt;
}

}  // namespace

StagedFile::~StagedFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

std::optional<std::string> StagedFile::Write(std::span<const unsigned char> bytes) {
  return WriteWith([bytes](std::ostream& out) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  });
}

std::optional<std::string> StagedFile::WriteWith(const FileWriter& write) {
  fs::path name;
  const int fd = CreateBeside(target_, ".new.", name);
  if (fd < 0) return Failed("write", target_, Reason(errno));
  ::close(fd);
  path_ = name;
  const int error = WriteThrough(path_, write, true);
  if (error == 0) return std::nullopt;
  ::unlink(path_.c_str());
  path_.clear();
  return Failed("write", target_, Reason(error));
}

std::optional<std::string> StagedFile::Commit() {
  if (::rename(path_.c_str(), target_.c_str()) != 0) return Failed("replace", target_, Reason(errno));
  path_.clear();
  return std::nullopt;
}

fs::path KeepOld(const fs::path& target) {
  fs::path name;
  const int fd = CreateBeside(target, ".old.", name);
  if (fd < 0) return {};
  ::close(fd);
  ::unlink(name.c_str());
  if (::link(target.c_str(), name.c_str()) != 0) return {};
  return name;
}

std::optional<std::string> CheckReplaceable(const fs::path& target) {
  std::error_code ec;
  const fs::path file = Resolved(target, ec);
  if (ec) return Failed("write", target, ec.message());
  std::error_code missing;
  const auto status = fs::status(file, missing);
  if (fs::is_directory(status)) return Failed("write", target, "it is a folder");
  const bool straight = fs::exists(status) && !fs::is_regular_file(status);
  // A replaced file is made anew in its folder.
  const fs::path needed = straight ? file : FolderOf(file);
  if (::access(needed.c_str(), W_OK) != 0) return Failed("write", target, Reason(errno));
  return std::nullopt;
}

std::optional<std::string> ReplaceFile(const fs::path& target, const FileWriter& write) {
  if (auto refusal = CheckReplaceable(target)) return refusal;
  std::error_code ec;
  const fs::path file = Resolved(target, ec);
  if (ec) return Failed("write", target, ec.message());
  std::error_code missing;
  const auto status = fs::status(file, missing);
  if (fs::exists(status) && !fs::is_regular_file(status)) return WriteStraight(file, target, write);
  StagedFile staged(file);
  if (auto error = staged.WriteWith(write)) return error;
  return staged.Commit();
}

std::optional<std::string> ReplaceFile(const fs::path& target, std::string_view bytes) {
  return ReplaceFile(target, [bytes](std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
}

}  // namespace korvane
