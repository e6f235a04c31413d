#pragma once

// Writing the composed pictures to files, for looking at them outside a window.

#include <filesystem>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

namespace korvane {

// Writes `panel` to <directory>/panel.png and `property` to
// <directory>/property.png, as composed, before any stretching. Creates the
// directory (and its parents) when missing. Returns an error text when the
// directory cannot be made or a file cannot be written, or a picture is empty
// (its asset did not load); the other picture is still written.
std::optional<std::string> ExportPictures(const cv::Mat& panel, const cv::Mat& property,
                                          const std::filesystem::path& directory);

}  // namespace korvane
