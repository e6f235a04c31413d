#include "lab/components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace korvane::lab {
namespace {

struct GraphCase {
  std::string name;
  std::vector<std::vector<int>> successors;  // by node; negatives lead out of the graph
  std::vector<std::vector<int>> components;  // each rising, the lot in any order
  std::vector<int> unstarted;                // nodes no search may begin at
};

class StronglyConnectedTest : public ::testing::TestWithParam<GraphCase> {};

std::vector<std::vector<int>> Sorted(std::vector<std::vector<int>> groups) {
  for (auto& g : groups) std::sort(g.begin(), g.end());
  std::sort(groups.begin(), groups.end());
  return groups;
}

// The nodes that share a component, and every move leads to a component
// that closed no later: the chain solves them in that order.
TEST_P(StronglyConnectedTest, FindsComponentsClosedAfterTheirSuccessors) {
  const GraphCase& c = GetParam();
  const int size = static_cast<int>(c.successors.size());
  const Components found = StronglyConnected(
      size, [&](int v) { return std::span<const int>(c.successors[static_cast<std::size_t>(v)]); },
      [&](int v) {
        return std::find(c.unstarted.begin(), c.unstarted.end(), v) == c.unstarted.end();
      });
  std::vector<std::vector<int>> groups(static_cast<std::size_t>(found.count));
  for (int v = 0; v < size; ++v) {
    const int part = found.of[static_cast<std::size_t>(v)];
    if (part >= 0) groups[static_cast<std::size_t>(part)].push_back(v);
  }
  EXPECT_EQ(Sorted(groups), Sorted(c.components));
  for (int v = 0; v < size; ++v) {
    for (const int w : c.successors[static_cast<std::size_t>(v)]) {
      if (w < 0) continue;
      EXPECT_GE(found.of[static_cast<std::size_t>(v)], found.of[static_cast<std::size_t>(w)])
          << v << "->" << w;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, StronglyConnectedTest,
    ::testing::Values(
        GraphCase{"Cycle", {{1}, {2}, {0}}, {{0, 1, 2}}, {}},
        GraphCase{"TwoCyclesJoinedByOneEdge", {{1}, {0, 2}, {3}, {2}}, {{0, 1}, {2, 3}}, {}},
        GraphCase{"SelfLoop", {{0, 1}, {}}, {{0}, {1}}, {}},
        GraphCase{"Dag", {{1, 2}, {3}, {3}, {}}, {{0}, {1}, {2}, {3}}, {}},
        GraphCase{"MovesOutOfTheGraphPassedOver", {{-1, 1}, {0, -1}}, {{0, 1}}, {}},
        GraphCase{"UnstartedNodeReachedStillFound", {{1}, {}, {}}, {{0}, {1}}, {1, 2}}),
    [](const auto& test) { return test.param.name; });

// A state graph can hold a chain of a hundred thousand states and more: the
// search must not spend the call stack on it.
TEST(StronglyConnectedTest, LongChainClosesEveryStateAlone) {
  constexpr int kLength = 1 << 20;
  const auto next = [](int v) { return std::vector<int>(v + 1 < kLength ? 1 : 0, v + 1); };
  const Components found = StronglyConnected(kLength, next);
  EXPECT_EQ(found.count, kLength);
  EXPECT_EQ(found.of.front(), kLength - 1);  // the first state closes last
}

}  // namespace
}  // namespace korvane::lab
