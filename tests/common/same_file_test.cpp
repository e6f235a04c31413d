/*
 * Checks SameFile on pairs of names in a fresh scratch folder, asking each pair in both orders.
 * The pairs cover one file under several spellings, both kinds of link, and names that nothing has
 * created yet.
 */
#include "common/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

struct SameCase {
  std::string name;
  std::string a;
  std::string b;
  bool same;
};

// GoogleTest calls this when it prints a parameter, so a failure shows the case's name and not the
// struct's raw bytes.
void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

class SameFileTest : public ::testing::TestWithParam<SameCase> {};

// In a folder holding "file", "other", "link" (a symbolic link to "file"),
// "hard" (a hard link to it) and "dir/".
TEST_P(SameFileTest, TellsTwoNamesOfOneFile) {
  const testing::ScratchDir scratch;
  const fs::path& at = scratch.Path();
  std::ofstream(at / "file") << "x";
  std::ofstream(at / "other") << "y";
  fs::create_symlink(at / "file", at / "link");
  fs::create_hard_link(at / "file", at / "hard");
  fs::create_directory(at / "dir");
  const SameCase& c = GetParam();
  // Joining with / does not normalise, so SameFile receives "dir/../file" with its dots.
  EXPECT_EQ(SameFile(at / c.a, at / c.b), c.same);
  EXPECT_EQ(SameFile(at / c.b, at / c.a), c.same);
}

// Neither "new.svg", "new.csv" nor "missing" is ever created, so those cases can't be settled by
// looking up an existing file.
INSTANTIATE_TEST_SUITE_P(
    Names, SameFileTest,
    ::testing::Values(SameCase{"OneName", "file", "file", true}, SameCase{"Dots", "file", "dir/../file", true},
                      SameCase{"DotSlash", "./file", "file", true}, SameCase{"SymbolicLink", "link", "file", true},
                      SameCase{"HardLink", "hard", "file", true}, SameCase{"TwoFiles", "file", "other", false},
                      SameCase{"NewNameTwice", "new.svg", "dir/../new.svg", true},
                      SameCase{"TwoNewNames", "new.csv", "new.svg", false},
                      SameCase{"NewAndOld", "new.svg", "file", false},
                      SameCase{"NewThroughMissingFolder", "missing/../new.svg", "new.svg", true}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace korvane
