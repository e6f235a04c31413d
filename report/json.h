#pragma once

// The one JSON flavour of every report: keys in the order each writer lists
// them (documented in the README), a missing figure as null.

#include <nlohmann/json.hpp>
#include <optional>

namespace korvane::report {

using Json = nlohmann::ordered_json;

// The value, or null when there is none.
template <class T>
Json OrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace korvane::report
