/*
 * Redraws the panel and property canvases from the weapon state, clearing an area before drawing
 * into it, since the canvases keep their pixels between calls. Both pictures read the first
 * `starLevel` entries of `stars` without a bounds check, so the state must hold at least that
 * many. In the star list one running row places both a star's block and its check box, which keeps
 * the two side by side.
 */
#include "imaging/weapon_render.h"

#include <opencv2/imgproc.hpp>
#include <string>

#include "imaging/paste.h"

namespace korvane {

namespace {

constexpr int kItalicSimplex = cv::FONT_HERSHEY_SIMPLEX | cv::FONT_ITALIC;
constexpr double kLuckScale = 0.8;
constexpr int kLuckThickness = 2;
constexpr int kAttackAttribute = 0;
constexpr int kFixedLineAttribute = 7;
// Attributes 0 and 1 have their lines in DrawFixedLines.
constexpr int kFirstRolledLine = 2;

enum LabelSetIndex { kBesideGreen = 0, kBesideYellow = 1, kBesideRed = 2 };

bool Drawable(const cv::Mat& image) { return !image.empty() && image.type() == CV_8UC3; }

cv::Scalar Fill(const cv::Vec3b& background) {
  return {double(background[0]), double(background[1]), double(background[2]), 0.0};
}

// Both corners are filled too, and what lies outside the image is clipped.
void Clear(cv::Mat& image, cv::Point from, cv::Point to, const cv::Vec3b& background) {
  cv::rectangle(image, from, to, Fill(background), cv::FILLED, cv::LINE_8, 0);
}

// `at` is the left end of the text's baseline, not its top corner.
void Text(cv::Mat& image, const std::string& text, cv::Point at, const cv::Scalar& colour,
          double scale = 0.5, int thickness = 1) {
  cv::putText(image, text, at, kItalicSimplex, scale, colour, thickness, cv::LINE_8, false);
}

std::string Plus(std::int32_t value) { return std::string(1, '+').append(std::to_string(value)); }

// An attribute out of range gives an empty picture. It is static so that the returned reference
// stays valid after the call.
const cv::Mat& Label(const ImageAssets& assets, int set, int attribute) {
  static const cv::Mat kNone;
  if (attribute < 0 || attribute >= kAttributeCount) return kNone;
  return assets.labelSets[set][attribute];
}

const cv::Mat& Icon(const ImageAssets& assets, StarGrade grade) {
  static const cv::Mat kNone;
  const int index = GradeIndex(grade);
  if (index < 0 || index >= static_cast<int>(assets.starIcons.size())) return kNone;
  return assets.starIcons[index];
}

std::int32_t BonusSum(const WeaponState& state) {
  std::int32_t sum = 0;
  for (int k = 0; k < state.starLevel; ++k) sum += state.stars[k].bonus;
  return sum;
}

// Adds up one attribute over the held stars: gains of 3 on one star and 5 on another give 8. An
// attribute that appears twice on one star counts twice.
std::int32_t GainTotal(const WeaponState& state, int attribute) {
  std::int32_t total = 0;
  for (int k = 0; k < state.starLevel; ++k) {
    for (const AttributeGain& gain : state.stars[k].gains) {
      if (gain.attribute == attribute) total += gain.amount;
    }
  }
  return total;
}

// One panel line: the text with its baseline at `baseline`, then the strip
// over it.
void DrawLine(ImageAssets& a, const std::string& text, int baseline, const cv::Scalar& colour,
              const cv::Mat& label) {
  Text(a.panel, text, {kValueX, baseline}, colour);
  PasteImage(a.panel, label, kLabelX, baseline - kLabelAboveBaseline);
}

// The lines that do not depend on which attributes are open.
void DrawFixedLines(const WeaponState& state, ImageAssets& a) {
  int baseline = kFixedLineBaseline;
  DrawLine(a, "+320", baseline, kGreen, Label(a, kBesideGreen, kFixedLineAttribute));
  for (int i : {0, 1}) {
    baseline += kLineStep;
    DrawLine(a, Plus(state.baseValue[i]), baseline, kGreen, Label(a, kBesideGreen, i));
  }
}

void DrawRolledLines(const WeaponState& state, ImageAssets& a) {
  int y = kRolledLinesTop;
  for (int i = kFirstRolledLine; i < kAttributeCount; ++i) {
    // A closed attribute takes no row, so the open ones stand without gaps.
    if (!state.rolledOpen[i]) continue;
    y += kLineStep;
    // `y` is the top of the label strip. DrawLine takes a baseline and subtracts the same distance
    // again, so the strip lands at `y`.
    DrawLine(a, Plus(state.baseValue[i]), y + kLabelAboveBaseline, kDarkYellow,
             Label(a, kBesideYellow, i));
  }
}

void DrawAttackLine(const WeaponState& state, ImageAssets& a) {
  const std::int32_t sum = BonusSum(state);
  // With bonuses adding up to 20 the line reads +325, seven spaces, then +20%.
  const std::string text = Plus(AttackWithBonus(sum)) + "       " + Plus(sum) + "%";
  DrawLine(a, text, kAttackBaseline, kGreen, Label(a, kBesideGreen, kAttackAttribute));
}

void DrawGainTotals(const WeaponState& state, ImageAssets& a) {
  int y = kGainLinesTop;
  for (int i = 0; i < kAttributeCount; ++i) {
    if (!state.open[i]) continue;
    const std::int32_t total = GainTotal(state, i);
    // Skipped before `y` moves on, so an open attribute without gains leaves no empty row.
    if (total == 0) continue;
    Text(a.panel, Plus(total), {kValueX, y + kGainLabelAboveBaseline}, kRed);
    PasteImage(a.panel, Label(a, kBesideRed, i), kGainLabelX, y);
    y += kLineStep;
  }
}

void ComposePanel(const WeaponState& state, ImageAssets& a) {
  if (!Drawable(a.panel)) return;
  Clear(a.panel, {kPanelClearLeft, kPanelClearTop}, {kPanelClearRight, kPanelClearBottom},
        a.background);
  DrawFixedLines(state, a);
  DrawRolledLines(state, a);
  DrawAttackLine(state, a);
  // Must stay between the lines above and the totals: whatever of those lines reaches into this
  // area is wiped, while the totals drawn next remain.
  Clear(a.panel, {kPanelClearLeft, kGainClearTop}, {kGainClearRight, kGainClearBottom},
        a.background);
  DrawGainTotals(state, a);
  for (int k = 0; k < state.starLevel; ++k) {
    PasteImage(a.panel, Icon(a, state.stars[k].grade), kIconRowX + kIconStep * k, kIconRowY);
  }
}

// Called for held stars only; the boxes of the other slots are left as they are.
void PlaceStarBox(StarBoxes& boxes, int box, int rowY) {
  boxes.Move(box, {kStarBoxX, StarBoxY(rowY), kStarBoxSize, kStarBoxSize});
  boxes.Show(box);
  boxes.Enable(box);
}

// The rowY of the block after a star's: 28 rows plus 18 per gain.
int NextBlockRow(const StarSlot& star, int rowY) {
  // Must match the rows DrawStarBlock uses: one for the bonus, one per gain, then the gap. With
  // two gains that is 28 + 36 = 64, so a block at row 50 is followed by one at 114.
  return rowY + kStarLineStep + kStarLineStep * star.gains.size() + kStarBlockGap;
}

// One line of a star's block, the bonus line or a gain line.
void DrawStarLine(ImageAssets& a, const std::string& text, int lineY, const cv::Mat& label) {
  Text(a.property, text, {kStarTextX, lineY + kStarTextBaselineBelow}, kYellow);
  PasteImage(a.property, label, kStarLabelX, lineY + kStarLabelBelow);
}

// One star's block: icon, bonus line and one line per gain.
void DrawStarBlock(const StarSlot& star, int rowY, ImageAssets& a) {
  PasteImage(a.property, Icon(a, star.grade), kStarIconX, rowY);
  DrawStarLine(a, Plus(star.bonus) + "%", rowY, Label(a, kBesideYellow, kAttackAttribute));
  int lineY = rowY + kStarLineStep;
  for (const AttributeGain& gain : star.gains) {
    DrawStarLine(a, Plus(gain.amount), lineY, Label(a, kBesideYellow, gain.attribute));
    lineY += kStarLineStep;
  }
}

// Without a canvas the blocks are not drawn, but the boxes still go beside
// their rows so the stars can be kept at a revert.
void ComposeStarList(const WeaponState& state, ImageAssets& a, StarBoxes& boxes) {
  const bool drawable = Drawable(a.property);
  if (drawable) {
    // The far corner lies one past the last pixel and is clipped, so the whole canvas is cleared.
    Clear(a.property, {0, 0}, {a.property.cols, a.property.rows}, a.background);
    Text(a.property, "LUCK:  " + std::to_string(state.luck), {kLuckX, kLuckBaseline}, kWhite,
         kLuckScale, kLuckThickness);
  }
  int rowY = kStarListTop;
  for (int k = 0; k < state.starLevel; ++k) {
    if (drawable) DrawStarBlock(state.stars[k], rowY, a);
    PlaceStarBox(boxes, k, rowY);
    // Moves on even when nothing is drawn, because the next check box depends on it.
    rowY = NextBlockRow(state.stars[k], rowY);
  }
}

}  // namespace

// Row 43 gives 51.6 + 4 = 55.6, so 55.
int StarBoxY(int rowY) { return static_cast<int>(rowY * kStarBoxRowScale + kStarBoxRowOffset); }

// Multiplies before dividing, or the bonus would be lost to whole division: a sum of 7 gives 107 *
// 271 / 100 = 289, while 107 / 100 first would leave 271.
std::int32_t AttackWithBonus(std::int32_t bonusSum) { return (100 + bonusSum) * kBaseAttack / 100; }

// The two halves do not depend on each other: a panel that cannot be drawn on still leaves the
// star list and its boxes to be done.
void RenderWeaponImages(const WeaponState& state, ImageAssets& assets, StarBoxes& boxes) {
  ComposePanel(state, assets);
  ComposeStarList(state, assets, boxes);
}

}  // namespace korvane
