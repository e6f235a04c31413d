/*
 * Checks the rules that offer and withdraw the dialog commands, without any dialog. A table of
 * events is played in order on one ControlStates, and after each event every command must either
 * be offered or refuse with a reason that holds the text given in the table. Two smaller tests
 * cover what Apply returns and which event an attempt yields for the star count it reaches.
 */
#include "ui/frontend/control_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/tables.h"

namespace korvane {
namespace {

// What a step leaves: which commands are offered, and a part of the reason
// each withdrawn one gives (empty while offered).
struct Step {
  const char* name;
  ControlEvent event;
  std::array<const char*, kCommandCount> refusalPart;  // roll, enhance, revert, statistics
};

// Apply settles one command at a time, so an event is complete only after it has gone to each
// entry of kCommands.
void ApplyToEveryCommand(ControlStates& states, ControlEvent event) {
  for (Command command : kCommands) states.Apply(event, command);
}

void ExpectStates(const ControlStates& states, const Step& step) {
  for (Command command : kCommands) {
    // The enum value is the index, so the texts must stand in the order of the Command values.
    const std::string part = step.refusalPart[static_cast<std::size_t>(command)];
    SCOPED_TRACE(static_cast<int>(command));
    EXPECT_EQ(states.IsEnabled(command), part.empty());
    const std::optional<std::string> refusal = states.Refusal(command);
    EXPECT_EQ(refusal.has_value(), !part.empty());
    // EXPECT_EQ above does not stop the test, so an absent reason must not be dereferenced.
    if (refusal) {
      EXPECT_NE(refusal->find(part), std::string::npos) << *refusal;
    }
  }
}

constexpr const char* kOffered = "";

// One run through every event, each step after the one before it.
const std::vector<Step> kRun{
    {"StartUp",
     ControlEvent::StartUp,
     {kOffered, "roll first", "from the first enhancement", "from the first enhancement"}},
    {"Roll", ControlEvent::Roll, {kOffered, kOffered, "first enhancement", "first enhancement"}},
    {"FirstStar", ControlEvent::Enhancement, {"keeps its weapon", kOffered, kOffered, kOffered}},
    {"TickAStar", ControlEvent::StarTicked, {"keeps its weapon", kOffered, kOffered, kOffered}},
    {"EighthStar",
     ControlEvent::EighthStar,
     {"keeps its weapon", "already holds eight stars", kOffered, kOffered}},
    {"RevertAtEight", ControlEvent::Revert, {"keeps its weapon", kOffered, kOffered, kOffered}},
    {"StarAfterRevert",
     ControlEvent::Enhancement,
     {"keeps its weapon", kOffered, kOffered, kOffered}},
};

TEST(ControlStatesTest, ARunOffersAndWithdrawsAsTheTableSays) {
  ControlStates states;
  // Before any event, a new object must already match the StartUp row.
  ExpectStates(states, kRun.front());
  for (const Step& step : kRun) {
    SCOPED_TRACE(step.name);
    ApplyToEveryCommand(states, step.event);
    ExpectStates(states, step);
  }
}

TEST(ControlStatesTest, AnEventThatKeepsACommandChangesNothing) {
  ControlStates states;
  ApplyToEveryCommand(states, ControlEvent::Roll);
  const ControlStates before = states;
  // nullopt reports no change: roll and enhance are both offered already after the roll.
  EXPECT_EQ(states.Apply(ControlEvent::Roll, Command::Roll), std::nullopt);
  EXPECT_EQ(states.Apply(ControlEvent::StarTicked, Command::Enhance), std::nullopt);
  EXPECT_EQ(states, before);
  // A change returns the new state instead: false for withdrawn, true for offered.
  EXPECT_EQ(states.Apply(ControlEvent::Enhancement, Command::Roll), false);
  EXPECT_EQ(states.Apply(ControlEvent::Enhancement, Command::Revert), true);
}

TEST(ControlStatesTest, OnlyTheAttemptThatReachesEightStarsWithdrawsEnhance) {
  // Counts 1 to kMaxStars - 1 give the ordinary event, the last count gives EighthStar.
  for (int starsAfter = 1; starsAfter <= kMaxStars; ++starsAfter) {
    EXPECT_EQ(EnhancementEvent(starsAfter),
              starsAfter == kMaxStars ? ControlEvent::EighthStar : ControlEvent::Enhancement)
        << starsAfter;
  }
}

}  // namespace
}  // namespace korvane
