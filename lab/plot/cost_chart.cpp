/*
 * Draws a histogram as filled steps with a cumulative percentage line over it and saves the
 * picture as a PNG. WriteCostChart drives it all: it swaps in a quieter message handler, makes
 * sure a Qt application exists, has BuildChart assemble series and axes, then renders the scene
 * into an image. The application must exist before any chart object is made and must outlive the
 * scene.
 */
#include "lab/plot/cost_chart.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace korvane::lab {

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 700;

// Qt needs an application object for widgets; a command-line caller has none.
std::unique_ptr<QApplication> EnsureApplication() {
  // Null means the caller already has an application, which stays theirs; otherwise the returned
  // one ends with the caller's scope.
  if (QCoreApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps referring to argc and argv for as long as it lives, so they are static and
  // not locals.
  static int argc = 1;
  static char name[] = "korvane-sim";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

// Offscreen rendering warns about things a PNG does not need (no runtime
// directory, no window size hints); real failures still come through.
void QuietUnlessCritical(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The bars as one stepped outline, filled down to zero. An area series does
// not own its outline, so the outline is made its child.
QAreaSeries* Bars(const Histogram& h, double scale) {
  auto* area = new QAreaSeries;
  auto* outline = new QLineSeries(area);
  // Edges 0, 10, 20 with counts 3, 5 and scale 10 give (0,0) (0,3) (1,3) (1,5) (2,5) (2,0). There
  // must be one edge more than there are counts.
  outline->append(h.edges.front() / scale, 0);
  for (std::size_t i = 0; i < h.counts.size(); ++i) {
    const auto count = static_cast<double>(h.counts[i]);
    outline->append(h.edges[i] / scale, count);
    outline->append(h.edges[i + 1] / scale, count);
  }
  outline->append(h.edges.back() / scale, 0);
  area->setUpperSeries(outline);
  area->setName("weapons per bin");
  area->setColor(QColor(70, 130, 180, 200));
  area->setBorderColor(QColor(40, 80, 120));
  return area;
}

QLineSeries* Cumulative(const Histogram& h, double scale) {
  auto* line = new QLineSeries;
  line->setName("reached within (cumulative %)");
  double total = 0;
  for (std::int64_t c : h.counts) total += static_cast<double>(c);
  double sum = 0;
  line->append(h.edges.front() / scale, 0);
  for (std::size_t i = 0; i < h.counts.size(); ++i) {
    sum += static_cast<double>(h.counts[i]);
    // Each point sits on its bin's upper edge, since only there is the whole bin included. Counts
    // 3, 5, 2 give 30, 80 and 100.
    line->append(h.edges[i + 1] / scale, 100.0 * sum / total);
  }
  QPen pen(QColor(200, 60, 40));
  pen.setWidth(3);
  line->setPen(pen);
  return line;
}

QValueAxis* Axis(const QString& title, double low, double high) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(low, high);
  axis->setLabelFormat("%.7g");  // 30000, not 3e+04
  // This adjusts the range and tick count to round numbers, so it must follow setRange.
  axis->applyNiceNumbers();
  return axis;
}

QChart* BuildChart(const Histogram& h, const ChartText& text) {
  auto* chart = new QChart;
  chart->setTitle(QString::fromStdString(text.title));
  QFont titleFont = chart->titleFont();
  titleFont.setPointSize(14);
  chart->setTitleFont(titleFont);
  QAreaSeries* bars = Bars(h, text.xScale);
  QLineSeries* cumulative = Cumulative(h, text.xScale);
  chart->addSeries(bars);
  chart->addSeries(cumulative);
  const double top = static_cast<double>(*std::max_element(h.counts.begin(), h.counts.end()));
  auto* x = Axis(QString::fromStdString(text.xTitle), h.edges.front() / text.xScale,
                 h.edges.back() / text.xScale);
  // Five percent of headroom puts a top of 200 at 210; the floor of 1 keeps the range from having
  // no height.
  auto* count = Axis("weapons", 0, std::max(1.0, top * 1.05));
  auto* share = Axis("reached within (%)", 0, 100);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(count, Qt::AlignLeft);
  chart->addAxis(share, Qt::AlignRight);
  // A series can be attached only to an axis of the same chart, so the attaching follows addSeries
  // and addAxis. Both series share x but have their own vertical axis.
  bars->attachAxis(x);
  bars->attachAxis(count);
  cumulative->attachAxis(x);
  cumulative->attachAxis(share);
  chart->legend()->setAlignment(Qt::AlignTop);
  return chart;
}

}  // namespace

void WriteCostChart(const Histogram& histogram, const ChartText& text, const std::string& path) {
  // BuildChart takes the first edge and the largest count, so a histogram without bins has to stop
  // here.
  if (histogram.counts.empty())
    throw std::runtime_error("no weapon reached the goal: nothing to plot");
  const QtMessageHandler previous = qInstallMessageHandler(QuietUnlessCritical);
  // Declared before the scene, so that it is destroyed after it.
  const auto app = EnsureApplication();
  QGraphicsScene scene;
  QChart* chart = BuildChart(histogram, text);
  // The scene takes ownership of the chart, which is why nothing deletes it here.
  scene.addItem(chart);
  chart->resize(kWidth, kHeight);
  QCoreApplication::processEvents();  // lets the chart lay out its axes and legend
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels.
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
  }
  qInstallMessageHandler(previous);
  if (!image.save(QString::fromStdString(path), "PNG")) {
    throw std::runtime_error("cannot write the plot to '" + path + "'");
  }
}

}  // namespace korvane::lab
