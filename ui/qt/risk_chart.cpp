#include "ui/qt/risk_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "report/advice_panel_text.h"
#include "ui/qt/qt_text.h"

namespace korvane {

namespace {

constexpr int kChartHeight = 116;
constexpr double kSmallFont = 0.85;  // of the window's font, for the marks
// Room around the axes' frame for the labels: left for the chance, below for
// the money, above for the budget's name.
constexpr int kLeftRoom = 40, kBottomRoom = 18, kTopRoom = 14, kRightRoom = 14;
constexpr int kLabelGap = 4;
constexpr int kTickLabelWidth = 80;
constexpr double kCurvePen = 2.0;
constexpr QColor kGrid{0xdd, 0xdd, 0xdd};
constexpr QColor kAxis{0x80, 0x80, 0x80};
constexpr QColor kBudget{0xb0, 0x00, 0x20};
constexpr QColor kLabel{0x40, 0x40, 0x40};

// `font` a little smaller, whether it was set in points or in pixels.
QFont SmallFont(QFont font) {
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * kSmallFont);
  } else {
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * kSmallFont)));
  }
  return font;
}

}  // namespace

RiskChart::RiskChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("advisor_risk_chart"));
  setFixedHeight(kChartHeight);
  setVisible(false);
}

void RiskChart::SetPicture(std::optional<RiskPicture> picture) {
  picture_ = std::move(picture);
  setVisible(picture_.has_value());
  update();
}

QRectF RiskChart::PlotArea() const {
  return QRectF(rect()).adjusted(kLeftRoom, kTopRoom, -kRightRoom, -kBottomRoom);
}

QPointF RiskChart::At(const QRectF& plot, double money, double chance) const {
  const double end = picture_->money.end > 0 ? picture_->money.end : 1.0;
  return {plot.left() + plot.width() * std::clamp(money / end, 0.0, 1.0),
          plot.bottom() - plot.height() * std::clamp(chance, 0.0, 1.0)};
}

void RiskChart::paintEvent(QPaintEvent*) {
  if (!picture_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(SmallFont(font()));
  const QRectF plot = PlotArea();
  PaintAxes(painter, plot);
  PaintBudget(painter, plot);
  PaintCurve(painter, plot);
}

// Grid lines at every chance mark, labelled left; money marks labelled below.
void RiskChart::PaintAxes(QPainter& painter, const QRectF& plot) const {
  const qreal line = painter.fontMetrics().height();
  for (const report::AxisTick& tick : picture_->chance) {
    const QPointF at = At(plot, 0, tick.value);
    painter.setPen(kGrid);
    painter.drawLine(at, QPointF(plot.right(), at.y()));
    painter.setPen(kLabel);
    painter.drawText(QRectF(0, at.y() - line / 2, kLeftRoom - kLabelGap, line),
                     Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tick.label));
  }
  for (const report::AxisTick& tick : picture_->money.ticks) {
    const QPointF at = At(plot, tick.value, 0);
    painter.setPen(kAxis);
    painter.drawLine(at, at + QPointF(0, kLabelGap));
    painter.setPen(kLabel);
    painter.drawText(QRectF(at.x() - kTickLabelWidth / 2.0, plot.bottom() + kLabelGap / 2.0,
                            kTickLabelWidth, line),
                     Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(tick.label));
  }
  painter.setPen(kAxis);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

// The curve as far as it was worked out; where that is short of all the
// chance, a dashed mark and a word at its end say so.
void RiskChart::PaintCurve(QPainter& painter, const QRectF& plot) const {
  const auto& curve = picture_->curve;
  if (curve.empty()) return;
  QPainterPath path(At(plot, curve.front().first, curve.front().second));
  for (const auto& [money, chance] : curve) path.lineTo(At(plot, money, chance));
  painter.setPen(QPen(kCurveColour, kCurvePen));
  painter.drawPath(path);
  if (!picture_->cut) return;
  const QPointF end = At(plot, curve.back().first, curve.back().second);
  painter.setPen(QPen(kAxis, 1, Qt::DashLine));
  painter.drawLine(QPointF(end.x(), plot.top()), QPointF(end.x(), plot.bottom()));
  painter.setPen(kLabel);
  const QString text = Text(report::kNotWorkedOutFartherText);
  const qreal width = painter.fontMetrics().horizontalAdvance(text);
  // Beside the mark, inside the frame: right of it where there is room.
  const qreal x = end.x() + kLabelGap + width <= plot.right() ? end.x() + kLabelGap
                                                                : end.x() - kLabelGap - width;
  painter.drawText(QPointF(x, plot.bottom() - kLabelGap), text);
}

void RiskChart::PaintBudget(QPainter& painter, const QRectF& plot) const {
  if (!picture_->budget) return;
  const QPointF at = At(plot, *picture_->budget, 0);
  painter.setPen(QPen(kBudget, 1));
  painter.drawLine(QPointF(at.x(), plot.top()), at);
  const QString text = Text(report::kBudgetMarkText);
  const qreal width = painter.fontMetrics().horizontalAdvance(text);
  const qreal x = std::max(0.0, std::min(at.x() - width / 2, rect().width() - width));
  painter.drawText(QPointF(x, kTopRoom - kLabelGap / 2.0), text);
}

}  // namespace korvane
