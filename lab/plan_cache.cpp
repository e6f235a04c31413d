/*
 * Saves solved plans to disk and reads them back, so that a goal already solved skips the
 * optimiser. SolveOrLoad picks the file, and LoadPlan hands its bytes to DecodePlan, which checks
 * the header before it decodes the policy and then the fresh values. When that yields nothing,
 * Optimise runs and KeepPlan writes EncodePlan's bytes in place of the file. Writer and reader
 * must walk the fields, lucks and mixes in the same order, so a change to one side needs the same
 * change to the other and a new kPlanFileVersion.
 */
#include "lab/plan_cache.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "common/staged_file.h"
#include "model/tables.h"

namespace korvane::lab {

namespace {

constexpr std::string_view kMagic{"KORVPLAN", 8};
constexpr std::size_t kGoalField = 16;  // the goal's name, padded with zero bytes
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::size_t kPolicyBytes = static_cast<std::size_t>(kLuckLimit) * kMixCount;
constexpr std::size_t kFreshCount = static_cast<std::size_t>(kLuckLimit) * kKeptMixCount;
constexpr std::size_t kCostBytes = 3 * sizeof(std::uint64_t);  // money, attempts, reverts
constexpr std::size_t kPayloadBytes = kPolicyBytes + kFreshCount * kCostBytes;
// Magic 8, version 4, fingerprint 8, goal 16, three table sizes 12, payload size 8 and checksum 8
// make 64 bytes. DecodePlan cuts the file at this point, so the sum must follow what EncodePlan
// writes before the payload.
constexpr std::size_t kHeaderBytes = kMagic.size() + 4 + 8 + kGoalField + 3 * 4 + 8 + 8;
constexpr std::uint8_t kGoOnCode = 0;  // else 1 + the kept mix's number

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = kFnvOffset;
  for (const char c : bytes) {
    // A plain char may be signed; without the cast a byte of 0x80 or more would widen with its
    // high bits set and give another hash on such platforms.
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
    // Lowest byte first: 0x0102 written by U32 becomes 02 01 00 00.
    for (int i = 0; i < bytes; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

// Reads what ByteWriter wrote; past the end every read gives 0 and Ok() false.
class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  std::string_view Bytes(std::size_t n) {
    // A read that asks for too much takes nothing and clears ok_, which no later read sets again,
    // so one Ok() at the end covers all reads before it.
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
  // resize pads or cuts to 16 bytes, so the fields after the goal keep their offsets whatever the
  // name's length.
  name.resize(kGoalField, '\0');
  return name;
}

// Lays the tables out only for ModelFingerprint to hash. Changing the order here alters the
// fingerprint, and every plan already kept is then solved again.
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
      // Keeping kept mix 2 is stored as 3; the shift by one keeps a revert to mix 0 apart from
      // going on.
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
      // The highest code, kKeptMixCount, stands for mix kKeptMixCount - 1, so the lookup below
      // stays among the kept mixes.
      if (code > kKeptMixCount) throw std::invalid_argument("no such kept mix");
      const Decision d = code == kGoOnCode ? Decision{} : Decision{true, MixOfIndex(code - 1)};
      // A new policy already goes on everywhere, so going on below eight stars needs no call. At
      // eight stars it is still passed to Set, which throws for it, and DecodePlan then refuses
      // the file.
      if (d.revert || MixOfIndex(mix).Stars() == kMaxStars) policy.Set(luck, MixOfIndex(mix), d);
    }
  }
  return policy;
}

// The fresh values the payload's second part holds; nothing when one is
// negative or infinite.
std::optional<FreshValues> DecodeFresh(ByteReader& r) {
  FreshValues fresh;
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int k = 0; k < kKeptMixCount; ++k) {
      Cost& c = fresh.At(luck, k);
      for (double* v : {&c.money, &c.attempts, &c.reverts}) {
        *v = r.F64();
        if (*v < 0 || std::isinf(*v)) return std::nullopt;
      }
    }
  }
  return fresh;
}

bool HeaderFits(ByteReader& r, const Goal& goal, std::string_view payload) {
  // The tests run left to right, so the reads take the fields in the order EncodePlan wrote them
  // and stop at the first mismatch; reordering them would compare the wrong bytes. The payload is
  // hashed only once the other fields fit.
  return r.Bytes(kMagic.size()) == kMagic && r.U32() == kPlanFileVersion && r.U64() == ModelFingerprint() &&
         r.Bytes(kGoalField) == GoalField(goal) && r.U32() == static_cast<std::uint32_t>(kLuckLimit) &&
         r.U32() == static_cast<std::uint32_t>(kMixCount) && r.U32() == static_cast<std::uint32_t>(kKeptMixCount) &&
         r.U64() == payload.size() && r.U64() == Fnv1a(payload) && r.Ok();
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than a plan file holds shows a file that is too long.
  std::string bytes(kHeaderBytes + kPayloadBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Meeting the end early sets failbit, which is normal here because one byte more is asked for
  // than a plan file holds. Only badbit is an error, and gcount gives the bytes really read.
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::optional<OptimalPlan> LoadPlan(const std::filesystem::path& file, const Goal& goal) {
  try {
    const std::optional<std::string> bytes = ReadWhole(file);
    return bytes ? DecodePlan(*bytes, goal) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;  // unreadable is as good as absent: solve again
  }
}

// Why the plan could not be kept; nothing when it was.
std::optional<std::string> KeepPlan(const std::filesystem::path& file, const OptimalPlan& plan) {
  try {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A folder that already exists leaves ec clear, so this returns only when the folder could not
    // be made.
    if (ec) return "cannot make '" + file.parent_path().string() + "': " + ec.message();
    return ReplaceFile(file, EncodePlan(plan));
  } catch (const std::exception& e) {
    return "cannot keep '" + file.string() + "': " + e.what();
  }
}

}  // namespace

std::filesystem::path DefaultPlanCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // An empty or relative XDG_CACHE_HOME fails this test and HOME is tried next. The empty path at
  // the end makes SolveOrLoad work without files.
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
  return folder / (name + ".plan");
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

std::optional<OptimalPlan> DecodePlan(std::string_view bytes, const Goal& goal) {
  // With the exact size tested first, both substr calls stay in range and a cut or overlong file
  // ends here.
  if (bytes.size() != kHeaderBytes + kPayloadBytes || !DependsOnGradesOnly(goal)) return std::nullopt;
  ByteReader header(bytes.substr(0, kHeaderBytes));
  ByteReader payload(bytes.substr(kHeaderBytes));
  if (!HeaderFits(header, goal, bytes.substr(kHeaderBytes))) return std::nullopt;
  try {
    // Both decoders draw from one reader, so the policy must be read before the fresh values that
    // follow it.
    Policy policy = DecodePolicy(payload);
    std::optional<FreshValues> fresh = DecodeFresh(payload);
    if (!fresh || !payload.Ok()) return std::nullopt;
    return OptimalPlan(goal, std::move(policy), std::move(*fresh));
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

OptimalPlan SolveOrLoad(const Goal& goal, const PlanCacheOptions& options, const OptimiseProgress& progress) {
  const std::filesystem::path folder = options.folder.empty() ? DefaultPlanCacheFolder() : options.folder;
  // A goal that weighs bonuses goes straight to Optimise, since the file format holds grade
  // decisions only and DecodePlan would refuse it.
  if (!options.use || folder.empty() || !DependsOnGradesOnly(goal)) return Optimise(goal, progress);
  const std::filesystem::path file = PlanFile(folder, goal);
  if (std::optional<OptimalPlan> kept = LoadPlan(file, goal)) return std::move(*kept);
  OptimalPlan plan = Optimise(goal, progress);
  // A failed write only produces a message; warn is tested because calling an empty std::function
  // throws.
  if (const auto why = KeepPlan(file, plan); why && options.warn) options.warn(*why);
  return plan;
}

}  // namespace korvane::lab
