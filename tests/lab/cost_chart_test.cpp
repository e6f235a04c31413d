/*
 * Writes cost charts to files and reads the raw bytes back: the PNG header for the size, the SVG
 * text for the curves and lines drawn. The other tests cover input that must be refused, the
 * choice of format by file ending, and process-wide state. That state, the Qt platform variable
 * and the message handler, is shared by everything in the process, so the test that changes it
 * also puts it back.
 */
#include "lab/plot/cost_chart.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace korvane::lab {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// which then fails the checks on its content.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, highest first; the caller makes sure they exist. The cast to an unsigned byte
// matters where char is signed: 1200 is stored as 00 00 04 B0, and a sign-extended B0 would
// overwrite the 04 with ones.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

// The last value is the money in one shown unit: a budget of 6,000,000 divided by 10,000 is the
// 600 looked for in the legend.
ChartText Text() { return {"Money to reach gold:1", "money spent (万两)", 10000.0}; }

// 500 weapons that reached the goal out of 800.
CostChartData Data() {
  std::vector<std::int64_t> money;
  // Spreads the amounts without randomness, so each run draws the same chart. For i = 100 the
  // factors are 4 and 3, giving 65,892; none can pass 5491 * 97 * 7 = 3,728,389, so the 6,000,000
  // budget lies beyond them all.
  for (int i = 1; i <= 500; ++i) money.push_back(5491LL * (i % 97 + 1) * (i % 7 + 1));
  return {MakeHistogram(money, 40), 800, std::nullopt, {}};
}

fs::path TempFile(const std::string& name) { return fs::temp_directory_path() / name; }

TEST(CostChartTest, WritesAFullSizePngWithContent) {
  const auto path = TempFile("korvane_cost_chart_test.png");
  WriteCostChart(Data(), Text(), path.string());
  const std::string png = ReadAll(path);
  fs::remove(path);
  // The header reads below go up to byte 23, so a shorter file has to end the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // An 8-byte signature, a 4-byte length and a 4-byte chunk type come first, which puts the width
  // at byte 16 and the height at byte 20.
  EXPECT_EQ(BigEndian(png, 16), 1200u);  // IHDR width
  EXPECT_EQ(BigEndian(png, 20), 700u);   // IHDR height
  // Axes, labels, bars and text: far more than a blank page compresses to.
  EXPECT_GT(png.size(), 20000u);
}

struct SvgCase {
  std::string name;
  std::optional<std::int64_t> budget;
  bool exact;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.name; }

class CostChartSvgTest : public ::testing::TestWithParam<SvgCase> {};

// An SVG keeps its legend as text, so the curves and lines drawn can be read
// back: the budget line and the exact curve appear exactly when given.
TEST_P(CostChartSvgTest, DrawsTheBudgetAndTheExactCurveWhenGiven) {
  const SvgCase& c = GetParam();
  CostChartData data = Data();
  data.budget = c.budget;
  if (c.exact) data.exact = {{5491, 0.0}, {200000, 0.3}, {5000000, 0.6}};
  // The case name keeps the files of different cases apart, and the capital ending also checks
  // that the format ignores letter case.
  const auto path = TempFile("korvane_cost_chart_test_" + c.name + ".SVG");
  WriteCostChart(data, Text(), path.string());
  const std::string svg = ReadAll(path);
  fs::remove(path);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 1200 700\""), std::string::npos);
  EXPECT_NE(svg.find("% of all weapons"), std::string::npos);
  // Qt writes a text run per script: "budget 600", then "万", "0", "两".
  EXPECT_EQ(svg.find(">budget 600<") != std::string::npos, c.budget.has_value());
  // Comparing two truth values tests both directions: the legend entry must be there when a curve
  // was given and absent when not.
  EXPECT_EQ(svg.find("exact: reached it within") != std::string::npos, c.exact);
}

INSTANTIATE_TEST_SUITE_P(Charts, CostChartSvgTest,
                         ::testing::Values(SvgCase{"Plain", std::nullopt, false},
                                           SvgCase{"Budget", 6'000'000, false},
                                           SvgCase{"Exact", std::nullopt, true},
                                           SvgCase{"BudgetAndExact", 6'000'000, true}),
                         [](const auto& p) { return p.param.name; });

struct RefusalCase {
  std::string name;
  CostChartData data;
  std::string path;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CostChartRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal throws and leaves no file behind.
TEST_P(CostChartRefusalTest, ThrowsAndWritesNothing) {
  const RefusalCase& c = GetParam();
  EXPECT_ANY_THROW(WriteCostChart(c.data, Text(), c.path));
  // This holds only while no other test writes to the paths listed below.
  EXPECT_FALSE(fs::exists(c.path));
}

// Two cases have unusable data (no amounts at all, or three amounts counted among two weapons),
// two have a name without a supported ending, and two point into a directory that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CostChartRefusalTest,
    ::testing::Values(RefusalCase{"EmptyHistogram",
                                  {Histogram{}, 10, std::nullopt, {}},
                                  "/tmp/korvane-never.png"},
                      RefusalCase{"MoreCountedThanWeapons",
                                  {MakeHistogram({1, 2, 3}, 3), 2, std::nullopt, {}},
                                  "/tmp/korvane-never.png"},
                      RefusalCase{"JpegName", Data(), "/tmp/korvane-never.jpg"},
                      RefusalCase{"NoEnding", Data(), "/tmp/korvane-never"},
                      RefusalCase{"UnwritablePng", Data(), "/nonexistent-dir/chart.png"},
                      RefusalCase{"UnwritableSvg", Data(), "/nonexistent-dir/chart.svg"}),
    [](const auto& p) { return p.param.name; });

// Only the last ending counts, in either letter case, and a name that is nothing but ".png" has no
// ending.
TEST(ChartFormatTest, FollowsTheNamesEnding) {
  EXPECT_EQ(ChartFormatOf("cost.png"), ChartFormat::Png);
  EXPECT_EQ(ChartFormatOf("COST.PNG"), ChartFormat::Png);
  EXPECT_EQ(ChartFormatOf("dir/cost.svg"), ChartFormat::Svg);
  EXPECT_EQ(ChartFormatOf("cost.pdf"), std::nullopt);
  EXPECT_EQ(ChartFormatOf("cost.png.txt"), std::nullopt);
  EXPECT_EQ(ChartFormatOf(".png"), std::nullopt);
}

// Does nothing; its address serves as a marker that the test can recognise afterwards.
void SilentHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

struct StateCase {
  std::string name;
  std::optional<std::string> platform;  // QT_QPA_PLATFORM before the call
  std::string path;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class CostChartStateTest : public ::testing::TestWithParam<StateCase> {};

// Drawing a chart leaves the process as it found it, whether it succeeds or
// throws: the platform variable and Qt's message handler.
TEST_P(CostChartStateTest, PutsThePlatformAndMessageHandlerBack) {
  const StateCase& c = GetParam();
  if (c.platform) {
    setenv("QT_QPA_PLATFORM", c.platform->c_str(), 1);
  } else {
    // An unset variable is a case of its own: it must be unset again afterwards, not left empty.
    unsetenv("QT_QPA_PLATFORM");
  }
  // Installing a handler returns the previous one, kept here so that it can be put back.
  const QtMessageHandler before = qInstallMessageHandler(SilentHandler);
  try {
    WriteCostChart(Data(), Text(), c.path);
  } catch (const std::exception&) {
  }
  // Removing a file that was not written is no error, so the cases that throw pass through here as
  // well.
  fs::remove(c.path);
  // One call does two things: it returns the handler in place after the chart was drawn, which
  // must be the marker, and reinstalls the one from before the test.
  EXPECT_EQ(qInstallMessageHandler(before), &SilentHandler);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  EXPECT_EQ(platform ? std::optional<std::string>(platform) : std::nullopt, c.platform);
  // Leaves the variable unset, so a value set by one case does not reach the next test.
  unsetenv("QT_QPA_PLATFORM");
}

INSTANTIATE_TEST_SUITE_P(
    States, CostChartStateTest,
    ::testing::Values(StateCase{"UnsetWritten", std::nullopt, "/tmp/korvane_state_test.png"},
                      StateCase{"SetWritten", "offscreen", "/tmp/korvane_state_test.svg"},
                      StateCase{"UnsetThrown", std::nullopt, "/nonexistent-dir/chart.png"},
                      StateCase{"SetThrown", "offscreen", "/nonexistent-dir/chart.svg"}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace korvane::lab
