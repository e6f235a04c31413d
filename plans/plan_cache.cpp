#include "plans/plan_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "common/staged_file.h"
#include "model/tables.h"

namespace korvane::plans {

using namespace lab;

namespace {

constexpr std::string_view kMagic{"KORVPLAN", 8};
constexpr std::size_t kGoalField = 16;  // the goal's name, padded with zero bytes
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::size_t kPolicyBytes = static_cast<std::size_t>(kLuckLimit) * kMixCount;
constexpr std::size_t kFreshCount = static_cast<std::size_t>(kLuckLimit) * kKeptMixCount;
constexpr std::size_t kCostBytes = 3 * sizeof(std::uint64_t);  // money, attempts, reverts
constexpr std::size_t kPayloadBytes = kPolicyBytes + kFreshCount * kCostBytes;
constexpr std::size_t kHeaderBytes = kMagic.size() + 4 + 8 + kGoalField + 3 * 4 + 8 + 8;
constexpr std::uint8_t kGoOnCode = 0;  // else 1 + the kept mix's number
constexpr std::size_t kPlanFileBytes = kHeaderBytes + kPayloadBytes;
constexpr std::string_view kPlanSuffix = ".plan";
// A plan is written and synced within seconds of its solve ending: a staged
// one unchanged for an hour is no writer's work in progress.
constexpr std::chrono::hours kAbandonedAfter{1};
constexpr std::string_view kNotKept = "the solved plan is not kept: ";

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = kFnvOffset;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

// Numbers as little-endian bytes, whatever the machine.
class ByteWriter {
 public:
  void Bytes(std::string_view b) { out_.append(b); }
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) { Little(v, 4); }
  void U64(std::uint64_t v) { Little(v, 8); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  std::string Take() { return std::move(out_); }

 private:
  void Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

// Reads what ByteWriter wrote; past the end every read gives 0 and Ok() false.
class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  std::string_view Bytes(std::size_t n) {
    if (n > in_.size()) {
      ok_ = false;
      return {};
    }
    const std::string_view b = in_.substr(0, n);
    in_.remove_prefix(n);
    return b;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::uint64_t U64() { return Little(8); }
  double F64() { return std::bit_cast<double>(U64()); }
  bool Ok() const { return ok_; }

 private:
  std::uint64_t Little(std::size_t bytes) {
    std::uint64_t v = 0;
    const std::string_view b = Bytes(bytes);
    for (std::size_t i = 0; i < b.size(); ++i) v |= std::uint64_t{static_cast<unsigned char>(b[i])} << (8 * i);
    return v;
  }
  std::string_view in_;
  bool ok_ = true;
};

std::string GoalField(const Goal& goal) {
  std::string name = GoalName(goal);
  name.resize(kGoalField, '\0');
  return name;
}

std::string ModelTables() {
  ByteWriter w;
  w.U32(kPlanFileVersion);
  for (const int n : {kLuckLimit, kMixCount, kKeptMixCount, kMaxStars}) w.U32(static_cast<std::uint32_t>(n));
  for (int m = 0; m < kMixCount; ++m) {
    for (const int n : {MixOfIndex(m).gold, MixOfIndex(m).silver, MixOfIndex(m).other}) w.U8(static_cast<std::uint8_t>(n));
  }
  for (const std::int32_t cost : EnhanceCost) w.U32(static_cast<std::uint32_t>(cost));
  for (int k = 0; k < kKeptMixCount; ++k) w.U32(static_cast<std::uint32_t>(KeepPriceOf(k)));
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int gold = 0; gold < kMaxStars; ++gold) {
      const GradeOdds& odds = GradeOddsAt(luck, gold);
      for (const std::int64_t pairs : odds.pairs) w.I64(pairs);
      for (const int after : odds.luckAfter) w.U32(static_cast<std::uint32_t>(after));
    }
  }
  return w.Take();
}

std::string EncodePayload(const OptimalPlan& plan) {
  ByteWriter w;
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int mix = 0; mix < kMixCount; ++mix) {
      const Decision d = plan.BestPolicy().Decide(luck, MixOfIndex(mix));
      w.U8(d.revert ? static_cast<std::uint8_t>(MixIndex(d.keep) + 1) : kGoOnCode);
    }
  }
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int k = 0; k < kKeptMixCount; ++k) {
      const Cost& c = plan.Fresh().At(luck, k);
      for (const double v : {c.money, c.attempts, c.reverts}) w.F64(v);
    }
  }
  return w.Take();
}

// The policy the payload's first part holds; throws std::invalid_argument
// for a decision no player can take.
Policy DecodePolicy(ByteReader& r) {
  Policy policy;
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int mix = 0; mix < kMixCount; ++mix) {
      const std::uint8_t code = r.U8();
      if (code > kKeptMixCount) throw std::invalid_argument("no such kept mix");
      const Decision d = code == kGoOnCode ? Decision{} : Decision{true, MixOfIndex(code - 1)};
      if (d.revert || MixOfIndex(mix).Stars() == kMaxStars) policy.Set(luck, MixOfIndex(mix), d);
    }
  }
  return policy;
}

// The fresh values the payload's second part holds, as they are: PlanFault
// judges them.
FreshValues DecodeFresh(ByteReader& r) {
  FreshValues fresh;
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int k = 0; k < kKeptMixCount; ++k) {
      Cost& c = fresh.At(luck, k);
      for (double* v : {&c.money, &c.attempts, &c.reverts}) *v = r.F64();
    }
  }
  return fresh;
}

bool HeaderFits(ByteReader& r, const Goal& goal, std::string_view payload) {
  return r.Bytes(kMagic.size()) == kMagic && r.U32() == kPlanFileVersion && r.U64() == ModelFingerprint() &&
         r.Bytes(kGoalField) == GoalField(goal) && r.U32() == static_cast<std::uint32_t>(kLuckLimit) &&
         r.U32() == static_cast<std::uint32_t>(kMixCount) && r.U32() == static_cast<std::uint32_t>(kKeptMixCount) &&
         r.U64() == payload.size() && r.U64() == Fnv1a(payload) && r.Ok();
}

// The plan the bytes hold as far as its file's form goes: layout, version,
// model, goal, checksum and a policy a player can follow; its values are
// not judged.
std::optional<OptimalPlan> DecodeUnchecked(std::string_view bytes, const Goal& goal) {
  if (bytes.size() != kPlanFileBytes || !DependsOnGradesOnly(goal)) return std::nullopt;
  ByteReader header(bytes.substr(0, kHeaderBytes));
  ByteReader payload(bytes.substr(kHeaderBytes));
  if (!HeaderFits(header, goal, bytes.substr(kHeaderBytes))) return std::nullopt;
  try {
    Policy policy = DecodePolicy(payload);
    FreshValues fresh = DecodeFresh(payload);
    if (!payload.Ok()) return std::nullopt;
    return OptimalPlan(goal, std::move(policy), std::move(fresh));
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// `size` bytes read from `fd`; nothing when it holds fewer.
std::optional<std::string> ReadExactly(int fd, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

// The bytes of `file` when it is a regular file of a plan file's size;
// nothing for anything else (missing, a link, a pipe, a device, a folder),
// which is opened without following or waiting on it and never read.
std::optional<std::string> ReadPlanFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == kPlanFileBytes) {
    bytes = ReadExactly(fd, kPlanFileBytes);
  }
  ::close(fd);
  return bytes;
}

// The kept plan for `goal` when its file is sound, else nothing; `warn` is
// told when a well-formed file fails the check.
std::optional<OptimalPlan> LoadPlan(const std::filesystem::path& file, const Goal& goal,
                                    const PlanCacheOptions& options) {
  try {
    const std::optional<std::string> bytes = ReadPlanFile(file);
    std::optional<OptimalPlan> plan = bytes ? DecodeUnchecked(*bytes, goal) : std::nullopt;
    if (!plan) return std::nullopt;  // absent, damaged or outdated: solved again unremarked
    const std::optional<std::string> fault = PlanFault(*plan);
    if (!fault) return plan;
    if (options.warn) options.warn("kept plan for " + GoalName(goal) + " failed its check (" + *fault + "); solved again");
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;  // unreadable is as good as absent: solve again
  }
}

// Why the plan could not be kept; nothing when it was.
std::optional<std::string> KeepPlan(const std::filesystem::path& file, const OptimalPlan& plan) {
  try {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return std::string(kNotKept) + "cannot make '" + file.parent_path().string() + "': " + ec.message();
    if (auto why = ReplaceEntry(file, EncodePlan(plan))) return std::string(kNotKept) + *why;
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(kNotKept) + "cannot keep '" + file.string() + "': " + e.what();
  }
}

// Whether a kept value agrees with the one its policy's one-step equation
// gives: within kCheckShare of the larger plus kCheckFloor.
bool Agrees(double kept, double step) {
  return std::abs(kept - step) <= kCheckShare * std::max(std::abs(kept), std::abs(step)) + kCheckFloor;
}

// The first fresh point whose values are not finite and non-negative, or
// stray from `step`; the fault told, or nothing.
std::optional<std::string> ValueFault(const FreshValues& fresh, const FreshValues& step) {
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int k = 0; k < kKeptMixCount; ++k) {
      const Cost& c = fresh.At(luck, k);
      const Cost& s = step.At(luck, k);
      const std::string at = " at luck " + std::to_string(luck) + ", kept mix " + std::to_string(k);
      for (const double v : {c.money, c.attempts, c.reverts}) {
        if (!std::isfinite(v) || v < 0) return "a value that is no finite non-negative number" + at;
      }
      if (!Agrees(c.money, s.money) || !Agrees(c.attempts, s.attempts) || !Agrees(c.reverts, s.reverts)) {
        return "values its own policy does not give" + at;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path DefaultPlanCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "korvane";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "korvane";
  return {};
}

std::filesystem::path PlanFile(const std::filesystem::path& folder, const Goal& goal) {
  std::string name = GoalName(goal);
  for (char& c : name) {
    if (c == ':') c = '-';
  }
  return folder / (name + std::string(kPlanSuffix));
}

std::uint64_t ModelFingerprint() {
  static const std::uint64_t fingerprint = Fnv1a(ModelTables());
  return fingerprint;
}

std::string EncodePlan(const OptimalPlan& plan) {
  const std::string payload = EncodePayload(plan);
  ByteWriter w;
  w.Bytes(kMagic);
  w.U32(kPlanFileVersion);
  w.U64(ModelFingerprint());
  w.Bytes(GoalField(plan.GoalSolved()));
  for (const int n : {kLuckLimit, kMixCount, kKeptMixCount}) w.U32(static_cast<std::uint32_t>(n));
  w.U64(payload.size());
  w.U64(Fnv1a(payload));
  w.Bytes(payload);
  return w.Take();
}

std::optional<std::string> PlanFault(const OptimalPlan& plan) {
  if (auto fault = ValueFault(plan.Fresh(), plan.OneStepFresh())) return fault;
  if (!plan.ReachesGoalFromEveryFreshPoint()) return "a policy that never reaches the goal from some fresh point";
  return std::nullopt;
}

std::optional<OptimalPlan> DecodePlan(std::string_view bytes, const Goal& goal) {
  std::optional<OptimalPlan> plan = DecodeUnchecked(bytes, goal);
  if (plan && PlanFault(*plan)) return std::nullopt;
  return plan;
}

std::optional<OptimalPlan> SolveOrLoad(const Goal& goal, const PlanCacheOptions& options, const Effort& effort) {
  const std::filesystem::path folder = options.folder.empty() ? DefaultPlanCacheFolder() : options.folder;
  if (!options.use || folder.empty() || !DependsOnGradesOnly(goal)) return Optimise(goal, effort);
  RemoveAbandonedStaged(folder, kPlanSuffix, kAbandonedAfter);
  const std::filesystem::path file = PlanFile(folder, goal);
  if (std::optional<OptimalPlan> kept = LoadPlan(file, goal, options)) return kept;
  std::optional<OptimalPlan> plan = Optimise(goal, effort);
  if (!plan) return std::nullopt;
  if (const auto why = KeepPlan(file, *plan); why && options.warn) options.warn(*why);
  return plan;
}

}  // namespace korvane::plans
