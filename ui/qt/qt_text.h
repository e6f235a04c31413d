#pragma once

// The report's words on the window: every word the system says is UTF-8.

#include <QString>
#include <string_view>

namespace korvane {

// `utf8` as Qt shows it.
inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace korvane
