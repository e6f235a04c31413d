#include "report/compare_report.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::report {
namespace {

Comparison TwoRules(bool withOptimal) {
  Comparison c{{lab::Goal::Kind::GoldStars, 3}, 0, 1, false, {}};
  // Best play first: the ratio must find it by name, not by place.
  if (withOptimal) c.strategies.push_back({"optimal", {13'006'439.4, 994.7, 900.0}, {}, false});
  c.strategies.push_back({"gold", {19'559'365.0, 1500.0, 150.0}, {}, false});
  return c;
}

TEST(CompareReportTest, EachStrategyAgainstBestPlayFoundByName) {
  const Json j = CompareJson(TwoRules(true));
  ASSERT_EQ(j["strategies"].size(), 2u);
  EXPECT_DOUBLE_EQ(j["strategies"][0]["vsOptimal"].get<double>(), 1.0);
  EXPECT_NEAR(j["strategies"][1]["vsOptimal"].get<double>(), 19'559'365.0 / 13'006'439.4, 1e-12);
  EXPECT_TRUE(j["strategies"][1]["simulated"].is_null());
  const std::string text = CompareText(TwoRules(true));
  EXPECT_NE(text.find("1955万9365两"), std::string::npos) << text;
  EXPECT_NE(text.find("1.50×"), std::string::npos) << text;
}

// Keeping every Gold star, the attempts to a Gold goal are the same: the
// table says why rather than leave the equal column unexplained.
TEST(CompareReportTest, SaysWhyStrategiesNeedTheSameAttempts) {
  Comparison c = TwoRules(true);
  c.strategies.push_back({"silver+", {42'957'279.0, 994.7, 700.0}, {}, false});
  const std::string text = CompareText(c);
  EXPECT_NE(text.find("optimal and silver+ need the same 994.7 attempts: each keeps every Gold star"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("gold and"), std::string::npos) << "gold's 1,500 attempts are its own: " << text;
  c.goal = {lab::Goal::Kind::SilverStars, 3};
  EXPECT_EQ(CompareText(c).find("need the same"), std::string::npos);
}

TEST(CompareReportTest, NoRatioWithoutBestPlay) {
  EXPECT_TRUE(CompareJson(TwoRules(false))["strategies"][0]["vsOptimal"].is_null());
}

TEST(CompareReportTest, KeysInTheirDocumentedOrder) {
  const Json j = CompareJson(TwoRules(true));
  std::string keys;
  for (const auto& [key, value] : j.items()) keys += key + ",";
  EXPECT_EQ(keys, "goal,trials,seed,partial,strategies,");
}

}  // namespace
}  // namespace korvane::report
