#pragma once
// A report laid out: its pages, each a list of what is drawn on it (texts with their fonts and
// frames, lines, boxes, pictures) in layout units of 1/96 inch from the page's top-left corner.
// The preview, the printer and PDF files draw this; tests read it.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "printing/ReportTemplate.h"

namespace tvx::printing {

struct RenderedItem {
  enum class Kind { Text, Line, Box, Picture };
  Kind kind = Kind::Text;
  QRectF rect;                    // Text, Box, Picture
  QLineF line;                    // Line
  QString text;                   // as drawn: one line of the page per '\n'
  FontSpec font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  Frame frame;
  QColor color = Qt::black;       // text, line and box outline
  QColor background;              // fill behind a text or inside a box; invalid: none
  bool highlighted = false;       // the row met its band's highlight condition
  double width = 1;               // Line, Box: the pen
  double radius = 0;              // Box: rounded corners
  QImage picture;                 // Picture
};

struct RenderedPage {
  QVector<RenderedItem> items;
  // The texts of the page in drawing order.
  QStringList texts() const;
  // The first text item whose text is `text`, or null.
  const RenderedItem* find(const QString& text) const;
};

// A field whose text the layout could not fit into its frame even at the smallest size: it is drawn
// whole all the same, running past its frame.
struct UnfitField {
  int page = 0;        // from 1
  QString field;       // the field's text in the form, e.g. [ibqrFins."FIN_REMARK"]
  QString text;        // what it had to show
};

struct RenderedDocument {
  QString title;
  QPageSize::PageSizeId pageSize = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF pageUnits;               // the page in layout units
  QVector<RenderedPage> pages;
  QVector<UnfitField> unfit;
  int pageCount() const { return int(pages.size()); }
};

}  // namespace tvx::printing
