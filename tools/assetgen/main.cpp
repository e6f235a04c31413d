// korvane-assetgen OUTDIR: draws the nine image assets of Korvane into OUTDIR.
//
// The composition relies on fixed layouts (see imaging/image_assets.h): the
// panel's fill colour at row 132, column 11; twelve name bands at a pitch of
// 32 rows in each label source; 23 x 23 star icons. Every picture shares one
// background colour, so pasted labels and icons blend into the cleared panel.

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <array>
#include <cmath>
#include <cstdio>

#include "imaging/layout.h"

namespace {

const QColor kBackground(22, 28, 40);
const QColor kFrameGold(196, 158, 82);
const QColor kFrameDark(92, 72, 40);
using korvane::kCanvasHeight;
using korvane::kCanvasWidth;
// The title sits above the rows the composition clears.
using korvane::kPanelClearTop;
constexpr int kJpegQuality = 95;

const std::array<QString, 12> kAttributeNames{
    QStringLiteral("攻击"),     QStringLiteral("会心"),     QStringLiteral("斗志"),
    QStringLiteral("身法"),     QStringLiteral("精准"),     QStringLiteral("体魄"),
    QStringLiteral("筋骨"),     QStringLiteral("命中"),     QStringLiteral("妖族伤害"),
    QStringLiteral("斗志加成"), QStringLiteral("攻击加成"), QStringLiteral("会心伤害")};

// Label set 1 stands beside green text, set 2 beside yellow, set 3 beside red.
const std::array<QColor, 3> kLabelColours{QColor(150, 255, 150), QColor(255, 236, 130),
                                          QColor(255, 140, 130)};

QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kBackground);
  return image;
}

QFont CjkFont(int pixelSize) {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(pixelSize);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

bool Save(const QImage& image, const QDir& dir, const char* name) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  if (image.save(path, "JPG", kJpegQuality)) return true;
  std::fprintf(stderr, "korvane-assetgen: cannot write %s\n", qPrintable(path));
  return false;
}

// A double frame: dark outer line, gold inner line.
void DrawFrame(QPainter& p, const QRect& r) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kFrameDark, 1));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(QPen(kFrameGold, 1));
  p.drawRect(r.adjusted(2, 2, -3, -3));
}

void DrawSword(QPainter& p, const QRectF& box) {
  p.save();
  p.translate(box.center());
  p.rotate(-45);
  const double h = box.height() * 0.5;
  QLinearGradient steel(QPointF(-5, 0), QPointF(5, 0));
  steel.setColorAt(0, QColor(120, 130, 150));
  steel.setColorAt(0.5, QColor(235, 240, 250));
  steel.setColorAt(1, QColor(110, 120, 140));
  QPainterPath blade;
  blade.moveTo(0, -h * 0.95);
  blade.lineTo(6, -h * 0.75);
  blade.lineTo(6, h * 0.35);
  blade.lineTo(-6, h * 0.35);
  blade.lineTo(-6, -h * 0.75);
  blade.closeSubpath();
  p.setPen(QPen(QColor(40, 44, 60), 1));
  p.setBrush(steel);
  p.drawPath(blade);
  p.setPen(QPen(QColor(170, 180, 200), 1));
  p.drawLine(QPointF(0, -h * 0.85), QPointF(0, h * 0.3));
  p.setPen(QPen(kFrameDark, 1));
  p.setBrush(kFrameGold);
  p.drawRoundedRect(QRectF(-17, h * 0.35, 34, 7), 3, 3);
  p.setBrush(QColor(110, 60, 35));
  p.drawRect(QRectF(-3.5, h * 0.35 + 7, 7, h * 0.42));
  p.setBrush(kFrameGold);
  p.drawEllipse(QPointF(0, h * 0.35 + 10 + h * 0.42), 5, 5);
  p.restore();
}

void DrawTitleBand(QPainter& p, int width) {
  QLinearGradient band(0, 0, 0, kPanelClearTop);
  band.setColorAt(0, QColor(58, 70, 102));
  band.setColorAt(1, kBackground);
  p.fillRect(QRect(0, 0, width, kPanelClearTop), band);
}

void DrawWeaponTitle(QPainter& p) {
  const QRect portrait(10, 12, 92, 92);
  QRadialGradient glow(portrait.center(), 60);
  glow.setColorAt(0, QColor(70, 64, 50));
  glow.setColorAt(1, QColor(16, 18, 26));
  p.fillRect(portrait, glow);
  DrawFrame(p, portrait);
  DrawSword(p, QRectF(portrait).adjusted(8, 8, -8, -8));
  p.setPen(QColor(255, 214, 120));
  p.setFont(CjkFont(24));
  p.drawText(QRect(112, 20, 165, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("玄铁重剑"));
  p.setPen(QColor(190, 196, 214));
  p.setFont(CjkFont(14));
  p.drawText(QRect(112, 56, 165, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("双手剑 · 传说"));
  p.drawText(QRect(112, 78, 165, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("基础攻击 271"));
}

void DrawSeparator(QPainter& p, int y, int width) {
  QLinearGradient line(0, 0, width, 0);
  line.setColorAt(0, kBackground);
  line.setColorAt(0.5, kFrameGold);
  line.setColorAt(1, kBackground);
  p.fillRect(QRect(4, y, width - 8, 2), line);
}

// The attribute panel: a title above row 116 with the weapon's picture and
// name; below it the flat fill the composition clears to.
QImage Panel() {
  QImage image = Canvas(kCanvasWidth, kCanvasHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTitleBand(p, image.width());
  DrawWeaponTitle(p);
  DrawSeparator(p, kPanelClearTop - 5, image.width());
  DrawFrame(p, image.rect());
  // Column 0 is never cleared: a gold edge all the way down.
  p.fillRect(QRect(0, 0, 1, image.height()), kFrameGold);
  return image;
}

// The property picture; the composition clears it whole, so only its size
// and the look before the first roll matter.
QImage Property() {
  QImage image = Canvas(kCanvasWidth, kCanvasHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTitleBand(p, image.width());
  p.setPen(QColor(255, 214, 120));
  p.setFont(CjkFont(20));
  p.drawText(QRect(0, 8, image.width(), 30), Qt::AlignCenter, QStringLiteral("星 级 属 性"));
  DrawSeparator(p, 42, image.width());
  DrawFrame(p, image.rect());
  return image;
}

// Twelve name bands: attribute i's characters in 16 x 16 cells from row
// 5 + 32i, column 5.
QImage LabelSource(const QColor& colour) {
  QImage image = Canvas(80, 12 * 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(CjkFont(15));
  p.setPen(colour);
  for (int i = 0; i < 12; ++i) {
    const QString& name = kAttributeNames[i];
    for (int c = 0; c < name.size(); ++c) {
      p.drawText(QRect(5 + 16 * c, 5 + 32 * i, 16, 16), Qt::AlignCenter, name.mid(c, 1));
    }
  }
  return image;
}

QPolygonF StarShape(QPointF centre, double outer, double inner) {
  QPolygonF star;
  for (int k = 0; k < 10; ++k) {
    const double r = (k % 2 == 0) ? outer : inner;
    const double a = -M_PI / 2 + k * M_PI / 5;
    star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
  }
  return star;
}

struct StarLook {
  QColor light, dark, outline, halo;
};

QImage StarIcon(const StarLook& look) {
  QImage image = Canvas(23, 23);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(11.5, 12.2);
  if (look.halo.alpha() > 0) {
    QRadialGradient halo(centre, 11.5);
    halo.setColorAt(0, look.halo);
    halo.setColorAt(1, kBackground);
    p.fillRect(image.rect(), halo);
  }
  QLinearGradient metal(0, 1, 0, 22);
  metal.setColorAt(0, look.light);
  metal.setColorAt(1, look.dark);
  p.setBrush(metal);
  p.setPen(QPen(look.outline, 1.2));
  p.drawPolygon(StarShape(centre, 10.5, 4.6));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane-assetgen OUTDIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  bool ok = Save(Panel(), out, "ZEP_EXTRACT.jpg") && Save(Property(), out, "ZEP_PROPSHOW.jpg");
  const std::array<const char*, 3> sources{"Source1.jpg", "Source2.jpg", "Source3.jpg"};
  for (int s = 0; s < 3; ++s) ok = ok && Save(LabelSource(kLabelColours[s]), out, sources[s]);
  const std::array<StarLook, 4> looks{{
      {QColor(170, 174, 184), QColor(84, 88, 98), QColor(24, 24, 30), QColor(0, 0, 0, 0)},
      {QColor(240, 160, 100), QColor(150, 70, 30), QColor(70, 30, 10), QColor(0, 0, 0, 0)},
      {QColor(255, 255, 255), QColor(160, 180, 210), QColor(70, 90, 120), QColor(90, 110, 140)},
      {QColor(255, 240, 120), QColor(230, 150, 0), QColor(120, 70, 0), QColor(160, 110, 20)},
  }};
  const std::array<const char*, 4> icons{"IronStar23X23.jpg", "CopperStar23X23.jpg",
                                         "SilverStar23X23.jpg", "GoldStar23X23.jpg"};
  for (int g = 0; g < 4; ++g) ok = ok && Save(StarIcon(looks[g]), out, icons[g]);
  return ok ? 0 : 1;
}
