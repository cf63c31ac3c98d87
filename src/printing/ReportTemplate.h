#pragma once
// A form's template as the engine holds it after loading its JSON file: the page, and the bands
// with their fields, lines, boxes and pictures. Positions are in layout units (1/96 inch) from the
// page's left edge and the band's top; colours are 0x00BBGGRR integers in the file.
//
// The file:
//   { "title": "Печать заказа",
//     "page": { "size": "A4", "orientation": "portrait", "top": 40, "bottom": 40,
//               "copies": [0, 520],        // each logical page drawn again shifted right
//               "titleFirst": true },      // page 1: title above the page header (default)
//     "font": { "family": "Arial Cyr", "size": 9 },      // the default font
//     "bands": [ { "kind": "masterData", "dataSet": "ibqrItems", "height": 18,
//                  "visible": "PAGE# > 1",             // printed only when true
//                  "repeat": true,                     // a master header: again on every new page
//                  "highlight": { "when": "ibqrReserves.\"RES_QTY\" <= 0",
//                                 "background": 12632256, "color": 255, "bold": true },
//                  "items": [
//                    { "text": "[ibqrItems.\"ITEM_PRICE\"] р.", "rect": [40, 0, 100, 18],
//                      "font": { "family": "Times New Roman Cyr", "size": 10, "bold": true },
//                      "align": "right", "valign": "center", "wrap": true, "stretch": false,
//                      "toBottom": true,   // grows with its band (frames of a row stay even)
//                      "format": "0.00", "frame": "ltrb", "frameWidth": 1, "frameColor": 0,
//                      "color": 0, "background": 16777215 },
//                    { "line": [40, 10, 724, 10], "width": 1, "color": 0 },
//                    { "box": [40, 0, 100, 40], "radius": 6, "width": 1, "color": 0, "fill": 16777215 },
//                    { "picture": ":/printing/logo.png", "rect": [40, 0, 64, 64] } ] } ] }
// Band kinds: reportTitle, pageHeader, masterHeader, masterData, detailData, detailFooter,
// reportSummary, pageFooter, overlay. Bands of one kind print in the order of the file; there is at
// most one masterData and one detailData band.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "printing/DisplayFormat.h"
#include "printing/Expression.h"

namespace tvx::printing {

struct FontSpec {
  QString family = QStringLiteral("Arial Cyr");  // the form's name; FontMap gives the installed one
  double size = 9;                                // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct Frame {
  enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
  int sides = 0;
  double width = 1;
  QColor color = Qt::black;
};

enum class BandKind {
  ReportTitle, PageHeader, MasterHeader, MasterData, DetailData, DetailFooter, ReportSummary, PageFooter, Overlay,
};

struct TextItem {
  QRectF rect;
  FieldText text;
  FontSpec font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool wrap = true;
  bool stretch = false;
  bool toBottom = false;
  DisplayFormat format;
  Frame frame;
  QColor color = Qt::black;
  QColor background;  // invalid: none
};

struct LineItem {
  QLineF line;
  double width = 1;
  QColor color = Qt::black;
};

struct BoxItem {
  QRectF rect;
  double radius = 0;
  double width = 1;
  QColor color = Qt::black;
  QColor fill;  // invalid: none
  bool toBottom = false;
};

struct PictureItem {
  QRectF rect;
  QString source;
  QImage image;
};

struct Highlight {
  std::shared_ptr<Node> when;
  QColor background;
  QColor color;  // invalid: the field's own
  bool bold = false;
};

struct Band {
  BandKind kind = BandKind::ReportTitle;
  double height = 0;
  QString dataSet;                // masterData, detailData
  bool repeat = false;            // masterHeader: again at the top of every new page
  std::shared_ptr<Node> visible;  // null: always
  std::optional<Highlight> highlight;
  QVector<TextItem> texts;
  QVector<LineItem> lines;
  QVector<BoxItem> boxes;
  QVector<PictureItem> pictures;
  bool stretches = false;         // a field may grow
};

struct PageSpec {
  QPageSize::PageSizeId size = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF units;                   // the page in layout units
  double top = 40;
  double bottom = 40;
  QVector<double> copies{0};
  bool titleFirst = true;
};

// A Sum or Count of the template, and the rows it runs over.
struct AggregateSpec {
  const Node* node = nullptr;
  bool overDetail = false;        // the detail band's rows, else the master band's
  bool perMaster = false;         // in a detail footer: starts again for every master row
};

struct ReportTemplate {
  QString form;
  QString title;
  PageSpec page;
  QVector<Band> bands;
  QVector<AggregateSpec> aggregates;            // by Node::aggregate
  QVector<QPair<QString, QString>> columns;     // every column the form reads: data set, column
  const Band* band(BandKind kind) const;        // the first of a kind, or null
};

// Layout units per inch.
inline constexpr double kUnitsPerInch = 96.0;

// Reads a template; throws TemplateError naming the form.
std::shared_ptr<const ReportTemplate> parseTemplate(const QByteArray& json, const QString& form);
// The form from the program's resources (":/printing/forms/<form>.json"), read once.
// Throws TemplateError for an unknown or malformed form.
std::shared_ptr<const ReportTemplate> loadTemplate(const QString& form);

}  // namespace tvx::printing
