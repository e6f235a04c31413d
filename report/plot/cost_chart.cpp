#include "report/plot/cost_chart.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "report/money_text.h"

namespace korvane::report {

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr double kPercent = 100.0;
constexpr double kHeadroom = 1.05;  // space above the tallest bar
constexpr int kTitlePoints = 14;
constexpr int kCurveWidth = 3;
constexpr int kLineWidth = 2;
constexpr double kTicks = 8;            // about this many ticks on the money axis
constexpr double kBudgetMargin = 1.06;  // the money axis runs this far past the budget
constexpr double kNarrowestBar = 0.01;  // of the money axis
constexpr double kAllResolved = 1.0 - 1e-9;  // an exact curve that got this far is complete
constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

// Offscreen rendering warns about things a chart file does not need (no
// runtime directory, no window size hints); real failures still come through.
void QuietUnlessCritical(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Puts back, on leaving, what drawing a chart changes in the process: Qt's
// message handler and the platform variable.
class ProcessStateGuard {
 public:
  ProcessStateGuard() : handler_(qInstallMessageHandler(QuietUnlessCritical)) {
    if (const char* platform = std::getenv(kPlatformVariable)) platform_ = platform;
  }
  ~ProcessStateGuard() {
    if (platform_) {
      setenv(kPlatformVariable, platform_->c_str(), 1);
    } else {
      unsetenv(kPlatformVariable);
    }
    qInstallMessageHandler(handler_);
  }
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

 private:
  QtMessageHandler handler_;
  std::optional<std::string> platform_;
};

// Qt needs an application object for widgets; a command-line caller has none.
std::unique_ptr<QApplication> EnsureApplication() {
  if (QCoreApplication::instance()) return nullptr;
  setenv(kPlatformVariable, "offscreen", 0);
  static int argc = 1;
  static char name[] = "korvane-sim";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

// The bars as one stepped outline, filled down to zero. An area series does
// not own its outline, so the outline is made its child.
QAreaSeries* Bars(const Histogram& h, double scale, double widen) {
  auto* area = new QAreaSeries;
  auto* outline = new QLineSeries(area);
  outline->append(h.edges.front() / scale, 0);
  for (std::size_t i = 0; i < h.counts.size(); ++i) {
    const auto count = static_cast<double>(h.counts[i]);
    outline->append(h.edges[i] / scale, count);
    outline->append(h.edges[i + 1] / scale + widen, count);
  }
  outline->append(h.edges.back() / scale + widen, 0);
  area->setUpperSeries(outline);
  area->setName("weapons per bin (reached the goal)");
  area->setColor(QColor(70, 130, 180, 200));
  area->setBorderColor(QColor(40, 80, 120));
  return area;
}

QLineSeries* Line(const QString& name, const QColor& color, int width, Qt::PenStyle style) {
  auto* line = new QLineSeries;
  line->setName(name);
  QPen pen(color);
  pen.setWidth(width);
  pen.setStyle(style);
  line->setPen(pen);
  return line;
}

// A cumulative distribution on the share axis. The simulated weapons' is
// carried flat from its last point to `right` (no weapon paid more); an exact
// one ends where it was worked out.
QLineSeries* Curve(QLineSeries* line, const std::vector<CumulativePoint>& points, double scale,
                   std::optional<double> right) {
  for (const CumulativePoint& p : points) line->append(p.money / scale, kPercent * p.probability);
  if (right && !points.empty() && *right > points.back().money / scale) {
    line->append(*right, kPercent * points.back().probability);
  }
  return line;
}

// The exact curve's legend, saying how far it goes when it stops short.
QString ExactLegend(const std::vector<CumulativePoint>& exact, bool complete) {
  const CumulativePoint& last = exact.back();
  if (complete || last.probability >= kAllResolved) return "exact: reached it within (%)";
  char legend[96];
  std::snprintf(legend, sizeof legend, "exact (worked out to %.2f %%)",
                kPercent * last.probability);
  return legend;
}

// The budget as a vertical line, its legend giving the share of weapons that
// reached the goal within it.
QLineSeries* BudgetLine(std::int64_t budget, double share, double scale) {
  char within[64];
  std::snprintf(within, sizeof within, ": %.1f %% reached the goal within it", kPercent * share);
  auto* line = Line(QString::fromStdString("budget " + MoneyText(static_cast<double>(budget)) + within),
                    QColor(30, 30, 30), kLineWidth, Qt::DashLine);
  line->append(static_cast<double>(budget) / scale, 0);
  line->append(static_cast<double>(budget) / scale, kPercent);
  return line;
}

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

QValueAxis* Axis(const QString& title, double low, double high) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(low, high);
  axis->setLabelFormat("%.7g");  // 30000, not 3e+04
  axis->applyNiceNumbers();
  return axis;
}

// An axis from 0 that ends exactly at `high`, with ticks at round numbers: 1,
// 2 or 5 times a power of ten apart, about kTicks of them.
QValueAxis* MoneyAxis(const QString& title, double high) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(0, high);
  axis->setLabelFormat("%.7g");
  const double rough = high / kTicks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double factor : {2.0, 5.0, 10.0}) {
    if (step < rough) step = power * factor;
  }
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
  return axis;
}

// The chance of reaching the goal within `amount`, read off a cumulative curve.
double ShareWithin(const std::vector<CumulativePoint>& curve, double amount) {
  double share = 0;
  for (const CumulativePoint& p : curve) {
    if (p.money > amount) break;
    share = p.probability;
  }
  return share;
}

// Where the money axis ends: past the widest of the bars, the exact curve and
// the budget.
QChart* NewChart(const ChartText& text) {
  auto* chart = new QChart;
  chart->setTitle(QString::fromStdString(text.title));
  QFont titleFont = chart->titleFont();
  titleFont.setPointSize(kTitlePoints);
  chart->setTitleFont(titleFont);
  chart->legend()->setAlignment(Qt::AlignTop);
  return chart;
}

QChart* BuildChart(const CostChartData& d, const std::vector<CumulativePoint>& reached,
                   const ChartText& text) {
  QChart* chart = NewChart(text);
  const Histogram& h = d.histogram;
  const double scale = text.xScale;
  double right = RightEdge(d) / scale;
  // Weapons that all paid the same fill one bin of no width: draw it as a bar
  // a hundredth of the axis wide, so that it shows, and widen the axis for it.
  const double widen = !h.counts.empty() && (h.edges.back() - h.edges.front()) / scale < right * kNarrowestBar
                           ? right * kNarrowestBar
                           : 0.0;
  if (widen > 0) right = std::max(right, (h.edges.back() / scale + widen) * kBudgetMargin);
  const double top =
      h.counts.empty() ? 0.0 : static_cast<double>(*std::max_element(h.counts.begin(), h.counts.end()));
  auto* x = MoneyAxis(QString::fromStdString(text.xTitle), right);
  auto* count = Axis("weapons", 0, std::max(1.0, top * kHeadroom));
  auto* share = Axis("reached the goal within (%)", 0, kPercent);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(count, Qt::AlignLeft);
  chart->addAxis(share, Qt::AlignRight);
  count->setVisible(!h.counts.empty());  // an exact curve alone counts no weapons
  if (!h.counts.empty()) {
    Attach(chart, Bars(h, scale, widen), x, count);
    auto* sampled =
        Line("reached it within (% of all weapons)", QColor(200, 60, 40), kCurveWidth, Qt::SolidLine);
    Attach(chart, Curve(sampled, reached, scale, right), x, share);
  }
  if (!d.exact.empty()) {
    auto* exact = Line(ExactLegend(d.exact, d.exactComplete), QColor(20, 120, 60), kLineWidth, Qt::DashDotLine);
    Attach(chart, Curve(exact, d.exact, scale, std::nullopt), x, share);
  }
  if (d.budget) {
    const auto budget = static_cast<double>(*d.budget);
    const double within = reached.empty() ? ShareWithin(d.exact, budget) : reached.back().probability;
    Attach(chart, BudgetLine(*d.budget, within, scale), x, share);
  }
  return chart;
}

void Paint(QGraphicsScene& scene, QPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("cannot draw the chart");
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
}

// The picture as the bytes of a file, drawn into memory: nothing touches a
// file until every byte is known.
std::string Encode(QGraphicsScene& scene, ChartFormat format, const ChartText& text) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == ChartFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kWidth, kHeight));
    svg.setViewBox(QRect(0, 0, kWidth, kHeight));
    svg.setTitle(QString::fromStdString(text.title));
    Paint(scene, svg);
  } else {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    Paint(scene, image);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("cannot encode the chart as PNG");
  }
  return buffer.data().toStdString();
}

}  // namespace

double RightEdge(const CostChartData& d) {
  double right = d.histogram.edges.empty() ? 0.0 : d.histogram.edges.back();
  if (!d.exact.empty()) right = std::max(right, d.exact.back().money);
  // Room right of the budget, so that its line stands clear of the frame.
  if (d.budget) right = std::max(right, static_cast<double>(*d.budget) * kBudgetMargin);
  return right;
}

std::optional<ChartFormat> ChartFormatOf(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.ends_with(".png") && lower.size() > 4) return ChartFormat::Png;
  if (lower.ends_with(".svg") && lower.size() > 4) return ChartFormat::Svg;
  return std::nullopt;
}

std::string RenderCostChart(const CostChartData& data, const ChartText& text, ChartFormat format) {
  if (data.histogram.counts.empty() && data.exact.empty())
    throw std::invalid_argument("no weapon reached the goal and no exact curve: nothing to plot");
  const auto reached = data.histogram.counts.empty()
                           ? std::vector<CumulativePoint>{}
                           : CumulativeShare(data.histogram, data.weapons);
  const ProcessStateGuard guard;
  const auto app = EnsureApplication();
  QGraphicsScene scene;
  QChart* chart = BuildChart(data, reached, text);
  scene.addItem(chart);
  chart->resize(kWidth, kHeight);
  QCoreApplication::processEvents();  // lets the chart lay out its axes and legend
  return Encode(scene, format, text);
}

}  // namespace korvane::report
