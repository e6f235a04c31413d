#pragma once

// The strongly connected components of a directed graph: the sets of nodes
// that reach one another. The exact chain solves kept mixes that revert to
// each other together; the distributions find the loops mass can circle.
// Tarjan's algorithm, without recursion: a graph of a hundred thousand
// states in one long chain would overflow the call stack.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvane::lab {

// What a search finds: the component of every node it reached.
struct Components {
  // Each node's component, numbered in the order they close: a component
  // comes after every component it leads to.
  std::vector<int> of;
  int count = 0;
};

namespace detail {

// One search over the graph `successors` gives, kept between roots.
template <typename Successors>
class TarjanSearch {
 public:
  TarjanSearch(int size, const Successors& successors)
      : successors_(successors),
        index_(static_cast<std::size_t>(size), -1),
        low_(static_cast<std::size_t>(size), 0),
        onStack_(static_cast<std::size_t>(size), false) {
    parts_.of.assign(static_cast<std::size_t>(size), -1);
  }

  // Whether some search has reached `v`.
  bool Searched(int v) const { return index_[static_cast<std::size_t>(v)] >= 0; }

  // Every node `root` reaches that no search has yet.
  void Search(int root) {
    calls_.push_back({root, 0});
    while (!calls_.empty()) {
      const int v = calls_.back().first;
      std::size_t& i = calls_.back().second;
      const auto sv = static_cast<std::size_t>(v);
      if (i == 0) index_[sv] = low_[sv] = next_++, stack_.push_back(v), onStack_[sv] = true;
      const auto out = successors_(v);
      if (i < out.size()) {
        const int w = out[i++];
        if (w < 0) continue;
        const auto sw = static_cast<std::size_t>(w);
        if (index_[sw] < 0)
          calls_.push_back({w, 0});
        else if (onStack_[sw])
          low_[sv] = std::min(low_[sv], index_[sw]);
        continue;
      }
      if (low_[sv] == index_[sv]) Close(v);
      calls_.pop_back();
      if (!calls_.empty()) {
        const auto parent = static_cast<std::size_t>(calls_.back().first);
        low_[parent] = std::min(low_[parent], low_[sv]);
      }
    }
  }

  // The components found; the search is spent.
  Components Take() { return std::move(parts_); }

 private:
  // The nodes on the stack down to `v` make one component.
  void Close(int v) {
    for (int w = -1; w != v;) {
      w = stack_.back(), stack_.pop_back(), onStack_[static_cast<std::size_t>(w)] = false;
      parts_.of[static_cast<std::size_t>(w)] = parts_.count;
    }
    ++parts_.count;
  }

  const Successors& successors_;
  Components parts_;
  std::vector<int> index_, low_, stack_;
  std::vector<bool> onStack_;
  std::vector<std::pair<int, std::size_t>> calls_;  // node, next successor to follow
  int next_ = 0;
};

}  // namespace detail

// The components of the graph of nodes 0 to size - 1, searched from each
// node in turn. `successors(v)` gives node v's successors' numbers as
// anything with size() and [] (a span of them, say); negative numbers lead
// out of the graph and are passed over. `start(v)` says whether a search may
// begin at v: a node no search reaches keeps the component -1.
template <typename Successors, typename Start>
Components StronglyConnected(int size, const Successors& successors, const Start& start) {
  detail::TarjanSearch<Successors> search(size, successors);
  for (int root = 0; root < size; ++root) {
    if (!search.Searched(root) && start(root)) search.Search(root);
  }
  return search.Take();
}

// The same, searched from every node.
template <typename Successors>
Components StronglyConnected(int size, const Successors& successors) {
  return StronglyConnected(size, successors, [](int) { return true; });
}

}  // namespace korvane::lab
