#pragma once

// Chances that land on the same place, added up into one. The exact engine
// merges them wherever mass branches: an attempt's outcomes, a cycle's
// reverts, a row of moves. Sorted first, so that the sums run in the same
// order every time and the figures never move in the last bit.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace korvane::lab {

// Sorts `items` (each with a chance `p`) by `key` and folds every item whose
// key equals the one before into it, adding the chances in sorted order;
// drops the items `drop` names, after sorting, so they never change the
// order of the rest.
template <typename T, typename Key, typename Drop>
void MergeBy(std::vector<T>& items, Key key, Drop drop) {
  std::sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
  std::size_t kept = 0;
  for (const T& t : items) {
    if (drop(t)) continue;
    if (kept > 0 && key(items[kept - 1]) == key(t)) {
      items[kept - 1].p += t.p;
    } else {
      items[kept++] = t;
    }
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

// The same, dropping nothing.
template <typename T, typename Key>
void MergeBy(std::vector<T>& items, Key key) {
  MergeBy(items, key, [](const T&) { return false; });
}

}  // namespace korvane::lab
