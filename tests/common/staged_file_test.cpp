/*
 * Checks that ReplaceFile either puts the whole new content in place or reports a reason, and that
 * CheckReplaceable finds such reasons without touching the folder. Each test works in its own
 * scratch folder and counts the folder's entries, so a staged file left behind shows up as one
 * entry too many. The parameterised test varies what stands at the target beforehand; the separate
 * one makes the content writer itself fail.
 */
#include "common/staged_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// The temporary stream closes at the end of the statement, so the text is on file before the
// caller goes on.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Names in the folder, staged leftovers included.
int Entries(const fs::path& dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// What a case sets up in its scratch folder before writing "target".
enum class Setup { Nothing, OldFile, LinkToOldFile, LinkToFull, Folder, LinkToNull };

struct ReplaceCase {
  std::string name;
  Setup setup;
  bool written;          // the new content arrived
  std::string failure;   // part of the reason when not
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceFileTest : public ::testing::TestWithParam<ReplaceCase> {};

// A replacement either lands whole or leaves what was there as it was, and
// never leaves a staged file behind.
TEST_P(ReplaceFileTest, LandsWholeOrLeavesTheOldFile) {
  const ReplaceCase& c = GetParam();
  const testing::ScratchDir dir;
  const fs::path target = dir.Path() / "target";
  const fs::path old = dir.Path() / "old";
  if (c.setup == Setup::OldFile) WriteText(target, "precious");
  if (c.setup == Setup::LinkToOldFile) {
    WriteText(old, "precious");
    fs::create_symlink(old, target);
  }
  // On Linux a write to /dev/full fails with ENOSPC, which gives a full disk without filling one.
  if (c.setup == Setup::LinkToFull) fs::create_symlink("/dev/full", target);
  if (c.setup == Setup::LinkToNull) fs::create_symlink("/dev/null", target);
  if (c.setup == Setup::Folder) fs::create_directory(target);
  const int before = Entries(dir.Path());
  const auto error = ReplaceFile(target, std::string(100'000, 'x'));
  // Only a new name adds an entry: NewFile goes from 0 to 1, while OldFileReplaced stays at 1 and
  // LinkFollowed at 2, the link and its file.
  EXPECT_EQ(Entries(dir.Path()), before + (c.setup == Setup::Nothing && c.written ? 1 : 0));
  if (c.written) {
    EXPECT_FALSE(error) << *error;
    // /dev/null reads back empty, so there is no content to compare.
    if (c.setup != Setup::LinkToNull) {
      // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 100,000
      // characters.
      EXPECT_TRUE(ReadAll(target) == std::string(100'000, 'x'));
    }
  } else {
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.failure), std::string::npos) << *error;
  }
  if (c.setup == Setup::LinkToOldFile) {
    EXPECT_TRUE(fs::is_symlink(target));  // the link stays, its file is replaced
    EXPECT_TRUE(ReadAll(old) == std::string(100'000, 'x'));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ReplaceFileTest,
    ::testing::Values(ReplaceCase{"NewFile", Setup::Nothing, true, ""},
                      ReplaceCase{"OldFileReplaced", Setup::OldFile, true, ""},
                      ReplaceCase{"LinkFollowed", Setup::LinkToOldFile, true, ""},
                      ReplaceCase{"DeviceWrittenStraight", Setup::LinkToNull, true, ""},
                      ReplaceCase{"FullDisk", Setup::LinkToFull, false, "No space left on device"},
                      ReplaceCase{"FolderInTheWay", Setup::Folder, false, "it is a folder"}),
    [](const auto& p) { return p.param.name; });

TEST(ReplaceFileTest, AStreamThatGoesBadKeepsTheOldFile) {
  const testing::ScratchDir dir;
  const fs::path target = dir.Path() / "target";
  WriteText(target, "precious");
  // The writer returns normally after setting badbit, so the stream's state is the only sign of
  // the failure.
  const auto error = ReplaceFile(target, [](std::ostream& out) {
    out << "half";
    out.setstate(std::ios::badbit);
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(ReadAll(target), "precious");
  EXPECT_EQ(Entries(dir.Path()), 1);
}

TEST(CheckReplaceableTest, NamesTheReasonAndCreatesNothing) {
  const testing::ScratchDir dir;
  const auto missing = CheckReplaceable(dir.Path() / "no-such-folder" / "x.csv");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->find("No such file or directory"), std::string::npos) << *missing;
  EXPECT_FALSE(CheckReplaceable(dir.Path() / "x.csv"));
  EXPECT_EQ(Entries(dir.Path()), 0);
  if (::geteuid() != 0) {  // root may write anywhere
    // Without the write permission the folder can still be entered and listed, but no file can be
    // created in it.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto locked = CheckReplaceable(dir.Path() / "x.csv");
    // Restored before ASSERT_TRUE, which returns on failure and would leave the folder locked.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    ASSERT_TRUE(locked);
    EXPECT_NE(locked->find("Permission denied"), std::string::npos) << *locked;
  }
}

}  // namespace
}  // namespace korvane
