/*
 * Asks the file system about identity when both names exist, and compares resolved paths
 * otherwise.
 */
#include "common/same_file.h"

#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // An error in equivalent gives false rather than an exception.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && left == right;
}

}  // namespace korvane
