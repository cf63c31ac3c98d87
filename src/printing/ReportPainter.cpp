/*
 * Replays laid-out pages onto a QPainter. paintDocument scales the painter from layout units to
 * device pixels for each page, then PagePainter draws every item in its stored order, so later
 * items cover earlier ones. Text is drawn with the line breaks stored in the item, placed
 * vertically by the same rule the layout used, so split fields line up with their frames.
 */
#include "printing/ReportPainter.h"

#include "printing/FontMap.h"
#include "printing/ReportLayout.h"

namespace tvx::printing {

namespace {

// Draws the items of pages, keeping the font and pen it last set.
class PagePainter {
 public:
  PagePainter(QPainter& p, double dpi) : p_(p), dpi_(dpi), measure_(TextMeasure::instance()) {}

  // fontSet_ is cleared per page, so the first text of each page sets its font again.
  void paint(const RenderedPage& page) {
    fontSet_ = false;
    for (const RenderedItem& it : page.items) {
      switch (it.kind) {
        case RenderedItem::Kind::Text:
          text(it);
          break;
        case RenderedItem::Kind::Line:
          p_.setPen(QPen(it.color, it.width));
          p_.drawLine(it.line);
          break;
        case RenderedItem::Kind::Box:
          p_.setPen(it.width > 0 ? QPen(it.color, it.width) : QPen(Qt::NoPen));
          p_.setBrush(it.background.isValid() ? QBrush(it.background) : QBrush(Qt::NoBrush));
          if (it.radius > 0) p_.drawRoundedRect(it.rect, it.radius, it.radius);
          else p_.drawRect(it.rect);
          // The brush is cleared so that later rectangles, such as text frames, are not filled.
          p_.setBrush(Qt::NoBrush);
          break;
        case RenderedItem::Kind::Picture:
          p_.drawImage(it.rect, it.picture);
          break;
      }
    }
  }

 private:
  void text(const RenderedItem& it) {
    const QRectF& r = it.rect;
    if (it.background.isValid()) p_.fillRect(r, it.background);
    if (!it.text.isEmpty()) {
      // The device font is rebuilt only when the FontSpec differs from the last one set.
      if (!fontSet_ || !(font_ == it.font)) {
        p_.setFont(deviceFont(it.font, dpi_));
        font_ = it.font;
        fontSet_ = true;
      }
      p_.setPen(it.color);
      // the lines as the layout broke them, each placed on its baseline
      const QStringList lines = it.text.split(QLatin1Char('\n'));
      const double spacing = measure_.lineSpacing(it.font);
      const double block = lines.size() * spacing;
      // Same placement as the layout's textTop, so fields split across pages start where the
      // layout measured.
      double top = r.top() + (r.height() - block) / 2;
      if (it.align & Qt::AlignTop) top = r.top() + kPaddingY;
      else if (it.align & Qt::AlignBottom) top = r.bottom() - kPaddingY - block;
      const double ascent = measure_.ascent(it.font);
      const double left = r.left() + kPaddingX;
      const double width = r.width() - 2 * kPaddingX;
      for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        double x = left;
        // The free space goes to the left for right alignment and is halved for centring: width
        // 100 and advance 60 shift x by 40 or 20.
        if (it.align & (Qt::AlignRight | Qt::AlignHCenter)) {
          const double free = width - measure_.advance(line, it.font);
          x += (it.align & Qt::AlignRight) ? free : free / 2;
        }
        // Each line's baseline is its top plus the font's ascent.
        p_.drawText(QPointF(x, top + i * spacing + ascent), line);
      }
    }
    if (it.frame.sides) {
      p_.setPen(QPen(it.frame.color, it.frame.width));
      if (it.frame.sides == Frame::All) {
        p_.drawRect(r);
      } else {
        if (it.frame.sides & Frame::Left) p_.drawLine(r.topLeft(), r.bottomLeft());
        if (it.frame.sides & Frame::Top) p_.drawLine(r.topLeft(), r.topRight());
        if (it.frame.sides & Frame::Right) p_.drawLine(r.topRight(), r.bottomRight());
        if (it.frame.sides & Frame::Bottom) p_.drawLine(r.bottomLeft(), r.bottomRight());
      }
    }
  }

  QPainter& p_;
  double dpi_;
  TextMeasure& measure_;
  FontSpec font_;
  bool fontSet_ = false;
};

}  // namespace

void paintPage(QPainter& p, const RenderedPage& page, double dpi) { PagePainter(p, dpi).paint(page); }

// The transform is reset before each page because scale() multiplies into the current transform.
// The vertical dpi alone sizes the fonts.
void paintDocument(QPainter& painter, QPagedPaintDevice& device, const RenderedDocument& doc) {
  const double dpiX = device.logicalDpiX();
  const double dpiY = device.logicalDpiY();
  PagePainter pages(painter, dpiY);
  for (int i = 0; i < doc.pages.size(); ++i) {
    if (i > 0) device.newPage();
    painter.resetTransform();
    painter.scale(dpiX / kUnitsPerInch, dpiY / kUnitsPerInch);
    pages.paint(doc.pages[i]);
  }
}

}  // namespace tvx::printing
