/*
 * Parses a JSON report form into an immutable ReportTemplate. Loader reads the form, then the
 * page, the default font, the bands and their items, and fails with a TemplateError naming the
 * form and the place (where_) on the first bad value. Expressions and field texts record their
 * references in refs_. Once every band is read, link checks how the bands fit together, numbers
 * each aggregate and ties it to master or detail rows. loadTemplate parses each built-in form once
 * and caches it.
 */
#include "printing/ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include "data/ListModel.h"

// The forms are built into the library; a static library needs its resources registered by hand.
static void initFormResources() { Q_INIT_RESOURCE(printforms); }

namespace tvx::printing {

// The first band of that kind, or null when there is none.
const Band* ReportTemplate::band(BandKind kind) const {
  for (const Band& b : bands)
    if (b.kind == kind) return &b;
  return nullptr;
}

namespace {

class Loader {
 public:
  Loader(const QString& form) : form_(form) {}

  // The default font is read before the bands because every text item starts from it; link runs
  // only after all bands are read, so aggregates know their bands.
  std::shared_ptr<const ReportTemplate> load(const QByteArray& json) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) fail(QStringLiteral("JSON: %1 at %2").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject()) fail(QStringLiteral("the file is not an object"));
    const QJsonObject root = doc.object();
    where_ = QStringLiteral("form");
    checkKeys(root, {"title", "page", "font", "bands"});

    auto t = std::make_shared<ReportTemplate>();
    t->form = form_;
    t->title = root.value(QLatin1String("title")).toString();
    // An absent "page" yields an empty object, so every page setting takes its default.
    readPage(root.value(QLatin1String("page")).toObject(), t->page);
    defaultFont_ = readFont(root.value(QLatin1String("font")), FontSpec());

    const QJsonValue bands = root.value(QLatin1String("bands"));
    if (!bands.isArray()) fail(QStringLiteral("\"bands\" must be a list"));
    int index = 0;
    for (const QJsonValue& b : bands.toArray()) {
      where_ = QStringLiteral("band %1").arg(++index);
      t->bands << readBand(b);
    }
    link(*t);
    return t;
  }

 private:
  [[noreturn]] void fail(const QString& why) const {
    throw TemplateError(QStringLiteral("report form \"%1\", %2: %3").arg(form_, where_, why).toStdString());
  }

  // Only unknown keys fail; a missing allowed key is left to the reader's default.
  void checkKeys(const QJsonObject& o, std::initializer_list<const char*> allowed) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == QLatin1String(a);
      if (!ok) fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
  }

  // A missing key gives the default, but a key present with any non-number value, null included,
  // fails.
  double number(const QJsonObject& o, const char* key, double def) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return def;
    if (!v.isDouble()) fail(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
    return v.toDouble();
  }
  bool flag(const QJsonObject& o, const char* key, bool def) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return def;
    if (!v.isBool()) fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return v.toBool();
  }
  QString string(const QJsonObject& o, const char* key) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return QString();
    if (!v.isString()) fail(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
    return v.toString();
  }
  // A colour as 0x00BBGGRR; `def` when absent.
  QColor color(const QJsonObject& o, const char* key, const QColor& def) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return def;
    // A non-number becomes -1 here and fails the range check, as do fractions and values above
    // 0xFFFFFF.
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 0xFFFFFF || d != qint64(d))
      fail(QStringLiteral("\"%1\" must be a colour 0x00BBGGRR").arg(QLatin1String(key)));
    return colorFromBgr(qint64(d));
  }
  QVector<double> numbers(const QJsonValue& v, int count, const char* what) const {
    if (!v.isArray() || v.toArray().size() != count)
      fail(QStringLiteral("\"%1\" must be a list of %2 numbers").arg(QLatin1String(what)).arg(count));
    QVector<double> out;
    for (const QJsonValue& x : v.toArray()) {
      if (!x.isDouble()) fail(QStringLiteral("\"%1\" must be a list of %2 numbers").arg(QLatin1String(what)).arg(count));
      out << x.toDouble();
    }
    return out;
  }
  // The list is x, y, width and height, and it is required; a zero size is allowed but a negative
  // one fails.
  QRectF rect(const QJsonObject& o, const char* key) const {
    if (!o.contains(QLatin1String(key))) fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    const QVector<double> r = numbers(o.value(QLatin1String(key)), 4, key);
    if (r[2] < 0 || r[3] < 0) fail(QStringLiteral("\"%1\" has a negative size").arg(QLatin1String(key)));
    return QRectF(r[0], r[1], r[2], r[3]);
  }
  // A parse error is rethrown with the form and the current place added.
  std::shared_ptr<Node> expression(const QString& text) {
    try {
      return std::shared_ptr<Node>(parseExpression(text, refs_));
    } catch (const TemplateError& e) {
      fail(QString::fromStdString(e.what()));
    }
  }

  void readPage(const QJsonObject& o, PageSpec& p) {
    where_ = QStringLiteral("page");
    checkKeys(o, {"size", "orientation", "top", "bottom", "copies", "titleFirst"});
    const QString size = o.value(QLatin1String("size")).toString(QStringLiteral("A4"));
    if (size == QLatin1String("A4")) p.size = QPageSize::A4;
    else if (size == QLatin1String("A5")) p.size = QPageSize::A5;
    else if (size == QLatin1String("A3")) p.size = QPageSize::A3;
    else fail(QStringLiteral("unknown page size \"%1\"").arg(size));
    const QString orientation = o.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
    if (orientation == QLatin1String("portrait")) p.orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape")) p.orientation = QPageLayout::Landscape;
    else fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
    // The page size in layout units is the paper's size in inches times kUnitsPerInch, swapped for
    // landscape.
    QSizeF units = QPageSize(p.size).size(QPageSize::Inch) * kUnitsPerInch;
    if (p.orientation == QPageLayout::Landscape) units.transpose();
    p.units = units;
    p.top = number(o, "top", 40);
    p.bottom = number(o, "bottom", 40);
    // The two margins must leave a positive height between them.
    if (p.top < 0 || p.bottom < 0 || p.top + p.bottom >= units.height()) fail(QStringLiteral("bad top or bottom margin"));
    if (o.contains(QLatin1String("copies"))) {
      const QJsonValue c = o.value(QLatin1String("copies"));
      // Any non-empty list of numbers is accepted, each an x offset for one copy.
      if (!c.isArray() || c.toArray().isEmpty()) fail(QStringLiteral("\"copies\" must be a list of offsets"));
      p.copies = numbers(c, int(c.toArray().size()), "copies");
    }
    p.titleFirst = flag(o, "titleFirst", true);
  }

  // Starts from `f` and overrides only the keys present, so item fonts inherit the form's default
  // font.
  FontSpec readFont(const QJsonValue& v, FontSpec f) const {
    if (v.isUndefined()) return f;
    if (!v.isObject()) fail(QStringLiteral("\"font\" must be an object"));
    const QJsonObject o = v.toObject();
    checkKeys(o, {"family", "size", "bold", "italic", "underline"});
    if (o.contains(QLatin1String("family"))) f.family = string(o, "family");
    f.size = number(o, "size", f.size);
    if (f.size <= 0) fail(QStringLiteral("bad font size"));
    f.bold = flag(o, "bold", f.bold);
    f.italic = flag(o, "italic", f.italic);
    f.underline = flag(o, "underline", f.underline);
    return f;
  }

  Band readBand(const QJsonValue& v) {
    if (!v.isObject()) fail(QStringLiteral("a band must be an object"));
    const QJsonObject o = v.toObject();
    checkKeys(o, {"kind", "height", "dataSet", "repeat", "visible", "highlight", "items"});
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("reportTitle"), BandKind::ReportTitle},     {QStringLiteral("pageHeader"), BandKind::PageHeader},
        {QStringLiteral("masterHeader"), BandKind::MasterHeader},   {QStringLiteral("masterData"), BandKind::MasterData},
        {QStringLiteral("detailData"), BandKind::DetailData},       {QStringLiteral("detailFooter"), BandKind::DetailFooter},
        {QStringLiteral("reportSummary"), BandKind::ReportSummary}, {QStringLiteral("pageFooter"), BandKind::PageFooter},
        {QStringLiteral("overlay"), BandKind::Overlay}};
    const QString kind = string(o, "kind");
    if (!kinds.contains(kind)) fail(QStringLiteral("unknown band kind \"%1\"").arg(kind));
    Band b;
    b.kind = kinds.value(kind);
    // Error messages from here on name the band's number and kind.
    where_ += QStringLiteral(" (%1)").arg(kind);
    if (!o.contains(QLatin1String("height"))) fail(QStringLiteral("\"height\" is missing"));
    b.height = number(o, "height", 0);
    if (b.height < 0) fail(QStringLiteral("negative height"));
    b.dataSet = string(o, "dataSet");
    const bool data = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
    // Only data bands read a data set, and each of them must name one.
    if (data && b.dataSet.isEmpty()) fail(QStringLiteral("a data band needs \"dataSet\""));
    if (!data && !b.dataSet.isEmpty()) fail(QStringLiteral("only a data band reads a \"dataSet\""));
    b.repeat = flag(o, "repeat", false);
    if (o.contains(QLatin1String("visible"))) b.visible = expression(string(o, "visible"));
    if (o.contains(QLatin1String("highlight"))) {
      // A non-object highlight becomes an empty object and then fails for lacking "when".
      const QJsonObject h = o.value(QLatin1String("highlight")).toObject();
      checkKeys(h, {"when", "background", "color", "bold"});
      if (!h.contains(QLatin1String("when"))) fail(QStringLiteral("a highlight needs \"when\""));
      Highlight hl;
      hl.when = expression(string(h, "when"));
      hl.background = color(h, "background", QColor());
      hl.color = color(h, "color", QColor());
      hl.bold = flag(h, "bold", false);
      b.highlight = hl;
    }
    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined() && !items.isArray()) fail(QStringLiteral("\"items\" must be a list"));
    // Aggregates registered while reading this band's items lie after `before`. For a detail
    // footer they are marked so layout resets them per master row.
    const qsizetype before = refs_.aggregates.size();
    for (const QJsonValue& iv : items.toArray()) {
      if (!iv.isObject()) fail(QStringLiteral("an item must be an object"));
      readItem(iv.toObject(), b);
    }
    // the sums of a detail footer start again with every master row
    if (b.kind == BandKind::DetailFooter)
      for (qsizetype i = before; i < refs_.aggregates.size(); ++i) inDetailFooter_.insert(refs_.aggregates[i]);
    return b;
  }

  void readItem(const QJsonObject& o, Band& b) {
    int kinds = 0;
    // An item must have exactly one of the four kind keys.
    for (const char* k : {"text", "line", "box", "picture"}) kinds += o.contains(QLatin1String(k)) ? 1 : 0;
    if (kinds != 1) fail(QStringLiteral("an item is one of text, line, box or picture"));
    if (o.contains(QLatin1String("text"))) {
      checkKeys(o, {"text", "rect", "font", "align", "valign", "wrap", "stretch", "toBottom", "format", "frame",
                    "frameWidth", "frameColor", "color", "background"});
      TextItem t;
      t.rect = rect(o, "rect");
      try {
        t.text = FieldText(string(o, "text"), refs_);
      } catch (const TemplateError& e) {
        fail(QString::fromStdString(e.what()));
      }
      t.font = readFont(o.value(QLatin1String("font")), defaultFont_);
      t.wrap = flag(o, "wrap", true);
      t.stretch = flag(o, "stretch", false);
      t.toBottom = flag(o, "toBottom", false);
      // One growing field makes the whole band stretch.
      b.stretches = b.stretches || t.stretch;
      const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
      Qt::Alignment h;
      if (align == QLatin1String("left")) h = Qt::AlignLeft;
      else if (align == QLatin1String("center")) h = Qt::AlignHCenter;
      else if (align == QLatin1String("right")) h = Qt::AlignRight;
      else fail(QStringLiteral("unknown alignment \"%1\"").arg(align));
      // A growing field defaults to top alignment, a fixed one to centred.
      const QString valign = o.value(QLatin1String("valign")).toString(t.stretch ? QStringLiteral("top") : QStringLiteral("center"));
      Qt::Alignment v;
      if (valign == QLatin1String("top")) v = Qt::AlignTop;
      else if (valign == QLatin1String("center")) v = Qt::AlignVCenter;
      else if (valign == QLatin1String("bottom")) v = Qt::AlignBottom;
      else fail(QStringLiteral("unknown vertical alignment \"%1\"").arg(valign));
      t.align = h | v;
      t.format = DisplayFormat(string(o, "format"));
      // An absent frame reads as empty text and draws no sides. Letters combine, so "lb" gives
      // left and bottom, and a repeated letter changes nothing.
      const QString frame = string(o, "frame");
      if (frame == QLatin1String("all")) t.frame.sides = Frame::All;
      else if (frame != QLatin1String("none")) {
        for (const QChar c : frame) {
          if (c == QLatin1Char('l')) t.frame.sides |= Frame::Left;
          else if (c == QLatin1Char('t')) t.frame.sides |= Frame::Top;
          else if (c == QLatin1Char('r')) t.frame.sides |= Frame::Right;
          else if (c == QLatin1Char('b')) t.frame.sides |= Frame::Bottom;
          else fail(QStringLiteral("a frame is \"all\", \"none\" or letters of \"ltrb\""));
        }
      }
      t.frame.width = number(o, "frameWidth", 1);
      t.frame.color = color(o, "frameColor", Qt::black);
      t.color = color(o, "color", Qt::black);
      t.background = color(o, "background", QColor());
      b.texts << t;
    } else if (o.contains(QLatin1String("line"))) {
      checkKeys(o, {"line", "width", "color"});
      const QVector<double> l = numbers(o.value(QLatin1String("line")), 4, "line");
      b.lines << LineItem{QLineF(l[0], l[1], l[2], l[3]), number(o, "width", 1), color(o, "color", Qt::black)};
    } else if (o.contains(QLatin1String("box"))) {
      checkKeys(o, {"box", "radius", "width", "color", "fill", "toBottom"});
      BoxItem x;
      x.rect = rect(o, "box");
      x.radius = number(o, "radius", 0);
      x.width = number(o, "width", 1);
      x.color = color(o, "color", Qt::black);
      x.fill = color(o, "fill", QColor());
      x.toBottom = flag(o, "toBottom", false);
      b.boxes << x;
    } else {
      checkKeys(o, {"picture", "rect"});
      PictureItem p;
      p.source = string(o, "picture");
      p.rect = rect(o, "rect");
      // The image is loaded while parsing, so a bad picture fails the form rather than the layout.
      if (!p.image.load(p.source)) fail(QStringLiteral("cannot read the picture \"%1\"").arg(p.source));
      b.pictures << p;
    }
  }

  // Checks how the bands fit together and ties every aggregate to the rows it runs over.
  void link(ReportTemplate& t) {
    where_ = QStringLiteral("bands");
    const Band* master = nullptr;
    const Band* detail = nullptr;
    for (const Band& b : t.bands) {
      if (b.kind == BandKind::MasterData) {
        if (master) fail(QStringLiteral("more than one masterData band"));
        master = &b;
      } else if (b.kind == BandKind::DetailData) {
        if (detail) fail(QStringLiteral("more than one detailData band"));
        detail = &b;
      }
      if (b.highlight && b.kind != BandKind::MasterData && b.kind != BandKind::DetailData)
        fail(QStringLiteral("only a data band is highlighted"));
    }
    if (detail && !master) fail(QStringLiteral("a detailData band needs a masterData band"));
    if (detail && detail->dataSet.compare(master->dataSet, Qt::CaseInsensitive) == 0)
      fail(QStringLiteral("the detail band reads its master's data set"));

    // Indices follow refs_.aggregates order, matching t.aggregates, so layout finds each node's
    // state by n->aggregate. An aggregate with no set, or with the master's set, runs over master
    // rows; one with the detail's set runs over detail rows.
    for (Node* n : refs_.aggregates) {
      AggregateSpec a;
      a.node = n;
      a.perMaster = inDetailFooter_.contains(n);
      // Checked inside the loop, so a form without Sum or Count needs no master band.
      if (!master) fail(QStringLiteral("Sum or Count without a masterData band"));
      if (n->aggregateSet.isEmpty() || n->aggregateSet.compare(master->dataSet, Qt::CaseInsensitive) == 0) {
        a.overDetail = false;
      } else if (detail && n->aggregateSet.compare(detail->dataSet, Qt::CaseInsensitive) == 0) {
        a.overDetail = true;
      } else {
        fail(QStringLiteral("Sum or Count over \"%1\", which no data band reads").arg(n->aggregateSet));
      }
      n->aggregate = int(t.aggregates.size());
      t.aggregates << a;
    }
    // Each column pair is listed once, whatever the number of references.
    for (const auto& c : refs_.columns)
      if (!t.columns.contains(c)) t.columns << c;
  }

  QString form_;
  QString where_;
  FontSpec defaultFont_;
  References refs_;
  QSet<const Node*> inDetailFooter_;
};

}  // namespace

std::shared_ptr<const ReportTemplate> parseTemplate(const QByteArray& json, const QString& form) {
  return Loader(form).load(json);
}

// The same shared template goes to every caller of a form. The lock is held across parsing, so
// each form is parsed once. Names must be lower-case letters, digits and hyphens, not starting
// with a hyphen. Failures are not cached and are raised again on each call.
std::shared_ptr<const ReportTemplate> loadTemplate(const QString& form) {
  static QMutex mutex;
  static QHash<QString, std::shared_ptr<const ReportTemplate>> cache;
  const QMutexLocker lock(&mutex);
  if (auto it = cache.constFind(form); it != cache.constEnd()) return *it;
  static const QRegularExpression name(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
  if (!name.match(form).hasMatch()) throw TemplateError(QStringLiteral("unknown report form \"%1\"").arg(form).toStdString());
  initFormResources();
  QFile file(QStringLiteral(":/printing/forms/%1.json").arg(form));
  if (!file.open(QIODevice::ReadOnly)) throw TemplateError(QStringLiteral("unknown report form \"%1\"").arg(form).toStdString());
  auto t = parseTemplate(file.readAll(), form);
  cache.insert(form, t);
  return t;
}

}  // namespace tvx::printing
