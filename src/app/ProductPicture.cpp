/*
 * Draws the product's picture with QPainter on a fixed 220-unit square grid, which is scaled into
 * the largest square that fits the target rectangle, so the static paint can serve this widget and
 * any other painter. The widget itself keeps only the caption-band flag. setCaptionBand repaints,
 * and captionBandRect maps the band's grid rows back to widget pixels so a caption label can be
 * laid over it. A left-button release inside the widget emits clicked.
 */
#include "app/ProductPicture.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tvx {

namespace {

// The drawing is made on a 220 x 220 grid and scaled.
constexpr qreal kGrid = 220.0;
// Grid row where the caption band starts; paint fills from here to the bottom and captionBandRect
// scales the same row, so both stay in step.
constexpr qreal kBandTop = 176.0;

void drawBox(QPainter& p, const QRectF& box, const QColor& fill, const QColor& edge) {
  p.setPen(QPen(edge, 2.5));
  p.setBrush(fill);
  p.drawRoundedRect(box, 2, 2);
  // packing tape across the lid and down the front
  QColor tape = edge;
  tape.setAlpha(150);
  p.setPen(Qt::NoPen);
  p.setBrush(tape);
  // The tape is a seventh of the box width but never under 4 grid units, and it runs 40% of the
  // way down the front.
  const qreal w = qMax<qreal>(4.0, box.width() / 7.0);
  p.drawRect(QRectF(box.center().x() - w / 2, box.top() + 1.5, w, box.height() * 0.4));
}

// For example, a 300 x 200 rect gives a 200 x 200 square spanning x 50..250.
QRectF squareIn(const QRectF& rect) {
  const qreal side = qMin(rect.width(), rect.height());
  QRectF square(0, 0, side, side);
  square.moveCenter(rect.center());
  return square;
}

}  // namespace

ProductPicture::ProductPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imgProduct"));
  setAccessibleName(QStringLiteral("Tovarix"));
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setCursor(Qt::PointingHandCursor);
}

// The byte order is blue, green, red from high to low, so 0x488500 gives red 0x00, green 0x85 and
// blue 0x48.
QColor ProductPicture::fromBgr(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont ProductPicture::brandFont(const QString& family, int pointSize, bool bold) {
  QFont font = QFontDatabase::families().contains(family, Qt::CaseInsensitive)
                   ? QFont(family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

void ProductPicture::paint(QPainter& p, const QRectF& rect, bool captionBand) {
  const QColor dark = fromBgr(kCaptionColor);
  const QColor light = fromBgr(kShadowColor);
  const QRectF square = squareIn(rect);

  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.translate(square.topLeft());
  // After the translate and scale, one grid unit is square width / 220 pixels, so a 110-pixel
  // square halves every coordinate below.
  p.scale(square.width() / kGrid, square.height() / kGrid);

  // tile
  QPainterPath tile;
  tile.addRoundedRect(QRectF(4, 4, 212, 212), 26, 26);
  QLinearGradient shade(0, 4, 0, 216);
  shade.setColorAt(0.0, light.lighter(125));
  shade.setColorAt(1.0, light);
  p.fillPath(tile, shade);
  if (captionBand) {
    p.save();
    p.setClipPath(tile);
    p.fillRect(QRectF(0, kBandTop, kGrid, kGrid - kBandTop), dark);
    p.restore();
  }
  p.setPen(QPen(dark, 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);

  // shelf: two posts and two boards
  const QColor wood = dark.darker(115);
  p.setPen(Qt::NoPen);
  p.setBrush(wood);
  // With a band, the lower board rises to row 164 and ends at 170, above the band at 176. The
  // middle board follows it: 30 + 134 / 2 = 97, or 107 without a band. The posts run from row 30
  // to floor + 6, the lower board's bottom edge.
  const qreal floor = captionBand ? 164 : 184;
  p.drawRect(QRectF(32, 30, 8, floor - 30 + 6));
  p.drawRect(QRectF(180, 30, 8, floor - 30 + 6));
  const qreal middle = 30 + (floor - 30) / 2;
  p.drawRect(QRectF(32, middle, 156, 6));
  p.drawRect(QRectF(32, floor, 156, 6));
  p.drawRect(QRectF(28, 26, 164, 6));

  // boxes on the upper board
  drawBox(p, QRectF(48, middle - 38, 42, 38), dark, Qt::white);
  drawBox(p, QRectF(96, middle - 26, 30, 26), Qt::white, dark);
  drawBox(p, QRectF(132, middle - 44, 40, 44), dark.lighter(130), Qt::white);
  // boxes on the lower board
  drawBox(p, QRectF(48, floor - 46, 58, 46), Qt::white, dark);
  drawBox(p, QRectF(112, floor - 30, 26, 30), dark, Qt::white);
  drawBox(p, QRectF(142, floor - 54, 32, 54), light.darker(120), Qt::white);

  p.restore();
}

void ProductPicture::setCaptionBand(bool on) {
  captionBand_ = on;
  update();
}

QRect ProductPicture::captionBandRect() const {
  // For a 220 x 220 widget, k is 1 and the band is (0, 176, 220, 44).
  if (!captionBand_) return {};
  const QRectF square = squareIn(QRectF(rect()));
  const qreal k = square.height() / kGrid;
  return QRectF(square.left(), square.top() + kBandTop * k, square.width(), square.height() - kBandTop * k)
      .toRect();
}

QSize ProductPicture::sizeHint() const { return {220, 220}; }

void ProductPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, QRectF(rect()), captionBand_);
}

void ProductPicture::mouseReleaseEvent(QMouseEvent* event) {
  // Emits only when the release falls inside the widget, so pressing and then dragging off cancels
  // the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace tvx
