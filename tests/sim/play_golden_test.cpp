// Golden fingerprint of play sessions: the model may be reshaped for speed,
// never its results. The hash was taken before any such change; every answer
// line (weapon, stars, money box, statistics, enabled commands) must match.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "sim/script_runner.h"
#include "tests/fingerprint.h"

namespace korvane {
namespace {

// One session: a roll, then enhancements with reverts that keep different
// slots, statistics, and commands the dialog would refuse.
std::string SessionScript(std::uint32_t seed) {
  static const char* const kReverts[] = {"revert", "revert 3", "revert 0 2 4 6", "revert 6 7"};
  std::ostringstream script;
  script << "roll " << seed << "\n";
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 8; ++i) script << "enhance\n";
    script << "enhance\nroll 5\n" << kReverts[round % 4] << "\nstats\n";
  }
  script << "revert 0 1 2 3 4\nstate\n";
  return script.str();
}

TEST(PlayGoldenTest, SeededSessionsMatchTheirFingerprint) {
  testing::Fingerprint fp;
  for (std::uint32_t seed : {0u, 1u, 42u, 1765843200u, 4294967295u}) {
    for (std::uint32_t step = 0; step < 8; ++step) {
      NoPictures pictures;
      ScriptRunner runner(pictures);
      std::istringstream in(SessionScript(seed + step * 7919u));
      std::ostringstream out;
      runner.RunScript(in, out);
      fp.Add(out.str());
    }
  }
  EXPECT_EQ(fp.Value(), 0x02855064c5901eacull);
}

}  // namespace
}  // namespace korvane
