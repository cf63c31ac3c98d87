/*
 * Draws the toolbar pictures with QPainter as vector shapes on a 24 x 24 grid. paintGlyph moves
 * and scales the painter so that grid fills the given box, then hands it to draw(). The switch in
 * draw() builds each glyph from small helpers for arrow heads, arcs, sheets, a pencil, a magnifier
 * and similar parts. Shapes drawn later cover earlier ones, so the order of calls inside a case
 * decides what lies on top. glyphIcon paints the same drawing into transparent pixmaps of several
 * sizes and gathers them into one QIcon.
 */
#include "ui/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

namespace tvx {

namespace {

// Colours: one dark ink for outlines, a few accents for the meaning of the button.
const QColor kInk(0x2B, 0x2B, 0x2B);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x3D, 0x8B, 0x1A);
const QColor kRed(0xC6, 0x28, 0x28);
const QColor kBlue(0x1E, 0x63, 0xB4);
const QColor kOrange(0xE0, 0x8A, 0x00);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kLightBlue(0xD6, 0xE8, 0xFB);
const QColor kLightGreen(0xCF, 0xE8, 0xB0);
const QColor kTan(0xD9, 0xA5, 0x5B);

// Round caps and joins, so short strokes at icon size end and turn in rounded tips rather than
// square corners.
QPen pen(const QColor& c, qreal width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A default-constructed outline colour is invalid, so the polygon is then filled without any edge;
// the pen and brush set here stay on the painter for whatever is drawn next.
void fillPolygon(QPainter& p, const QPolygonF& poly, const QColor& fill, const QColor& outline = QColor(),
                 qreal width = 1.0) {
  p.setPen(outline.isValid() ? pen(outline, width) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawPolygon(poly);
}

// A filled arrow head whose tip is at `tip`, pointing along the unit vector (dx, dy).
void arrowHead(QPainter& p, QPointF tip, qreal dx, qreal dy, qreal length, qreal halfWidth, const QColor& c) {
  // The base lies `length` behind the tip, against the direction, and spreads `halfWidth` either
  // way along the perpendicular (-dy, dx); e.g. tip (23, 19.5), direction (1, 0), length 5.5 and
  // halfWidth 4 give the corners (17.5, 23.5) and (17.5, 15.5).
  const QPointF back = tip - QPointF(dx, dy) * length;
  const QPointF normal(-dy, dx);
  fillPolygon(p, QPolygonF{tip, back + normal * halfWidth, back - normal * halfWidth}, c);
}

QPointF onCircle(QPointF centre, qreal r, qreal degrees) {
  // Angles count counter-clockwise from three o'clock, as drawArc counts them, so y is subtracted:
  // 90 degrees on radius 7.5 round (12, 12) is (12, 4.5), above the centre.
  const qreal a = qDegreesToRadians(degrees);
  return {centre.x() + r * qCos(a), centre.y() - r * qSin(a)};
}

// An arc running counter-clockwise from `from` to `to` degrees with an arrow head at its end.
void arcArrow(QPainter& p, QPointF centre, qreal r, qreal from, qreal to, const QColor& c, qreal width) {
  p.setPen(pen(c, width));
  p.setBrush(Qt::NoBrush);
  const QRectF rect(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  // drawArc takes sixteenths of a degree, and the positive span to - from runs counter-clockwise;
  // 20 to 150 degrees become start 320 and span 2080.
  p.drawArc(rect, qRound(from * 16), qRound((to - from) * 16));
  const qreal a = qDegreesToRadians(to);
  // Direction of counter-clockwise travel on screen (y grows downwards).
  const qreal dx = -qSin(a), dy = -qCos(a);
  // The tip is pushed 2.5 units past the arc's end along the direction of travel, so the 5-unit
  // head sits centred on that end.
  arrowHead(p, onCircle(centre, r, to) + QPointF(dx, dy) * 2.5, dx, dy, 5.0, 3.2, c);
}

// A page whose top-right corner is cut off by `fold` units, with the crease drawn as an L from the
// cut's top end down and across to its lower end, in the ink pen that fillPolygon left set.
void sheet(QPainter& p, const QRectF& r, qreal fold) {
  const QPolygonF outline{r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
                          r.bottomRight(), r.bottomLeft()};
  fillPolygon(p, outline, kPaper, kInk, 1.2);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF{QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                           QPointF(r.right(), r.top() + fold)});
}

// Only the pen is set: two strokes reaching `half` units each way from the centre.
void plus(QPainter& p, QPointF c, qreal half, const QColor& color, qreal width) {
  p.setPen(pen(color, width));
  p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

// A pencil lying from bottom-left (tip) to top-right, centred on `c`, `scale` 1 = 20 units long.
void pencil(QPainter& p, QPointF c, qreal scale) {
  // restore() undoes the transforms below and also brings back the pen and brush the caller had.
  p.save();
  p.translate(c);
  p.scale(scale, scale);
  // After rotate(-45) the local x axis points up and to the right, so the lead at x = -10 ends
  // bottom-left and the eraser end at x = 10 top-right.
  p.rotate(-45);
  // eraser, body, wooden cone, lead
  fillPolygon(p, QPolygonF(QRectF(7, -2.6, 3, 5.2)), QColor(0xE5, 0x73, 0x73), kInk, 1.0);
  fillPolygon(p, QPolygonF(QRectF(-4, -2.6, 11, 5.2)), kOrange, kInk, 1.0);
  fillPolygon(p, QPolygonF{QPointF(-4, -2.6), QPointF(-10, 0), QPointF(-4, 2.6)}, QColor(0xF3, 0xDC, 0xA8), kInk,
              1.0);
  // The lead shares the cone's apex at (-10, 0) and covers its last two units.
  fillPolygon(p, QPolygonF{QPointF(-8, -0.85), QPointF(-10, 0), QPointF(-8, 0.85)}, kInk);
  p.restore();
}

void triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& fill) {
  fillPolygon(p, QPolygonF{a, b, c}, fill, kInk, 1.0);
}

// A 3-unit-wide bar from y 5 to 19, the same height as the First and Last triangles beside it.
void bar(QPainter& p, qreal x) { fillPolygon(p, QPolygonF(QRectF(x - 1.5, 5, 3, 14)), kBlue, kInk, 1.0); }

void magnifier(QPainter& p, QPointF c, qreal r) {
  // The handle is stroked first, 0.6 r wide, from the lens rim (r times cos 45 degrees, 0.7071)
  // out to 1.9 r along the diagonal, and the filled lens drawn after it covers its inner end; r
  // 6.5 round (10, 10) runs it from about (14.6, 14.6) to (22.35, 22.35).
  p.setPen(pen(QColor(0x6D, 0x4C, 0x2F), r * 0.6));
  const qreal k = 0.7071;
  p.drawLine(c + QPointF(r * k, r * k), c + QPointF(r * 1.9, r * 1.9));
  p.setPen(pen(kInk, 1.8));
  p.setBrush(kLightBlue);
  p.drawEllipse(c, r, r);
}

void listLines(QPainter& p, const QVector<QLineF>& lines) {
  // Each line keeps the length given, like rows of text of different widths.
  p.setPen(pen(kInk, 1.6));
  for (const QLineF& l : lines) p.drawLine(l);
}

// A white sheet with a coloured header band 3.6 units high, inset 0.6 inside the outline; below
// the band, from 4.2 under the top, two lines split the width and two the remaining height into
// thirds. For (2, 2, 15, 15) the columns fall at x 7 and 12 and the rows at y 9.8 and 13.4.
void spreadsheet(QPainter& p, const QRectF& r) {
  fillPolygon(p, QPolygonF(r), kPaper, kInk, 1.2);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawRect(QRectF(r.left() + 0.6, r.top() + 0.6, r.width() - 1.2, 3.6));
  p.setPen(pen(kInk, 0.9));
  for (int i = 1; i < 3; ++i) {
    const qreal x = r.left() + r.width() * i / 3.0;
    p.drawLine(QPointF(x, r.top() + 4.2), QPointF(x, r.bottom()));
  }
  for (int i = 1; i < 3; ++i) {
    const qreal y = r.top() + 4.2 + (r.height() - 4.2) * i / 3.0;
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  }
}

void printer(QPainter& p) {
  // The paper going in is drawn before the body, which hides its lower part; the sheet coming out
  // is drawn after the body and so lies over it.
  fillPolygon(p, QPolygonF(QRectF(7, 3, 10, 7)), kPaper, kInk, 1.1);
  QPainterPath body;
  body.addRoundedRect(QRectF(3, 9, 18, 8), 1.8, 1.8);
  p.setPen(pen(kInk, 1.2));
  p.setBrush(kGrey);
  p.drawPath(body);
  fillPolygon(p, QPolygonF(QRectF(7, 14, 10, 7)), kPaper, kInk, 1.1);
  p.setPen(pen(kInk, 0.9));
  p.drawLine(QPointF(9, 17), QPointF(15, 17));
  p.drawLine(QPointF(9, 19), QPointF(13, 19));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(18, 11.5), 1.1, 1.1);
}

void exportSheet(QPainter& p) {
  spreadsheet(p, QRectF(2, 2, 15, 15));
  p.setPen(pen(kGreen, 2.6));
  // The shaft stops at 18.5 and the head's base, 5.5 behind its tip at 23, lies at 17.5, so the
  // head covers the shaft's rounded end.
  p.drawLine(QPointF(11, 19.5), QPointF(18.5, 19.5));
  arrowHead(p, QPointF(23, 19.5), 1, 0, 5.5, 4, kGreen);
}

// Summation sign on a white patch: the consolidated variants.
void sigma(QPainter& p) {
  // Filled without an outline and drawn after the scaled-down picture, the patch clears that
  // corner so the sign does not mix with the lines beneath.
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(13.5, 0.5, 10, 11), 1.5, 1.5);
  p.setPen(pen(kRed, 1.9));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF{QPointF(22, 2), QPointF(15.5, 2), QPointF(19.3, 6), QPointF(15.5, 10), QPointF(22, 10)});
}

void scaledDown(QPainter& p, void (*draw)(QPainter&)) {
  p.save();
  p.translate(0, 3.6);
  p.scale(0.85, 0.85);
  draw(p);
  p.restore();
}

// Coordinates are on the 24 x 24 grid set up by paintGlyph; a case leaves the pen and brush as its
// last call set them, and paintGlyph's restore() undoes them.
void draw(QPainter& p, Glyph g) {
  switch (g) {
    case Glyph::Refresh:
      // Two arcs of 130 degrees each, half a turn apart, both turning counter-clockwise with their
      // heads at 150 and 330 degrees.
      arcArrow(p, QPointF(12, 12), 7.5, 20, 150, kGreen, 2.4);
      arcArrow(p, QPointF(12, 12), 7.5, 200, 330, kGreen, 2.4);
      break;
    case Glyph::New:
      sheet(p, QRectF(4, 2, 14, 20), 5);
      // A white disc covers the sheet's lower-right corner so the plus stands on a clear patch.
      p.setPen(Qt::NoPen);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(17, 17), 6, 6);
      plus(p, QPointF(17, 17), 4.5, kGreen, 3);
      break;
    case Glyph::Edit:
      p.setPen(pen(kInk, 1.2));
      p.drawLine(QPointF(3, 21.5), QPointF(21, 21.5));
      pencil(p, QPointF(12.5, 11.5), 1.0);
      break;
    case Glyph::Delete:
      p.setPen(pen(kRed, 3.6));
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case Glyph::EditNumber:
      p.setPen(pen(kInk, 1.9));
      // Two slanted verticals and two horizontals form a number sign, with a pencil at 0.6 scale,
      // 12 units long, over its lower right.
      p.drawLine(QPointF(9, 3), QPointF(7, 17));
      p.drawLine(QPointF(15, 3), QPointF(13, 17));
      p.drawLine(QPointF(4, 7.5), QPointF(17, 7.5));
      p.drawLine(QPointF(3, 12.5), QPointF(16, 12.5));
      pencil(p, QPointF(17.5, 17), 0.6);
      break;
    case Glyph::First:
      // The bar at x 5 with a left-pointing triangle; Last mirrors it, the triangle pointing right
      // and the bar at x 19.
      bar(p, 5);
      triangle(p, QPointF(19, 5), QPointF(19, 19), QPointF(8, 12), kBlue);
      break;
    case Glyph::Prior:
      triangle(p, QPointF(16, 5), QPointF(16, 19), QPointF(7, 12), kBlue);
      break;
    case Glyph::Next:
      triangle(p, QPointF(8, 5), QPointF(8, 19), QPointF(17, 12), kBlue);
      break;
    case Glyph::Last:
      triangle(p, QPointF(5, 5), QPointF(5, 19), QPointF(16, 12), kBlue);
      bar(p, 19);
      break;
    case Glyph::Find:
      magnifier(p, QPointF(10, 10), 6.5);
      break;
    case Glyph::RichFind:
      listLines(p, {QLineF(3, 4, 15, 4), QLineF(3, 8, 12, 8), QLineF(3, 12, 8, 12), QLineF(3, 16, 7, 16)});
      magnifier(p, QPointF(14, 14), 5);
      plus(p, QPointF(14, 14), 2.5, kBlue, 1.6);
      break;
    case Glyph::ShowAll:
      fillPolygon(p, QPolygonF(QRectF(3, 4, 18, 16)), kPaper, kInk, 1.2);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawRect(QRectF(3.6, 4.6, 16.8, 3.6));
      p.setPen(pen(kInk, 0.9));
      p.drawLine(QPointF(8, 8.2), QPointF(8, 20));
      for (qreal y : {12.0, 16.0}) p.drawLine(QPointF(3, y), QPointF(21, y));
      break;
    case Glyph::Reserves:
      // Three boxes, two below and one on top of them, each with a short stroke down from the
      // middle of its top edge.
      for (const QRectF& r : {QRectF(2.5, 13, 9, 8), QRectF(12.5, 13, 9, 8), QRectF(7.5, 4.5, 9, 8)}) {
        fillPolygon(p, QPolygonF(r), kTan, kInk, 1.1);
        p.setPen(pen(kInk, 0.8));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + 3));
      }
      break;
    case Glyph::Revise:
      p.setPen(pen(kInk, 1.6));
      p.drawLine(QPointF(12, 4), QPointF(12, 20));
      p.drawLine(QPointF(7, 20.5), QPointF(17, 20.5));
      p.drawLine(QPointF(4, 7), QPointF(20, 7));
      p.setPen(pen(kInk, 0.9));
      for (qreal x : {4.0, 20.0}) {
        p.drawLine(QPointF(x, 7), QPointF(x - 3, 13));
        p.drawLine(QPointF(x, 7), QPointF(x + 3, 13));
      }
      p.setPen(pen(kInk, 1.0));
      p.setBrush(kBlue);
      // A chord from 180 to 360 degrees is the lower half of the ellipse, giving each scale pan a
      // bowl.
      p.drawChord(QRectF(0.5, 10, 7, 6), 180 * 16, 180 * 16);
      p.drawChord(QRectF(16.5, 10, 7, 6), 180 * 16, 180 * 16);
      break;
    case Glyph::GoToSponsor:
      p.setPen(pen(kInk, 1.1));
      p.setBrush(kGrey);
      p.drawEllipse(QPointF(9, 8), 3.6, 3.6);
      // From 0 to 180 degrees the chord is the upper half of an ellipse centred at y 20.5, the
      // shoulders below the head.
      p.drawChord(QRectF(2.5, 13, 13, 15), 0, 180 * 16);
      p.setPen(pen(kGreen, 2.4));
      p.drawLine(QPointF(19.5, 21), QPointF(19.5, 8));
      // The head, 6 long with its tip at 2.5, has its base at 8.5 and covers the shaft's end at 8.
      arrowHead(p, QPointF(19.5, 2.5), 0, -1, 6, 4, kGreen);
      break;
    case Glyph::Info:
      p.setPen(pen(kInk, 1.0));
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      p.setPen(Qt::NoPen);
      p.setBrush(kPaper);
      // White dot and stem of the letter i on the blue disc.
      p.drawEllipse(QPointF(12, 7), 1.7, 1.7);
      p.drawRect(QRectF(10.7, 10, 2.6, 8.5));
      break;
    case Glyph::Print:
      printer(p);
      break;
    case Glyph::Export:
      exportSheet(p);
      break;
    case Glyph::ConsolPrint:
      // Each consolidated glyph is its plain picture shrunk by scaledDown with the summation sign
      // drawn over it.
      scaledDown(p, printer);
      sigma(p);
      break;
    case Glyph::ConsolExport:
      scaledDown(p, exportSheet);
      sigma(p);
      break;
    case Glyph::ResetSession:
      // An arc of 270 degrees, from 60 to 330, with its head at the end.
      arcArrow(p, QPointF(12, 12), 8, 60, 330, kRed, 2.2);
      p.setPen(pen(kInk, 1.8));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 2.6, 4.2);
      break;
    case Glyph::Import:
      p.setPen(pen(kInk, 2.0));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF{QPointF(3, 14), QPointF(3, 21), QPointF(21, 21), QPointF(21, 14)});
      p.setPen(pen(kGreen, 3.0));
      p.drawLine(QPointF(12, 2), QPointF(12, 11));
      // The head's base at 18 - 7 = 11 meets the end of the shaft from y 2, so the arrow reaches
      // down into the open tray.
      arrowHead(p, QPointF(12, 18), 0, 1, 7, 5, kGreen);
      break;
    case Glyph::Calc: {
      QPainterPath body;
      body.addRoundedRect(QRectF(5, 2, 14, 20), 1.8, 1.8);
      p.setPen(pen(kInk, 1.2));
      p.setBrush(QColor(0xE0, 0xE0, 0xE0));
      p.drawPath(body);
      fillPolygon(p, QPolygonF(QRectF(7, 4, 10, 4.5)), kLightGreen, kInk, 0.9);
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      // A 3 x 3 keypad of small squares below the display.
      for (qreal y : {10.5, 14.0, 17.5})
        for (qreal x : {7.0, 10.75, 14.5}) p.drawRect(QRectF(x, y, 2.5, 2.3));
      break;
    }
    case Glyph::Toggle: {
      QPainterPath track;
      track.addRoundedRect(QRectF(2, 7, 20, 10), 5, 5);
      p.setPen(pen(kInk, 1.2));
      p.setBrush(kGreen);
      p.drawPath(track);
      p.setBrush(kPaper);
      // The knob sits at the right end of the track.
      p.drawEllipse(QPointF(17, 12), 3.8, 3.8);
      break;
    }
  }
}

}  // namespace

// save() and restore() leave the caller's painter as it was. Width and height are scaled by /24
// separately, so a 48 x 48 box draws at twice the grid size and a box that is not square stretches
// the picture.
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(box.topLeft());
  painter.scale(box.width() / 24.0, box.height() / 24.0);
  draw(painter, glyph);
  painter.restore();
}

QIcon glyphIcon(Glyph glyph) {
  QIcon icon;
  // One pixmap per size; QIcon chooses among them by the size requested.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pm(size, size);
    // Filled transparent first, so only the drawn shapes are opaque.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintGlyph(p, glyph, QRectF(0, 0, size, size));
    // Painting is ended before the pixmap is added to the icon.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace tvx
