/*
 * Turns a ReportTemplate and its named data sets into a RenderedDocument of positioned items.
 * Layout keeps a cursor (curY_) on the current page. run places the title bands, then each master
 * row with its detail rows and detail footers, then the summaries. It then closes the last page
 * and repeats every page for its copies. Each band goes through build, which evaluates its fields
 * through the EvalContext methods Layout implements, fits their text and pushes items below
 * growing fields down. placeBand then keeps the band whole, moves it to a new page or splits it
 * across pages, and put appends it to the current page. Aggregates are accumulated row by row into
 * sums_ and counts_ and read back through aggregate().
 */
#include "printing/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <QRegularExpression>

#include "printing/FontMap.h"

namespace tvx::printing {

namespace {

// Tolerance in layout units for position comparisons, so a band that fits exactly is not pushed to
// a new page by rounding.
constexpr double kEps = 0.01;

// One element of a band as it will stand on the page, its position relative to the band's top.
struct Placed {
  RenderedItem item;
  bool isText = false;
  QStringList lines;     // text: the lines it shows
  double spacing = 0;    // text: line spacing
  double textTop = 0;    // text: top of the first line
  // A line may run upward, so its top and bottom are the smaller and larger of its two y values.
  double top() const { return item.kind == RenderedItem::Kind::Line ? std::min(item.line.y1(), item.line.y2()) : item.rect.top(); }
  double bottom() const {
    return item.kind == RenderedItem::Kind::Line ? std::max(item.line.y1(), item.line.y2()) : item.rect.bottom();
  }
  // Both rect and line are translated whatever the kind, together with textTop, so the stored text
  // start stays in step with the frame.
  void shift(double dy) {
    item.rect.translate(0, dy);
    item.line.translate(0, dy);
    textTop += dy;
  }
};

// A data set while the report is built: the row its fields read, its rows (-1: not yet asked).
struct SetState {
  ReportDataSet* data = nullptr;
  int current = 0;
  // Filled lazily by rowCount. It is reset to -1 whenever the detail set follows a new master row,
  // so the count is read again.
  int rows = -1;
};

// A band filled for one row (or one page): its height and its elements.
struct Instance {
  double height = 0;
  QVector<Placed> items;
  QVector<UnfitField> unfit;  // its fields that did not fit (the page is set when it is placed)
};

// The evaluation context that field and visibility expressions read from during build: column
// values come from row `current` of each set, and aggregates give their running values at that
// moment.
class Layout : public EvalContext {
 public:
  // Makes one SetState per given data set and indexes it by lower-case name. It sorts the bands
  // into lists by kind; for MasterData and DetailData the last band of that kind wins.
  Layout(const ReportTemplate& tpl, const QHash<QString, ReportDataSet*>& data, const Variables& variables,
         const QString& title, const QDateTime& now)
      : tpl_(tpl), variables_(variables), now_(now), measure_(TextMeasure::instance()) {
    for (auto it = data.begin(); it != data.end(); ++it) {
      sets_.push_back(std::make_unique<SetState>());
      sets_.back()->data = it.value();
      byLowerName_.insert(it.key().toLower(), sets_.back().get());
    }
    doc_.title = title;
    doc_.pageSize = tpl.page.size;
    doc_.orientation = tpl.page.orientation;
    doc_.pageUnits = tpl.page.units;
    // sums_ and counts_ are indexed by the aggregate index the loader gave each Sum or Count node.
    sums_.resize(tpl.aggregates.size());
    counts_.resize(tpl.aggregates.size());
    for (const Band& b : tpl.bands) {
      switch (b.kind) {
        case BandKind::ReportTitle: titles_ << &b; break;
        case BandKind::PageHeader: pageHeaders_ << &b; break;
        case BandKind::MasterHeader: masterHeaders_ << &b; break;
        case BandKind::MasterData: master_ = &b; break;
        case BandKind::DetailData: detail_ = &b; break;
        case BandKind::DetailFooter: detailFooters_ << &b; break;
        case BandKind::ReportSummary: summaries_ << &b; break;
        case BandKind::PageFooter: pageFooters_ << &b; break;
        case BandKind::Overlay: overlays_ << &b; break;
      }
    }
    // Every page footer's height is reserved, visible or not. For example, a page 1000 high with a
    // bottom margin of 40 and footers of 30 and 20 gives a bottomLimit_ of 910.
    double footers = 0;
    for (const Band* b : pageFooters_) footers += b->height;
    bottomLimit_ = tpl.page.units.height() - tpl.page.bottom - footers;
  }

  // With titleFirst, startPage skipped the headers on page 1, so they follow the titles here. If a
  // title already broke onto a new page, startPage placed them there and headersPlaced_ prevents a
  // second set. Without titleFirst, startPage placed the headers before the titles.
  RenderedDocument run() {
    check();
    startPage();
    if (tpl_.page.titleFirst) {
      for (const Band* b : titles_) placeBand(*b);
      if (!headersPlaced_) placeHeaders();
    } else {
      for (const Band* b : titles_) placeBand(*b);
    }
    if (master_) runMaster();
    for (const Band* b : summaries_) placeBand(*b);
    finishPage();
    // Copies are made only after every page is finished, so they include overlays and footers.
    makeCopies();
    return std::move(doc_);
  }

  // ---- EvalContext
  QString columnText(const QString& dataSet, const QString& column) override {
    SetState* s = set(dataSet);
    if (!s || s->current >= rowCount(*s)) return QString();
    return s->data->text(s->current, column);
  }
  std::optional<Decimal> columnNumber(const QString& dataSet, const QString& column) override {
    SetState* s = set(dataSet);
    if (!s || s->current >= rowCount(*s)) return std::nullopt;
    return s->data->number(s->current, column);
  }
  // The variables callback is asked once per name per layout; when variables_ is empty, every name
  // reads as an empty text.
  QString variable(const QString& name) override {
    auto it = variableCache_.constFind(name);
    if (it == variableCache_.constEnd()) it = variableCache_.insert(name, variables_ ? variables_(name) : QString());
    return *it;
  }
  // An out-of-range index gives a default Value. The result is the running total at the moment of
  // evaluation; because accumulate runs before placeBand, a master band's field includes its own
  // row.
  Value aggregate(const Node& node) override {
    const int i = node.aggregate;
    if (i < 0 || i >= sums_.size()) return {};
    return node.op == Node::Op::Count ? Value::ofNumber(Decimal::fromInt(counts_[i], 0)) : Value::ofNumber(sums_[i]);
  }
  int page() override { return pageNo_; }
  QDateTime now() override { return now_; }

 private:
  // Every data set the form reads is given and has the columns it reads.
  void check() {
    auto need = [this](const QString& set) {
      if (!this->set(set))
        throw std::runtime_error(QStringLiteral("report form \"%1\": the data set \"%2\" is not given").arg(tpl_.form, set).toStdString());
    };
    if (master_) need(master_->dataSet);
    if (detail_) need(detail_->dataSet);
    for (const auto& [set, column] : tpl_.columns) {
      need(set);
      if (!this->set(set)->data->hasColumn(column))
        throw std::runtime_error(
            QStringLiteral("report form \"%1\": the data set \"%2\" has no column %3").arg(tpl_.form, set, column).toStdString());
    }
  }

  // A data set by the name a template gives it (without case), null when it is not given.
  SetState* set(const QString& name) {
    auto it = byName_.constFind(name);
    if (it == byName_.constEnd()) it = byName_.insert(name, byLowerName_.value(name.toLower()));
    return *it;
  }

  static int rowCount(SetState& s) {
    if (s.rows < 0) s.rows = s.data->rowCount();
    return s.rows;
  }

  // ---- the data bands

  void runMaster() {
    SetState& ms = *set(master_->dataSet);
    const int rows = rowCount(ms);
    ms.current = 0;
    for (const Band* b : masterHeaders_) placeBand(*b);
    // While inData_ is set, pages started by the data bands repeat the master headers marked
    // `repeat`.
    inData_ = true;
    for (int r = 0; r < rows; ++r) {
      ms.current = r;
      accumulate(false);
      placeBand(*master_);
      if (!detail_) continue;
      SetState& ds = *set(detail_->dataSet);
      // The detail set selects the rows of master row r; the cached row count is then dropped and
      // the cursor reset.
      ds.data->followMaster(*ms.data, r);
      ds.rows = -1;
      ds.current = 0;
      // Aggregates from detail footers start again from zero for each master row.
      for (int i = 0; i < tpl_.aggregates.size(); ++i) {
        if (tpl_.aggregates[i].perMaster) {
          sums_[i] = Decimal();
          counts_[i] = 0;
        }
      }
      const int details = rowCount(ds);
      for (int j = 0; j < details; ++j) {
        ds.current = j;
        accumulate(true);
        placeBand(*detail_);
      }
      // Detail footers read the first detail row, or empty text when there are no detail rows.
      ds.current = 0;
      for (const Band* b : detailFooters_) placeBand(*b);
    }
    inData_ = false;
  }

  // Updates only the aggregates whose overDetail matches the row kind. A Sum adds the value only
  // when it evaluates to a number. A Count skips null values and empty texts: detail values "",
  // "a" and null count 1.
  void accumulate(bool detail) {
    for (int i = 0; i < tpl_.aggregates.size(); ++i) {
      const AggregateSpec& a = tpl_.aggregates[i];
      if (a.overDetail != detail) continue;
      if (a.node->op == Node::Op::Sum) {
        if (const auto v = evaluateNumber(*a.node->a, *this)) sums_[i] += *v;
      } else {
        const Value v = evaluate(*a.node->a, *this);
        const bool textual = v.type == Value::Type::Text || v.type == Value::Type::Column || v.type == Value::Type::Variable;
        if (!v.isNull() && !(textual && v.text.isEmpty())) ++counts_[i];
      }
    }
  }

  // ---- filling a band

  Instance build(const Band& band) {
    Instance inst;
    inst.height = band.height;
    const bool lit = band.highlight && evaluate(*band.highlight->when, *this).isTrue();

    // Each grown field records its template bottom, its growth and its own shift. shiftFor gives
    // an item whose template top is at or below such a bottom the largest shift plus growth.
    // Example: A at 10–30 grows by 20, so B at 30 moves 20; if B grows by 5, C at 40 moves max(20,
    // 25) = 25.
    struct Grow {
      double bottom;  // the field's bottom in the template
      double growth;
      double shift;
    };
    QVector<Grow> grown;
    auto shiftFor = [&grown](double top) {
      double s = 0;
      for (const Grow& g : grown)
        if (g.bottom <= top + kEps) s = std::max(s, g.shift + g.growth);
      return s;
    };

    // texts in the order of their tops, so that what stands below a growing field moves with it
    QVector<const TextItem*> texts;
    for (const TextItem& t : band.texts) texts << &t;
    // The sort is stable and done only when the band stretches, because a field's shift depends on
    // the fields above it being processed first.
    if (band.stretches)
      std::stable_sort(texts.begin(), texts.end(), [](const TextItem* a, const TextItem* b) { return a->rect.top() < b->rect.top(); });

    for (const TextItem* t : texts) {
      Placed p;
      p.isText = true;
      RenderedItem& it = p.item;
      it.kind = RenderedItem::Kind::Text;
      it.font = t->font;
      it.align = t->align;
      it.frame = t->frame;
      it.color = t->color;
      it.background = t->background;
      if (lit) {
        const Highlight& h = *band.highlight;
        it.highlighted = true;
        if (h.background.isValid()) it.background = h.background;
        if (h.color.isValid()) it.color = h.color;
        if (h.bold) it.font.bold = true;
      }
      const QString text = t->text.evaluate(*this, t->format);
      // Only non-empty text is fitted. The unfit record's page stays 0 until put stamps it.
      if (!text.isEmpty() && !fit(*t, text, it.font, p.lines)) inst.unfit << UnfitField{0, t->text.source(), text};
      p.spacing = measure_.lineSpacing(it.font);
      double h = t->rect.height();
      // A growing field takes at least its lines plus padding: 3 lines at spacing 12 give 36 + 2 *
      // kPaddingY.
      if (t->stretch) h = std::max(h, p.lines.size() * p.spacing + 2 * kPaddingY);
      const double shift = band.stretches ? shiftFor(t->rect.top()) : 0;
      it.rect = QRectF(t->rect.left(), t->rect.top() + shift, t->rect.width(), h);
      if (t->stretch && h > t->rect.height() + kEps) grown << Grow{t->rect.bottom(), h - t->rect.height(), shift};
      inst.items << p;
    }
    // lines, boxes and pictures move down with the growing fields above them
    auto place = [&](Placed p) {
      if (band.stretches) p.shift(shiftFor(p.top()));
      inst.items << p;
    };
    for (const LineItem& l : band.lines) {
      Placed p;
      p.item.kind = RenderedItem::Kind::Line;
      p.item.line = l.line;
      p.item.width = l.width;
      p.item.color = l.color;
      place(p);
    }
    for (const BoxItem& b : band.boxes) {
      Placed p;
      p.item.kind = RenderedItem::Kind::Box;
      p.item.rect = b.rect;
      p.item.width = b.width;
      p.item.radius = b.radius;
      p.item.color = b.color;
      p.item.background = b.fill;
      place(p);
    }
    for (const PictureItem& pic : band.pictures) {
      Placed p;
      p.item.kind = RenderedItem::Kind::Picture;
      p.item.rect = pic.rect;
      p.item.picture = pic.image;
      place(p);
    }

    // Only a stretching band grows, to the lowest bottom among its items.
    if (band.stretches)
      for (const Placed& p : inst.items) inst.height = std::max(inst.height, p.bottom());
    // fields and boxes that follow the band's bottom
    int i = 0;
    // Index i follows the texts order first, then skips the lines to reach the boxes. toBottom can
    // only extend a rect, never shorten it.
    for (const TextItem* t : texts) {
      if (t->toBottom) inst.items[i].item.rect.setBottom(std::max(inst.items[i].item.rect.bottom(), inst.height));
      ++i;
    }
    i += int(band.lines.size());
    for (const BoxItem& b : band.boxes) {
      if (b.toBottom) inst.items[i].item.rect.setBottom(std::max(inst.items[i].item.rect.bottom(), inst.height));
      ++i;
    }
    // textTop is computed last, once every rect has its final size and position.
    for (Placed& p : inst.items)
      if (p.isText) p.textTop = textTop(p);
    return inst;
  }

  // Breaks `text` into the lines it shows in the field, shrinking `font` where it must: a growing
  // field wraps its words (a word wider than the field shrinks it); a field of fixed size shrinks
  // until its text fits on one line, or, when it wraps, into its height; a number never wraps. At
  // the smallest size a text wraps as it must; false when it still does not fit.
  bool fit(const TextItem& t, const QString& text, FontSpec& font, QStringList& lines) {
    const double width = t.rect.width() - 2 * kPaddingX;
    const double room = t.rect.height() - 2 * kPaddingY;
    const bool number = isNumberText(text);
    const bool wrap = t.wrap && !number;
    const double smallest = std::min(font.size, kMinFontSize);
    auto tooTall = [&](const FontSpec& f) {
      // Only a fixed-size field with more than one line can be too tall; a growing field takes
      // whatever height its lines need.
      return !t.stretch && lines.size() > 1 && lines.size() * measure_.lineSpacing(f) > room + kEps;
    };
    FontSpec f = font;
    bool over = false;
    for (double size = font.size;; size -= kFontStep) {
      f.size = std::max(size, smallest);
      lines = measure_.lines(text, f, width, wrap, false, &over);
      if (!over && !tooTall(f)) {
        font = f;
        return true;
      }
      if (f.size <= smallest) break;
    }
    font = f;
    lines = measure_.lines(text, f, width, !number, true, &over);
    return !over && !tooTall(f);
  }

  // Matches the painter's vertical placement. Top alignment starts kPaddingY below the top, bottom
  // alignment ends kPaddingY above the bottom, and anything else centres: height 40 with 2 lines
  // at 12 starts at top + 8.
  static double textTop(const Placed& p) {
    const double block = p.lines.size() * p.spacing;
    const QRectF& r = p.item.rect;
    if (p.item.align & Qt::AlignTop) return r.top() + kPaddingY;
    if (p.item.align & Qt::AlignBottom) return r.bottom() - kPaddingY - block;
    return r.top() + (r.height() - block) / 2;
  }

  // ---- pages

  bool visible(const Band& b) { return !b.visible || evaluate(*b.visible, *this).isTrue(); }

  // The page number is raised first, so overlays and headers see the new number. Overlays are
  // placed at y 0 and do not move curY_. On page 1 with titleFirst, the headers are left to run().
  void startPage() {
    ++pageNo_;
    doc_.pages << RenderedPage();
    curY_ = tpl_.page.top;
    headersPlaced_ = false;
    for (const Band* b : overlays_)
      if (visible(*b)) put(build(*b), 0);
    if (pageNo_ > 1 || !tpl_.page.titleFirst) placeHeaders();
    contentTop_ = curY_;
  }

  void placeHeaders() {
    headersPlaced_ = true;
    for (const Band* b : pageHeaders_) {
      if (!visible(*b)) continue;
      const Instance inst = build(*b);
      put(inst, curY_);
      curY_ += inst.height;
    }
    // Only master headers marked `repeat` return on new pages, and only while the data bands are
    // running.
    if (inData_) {
      for (const Band* b : masterHeaders_) {
        if (!b->repeat || !visible(*b)) continue;
        const Instance inst = build(*b);
        put(inst, curY_);
        curY_ += inst.height;
      }
    }
    contentTop_ = curY_;
  }

  // Footers stack downward from bottomLimit_; an invisible footer still keeps its height.
  void finishPage() {
    double y = bottomLimit_;
    for (const Band* b : pageFooters_) {
      if (visible(*b)) put(build(*b), y);
      y += b->height;
    }
  }

  void newPage() {
    finishPage();
    startPage();
  }

  // Example: with bottomLimit_ 900, curY_ 850, contentTop_ 100 and a band 120 high, 50 is
  // available. The page holds content and 120 ≤ 800, so the band moves whole to a new page and is
  // rebuilt. `moved` allows that move only once per band; after it, the band is split at the room
  // left.
  void placeBand(const Band& band) {
    if (!visible(band)) return;
    Instance inst = build(band);
    bool moved = false;
    for (;;) {
      const double avail = bottomLimit_ - curY_;
      if (inst.height <= avail + kEps) {
        put(inst, curY_);
        curY_ += inst.height;
        return;
      }
      // fresh means nothing has been placed below the headers on this page.
      const bool fresh = curY_ <= contentTop_ + kEps;
      if (!fresh && inst.height <= bottomLimit_ - contentTop_ + kEps && !moved) {
        // the whole band fits on a page of its own: keep it together
        newPage();
        moved = true;
        inst = build(band);  // the page number may have changed
        continue;
      }
      Instance part, rest;
      if (!split(inst, avail, part, rest)) {
        if (fresh) {  // nothing can be cut off: the band runs past the bottom
          put(inst, curY_);
          curY_ += inst.height;
          return;
        }
        newPage();
        continue;
      }
      put(part, curY_);
      if (rest.items.isEmpty()) {
        // The band's last part ended on this page; the cursor advances by the full height but no
        // further than the bottom limit.
        curY_ = std::min(bottomLimit_, curY_ + inst.height);
        return;
      }
      newPage();
      inst = rest;
    }
  }

  // Cuts a band at `cut`: what ends above it, and the lines of growing texts that fit, go to
  // `part`; the rest moves up into `rest`. False when nothing fits above the cut.
  static bool split(const Instance& inst, double cut, Instance& part, Instance& rest) {
    part = Instance();
    rest = Instance();
    part.height = cut;
    part.unfit = inst.unfit;
    for (const Placed& p : inst.items) {
      if (p.bottom() <= cut + kEps) {
        part.items << p;
        continue;
      }
      if (p.isText && p.top() < cut) {
        int k = 0;
        while (k < p.lines.size() && p.textTop + (k + 1) * p.spacing <= cut - kPaddingY + kEps) ++k;
        if (k > 0) {
          Placed head = p;
          head.lines = p.lines.mid(0, k);
          // a field whose text ends here keeps its frame down to the cut; one that runs on ends after its last line
          head.item.rect.setBottom(k == p.lines.size() ? cut : std::min(cut, p.textTop + k * p.spacing + kPaddingY));
          // Both halves become top-aligned, so their lines stay exactly where the split measured
          // them.
          head.item.align = (p.item.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
          head.textTop = head.item.rect.top() + kPaddingY;
          part.items << head;
          Placed tail = p;
          tail.item.align = head.item.align;
          if (k < p.lines.size()) {
            tail.lines = p.lines.mid(k);
            tail.textTop = p.textTop + k * p.spacing;
            tail.item.rect.setTop(tail.textTop - kPaddingY);
            rest.items << tail;
          } else if ((p.item.frame.sides || p.item.background.isValid()) && p.bottom() - cut > 1) {
            tail.lines.clear();
            tail.item.rect.setTop(cut);
            rest.items << tail;
          }
          continue;
        }
      }
      rest.items << p;
    }
    if (part.items.isEmpty()) return false;
    // rest moves up by its highest top, never by more than the cut: tops 28 and 45 with cut 40
    // shift everything up by 28.
    double offset = cut;
    for (const Placed& p : rest.items) offset = std::min(offset, p.top());
    for (Placed& p : rest.items) p.shift(-offset);
    rest.height = std::max(0.0, inst.height - offset);
    return true;
  }

  // Stamps the current page on each unfit field and appends the items shifted down by y. A text's
  // lines are joined with '\n', which the painter splits again.
  void put(const Instance& inst, double y) {
    for (UnfitField u : inst.unfit) {
      u.page = pageNo_;
      doc_.unfit << u;
    }
    RenderedPage& page = doc_.pages.back();
    for (const Placed& p : inst.items) {
      RenderedItem it = p.item;
      it.rect.translate(0, y);
      it.line.translate(0, y);
      if (p.isText) it.text = p.lines.join(QLatin1Char('\n'));
      page.items << std::move(it);
    }
  }

  // Every logical page drawn again at each further offset of the page's copies.
  void makeCopies() {
    // A single zero offset means one copy in place. Otherwise each page's items are repeated once
    // per offset: [0, 420] gives two sets, the second moved 420 to the right.
    const QVector<double>& copies = tpl_.page.copies;
    if (copies.size() == 1 && copies.front() == 0) return;
    for (RenderedPage& page : doc_.pages) {
      const QVector<RenderedItem> one = page.items;
      page.items.clear();
      for (double dx : copies) {
        for (RenderedItem it : one) {
          it.rect.translate(dx, 0);
          it.line.translate(dx, 0);
          page.items << std::move(it);
        }
      }
    }
  }

  const ReportTemplate& tpl_;
  std::vector<std::unique_ptr<SetState>> sets_;
  QHash<QString, SetState*> byLowerName_;
  QHash<QString, SetState*> byName_;
  const Variables& variables_;
  QDateTime now_;
  TextMeasure& measure_;
  RenderedDocument doc_;

  QVector<const Band*> titles_, pageHeaders_, masterHeaders_, detailFooters_, summaries_, pageFooters_, overlays_;
  const Band* master_ = nullptr;
  const Band* detail_ = nullptr;

  QHash<QString, QString> variableCache_;
  QVector<Decimal> sums_;
  QVector<qint64> counts_;

  int pageNo_ = 0;
  double curY_ = 0;
  double contentTop_ = 0;
  double bottomLimit_ = 0;
  bool headersPlaced_ = false;
  bool inData_ = false;
};

}  // namespace

// Each call uses a fresh Layout, so no page or aggregate state carries over between reports.
RenderedDocument layoutReport(const ReportTemplate& tpl, const QHash<QString, ReportDataSet*>& data,
                              const Variables& variables, const QString& title, const QDateTime& now) {
  return Layout(tpl, data, variables, title, now).run();
}

bool isNumberText(const QString& text) {
  // An optional sign (including U+2212), digits grouped by spaces, no-break or narrow no-break
  // spaces, an optional decimal part after '.' or ',', and an optional currency abbreviation
  // ending in a dot, all with surrounding blanks allowed.
  static const QRegularExpression number(
      QStringLiteral("^\\s*[-+\u2212]?\\d[\\d \u00A0\u202F]*(?:[.,]\\d+)?(?:\\s*(?:р|руб)\\.)?\\s*$"));
  return number.match(text).hasMatch();
}

// ------------------------------------------------------------------ rendered pages

QStringList RenderedPage::texts() const {
  // The texts in the order they were placed.
  QStringList out;
  for (const RenderedItem& it : items)
    if (it.kind == RenderedItem::Kind::Text) out << it.text;
  return out;
}

// The first text item whose text equals `text` exactly; the pointer stays valid only while the
// page's items are unchanged.
const RenderedItem* RenderedPage::find(const QString& text) const {
  for (const RenderedItem& it : items)
    if (it.kind == RenderedItem::Kind::Text && it.text == text) return &it;
  return nullptr;
}

}  // namespace tvx::printing
