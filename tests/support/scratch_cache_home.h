#pragma once

// Points XDG_CACHE_HOME at a fresh folder for the whole test program, so that
// plans the code under test keeps never land in the real home's cache. Include
// it in one source of a program whose tests reach the default cache folder.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace korvane::testing {

class ScratchCacheHome : public ::testing::Environment {
 public:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("korvane-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    ::setenv("XDG_CACHE_HOME", path_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path path_;
};

inline ::testing::Environment* const kScratchCacheHome =
    ::testing::AddGlobalTestEnvironment(new ScratchCacheHome);

}  // namespace korvane::testing
