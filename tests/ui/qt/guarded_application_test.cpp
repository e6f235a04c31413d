// The application's barrier: an exception escaping a slot or an event
// handler becomes a message, and the window goes on taking events.

#include "ui/qt/guarded_application.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {
namespace {

// Collects in messages what the application reports, with a visible window whose button each test
// wires to a failing handler.
class GuardedApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GuardedApplication::Instance(), nullptr) << "the test main makes one";
    // The sink captures this fixture, while the application object is shared and outlives it.
    GuardedApplication::Instance()->SetFaultSink(
        [this](const std::string& text) { messages.push_back(text); });
    button = new QPushButton(QStringLiteral("x"), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // An empty sink drops the captured pointer before the fixture is destroyed.
  void TearDown() override { GuardedApplication::Instance()->SetFaultSink({}); }

  QDialog window;
  // Owned by window, its parent, which deletes it.
  QPushButton* button = nullptr;
  std::vector<std::string> messages;
};

TEST_F(GuardedApplicationTest, AnExceptionFromAClickedSlotIsShownAndTheWindowGoesOn) {
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] {
    // Only the first click throws; the second just counts, which shows that the connection and the
    // event loop survived.
    if (++clicks == 1) throw std::runtime_error("no memory for the plan");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(messages, std::vector<std::string>{std::string(kUnexpectedErrorText) +
                                               "no memory for the plan"});
  EXPECT_TRUE(window.isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2) << "the next click is handled as usual";
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(GuardedApplicationTest, AnExceptionOfNoKnownClassFromAQueuedCallIsShown) {
  // An int has no what(), so the fixed unknown-error text is expected after the prefix. The call
  // runs from the event loop, not from here, hence the wait and processEvents below.
  QTimer::singleShot(0, button, [] { throw 42; });
  QTest::qWait(1);
  QApplication::processEvents();
  EXPECT_EQ(messages, std::vector<std::string>{std::string(kUnexpectedErrorText) + kUnknownErrorText});
  EXPECT_TRUE(window.isVisible());
}

// While one message is up, a second failure does not stack a second box.
TEST_F(GuardedApplicationTest, AFailureWhileAMessageIsUpIsNotStacked) {
  // Replaces the fixture's sink with one that clicks the button while it is still handling a
  // message. If the nested failure were reported too, the sink would call itself without end.
  GuardedApplication::Instance()->SetFaultSink([this](const std::string& text) {
    messages.push_back(text);
    QTest::mouseClick(button, Qt::LeftButton);  // throws again, inside the box's loop
  });
  QObject::connect(button, &QPushButton::clicked, [] { throw std::runtime_error("again"); });
  QTest::mouseClick(button, Qt::LeftButton);
  // One click made two throws, the outer and the nested, but one message.
  EXPECT_EQ(messages.size(), 1u);
  QTest::mouseClick(button, Qt::LeftButton);
  // The barrier must report again once the first sink call has returned, so the count goes from 1
  // to 2, not 3.
  EXPECT_EQ(messages.size(), 2u) << "the next failure is shown again, once";
}

}  // namespace
}  // namespace korvane
