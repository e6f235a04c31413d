#include "report/cost_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::report {
namespace {

using namespace lab;

using E = TrialResult::End;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Screen cells a line takes up to byte `end`: one for ASCII and for ± (two
// bytes in UTF-8), two for each of 万, 两 and 亿 (three bytes).
std::size_t Cells(const std::string& line, std::size_t end) {
  std::size_t cells = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80 || (c >= 0xC0 && c < 0xE0)) ++cells;  // ASCII, or a two-byte character starts
    if (c >= 0xE0) cells += 2;                         // a three-byte character starts
  }
  return cells;
}

// The screen column where each cell of a line ends; cells are parted by two
// blanks or more, and a label has single blanks only.
std::vector<std::size_t> CellEnds(const std::string& line) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool last = i + 1 == line.size();
    if (line[i] != ' ' && (last || line.compare(i + 1, 2, "  ") == 0)) {
      ends.push_back(Cells(line, i + 1));
    }
  }
  return ends;
}

LabSummary FourWeapons() {
  return SummarizeTrials(std::vector<TrialResult>{{E::Reached, 19'569'365, 995, 149},
                                                  {E::Reached, 5491, 1, 0},
                                                  {E::Reached, 8'263'630'844'606, 300'000'000, 7},
                                                  {E::OverBudget, 20'000, 3, 0}});
}

const Cost kExact{19'559'364.9, 994.7, 149.1};

// Every figure column is right-aligned on screen, Chinese characters counted
// as two cells: each cell ends where the header's name above it ends.
TEST(CostTableTest, ColumnsLineUpOnScreen) {
  const auto lines = Lines(RenderCostTable(CostRows(FourWeapons(), nullptr)));
  ASSERT_EQ(lines.size(), 9u);  // header and eight figures
  const auto header = CellEnds(lines[0]);
  ASSERT_EQ(header.size(), 3u);  // money, attempts, reverts
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto ends = CellEnds(lines[i]);
    ASSERT_EQ(ends.size(), 4u) << lines[i];
    ends.erase(ends.begin());  // the label
    EXPECT_EQ(ends, header) << lines[i];
  }
  EXPECT_NE(lines[7].find("82,636亿3084万4606两"), std::string::npos);  // p99
}

TEST(CostTableTest, TheExactFiguresSitInALabelledColumn) {
  const auto lines = Lines(RenderCostTable(CostRows(FourWeapons(), &kExact)));
  std::istringstream header(lines[0]);
  const std::vector<std::string> names{std::istream_iterator<std::string>(header), {}};
  EXPECT_EQ(names,
            (std::vector<std::string>{"money", "exact", "attempts", "exact", "reverts", "exact"}));
  // The exact means sit under their labels, the other rows left blank there.
  const auto headerEnds = CellEnds(lines[0]);
  const auto meanEnds = CellEnds(lines[1]);
  ASSERT_EQ(meanEnds.size(), 7u) << lines[1];
  EXPECT_EQ(std::vector<std::size_t>(meanEnds.begin() + 1, meanEnds.end()), headerEnds);
  EXPECT_NE(lines[1].find("1955万9364.9两"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("994.7"), std::string::npos) << lines[1];
  EXPECT_EQ(CellEnds(lines[3]).size(), 4u) << lines[3];  // the median has no exact figure yet
  const std::string without = RenderCostTable(CostRows(FourWeapons(), nullptr));
  EXPECT_EQ(without.find("exact"), std::string::npos);
}

TEST(CostTableTest, RowsCarryEveryFigureOfTheSummary) {
  const LabSummary s = FourWeapons();
  const auto rows = CostRows(s, &kExact);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].money.sampled, s.money->mean);
  EXPECT_EQ(rows[0].money.exact, kExact.money);
  EXPECT_DOUBLE_EQ(*rows[1].attempts.sampled, (s.attempts->ci95.high - s.attempts->ci95.low) / 2);
  EXPECT_EQ(rows[2].money.sampled, static_cast<double>(s.money->Percentile(50)));
  EXPECT_EQ(rows[3].reverts.sampled, static_cast<double>(s.reverts->Percentile(75)));
  EXPECT_EQ(rows[4].money.sampled, static_cast<double>(s.money->Percentile(90)));
  EXPECT_EQ(rows[5].money.sampled, static_cast<double>(s.money->Percentile(95)));
  EXPECT_EQ(rows[6].attempts.sampled, static_cast<double>(s.attempts->Percentile(99)));
  EXPECT_EQ(rows[7].money.sampled, static_cast<double>(s.money->max));
  for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_FALSE(rows[r].money.exact) << r;
}

// No weapon reached the goal: every figure reads "none", never a zero, while
// the exact figures still stand.
TEST(CostTableTest, NoneWhenNoWeaponReachedTheGoal) {
  const LabSummary s = SummarizeTrials(std::vector<TrialResult>{{E::OverBudget, 20'000, 3, 0}});
  const auto lines = Lines(RenderCostTable(CostRows(s, &kExact)));
  ASSERT_EQ(lines.size(), 9u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find("none"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find("0万0"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find(" 0.0"), std::string::npos) << lines[i];
  }
  EXPECT_NE(lines[1].find("1955万9364.9两"), std::string::npos);
}

}  // namespace
}  // namespace korvane::report
