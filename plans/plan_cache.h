#pragma once

// Solved optimal plans kept on disk, one file per goal, so that a goal is
// solved once and not in every run: its answer never changes while the
// model's tables stay the same. A file is trusted only when every check
// holds; anything else is solved again and the file replaced.
//
// The folder holds at most one plan per grade goal, each of the same size
// (1,969,864 bytes): sixteen goals, about 32 MB in all. Staged plans that
// killed writers left are removed by a later call once an hour old. Only
// regular files are read, and a plan is only ever put in place by renaming
// over its name, so nothing outside the folder is read or written through
// whatever a name there points to.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lab/optimal.h"

namespace korvane::plans {

// Raised whenever the file's layout or the optimiser's choices change, so
// that plans kept by an older build are solved again.
inline constexpr std::uint32_t kPlanFileVersion = 1;

// A kept value is trusted when it agrees with what one attempt and then
// its own policy give, within this share of the larger of the two plus
// kCheckFloor. The plans the sixteen grade goals solve to stray by at most
// 6e-15 of a value (gold:6) and 5e-16 absolute below 1: ample margin, yet
// any value off by more than a part in a billion is told.
inline constexpr double kCheckShare = 1e-9;
// The same's absolute part, in 两, attempts or reverts: lets values that are
// 0, or nearly so, be compared at all.
inline constexpr double kCheckFloor = 1e-9;

struct PlanCacheOptions {
  bool use = true;               // false: solve, reading and writing no file
  std::filesystem::path folder;  // empty: DefaultPlanCacheFolder()
  // Told, in a sentence of its own, when a well-formed kept plan fails its
  // check and is solved again, and why a solved plan could not be kept (each
  // at most once a call); the solved plan is still used.
  std::function<void(const std::string& reason)> warn;
};

// $XDG_CACHE_HOME/korvane where XDG_CACHE_HOME is an absolute path, else
// $HOME/.cache/korvane; empty when neither is set.
std::filesystem::path DefaultPlanCacheFolder();

// The file in `folder` that keeps `goal`'s plan, such as "gold-3.plan".
std::filesystem::path PlanFile(const std::filesystem::path& folder, const lab::Goal& goal);

// A fingerprint (FNV-1a 64) of all a plan depends on besides its goal: the
// mixes, the attempt costs, the grade odds and the luck after each result at
// every luck and Gold count, the revert prices and the file version.
std::uint64_t ModelFingerprint();

// The plan as its file holds it: a header (magic, version, fingerprint,
// goal, table sizes, payload size and checksum), then the policy (one byte
// per luck and mix) and the fresh points' values.
std::string EncodePlan(const lab::OptimalPlan& plan);

// Why `plan`'s figures cannot be trusted, or nothing when they can: every
// fresh value is finite and non-negative and agrees with
// OptimalPlan::OneStepFresh (kCheckShare, kCheckFloor), and the policy
// reaches the goal from every fresh point. So a plan that passes holds its
// own policy's true values. One pass over every point, far cheaper than a
// solve; changes nothing.
std::optional<std::string> PlanFault(const lab::OptimalPlan& plan);

// The plan for `goal` that `bytes` hold; nothing, changing nothing, when
// they are cut short, too long, damaged, of another version, model or
// goal, hold a policy no player can follow or fail PlanFault.
std::optional<lab::OptimalPlan> DecodePlan(std::string_view bytes, const lab::Goal& goal);

// The plan for a grade goal: read from its file when that is a regular file
// holding a sound one, else solved by Optimise (telling `effort`, which is
// told only then) and a new file put in place of the name, never written
// through a link: nothing, keeping nothing, when the effort stopped the
// solve. A folder that cannot be made or written, or a folder where the file
// belongs, costs only the keeping. First removes the staged plans abandoned
// an hour or more. Throws as Optimise does.
std::optional<lab::OptimalPlan> SolveOrLoad(const lab::Goal& goal, const PlanCacheOptions& options,
                                            const lab::Effort& effort = {});

}  // namespace korvane::plans
