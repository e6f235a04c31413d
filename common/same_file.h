#pragma once

// Telling whether two names a user gave stand for one file, so that one
// output never silently takes another's place.

#include <filesystem>

namespace korvane {

// Whether two names stand for one file: the same file where both exist
// (symbolic and hard links alike), else the same path once `.`, `..` and
// links are resolved (a relative name from the current folder). Never throws.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace korvane
