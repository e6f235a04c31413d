// Fitting a rule list to best play. Each decision of best play is weighed by
// how often weapons under best play meet it (sampled) and by what each other
// choice there would lose (the plan prices every choice exactly). Rules are
// then added greedily by the loss they save; the exact price of the whole
// list has the last word on each.

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>

#include "lab/rules.h"

namespace korvane::lab {

namespace {

// Luck bands start and end on multiples of this: finer bands would only
// chase the plan's ripples, which are worth little and no player can follow.
constexpr int kLuckStep = 20;
constexpr int kLuckBins = (kLuckLimit + kLuckStep - 1) / kLuckStep;
// A rule must save at least this share of best play's money (sampled) ...
constexpr double kLeastGain = 1e-3;
// ... and a luck band must save this much more than the same rule at any luck.
constexpr double kBandWorth = 2e-3;
// Candidates refined with a luck band, and tried exactly, per rule.
constexpr int kRefined = 16;
constexpr int kTriesPerRule = 12;
// An exact price must fall by this share to count as lower.
constexpr double kExactlyLower = 1e-6;
// The sampler's draw is the top 30 bits of a 64-bit one: kDrawPairs is 2^30.
constexpr int kDrawShift = 34;

// Every action a rule may take: going on first, then keeps by how plainly
// they read (nothing or every star of a class before "up to N"), keeping
// less first.
std::vector<RuleAction> Actions() {
  std::vector<RuleAction> actions{RuleAction{}};
  const auto plain = [](int cap) { return cap == 0 || cap == kMaxKeptStars; };
  for (const bool plainOnly : {true, false}) {
    for (int g = 0; g <= kMaxKeptStars; ++g) {
      for (int s = 0; s <= kMaxKeptStars; ++s) {
        for (int o = 0; o <= kMaxKeptStars; ++o) {
          if ((plain(g) && plain(s) && plain(o)) == plainOnly) actions.push_back({true, {g, s, o}});
        }
      }
    }
  }
  return actions;
}

// The ranges one count may be asked to lie in: any, exactly v, v or more, at most v.
std::vector<CountRange> Ranges() {
  std::vector<CountRange> ranges{CountRange{}};
  for (int v = 0; v <= kMaxStars; ++v) ranges.push_back({v, v});
  for (int v = 1; v <= kMaxStars; ++v) ranges.push_back({v, kMaxStars});
  for (int v = 1; v < kMaxStars; ++v) ranges.push_back({0, v});
  return ranges;
}

// Conditions on at most two of the five counts, the plainer first.
std::vector<RuleCondition> Conditions() {
  const std::vector<CountRange> ranges = Ranges();
  constexpr int kCounts = 5;
  std::vector<RuleCondition> conditions{RuleCondition{}};
  const auto with = [](RuleCondition c, int count, const CountRange& r) {
    CountRange* const fields[kCounts] = {&c.gold, &c.silver, &c.other, &c.silverOrGold, &c.stars};
    *fields[count] = r;
    return c;
  };
  for (int a = 0; a < kCounts; ++a)
    for (std::size_t i = 1; i < ranges.size(); ++i) conditions.push_back(with({}, a, ranges[i]));
  for (int a = 0; a < kCounts; ++a)
    for (int b = a + 1; b < kCounts; ++b)
      for (std::size_t i = 1; i < ranges.size(); ++i)
        for (std::size_t j = 1; j < ranges.size(); ++j)
          conditions.push_back(with(with({}, a, ranges[i]), b, ranges[j]));
  return conditions;
}

// How often weapons under `policy` stand at each decision (luck, then mix),
// per weapon, from whole weapons making about `attempts` attempts in all.
std::vector<double> SampleVisits(const DecisionProcess& process, const Policy& policy,
                                 std::int64_t attempts, std::uint64_t seed) {
  std::vector<double> visits(static_cast<std::size_t>(kLuckLimit) * kMixCount, 0.0);
  std::mt19937_64 draws(seed);
  std::int64_t made = 0, weapons = 0;
  for (; made < attempts || weapons == 0; ++weapons) {
    Point at{0, MixIndex({})};
    for (;;) {
      const Attempt attempt = AttemptFrom(at);
      ++made;
      std::int64_t draw = static_cast<std::int64_t>(draws() >> kDrawShift);
      std::size_t o = 0;
      while (o + 1 < attempt.outcomes.size() && draw >= attempt.outcomes[o].pairs)
        draw -= attempt.outcomes[o++].pairs;
      const Point decision = attempt.outcomes[o].next;
      const Standing standing = AfterOutcome(process, policy, decision);
      if (standing.reached) break;
      visits[static_cast<std::size_t>(decision.luck) * kMixCount +
             static_cast<std::size_t>(decision.mix)] += 1;
      at = standing.next;
    }
  }
  for (double& v : visits) v /= static_cast<double>(weapons);
  return visits;
}

// Sampled weight of a (held mix, luck band of kLuckStep) and what each action
// would lose there against best play, in 两 per weapon.
struct Cell {
  int mix = 0;
  int bin = 0;
  std::vector<double> loss;  // by action
};

// What each action loses at (luck, held) against best play, before weighing.
std::vector<double> LossesAt(const OptimalPlan& plan, const std::vector<RuleAction>& actions,
                             int luck, const GradeMix& held) {
  const Advice advice = plan.Advise(luck, held);
  const double onLoss = advice.goOn ? advice.goOn->money - advice.expected.money : 0;
  std::vector<double> loss(actions.size(), 0.0);
  for (std::size_t a = 0; a < actions.size(); ++a) {
    const GradeMix kept = KeptBy(actions[a].keep, held);
    const bool goesOn = !actions[a].revert || (kept == held && held.Stars() < kMaxStars);
    loss[a] = goesOn ? onLoss : plan.RevertThen(luck, kept).money - advice.expected.money;
    loss[a] = std::max(loss[a], 0.0);
  }
  return loss;
}

std::vector<Cell> Cells(const OptimalPlan& plan, const std::vector<RuleAction>& actions,
                        const std::vector<double>& visits) {
  std::map<std::pair<int, int>, Cell> cells;
  for (int luck = 0; luck < kLuckLimit; ++luck) {
    for (int mix = 0; mix < kMixCount; ++mix) {
      const double w =
          visits[static_cast<std::size_t>(luck) * kMixCount + static_cast<std::size_t>(mix)];
      if (w <= 0) continue;
      Cell& cell = cells[{mix, luck / kLuckStep}];
      if (cell.loss.empty())
        cell = {mix, luck / kLuckStep, std::vector<double>(actions.size(), 0.0)};
      const std::vector<double> loss = LossesAt(plan, actions, luck, MixOfIndex(mix));
      for (std::size_t a = 0; a < loss.size(); ++a) cell.loss[a] += w * loss[a];
    }
  }
  std::vector<Cell> out;
  for (auto& [key, cell] : cells) out.push_back(std::move(cell));
  return out;
}

// Whether a rule with `action` decides where it matches `held`: nothing goes
// on from eight stars.
bool Acts(const RuleAction& action, const GradeMix& held) {
  return action.revert || held.Stars() < kMaxStars;
}

bool CountsMatch(RuleCondition when, const GradeMix& held) {
  when.luckFrom = 0;
  when.luckBelow = kLuckLimit;
  return Matches(when, 0, held);
}

// Where a new rule goes: first, ahead of every rule (an exception to them),
// or last, deciding only what the default decided.
enum class Place { First, Last };

struct Candidate {
  Rule rule;
  Place place = Place::Last;
  double gain = 0;  // sampled money saved, 两 per weapon
};

// The fit's working state: the list so far, which of it decides each cell
// (the default is the last) and what that decision loses there.
class Fitter {
 public:
  Fitter(const OptimalPlan& plan, const RulesFitOptions& options)
      : actions_(Actions()), conditions_(Conditions()) {
    const DecisionProcess process(plan.GoalSolved());
    cells_ = Cells(plan, actions_,
                   SampleVisits(process, plan.BestPolicy(), options.sampledAttempts, options.seed));
    list_.atEight = BestKeepAtEight();
    decider_.assign(cells_.size(), 0);
    for (std::size_t c = 0; c < cells_.size(); ++c) now_.push_back(DefaultLoss(cells_[c]));
  }

  const RuleList& List() const { return list_; }
  // The best candidates for the next rule, by sampled gain, best first.
  std::vector<Candidate> Candidates(double leastGain) const;
  // The list with `c` in its place.
  RuleList With(const Candidate& c) const;
  // Takes `c` into the list.
  void Add(const Candidate& c);

 private:
  KeepCaps BestKeepAtEight() const;
  double DefaultLoss(const Cell& cell) const;
  std::size_t ActionIndex(const RuleAction& action) const;
  // Whether a rule placed at `place` would see cell `c`.
  bool Reaches(Place place, std::size_t c) const;
  bool Decides(const Rule& rule, std::size_t c) const;
  void RankAnyLuck(Place place, double leastGain, std::vector<Candidate>& ranked) const;
  Candidate WithBestBand(const Candidate& c) const;

  std::vector<RuleAction> actions_;
  std::vector<RuleCondition> conditions_;
  std::vector<Cell> cells_;
  std::vector<std::size_t> decider_;  // the deciding rule's number; the rules' count: the default
  std::vector<double> now_;           // what the deciding rule loses
  RuleList list_;
};

KeepCaps Fitter::BestKeepAtEight() const {
  std::size_t best = 1;
  double least = -1;
  for (std::size_t a = 1; a < actions_.size(); ++a) {
    double loss = 0;
    for (const Cell& cell : cells_)
      if (MixOfIndex(cell.mix).Stars() == kMaxStars) loss += cell.loss[a];
    if (least < 0 || loss < least) least = loss, best = a;
  }
  return actions_[best].keep;
}

std::size_t Fitter::ActionIndex(const RuleAction& action) const {
  return static_cast<std::size_t>(std::find(actions_.begin(), actions_.end(), action) -
                                  actions_.begin());
}

double Fitter::DefaultLoss(const Cell& cell) const {
  if (MixOfIndex(cell.mix).Stars() < kMaxStars) return cell.loss[0];
  return cell.loss[ActionIndex({true, list_.atEight})];
}

bool Fitter::Reaches(Place place, std::size_t c) const {
  return place == Place::First || decider_[c] == list_.rules.size();
}

bool Fitter::Decides(const Rule& rule, std::size_t c) const {
  const GradeMix& held = MixOfIndex(cells_[c].mix);
  return Matches(rule.when, cells_[c].bin * kLuckStep, held) && Acts(rule.then, held);
}

void Fitter::RankAnyLuck(Place place, double leastGain, std::vector<Candidate>& ranked) const {
  // Per held mix, over the cells a rule there would see: each action's loss
  // and the current decisions'.
  std::vector<std::vector<double>> byMix(kMixCount, std::vector<double>(actions_.size() + 1, 0.0));
  for (std::size_t c = 0; c < cells_.size(); ++c) {
    if (!Reaches(place, c)) continue;
    std::vector<double>& m = byMix[static_cast<std::size_t>(cells_[c].mix)];
    for (std::size_t a = 0; a < actions_.size(); ++a) m[a] += cells_[c].loss[a];
    m.back() += now_[c];
  }
  std::vector<double> gain(actions_.size());
  for (const RuleCondition& when : conditions_) {
    std::fill(gain.begin(), gain.end(), 0.0);
    for (int mix = 0; mix < kMixCount; ++mix) {
      const GradeMix& held = MixOfIndex(mix);
      if (!CountsMatch(when, held)) continue;
      const std::vector<double>& m = byMix[static_cast<std::size_t>(mix)];
      for (std::size_t a = 0; a < actions_.size(); ++a)
        if (Acts(actions_[a], held)) gain[a] += m.back() - m[a];
    }
    for (std::size_t a = 0; a < actions_.size(); ++a)
      if (gain[a] > leastGain) ranked.push_back({{when, actions_[a]}, place, gain[a]});
  }
}

// The candidate limited to the band of luck where it saves most.
Candidate Fitter::WithBestBand(const Candidate& c) const {
  std::vector<double> byBin(kLuckBins, 0.0);
  const std::size_t a = ActionIndex(c.rule.then);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (Reaches(c.place, i) && Decides(c.rule, i))
      byBin[static_cast<std::size_t>(cells_[i].bin)] += now_[i] - cells_[i].loss[a];
  }
  // The most saving run of bins (Kadane).
  double best = 0, run = 0;
  int from = 0, bestFrom = 0, bestBelow = 0;
  for (int b = 0; b < kLuckBins; ++b) {
    if (run <= 0) run = 0, from = b;
    run += byBin[static_cast<std::size_t>(b)];
    if (run > best) best = run, bestFrom = from, bestBelow = b + 1;
  }
  Candidate banded = c;
  banded.rule.when.luckFrom = bestFrom * kLuckStep;
  banded.rule.when.luckBelow = std::min(bestBelow * kLuckStep, kLuckLimit);
  banded.gain = best;
  return banded;
}

const auto kMoreGain = [](const Candidate& x, const Candidate& y) { return x.gain > y.gain; };

std::vector<Candidate> Fitter::Candidates(double leastGain) const {
  std::vector<Candidate> ranked;
  RankAnyLuck(Place::Last, leastGain, ranked);
  if (!list_.rules.empty()) RankAnyLuck(Place::First, leastGain, ranked);
  // Stable: among equal gains the plainer condition and action stay first.
  std::stable_sort(ranked.begin(), ranked.end(), kMoreGain);
  if (ranked.size() > static_cast<std::size_t>(kRefined)) ranked.resize(kRefined);
  const double bandWorth = leastGain / kLeastGain * kBandWorth;
  for (Candidate& c : ranked) {
    const Candidate banded = WithBestBand(c);
    if (banded.gain > c.gain + bandWorth) c = banded;
  }
  std::stable_sort(ranked.begin(), ranked.end(), kMoreGain);
  return ranked;
}

RuleList Fitter::With(const Candidate& c) const {
  RuleList list = list_;
  list.rules.insert(c.place == Place::First ? list.rules.begin() : list.rules.end(), c.rule);
  return list;
}

void Fitter::Add(const Candidate& c) {
  const std::size_t at = c.place == Place::First ? 0 : list_.rules.size();
  const std::size_t a = ActionIndex(c.rule.then);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (decider_[i] < at) continue;
    if (Decides(c.rule, i)) {
      decider_[i] = at;
      now_[i] = cells_[i].loss[a];
    } else {
      ++decider_[i];  // the rules from `at` on move one down
    }
  }
  list_ = With(c);
}

// The list's exact money, or nothing when it never reaches the goal from
// somewhere it leads.
std::optional<Cost> TryPrice(const Goal& goal, const RuleList& list) {
  try {
    return PriceRules(goal, list);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace

RulesFit FitRules(const OptimalPlan& plan, const RulesFitOptions& options) {
  const Goal& goal = plan.GoalSolved();
  const Cost best = plan.FromRoll();
  Fitter fitter(plan, options);
  Cost price = PriceRules(goal, fitter.List());
  const double leastGain = kLeastGain * best.money;
  while (static_cast<int>(fitter.List().rules.size()) < options.mostRules) {
    const std::vector<Candidate> candidates = fitter.Candidates(leastGain);
    bool added = false;
    for (std::size_t i = 0;
         i < candidates.size() && i < static_cast<std::size_t>(kTriesPerRule) && !added; ++i) {
      const std::optional<Cost> p = TryPrice(goal, fitter.With(candidates[i]));
      if (!p || p->money >= price.money * (1 - kExactlyLower)) continue;
      fitter.Add(candidates[i]);
      price = *p;
      added = true;
    }
    if (!added) break;
  }
  return {fitter.List(), price, best};
}

}  // namespace korvane::lab
