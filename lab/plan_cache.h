#pragma once

// Solved optimal plans kept on disk, one file per goal, so that a goal is
// solved once and not in every run: its answer never changes while the
// model's tables stay the same. A file is trusted only when every check
// holds; anything else is solved again and the file replaced.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lab/optimal.h"

namespace korvane::lab {

// Raised whenever the file's layout or the optimiser's choices change, so
// that plans kept by an older build are solved again.
inline constexpr std::uint32_t kPlanFileVersion = 1;

struct PlanCacheOptions {
  bool use = true;               // false: solve, reading and writing no file
  std::filesystem::path folder;  // empty: DefaultPlanCacheFolder()
  // Told why a solved plan could not be kept (at most once a call); the
  // plan is still used.
  std::function<void(const std::string& reason)> warn;
};

// $XDG_CACHE_HOME/korvane where XDG_CACHE_HOME is an absolute path, else
// $HOME/.cache/korvane; empty when neither is set.
std::filesystem::path DefaultPlanCacheFolder();

// The file in `folder` that keeps `goal`'s plan, such as "gold-3.plan".
std::filesystem::path PlanFile(const std::filesystem::path& folder, const Goal& goal);

// A fingerprint (FNV-1a 64) of all a plan depends on besides its goal: the
// mixes, the attempt costs, the grade odds and the luck after each result at
// every luck and Gold count, the revert prices and the file version.
std::uint64_t ModelFingerprint();

// The plan as its file holds it: a header (magic, version, fingerprint,
// goal, table sizes, payload size and checksum), then the policy (one byte
// per luck and mix) and the fresh points' values.
std::string EncodePlan(const OptimalPlan& plan);

// The plan for `goal` that `bytes` hold; nothing, changing nothing, when
// they are cut short, too long, damaged, of another version, model or
// goal, or hold a policy no player can follow or a negative or infinite
// value.
std::optional<OptimalPlan> DecodePlan(std::string_view bytes, const Goal& goal);

// The plan for a grade goal: read from its file when that holds a sound
// one, else solved by Optimise (reporting to `progress`, which is called
// only then) and its file replaced whole. A folder that cannot be made or
// written costs only the keeping. Throws as Optimise does.
OptimalPlan SolveOrLoad(const Goal& goal, const PlanCacheOptions& options,
                        const OptimiseProgress& progress = {});

}  // namespace korvane::lab
