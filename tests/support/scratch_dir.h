/*
 * Ties a temporary directory to a ScratchDir object's lifetime, and reads files back as raw bytes.
 */
#pragma once

// A fresh folder per test, named after it, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvane::testing {

class ScratchDir {
 public:
  ScratchDir() {
    // Null when no test is running, so construct a ScratchDir only inside a test or its fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("korvane-") + info->test_suite_name() + "-" + info->name() +
                       "-" + std::to_string(::getpid());
    // Parameterised test names contain '/', which would otherwise nest folders.
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    // A second ScratchDir in one test has the same path and would empty the first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file's bytes, whole; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace korvane::testing
