#include "imaging/weapon_render.h"

#include <opencv2/imgproc.hpp>
#include <string>

#include "imaging/paste.h"

namespace korvane {

namespace {

constexpr int kItalicSimplex = cv::FONT_HERSHEY_SIMPLEX | cv::FONT_ITALIC;
constexpr int kAttackAttribute = 0;
constexpr int kFixedLineAttribute = 7;
constexpr int kFirstRolledLine = 2;
constexpr int kLineStep = 16;
constexpr int kGainStep = 18;
constexpr int kBlockGap = 10;

enum LabelSetIndex { kBesideGreen = 0, kBesideYellow = 1, kBesideRed = 2 };

bool Drawable(const cv::Mat& image) { return !image.empty() && image.type() == CV_8UC3; }

cv::Scalar Fill(const cv::Vec3b& background) {
  return {double(background[0]), double(background[1]), double(background[2]), 0.0};
}

void Clear(cv::Mat& image, cv::Point from, cv::Point to, const cv::Vec3b& background) {
  cv::rectangle(image, from, to, Fill(background), cv::FILLED, cv::LINE_8, 0);
}

void Text(cv::Mat& image, const std::string& text, cv::Point at, const cv::Scalar& colour,
          double scale = 0.5, int thickness = 1) {
  cv::putText(image, text, at, kItalicSimplex, scale, colour, thickness, cv::LINE_8, false);
}

std::string Plus(std::int32_t value) { return std::string(1, '+').append(std::to_string(value)); }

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

std::int32_t GainTotal(const WeaponState& state, int attribute) {
  std::int32_t total = 0;
  for (int k = 0; k < state.starLevel; ++k) {
    for (const AttributeGain& gain : state.stars[k].gains) {
      if (gain.attribute == attribute) total += gain.amount;
    }
  }
  return total;
}

// The lines that do not depend on which attributes are open, attack included.
void DrawFixedLines(const WeaponState& state, ImageAssets& a) {
  cv::Mat& p = a.panel;
  Text(p, "+320", {11, 148}, kGreen);
  PasteImage(p, Label(a, kBesideGreen, kFixedLineAttribute), 70, 137);
  Text(p, Plus(state.baseValue[0]), {11, 164}, kGreen);
  PasteImage(p, Label(a, kBesideGreen, 0), 70, 153);
  Text(p, Plus(state.baseValue[1]), {11, 180}, kGreen);
  PasteImage(p, Label(a, kBesideGreen, 1), 70, 169);
}

void DrawRolledLines(const WeaponState& state, ImageAssets& a) {
  int y = 201;
  for (int i = kFirstRolledLine; i < kAttributeCount; ++i) {
    if (!state.rolledOpen[i]) continue;
    y += kLineStep;
    Text(a.panel, Plus(state.baseValue[i]), {11, y + 11}, kDarkYellow);
    PasteImage(a.panel, Label(a, kBesideYellow, i), 70, y);
  }
}

void DrawAttackLine(const WeaponState& state, ImageAssets& a) {
  const std::int32_t sum = BonusSum(state);
  const std::string text = Plus(AttackWithBonus(sum)) + "       " + Plus(sum) + "%";
  Text(a.panel, text, {11, 132}, kGreen);
  PasteImage(a.panel, Label(a, kBesideGreen, kAttackAttribute), 70, 121);
}

void DrawGainTotals(const WeaponState& state, ImageAssets& a) {
  int y = 288;
  for (int i = 0; i < kAttributeCount; ++i) {
    if (!state.open[i]) continue;
    const std::int32_t total = GainTotal(state, i);
    if (total == 0) continue;
    Text(a.panel, Plus(total), {11, y + 12}, kRed);
    PasteImage(a.panel, Label(a, kBesideRed, i), 80, y);
    y += kLineStep;
  }
}

void ComposePanel(const WeaponState& state, ImageAssets& a) {
  if (!Drawable(a.panel)) return;
  Clear(a.panel, {1, 116}, {800, 800}, a.background);
  DrawFixedLines(state, a);
  DrawRolledLines(state, a);
  DrawAttackLine(state, a);
  Clear(a.panel, {1, 280}, {200, 900}, a.background);
  DrawGainTotals(state, a);
  for (int k = 0; k < state.starLevel; ++k) {
    PasteImage(a.panel, Icon(a, state.stars[k].grade), 10 + 25 * k, 480);
  }
}

void PlaceStarBox(StarBoxes& boxes, int box, int rowY) {
  boxes.Move(box, {kStarBoxX, StarBoxY(rowY), kStarBoxSize, kStarBoxSize});
  boxes.Show(box);
  boxes.Enable(box);
}

// The rowY of the block after a star's: 28 rows plus 18 per gain.
int NextBlockRow(const StarSlot& star, int rowY) {
  return rowY + kGainStep + kGainStep * star.gains.size() + kBlockGap;
}

// One star's block: icon, bonus line and one line per gain.
void DrawStarBlock(const StarSlot& star, int rowY, ImageAssets& a) {
  cv::Mat& p = a.property;
  PasteImage(p, Icon(a, star.grade), 10, rowY);
  Text(p, Plus(star.bonus) + "%", {40, rowY + 16}, kYellow);
  PasteImage(p, Label(a, kBesideYellow, kAttackAttribute), 120, rowY + 4);
  int lineY = rowY + kGainStep;
  for (const AttributeGain& gain : star.gains) {
    Text(p, Plus(gain.amount), {40, lineY + 16}, kYellow);
    PasteImage(p, Label(a, kBesideYellow, gain.attribute), 120, lineY + 4);
    lineY += kGainStep;
  }
}

// Without a canvas the blocks are not drawn, but the boxes still go beside
// their rows so the stars can be kept at a revert.
void ComposeStarList(const WeaponState& state, ImageAssets& a, StarBoxes& boxes) {
  const bool drawable = Drawable(a.property);
  if (drawable) {
    Clear(a.property, {0, 0}, {a.property.cols, a.property.rows}, a.background);
    Text(a.property, "LUCK:  " + std::to_string(state.luck), {10, 30}, kWhite, 0.8, 2);
  }
  int rowY = kStarListTop;
  for (int k = 0; k < state.starLevel; ++k) {
    if (drawable) DrawStarBlock(state.stars[k], rowY, a);
    PlaceStarBox(boxes, k, rowY);
    rowY = NextBlockRow(state.stars[k], rowY);
  }
}

}  // namespace

int StarBoxY(int rowY) { return static_cast<int>(rowY * 1.2 + 4.0); }

std::int32_t AttackWithBonus(std::int32_t bonusSum) { return (100 + bonusSum) * kBaseAttack / 100; }

void RenderWeaponImages(const WeaponState& state, ImageAssets& assets, StarBoxes& boxes) {
  ComposePanel(state, assets);
  ComposeStarList(state, assets, boxes);
}

}  // namespace korvane
