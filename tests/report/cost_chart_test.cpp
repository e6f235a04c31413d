#include "report/plot/cost_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QtGlobal>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace korvane::report {
namespace {

using lab::MakeHistogram;

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

ChartText Text() { return {"Money to reach gold:1", "money spent (万两)", 10000.0}; }

// 500 weapons that reached the goal out of 800.
CostChartData Data() {
  std::vector<std::int64_t> money;
  for (int i = 1; i <= 500; ++i) money.push_back(5491LL * (i % 97 + 1) * (i % 7 + 1));
  return {MakeHistogram(money, 40), 800, std::nullopt, {}};
}


TEST(CostChartTest, WritesAFullSizePngWithContent) {
  const std::string png = RenderCostChart(Data(), Text(), ChartFormat::Png);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(BigEndian(png, 16), 1200u);  // IHDR width
  EXPECT_EQ(BigEndian(png, 20), 700u);   // IHDR height
  // Axes, labels, bars and text: far more than a blank page compresses to.
  EXPECT_GT(png.size(), 20000u);
}

struct SvgCase {
  std::string name;
  std::optional<std::int64_t> budget;
  bool exact;
  bool simulated = true;
};

void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.name; }

class CostChartSvgTest : public ::testing::TestWithParam<SvgCase> {};

// An SVG keeps its legend as text, so the curves and lines drawn can be read
// back: the budget line, the simulated and the exact curve appear exactly
// when given, and an exact curve that stops short says how far it goes.
TEST_P(CostChartSvgTest, DrawsTheBudgetAndTheCurvesWhenGiven) {
  const SvgCase& c = GetParam();
  CostChartData data = c.simulated ? Data() : CostChartData{};
  data.budget = c.budget;
  if (c.exact) data.exact = {{5491, 0.0}, {200000, 0.3}, {5000000, 0.6}};
  const std::string svg = RenderCostChart(data, Text(), ChartFormat::Svg);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 1200 700\""), std::string::npos);
  EXPECT_EQ(svg.find("% of all weapons") != std::string::npos, c.simulated);
  EXPECT_EQ(svg.find(">weapons<") != std::string::npos, c.simulated);  // the count axis
  // Qt writes a text run per script: "budget 600", then "万", "两".
  EXPECT_EQ(svg.find(">budget 600<") != std::string::npos, c.budget.has_value());
  EXPECT_EQ(svg.find(">exact ") != std::string::npos, c.exact);
  EXPECT_EQ(svg.find("worked out to 60.00 %") != std::string::npos, c.exact) << svg.substr(svg.find("exact:"), 300);
}

INSTANTIATE_TEST_SUITE_P(Charts, CostChartSvgTest,
                         ::testing::Values(SvgCase{"Plain", std::nullopt, false},
                                           SvgCase{"Budget", 6'000'000, false},
                                           SvgCase{"Exact", std::nullopt, true},
                                           SvgCase{"BudgetAndExact", 6'000'000, true},
                                           SvgCase{"ExactAlone", std::nullopt, true, false},
                                           SvgCase{"ExactAloneWithBudget", 6'000'000, true, false}),
                         [](const auto& p) { return p.param.name; });

// Weapons that all paid the same fall in one bin of no width; it must still
// be drawn as a bar.
TEST(CostChartTest, DrawsABarForWeaponsThatAllPaidTheSame) {
  const CostChartData same{MakeHistogram({54910, 54910, 54910}, 60), 3, std::nullopt, {}};
  const std::string png = RenderCostChart(same, Text(), ChartFormat::Png);
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                        static_cast<int>(png.size()), "PNG");
  ASSERT_FALSE(image.isNull());
  // The bars' steel blue, drawn at alpha 200 on white.
  const QColor bar(110, 157, 196);
  int barPixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int off = std::abs(c.red() - bar.red()) + std::abs(c.green() - bar.green()) +
                      std::abs(c.blue() - bar.blue());
      barPixels += off < 12;
    }
  }
  EXPECT_GT(barPixels, 500);
}

struct RefusalCase {
  std::string name;
  CostChartData data;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CostChartRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CostChartRefusalTest, Throws) {
  EXPECT_ANY_THROW(RenderCostChart(GetParam().data, Text(), ChartFormat::Png));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CostChartRefusalTest,
    ::testing::Values(RefusalCase{"NothingToDraw", {Histogram{}, 10, std::nullopt, {}}},
                      RefusalCase{"MoreCountedThanWeapons",
                                  {MakeHistogram({1, 2, 3}, 3), 2, std::nullopt, {}}}),
    [](const auto& p) { return p.param.name; });

TEST(ChartFormatTest, FollowsTheNamesEnding) {
  EXPECT_EQ(ChartFormatOf("cost.png"), ChartFormat::Png);
  EXPECT_EQ(ChartFormatOf("COST.PNG"), ChartFormat::Png);
  EXPECT_EQ(ChartFormatOf("dir/cost.svg"), ChartFormat::Svg);
  EXPECT_EQ(ChartFormatOf("cost.pdf"), std::nullopt);
  EXPECT_EQ(ChartFormatOf("cost.png.txt"), std::nullopt);
  EXPECT_EQ(ChartFormatOf(".png"), std::nullopt);
}

void SilentHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

struct StateCase {
  std::string name;
  std::optional<std::string> platform;  // QT_QPA_PLATFORM before the call
  bool throws;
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
    unsetenv("QT_QPA_PLATFORM");
  }
  const QtMessageHandler before = qInstallMessageHandler(SilentHandler);
  try {
    RenderCostChart(c.throws ? CostChartData{} : Data(), Text(), ChartFormat::Svg);
  } catch (const std::exception&) {
  }
  EXPECT_EQ(qInstallMessageHandler(before), &SilentHandler);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  EXPECT_EQ(platform ? std::optional<std::string>(platform) : std::nullopt, c.platform);
  unsetenv("QT_QPA_PLATFORM");
}

INSTANTIATE_TEST_SUITE_P(
    States, CostChartStateTest,
    ::testing::Values(StateCase{"UnsetDrawn", std::nullopt, false},
                      StateCase{"SetDrawn", "offscreen", false},
                      StateCase{"UnsetThrown", std::nullopt, true},
                      StateCase{"SetThrown", "offscreen", true}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace korvane::report
