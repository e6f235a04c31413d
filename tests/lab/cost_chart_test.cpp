#include "lab/plot/cost_chart.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvane::lab {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

ChartText Text() { return {"Money to reach gold:1", "money spent (万两)", 10000.0}; }

TEST(CostChartTest, WritesAFullSizePngWithContent) {
  const auto path = std::filesystem::temp_directory_path() / "korvane_cost_chart_test.png";
  std::vector<std::int64_t> money;
  for (int i = 1; i <= 500; ++i) money.push_back(5491LL * (i % 97 + 1) * (i % 7 + 1));
  WriteCostChart(MakeHistogram(money, 40), Text(), path.string());
  const std::string png = ReadAll(path);
  std::filesystem::remove(path);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(BigEndian(png, 16), 1200u);  // IHDR width
  EXPECT_EQ(BigEndian(png, 20), 700u);   // IHDR height
  // Axes, labels, bars and text: far more than a blank page compresses to.
  EXPECT_GT(png.size(), 20000u);
}

TEST(CostChartTest, RefusesAnEmptyHistogramAndAnUnwritablePath) {
  EXPECT_THROW(WriteCostChart(Histogram{}, Text(), "/tmp/never.png"), std::runtime_error);
  EXPECT_THROW(WriteCostChart(MakeHistogram({1, 2, 3}, 3), Text(), "/nonexistent-dir/chart.png"),
               std::runtime_error);
}

}  // namespace
}  // namespace korvane::lab
