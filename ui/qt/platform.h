#pragma once

// The two platform services the command handlers reach through the dialog:
// modal message boxes and the clock. Both are plain functions so tests can
// answer the boxes and set the time without a modal loop or a real clock.

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace korvane {

// Shows a UTF-8 text and returns once the player has closed it.
using MessageSink = std::function<void(const std::string& text)>;

// Seconds since 1970, low 32 bits.
using SecondsClock = std::function<std::uint32_t()>;

// Modal box owned by `owner`: the application's name as caption, a warning
// icon and one OK button. CR LF line ends are shown as plain line breaks.
void ShowWarningBox(QWidget* owner, const std::string& text);

// A sink that shows every text with ShowWarningBox.
MessageSink WarningBoxSink(QWidget* owner);

std::uint32_t SystemSeconds();

}  // namespace korvane
