/*
 * Runs MergeBy over a table of item lists and compares the whole result, so order, sums and
 * dropped items are all checked at once. Each case supplies the items, one key to drop and the
 * merged list.
 */
#include "lab/merge_by.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::lab {
namespace {

struct Item {
  int key = 0;
  double p = 0;

  // Compares p exactly, with no tolerance, so new cases need chances whose sums are exact in
  // binary.
  bool operator==(const Item&) const = default;
};

struct MergeCase {
  std::string name;
  std::vector<Item> items;
  int dropKey;  // dropped with every chance of nought, as a row of moves drops its own column
  std::vector<Item> merged;
};

class MergeByTest : public ::testing::TestWithParam<MergeCase> {};

// Chances are binary fractions: every sum is exact, whatever its order.
TEST_P(MergeByTest, AddsEqualKeysInKeyOrder) {
  // MergeBy rewrites the vector it is given, so the test works on a copy of the constant
  // parameter.
  std::vector<Item> items = GetParam().items;
  const int dropKey = GetParam().dropKey;
  MergeBy(
      items, [](const Item& i) { return i.key; },
      [dropKey](const Item& i) { return i.key == dropKey || !(i.p > 0); });
  EXPECT_EQ(items, GetParam().merged);
}

// No item in the table has key -1, so these cases drop by chance alone.
constexpr int kNoKey = -1;

INSTANTIATE_TEST_SUITE_P(
    Rows, MergeByTest,
    ::testing::Values(
        MergeCase{"Empty", {}, kNoKey, {}},
        MergeCase{"DistinctKeysSorted", {{3, 0.5}, {1, 0.25}}, kNoKey, {{1, 0.25}, {3, 0.5}}},
        MergeCase{"RepeatsAddUp",
                  {{2, 0.25}, {1, 0.125}, {2, 0.5}, {1, 0.125}},
                  kNoKey,
                  {{1, 0.25}, {2, 0.75}}},
        MergeCase{"DroppedKeyGoesWhole", {{2, 0.5}, {1, 0.25}, {2, 0.25}}, 2, {{1, 0.25}}},
        MergeCase{
            "NoughtDroppedBetweenRepeats", {{1, 0.25}, {1, 0}, {1, 0.5}}, kNoKey, {{1, 0.75}}},
        MergeCase{"EverythingDropped", {{2, 0}, {2, 0.5}}, 2, {}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace korvane::lab
