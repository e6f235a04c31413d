#include "ui/frontend/still_to_pay.h"

namespace korvane {

StillToPay::StillToPay(RequestThread& thread, Notify notify) : request_(thread, std::move(notify)) {}

StillToPay::Key StillToPay::KeyOf(const StillToPayQuestion& question) {
  const double amount = question.budget ? static_cast<double>(*question.budget) : 0.0;
  return {question.goal, question.luck, lab::MixIndex(question.held), amount, question.chance};
}

// An answer carried for another budget serves this one too where it was
// carried as far as this budget.
StillToPay::Answer StillToPay::For(const StillToPayQuestion& question) const {
  const Key key = KeyOf(question);
  const Request::State now = request_.Now();
  const bool asked = now.latest.tag == key && now.latest.phase == RequestPhase::Working;
  const Request::Answer& settled = now.settled;
  if (settled.tag) {
    const Key& a = *settled.tag;
    const bool sameWeapon =
        a.goal == key.goal && a.luck == key.luck && a.held == key.held && a.chance == key.chance;
    const bool farEnough = settled.result && key.amount <= settled.result->KnownUpTo();
    if (sameWeapon && (farEnough || a.amount == key.amount)) {
      if (settled.phase == RequestPhase::Failed) return {Phase::Failed, nullptr, settled.failure.what};
      return {Phase::Ready, settled.result, {}};
    }
    // Carried farther for a larger budget: what it read meanwhile still holds.
    if (sameWeapon && asked) return {Phase::Working, settled.result, {}, now.latest.share};
  }
  if (asked) return {Phase::Working, nullptr, {}, now.latest.share};
  return {};
}

void StillToPay::Ask(const StillToPayQuestion& question) {
  if (For(question).phase != Phase::None) return;
  const bool started = request_.Ask(
      KeyOf(question), [question](const Request::Report& report, const std::atomic<bool>& stop) {
        return Work(question, report, stop);
      });
  if (started) ++workStarted_;
}

void StillToPay::Cancel() { request_.Cancel(); }

int StillToPay::WorkStarted() const { return workStarted_; }

std::shared_ptr<const lab::PaidDistribution> StillToPay::Work(const StillToPayQuestion& question,
                                                              const Request::Report& report,
                                                              const std::atomic<bool>& stop) {
  lab::CarryUntil until;
  // What was worked out by then, rather than a long wait.
  until.mostWork = lab::kWhileDecidingWork;
  // The lines read nine tenths (or nothing) and the budget: the far tail can wait.
  const Key key = KeyOf(question);
  until.needed = lab::Needed{key.chance, key.amount};
  const lab::Effort effort(&stop, [&report](double share, int step) { report(share, step); });
  return std::make_shared<const lab::PaidDistribution>(lab::MoneyDistributionFrom(
      question.goal, question.plan->BestPolicy(), until, question.luck, question.held, effort));
}

}  // namespace korvane
