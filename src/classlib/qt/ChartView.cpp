#include "classlib/qt/ChartView.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "classlib/Charts.h"
#include "classlib/GraphicsQt.h"
#include "classlib/qt/Views.h"

namespace ChartView {

namespace {

constexpr int kMarkSize = 7;

// Every point series of the chart, drawn over the plot area in one paint, rather than a scene
// item per point (which costs its setting up and its drawing for each of thousands of points).
// A mark is a filled circle of the point's colour, placed by the pixel its point falls in, and
// later points are drawn over earlier ones; a mark covers the whole of an earlier one in its
// pixel, so only the last point of each pixel is drawn, in the order of the points: what a
// person sees, at a cost bounded by the pixels of the plot rather than by the points.
class PointsItem : public QGraphicsItem {
 public:
  PointsItem(QChart* Chart, QValueAxis* X, QValueAxis* Y) : FChart(Chart), FX(X), FY(Y) {
    // Over the plot area, its grid and the axes, under the series the chart draws itself (the
    // lines), as the point series came before the lines: a fitted line stays in sight over
    // thousands of points.
    setZValue(3.5);
  }
  void Clear() {
    FPoints.clear();
    FMarks.clear();
    update();
  }
  void Add(double X, double Y, TColor Colour) {
    if (FMarks.empty() || FMarks[FLastMark].Colour != Colour) FLastMark = MarkOf(Colour);
    FPoints.push_back({X, Y, FLastMark});
  }
  void PlotAreaChanged() {
    prepareGeometryChange();
    update();
  }

  QRectF boundingRect() const override { return FChart->plotArea(); }
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QRectF area = FChart->plotArea();
    const double xMin = FX->min(), yMax = FY->max();
    const double xSpan = FX->max() - xMin, ySpan = yMax - FY->min();
    if (FPoints.empty() || area.isEmpty() || !(xSpan > 0) || !(ySpan > 0)) return;
    const size_t width = static_cast<size_t>(std::ceil(area.width())) + 1;
    const size_t height = static_cast<size_t>(std::ceil(area.height())) + 1;
    const double sx = area.width() / xSpan, sy = area.height() / ySpan;
    auto cellOf = [&](const Point& p) -> size_t {
      const double px = (p.X - xMin) * sx, py = (yMax - p.Y) * sy;
      if (!(px >= 0 && px < static_cast<double>(width) && py >= 0 && py < static_cast<double>(height))) return SIZE_MAX;
      return static_cast<size_t>(py) * width + static_cast<size_t>(px);
    };
    std::vector<uint32_t> last(width * height, UINT32_MAX);
    for (size_t i = 0; i < FPoints.size(); ++i)
      if (const size_t cell = cellOf(FPoints[i]); cell != SIZE_MAX) last[cell] = static_cast<uint32_t>(i);
    Painter->save();
    Painter->setClipRect(area);
    const int half = kMarkSize / 2;
    for (size_t i = 0; i < FPoints.size(); ++i) {
      const size_t cell = cellOf(FPoints[i]);
      if (cell == SIZE_MAX || last[cell] != i) continue;
      const int x = static_cast<int>(cell % width), y = static_cast<int>(cell / width);
      Painter->drawImage(QPointF(std::floor(area.left()) + x - half, std::floor(area.top()) + y - half),
                         FMarks[FPoints[i].Mark].Image);
    }
    Painter->restore();
  }

 private:
  struct Point {
    double X, Y;
    size_t Mark;
  };
  struct MarkImage {
    TColor Colour;
    QImage Image;
  };
  size_t MarkOf(TColor Colour) {
    for (size_t i = 0; i < FMarks.size(); ++i)
      if (FMarks[i].Colour == Colour) return i;
    QImage image(kMarkSize, kMarkSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(ToQColor(Colour));
    p.setBrush(ToQColor(Colour));
    p.drawEllipse(QRect(0, 0, kMarkSize - 1, kMarkSize - 1));
    p.end();
    FMarks.push_back({Colour, image});
    return FMarks.size() - 1;
  }
  QChart* FChart;
  QValueAxis* FX;
  QValueAxis* FY;
  std::vector<Point> FPoints;
  std::vector<MarkImage> FMarks;
  size_t FLastMark = 0;
};

class ChartWidget : public QChartView {
 public:
  explicit ChartWidget(QWidget* Parent) : QChartView(new QChart(), Parent) {
    // Flat colours, as the rest of the program draws, so points keep their exact colour.
    setRenderHint(QPainter::Antialiasing, false);
    QChart* c = chart();
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setMargins(QMargins(4, 4, 4, 4));
    AxisX = new QValueAxis(c);
    AxisY = new QValueAxis(c);
    c->addAxis(AxisX, Qt::AlignBottom);
    c->addAxis(AxisY, Qt::AlignLeft);
    Points = new PointsItem(c, AxisX, AxisY);
    Points->setParentItem(c);
    QObject::connect(c, &QChart::plotAreaChanged, c, [p = Points] { p->PlotAreaChanged(); });
  }
  QValueAxis* AxisX;
  QValueAxis* AxisY;
  PointsItem* Points;
  bool Pending = false;
};

// A range that shows every value with a little room; a single value gets a unit around it.
void FitAxis(QValueAxis* Axis, double Lo, double Hi) {
  if (!(Lo <= Hi)) {
    Lo = 0;
    Hi = 1;
  }
  double span = Hi - Lo;
  if (span <= 0) span = std::max(std::fabs(Lo), 1.0);
  Axis->setRange(Lo - span * 0.05, Hi + span * 0.05);
  Axis->applyNiceNumbers();
}

// An infinite or undefined coordinate has no place on an axis; with it in the range the axes
// would show nothing at all, the finite points included.
bool Placeable(const TChartSeries& Series, int Index) {
  return std::isfinite(Series.XValue(Index)) && std::isfinite(Series.YValue(Index));
}

void Attach(ChartWidget* W, QXYSeries* S) {
  W->chart()->addSeries(S);
  S->attachAxis(W->AxisX);
  S->attachAxis(W->AxisY);
}

}  // namespace

QWidget* Make(QWidget* ParentView) { return new ChartWidget(ParentView); }

void Show(QWidget* View, const TChart& Chart) {
  auto* w = dynamic_cast<ChartWidget*>(View);
  if (w == nullptr) return;
  w->Pending = false;
  QChart* c = w->chart();
  c->setTitle(QString::fromStdString(Chart.Title()));
  c->setBackgroundBrush(ToQColor(Chart.Color()));
  c->removeAllSeries();
  w->Points->Clear();
  double xLo = INFINITY, xHi = -INFINITY, yLo = INFINITY, yHi = -INFINITY;
  for (int s = 0; s < Chart.SeriesCount(); ++s) {
    const TChartSeries* series = Chart.Series(s);
    const int n = series->Count();
    for (int i = 0; i < n; ++i) {
      if (!Placeable(*series, i)) continue;
      xLo = std::min(xLo, series->XValue(i));
      xHi = std::max(xHi, series->XValue(i));
      yLo = std::min(yLo, series->YValue(i));
      yHi = std::max(yHi, series->YValue(i));
    }
    if (series->Kind() == TChartSeriesKind::Line) {
      auto* line = new QLineSeries();
      const TColor colour = n > 0 ? series->ValueColor(0) : series->SeriesColor();
      line->setPen(QPen(ToQColor(colour), 2));
      for (int i = 0; i < n; ++i)
        if (Placeable(*series, i)) line->append(series->XValue(i), series->YValue(i));
      Attach(w, line);
      continue;
    }
    for (int i = 0; i < n; ++i)
      if (Placeable(*series, i))
        w->Points->Add(series->XValue(i), series->YValue(i), series->ValueColor(i));
  }
  FitAxis(w->AxisX, xLo, xHi);
  FitAxis(w->AxisY, yLo, yHi);
  w->Points->PlotAreaChanged();
}

void ShowLater(QWidget* View, const TChart&) {
  auto* w = dynamic_cast<ChartWidget*>(View);
  if (w == nullptr || w->Pending) return;
  w->Pending = true;
  // The chart is found again through its view, so a chart freed meanwhile is never reached.
  QTimer::singleShot(0, w, [w] {
    if (auto* chart = dynamic_cast<TChart*>(Views::ControlOf(w)); chart != nullptr && w->Pending) Show(w, *chart);
  });
}

}  // namespace ChartView
