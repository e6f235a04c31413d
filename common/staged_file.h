#pragma once

// Files that take their target's place only once they are wholly on disk, so
// that a failed write never harms what was there before.

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// Writes a file's content to the stream it is given; a stream that goes bad
// (a full disk) fails the whole write.
using FileWriter = std::function<void(std::ostream&)>;

// A file under a fresh hidden name beside `target`
// (".NAME.new.PID.NUMBER", PID the writer's process), which takes the target's
// place only when renamed over it; removed when dropped unless renamed.
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path target) : target_(std::move(target)) {}
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes `bytes` to a new staged file and forces them to disk; returns the
  // reason ("cannot write 'TARGET': REASON") when that fails, leaving nothing.
  std::optional<std::string> Write(std::span<const unsigned char> bytes);
  // The same for content that `write` streams, so that it need not be held
  // in memory whole.
  std::optional<std::string> WriteWith(const FileWriter& write);
  // Renames the staged file over the target; the reason when that fails.
  std::optional<std::string> Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
};

// A second name for an existing file, so that it can be put back after a
// failed replacement; empty when there is no file to keep.
std::filesystem::path KeepOld(const std::filesystem::path& target);

// Writes `bytes` to the file `target` names, never harming what is there on
// a failure. A regular file (or a new name) is replaced whole: the bytes go
// to a staged file beside it, synced, then renamed over it; a symbolic link
// keeps pointing where it did and its final target is replaced. A device or
// a pipe (/dev/null, /dev/stdout) is written straight, every write checked.
// Returns the reason, with the system's error text, when nothing could be
// written: a folder in the way, a missing folder, no permission, a full disk.
std::optional<std::string> ReplaceFile(const std::filesystem::path& target, std::string_view bytes);
// The same for content that `write` streams.
std::optional<std::string> ReplaceFile(const std::filesystem::path& target, const FileWriter& write);

// Puts a new regular file holding `bytes` in the place of the name `target`
// itself, staged and synced as ReplaceFile does, but following no link and
// writing through no device or pipe: a link (even one to a device or to
// nothing), a pipe or a file of that name is replaced by the rename and what
// it pointed to is untouched. For files a program keeps for itself in its own
// folder, where no name is meant to lead elsewhere; ReplaceFile is for names a
// user gives. Returns the reason when nothing could be written, a folder in
// the way ("it is a folder") included; changes nothing then.
std::optional<std::string> ReplaceEntry(const std::filesystem::path& target, std::string_view bytes);

// Removes from `folder` the staged files StagedFile left for targets whose
// names end in `suffix` (".NAME" `suffix` ".new.PID.NUMBER") that are regular
// files unchanged for longer than `age` and whose writer PID is no running
// process: what writers killed before their rename leave. Any other name,
// and everything in subfolders, is left alone. Returns how many it removed;
// a folder that cannot be read removes nothing.
int RemoveAbandonedStaged(const std::filesystem::path& folder, std::string_view suffix,
                          std::chrono::seconds age);

// Why `target` could not be replaced by ReplaceFile, judged before any work
// is done (a folder in the way, a folder that is missing or not writable);
// nothing when it looks writable. Creates nothing.
std::optional<std::string> CheckReplaceable(const std::filesystem::path& target);

}  // namespace korvane
