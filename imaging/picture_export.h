#pragma once

// Writing the composed pictures to files, for looking at them outside a window.

#include <filesystem>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

namespace korvane {

// Writes `panel` to <directory>/panel.png and `property` to
// <directory>/property.png, as composed, before any stretching. Creates the
// directory (and its parents) when missing. Writes both pictures or neither:
// each goes to a new file beside its target first, which is renamed over the
// target only once both are on disk, so a failure never harms a picture
// already there. Returns an error text with the reason when a picture is
// empty (its asset did not load), the directory cannot be made, something
// that is not a file is in a picture's place, or a file cannot be written.
std::optional<std::string> ExportPictures(const cv::Mat& panel, const cv::Mat& property,
                                          const std::filesystem::path& directory);

}  // namespace korvane
