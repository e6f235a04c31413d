#include "ui/frontend/still_to_pay.h"

#include <cmath>
#include <exception>

#include "report/money_text.h"
#include "ui/frontend/advisor_texts.h"

namespace korvane {

StillToPay::StillToPay(PlanSolver& worker, PlanSolver::Notify notify)
    : worker_(worker), notify_(std::move(notify)) {}

StillToPay::Key StillToPay::KeyOf(const StillToPayQuestion& question) {
  const double amount = question.budget ? static_cast<double>(*question.budget) : 0.0;
  return {question.goal, question.luck, lab::MixIndex(question.held), amount, question.chance};
}

// An answer carried for another budget serves this one too where it was
// carried as far as this budget.
StillToPay::Answer StillToPay::Lookup(const StillToPayQuestion& question) const {
  const Key key = KeyOf(question);
  if (answered_) {
    const Key& a = *answered_;
    const bool sameWeapon =
        a.goal == key.goal && a.luck == key.luck && a.held == key.held && a.chance == key.chance;
    const bool farEnough = answer_.money && key.amount <= answer_.money->KnownUpTo();
    if (sameWeapon && (farEnough || a.amount == key.amount)) return answer_;
    // Carried farther for a larger budget: what it read meanwhile still holds.
    if (sameWeapon && asked_ == key) return {Phase::Working, answer_.money, {}, share_};
  }
  if (asked_ == key) return {Phase::Working, nullptr, {}, share_};
  return {};
}

void StillToPay::Ask(const StillToPayQuestion& question) {
  const std::lock_guard lock(mutex_);
  if (Lookup(question).phase != Phase::None) return;
  const int generation = ++generation_;
  const bool posted = worker_.Post([this, generation, question](const std::atomic<bool>& stop) {
    Work(generation, question, stop);
  });
  if (!posted) {
    answered_ = KeyOf(question);
    answer_ = {Phase::Failed, nullptr, "no thread could be started"};
    return;
  }
  asked_ = KeyOf(question);
  share_ = 0;
  ++workStarted_;
}

StillToPay::Answer StillToPay::For(const StillToPayQuestion& question) const {
  const std::lock_guard lock(mutex_);
  return Lookup(question);
}

int StillToPay::WorkStarted() const {
  const std::lock_guard lock(mutex_);
  return workStarted_;
}

void StillToPay::Work(int generation, const StillToPayQuestion& question, const std::atomic<bool>& stop) {
  {
    const std::lock_guard lock(mutex_);
    if (generation != generation_) return;  // a newer question came first
  }
  const Key key = KeyOf(question);
  Answer answer;
  try {
    lab::CarryUntil until;
    // What was worked out by then, rather than a long wait.
    until.mostWork = lab::kWhileDecidingWork;
    // The lines read nine tenths (or nothing) and the budget: the far tail can wait.
    until.needed = lab::Needed{key.chance, key.amount};
    until.stop = &stop;
    until.progress = [this, generation](double share) { Progress(generation, share); };
    lab::PaidDistribution money = lab::MoneyDistributionFrom(
        question.goal, question.plan->BestPolicy(), until, question.luck, question.held);
    // Stopped midway, the figures are partial: forgotten, so asking again works anew.
    if (!stop)
      answer = {Phase::Ready, std::make_shared<const lab::PaidDistribution>(std::move(money)), {}};
  } catch (const std::exception& e) {
    answer = {Phase::Failed, nullptr, e.what()};
  }
  Settle(generation, key, std::move(answer));
}

// The window hears of every whole percent, no more often.
void StillToPay::Progress(int generation, double share) {
  {
    const std::lock_guard lock(mutex_);
    const auto percent = [](double x) { return std::floor(x * report::kPercent); };
    if (generation != generation_ || percent(share) <= percent(share_)) return;
    share_ = share;
  }
  if (notify_) notify_();
}

void StillToPay::Settle(int generation, const Key& key, Answer answer) {
  {
    const std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    asked_.reset();
    if (answer.phase != Phase::None) {
      answered_ = key;
      answer_ = std::move(answer);
    }
  }
  if (notify_) notify_();
}

}  // namespace korvane
