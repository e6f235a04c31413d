#pragma once

// The advisor's small picture of the risk: paints a RiskPicture (the chance
// of reaching the goal against the money still to pay) with plain QPainter.
// Every figure and label comes worked out; this only maps them to pixels.

#include <QColor>
#include <QWidget>
#include <optional>

#include "ui/frontend/risk_picture.h"

namespace korvane {

// The curve's colour.
inline constexpr QColor kCurveColour{0x1f, 0x5f, 0xb4};

class RiskChart final : public QWidget {
  Q_OBJECT

 public:
  explicit RiskChart(QWidget* parent = nullptr);

  // Paints `picture` from now on; nothing (and takes no room) without one.
  void SetPicture(std::optional<RiskPicture> picture);
  const std::optional<RiskPicture>& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the axes' frame lies inside the widget, labels left outside it.
  QRectF PlotArea() const;
  // The pixel of (money, chance) in `plot`, held inside it.
  QPointF At(const QRectF& plot, double money, double chance) const;
  // The grid and both axes with their labels.
  void PaintAxes(QPainter& painter, const QRectF& plot) const;
  // The curve, and where it was cut short, a mark saying so.
  void PaintCurve(QPainter& painter, const QRectF& plot) const;
  // The budget's line and name, when one is typed.
  void PaintBudget(QPainter& painter, const QRectF& plot) const;

  std::optional<RiskPicture> picture_;
};

}  // namespace korvane
