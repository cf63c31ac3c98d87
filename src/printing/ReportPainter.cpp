#include "printing/ReportPainter.h"

#include "printing/FontMap.h"
#include "printing/ReportLayout.h"

namespace tvx::printing {

namespace {

void paintText(QPainter& p, const RenderedItem& it, double dpi, TextMeasure& measure) {
  const QRectF& r = it.rect;
  if (it.background.isValid()) p.fillRect(r, it.background);
  if (!it.text.isEmpty()) {
    p.setFont(deviceFont(it.font, dpi));
    p.setPen(it.color);
    const QStringList lines = it.text.split(QLatin1Char('\n'));
    const double spacing = measure.lineSpacing(it.font);
    const double block = lines.size() * spacing;
    double top = r.top() + (r.height() - block) / 2;
    if (it.align & Qt::AlignTop) top = r.top() + kPaddingY;
    else if (it.align & Qt::AlignBottom) top = r.bottom() - kPaddingY - block;
    const int flags = int(it.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
    for (int i = 0; i < lines.size(); ++i) {
      if (lines[i].isEmpty()) continue;
      p.drawText(QRectF(r.left() + kPaddingX, top + i * spacing, r.width() - 2 * kPaddingX, spacing), flags, lines[i]);
    }
  }
  if (it.frame.sides) {
    p.setPen(QPen(it.frame.color, it.frame.width));
    if (it.frame.sides & Frame::Left) p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.frame.sides & Frame::Top) p.drawLine(r.topLeft(), r.topRight());
    if (it.frame.sides & Frame::Right) p.drawLine(r.topRight(), r.bottomRight());
    if (it.frame.sides & Frame::Bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
  }
}

}  // namespace

void paintPage(QPainter& p, const RenderedPage& page, double dpi) {
  TextMeasure& measure = TextMeasure::instance();
  for (const RenderedItem& it : page.items) {
    switch (it.kind) {
      case RenderedItem::Kind::Text:
        paintText(p, it, dpi, measure);
        break;
      case RenderedItem::Kind::Line:
        p.setPen(QPen(it.color, it.width));
        p.drawLine(it.line);
        break;
      case RenderedItem::Kind::Box:
        p.setPen(it.width > 0 ? QPen(it.color, it.width) : QPen(Qt::NoPen));
        p.setBrush(it.background.isValid() ? QBrush(it.background) : QBrush(Qt::NoBrush));
        if (it.radius > 0) p.drawRoundedRect(it.rect, it.radius, it.radius);
        else p.drawRect(it.rect);
        p.setBrush(Qt::NoBrush);
        break;
      case RenderedItem::Kind::Picture:
        p.drawImage(it.rect, it.picture);
        break;
    }
  }
}

void paintDocument(QPainter& painter, QPagedPaintDevice& device, const RenderedDocument& doc) {
  const double dpiX = device.logicalDpiX();
  const double dpiY = device.logicalDpiY();
  for (int i = 0; i < doc.pages.size(); ++i) {
    if (i > 0) device.newPage();
    painter.resetTransform();
    painter.scale(dpiX / kUnitsPerInch, dpiY / kUnitsPerInch);
    paintPage(painter, doc.pages[i], dpiY);
  }
}

}  // namespace tvx::printing
