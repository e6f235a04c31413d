#pragma once

// The main dialog's fixed layout, written in dialog units as it was designed
// and converted to pixels with the base units of a 9-point dialog font at
// 96 DPI: a character cell of 7 x 15 pixels, one dialog unit being a quarter
// of its width and an eighth of its height (x 1.75, y 1.875). The 485 x 358
// unit dialog thus gets a client area of 849 x 671 pixels.

#include <QRect>
#include <QString>
#include <array>

namespace korvane {

inline constexpr int kRollId = 1000;
inline constexpr int kEnhanceId = 1001;
inline constexpr int kRevertId = 1002;
inline constexpr int kMoneyBoxId = 1007;
inline constexpr int kStatisticsId = 1008;
inline constexpr int kFirstStarBoxId = 32;

// Dialog units to pixels: x * 7 / 4 and y * 15 / 8, rounded to nearest.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
QRect DialogUnitsToPixels(int x, int y, int width, int height);

// The client area of the 485 x 358 unit template.
QRect ClientRect();

enum class ControlKind { PushButton, GroupBox, ReadOnlyEdit };

struct ControlTemplate {
  int id;  // 0 for the group box, which has none
  ControlKind kind;
  const char* text;         // UTF-8
  int x, y, width, height;  // dialog units
};

inline constexpr std::array<ControlTemplate, 6> kMainDialogControls{{
    {kRollId, ControlKind::PushButton, "ROLL武器", 368, 38, 76, 38},
    {kEnhanceId, ControlKind::PushButton, "强化！", 368, 79, 76, 36},
    {kRevertId, ControlKind::PushButton, "回退", 368, 118, 76, 35},
    {0, ControlKind::GroupBox, "强化花费", 353, 185, 116, 57},
    {kMoneyBoxId, ControlKind::ReadOnlyEdit, "", 366, 206, 93, 23},
    {kStatisticsId, ControlKind::PushButton, "强化数据统计", 374, 280, 74, 30},
}};

// Object name of the control with this ID ("control_1000"; the group box,
// without an ID, is "control_group"), so tests and tools can find it.
QString ControlName(int id);

inline constexpr const char* kDialogCaption = "强化模拟器";
inline constexpr const char* kAboutMenuText = "关于 Korvane(&A)...";
inline constexpr const char* kAdvisorMenuText = "策略(&S)...";

// The advisor's own button, added to the template: in the free space above
// ROLL武器, centred on its column, so no control of the template moves.
inline constexpr const char* kAdvisorButtonText = "策略 (F2)";
inline constexpr QRect kAdvisorButtonRect{656, 28, 110, 30};

}  // namespace korvane
