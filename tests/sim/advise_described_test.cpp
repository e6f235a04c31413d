#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "report/grade_names.h"
#include "sim/advise_run.h"
#include "sim/script_runner.h"
#include "tests/support/scratch_cache_home.h"
#include "tests/support/scratch_dir.h"
#include "ui/frontend/weapon_pictures.h"

namespace korvane {
namespace {

using Json = nlohmann::json;

constexpr int kWeapons = 20;
constexpr int kMostEnhancements = 8;

// A weapon played from a roll of `seed` and `stars` enhancements.
struct Played {
  std::string script;
  WeaponState weapon;
};

Played Play(int seed, int stars) {
  Played p{"roll " + std::to_string(seed) + "\n", {}};
  for (int i = 0; i < stars; ++i) p.script += "enhance\n";
  NoPictures pictures;
  ScriptRunner runner(pictures);
  std::istringstream in(p.script);
  runner.RunScript(in, [](const ScriptRunner::Json&) { return true; });
  p.weapon = runner.Handlers().Weapon();
  return p;
}

std::string StarsText(const WeaponState& weapon) {
  std::string text;
  for (int i = 0; i < weapon.starLevel; ++i) text += (i ? "," : "") + report::GradeName(weapon.stars[i].grade);
  return text;
}

Json Advise(AdviseRequest r) {
  r.json = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunAdvise(r, out, err), ExitStatus::Success) << err.str();
  return Json::parse(out.str());
}

// The grades a revert keeps, by slot, as the weapon holds them.
std::vector<int> KeptGrades(const Json& keep, const WeaponState& weapon) {
  std::vector<int> grades;
  for (const Json& slot : keep) grades.push_back(static_cast<int>(weapon.stars[slot.get<int>()].grade));
  std::sort(grades.begin(), grades.end());
  return grades;
}

// Twenty weapons reached by play, each asked by script and by description:
// the same move, the same stars kept (by grade: within a grade class a
// played weapon keeps the larger bonus), the same money and attempts.
TEST(AdviseDescribedTest, AnswersAsForThePlayedWeapon) {
  const testing::ScratchDir dir;
  for (const char* goal : {"gold:2", "silver:3"}) {
    for (int n = 0; n < kWeapons; ++n) {
      const Played p = Play(100 + n, n % (kMostEnhancements + 1));
      const std::filesystem::path script = dir.Path() / "weapon.play";
      std::ofstream(script, std::ios::trunc) << p.script;
      AdviseRequest byScript;
      byScript.goal = *lab::ParseGoal(goal);
      byScript.script = script.string();
      AdviseRequest described;
      described.goal = byScript.goal;
      described.luck = p.weapon.luck;
      described.stars = StarsText(p.weapon);
      const Json a = Advise(byScript), b = Advise(described);
      SCOPED_TRACE(std::string(goal) + " weapon " + std::to_string(n) + " " + *described.stars);
      EXPECT_EQ(a["action"], b["action"]);
      EXPECT_EQ(a["expected"], b["expected"]);
      EXPECT_EQ(KeptGrades(a["keep"], p.weapon), KeptGrades(b["keep"], p.weapon));
    }
  }
}

}  // namespace
}  // namespace korvane
