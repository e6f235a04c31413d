#include "common/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 16;
constexpr std::string_view kStagedTag = ".new.";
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
    created = target.parent_path() / ("." + target.filename().string() + tag + std::to_string(::getpid()) +
                                      "." + std::to_string(random()));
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

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process a staged name tells, for a target ending in `suffix`;
// 0 for a name of another form. Names staged before the pid was part of
// them hold one number, read the same way: it names no live process.
long long StagedOwner(std::string_view name, std::string_view suffix) {
  const std::string marker = std::string(suffix) + std::string(kStagedTag);
  const std::size_t at = name.rfind(marker);
  if (name.size() < 2 || name.front() != '.' || at == std::string_view::npos || at == 0) return 0;
  const std::string_view numbers = name.substr(at + marker.size());
  const std::string_view owner = numbers.substr(0, numbers.find('.'));
  const std::string_view rest = numbers.substr(owner.size());
  if (!AllDigits(owner) || (!rest.empty() && !AllDigits(rest.substr(1)))) return 0;
  constexpr std::size_t kMostDigits = 18;  // fits a long long
  return owner.size() > kMostDigits ? LLONG_MAX : std::stoll(std::string(owner));
}

bool Running(long long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether the file `path` is a regular file unchanged for longer than `age`.
bool OldRegularFile(const fs::path& path, std::chrono::seconds age) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::time(nullptr) - st.st_mtime > age.count();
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
  const int fd = CreateBeside(target_, std::string(kStagedTag), name);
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

std::optional<std::string> ReplaceEntry(const fs::path& target, std::string_view bytes) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Failed("replace", target, "it is a folder");
  StagedFile staged(target);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (auto error = staged.Write({data, bytes.size()})) return error;
  return staged.Commit();
}

int RemoveAbandonedStaged(const fs::path& folder, std::string_view suffix, std::chrono::seconds age) {
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    const long long owner = StagedOwner(path.filename().string(), suffix);
    if (owner == 0 || !OldRegularFile(path, age) || Running(owner)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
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
