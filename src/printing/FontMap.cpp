/*
 * Maps a form's font names to installed families and measures text in layout units against a 1×1
 * image set to 96 dots per inch, so measuring needs no screen or printer. TextMeasure is one
 * process-wide instance holding a cache with one entry per FontSpec (font, metrics, line spacing),
 * built the first time a face is asked for; every measuring call goes through entry(). lines()
 * splits a text at its explicit breaks, keeps paragraphs that fit and hands the others to
 * breakParagraph, which drives QTextLayout. deviceFont builds the font for a real output device at
 * a size scaled by kUnitsPerInch/dpi.
 */
#include "printing/FontMap.h"

#include <QVector>
#include <QImage>
#include <QTextLayout>
#include <memory>

namespace tvx::printing {

QString installedFamily(const QString& formFamily) {
  QString f = formFamily.trimmed();
  // The " Cyr" suffix is dropped before comparing, case-insensitively, so "Arial Cyr" and "arial"
  // both give Liberation Sans; a name matching none of the four is returned as given, untrimmed
  // and with its suffix kept.
  if (f.endsWith(QLatin1String(" Cyr"), Qt::CaseInsensitive)) f.chop(4);
  if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
  if (f.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
  if (f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
  if (f.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
  return formFamily;
}

namespace {

QFont baseFont(const FontSpec& face, double pointSize) {
  QFont f(installedFamily(face.family));
  f.setPointSizeF(pointSize);
  f.setBold(face.bold);
  f.setItalic(face.italic);
  f.setUnderline(face.underline);
  // The measuring font and the device font are both built here, so they share the same hinting and
  // outline choices.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

}  // namespace

// With a device whose dpi is twice kUnitsPerInch, a 10-point face gets 5 points, and the painter's
// scale from layout units doubles it back.
QFont deviceFont(const FontSpec& face, double dpi) { return baseFont(face, face.size * kUnitsPerInch / dpi); }

struct TextMeasure::Entry {
  // spacing is read from metrics, which works only because metrics is declared before spacing and
  // is therefore initialized first.
  Entry(const QFont& f, const QPaintDevice* device) : font(f), metrics(f, device), spacing(metrics.lineSpacing()) {}
  QFont font;
  QFontMetricsF metrics;
  double spacing;
};

struct TextMeasure::Impl {
  // The image is never drawn on; it only supplies the resolution that fonts are measured at.
  QImage device{1, 1, QImage::Format_RGB32};
  // a report uses a handful of fonts: a short list beats hashing a key for every field
  QVector<QPair<FontSpec, std::shared_ptr<Entry>>> entries;
};

TextMeasure::TextMeasure() : d_(new Impl) {
  // 96 dots per inch: one pixel is one layout unit
  d_->device.setDotsPerMeterX(3780);
  d_->device.setDotsPerMeterY(3780);
}

TextMeasure& TextMeasure::instance() {
  static TextMeasure measure;
  return measure;
}

// Faces are compared with FontSpec's ==. Each entry is held through a shared_ptr, so a returned
// reference stays valid when later appends make the vector reallocate.
TextMeasure::Entry& TextMeasure::entry(const FontSpec& face) {
  for (const auto& [s, e] : d_->entries)
    if (s == face) return *e;
  d_->entries.append({face, std::make_shared<Entry>(baseFont(face, face.size), &d_->device)});
  return *d_->entries.back().second;
}

double TextMeasure::advance(const QString& text, const FontSpec& face) { return entry(face).metrics.horizontalAdvance(text); }

double TextMeasure::ascent(const FontSpec& face) { return entry(face).metrics.ascent(); }

const QFont& TextMeasure::font(const FontSpec& face) { return entry(face).font; }

double TextMeasure::lineSpacing(const FontSpec& face) { return entry(face).spacing; }

namespace {

// Lays a paragraph out in lines of `width`; true when a line is still wider (a word that does not fit).
bool breakParagraph(const QString& par, const QFont& font, QPaintDevice* device, double width, QTextOption::WrapMode mode,
                    QStringList& out) {
  QTextLayout layout(par, font, device);
  QTextOption option;
  option.setWrapMode(mode);
  layout.setTextOption(option);
  layout.beginLayout();
  bool wide = false;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The 0.01 tolerance absorbs rounding. A line still wider than the width holds a run with no
    // allowed break point.
    if (line.naturalTextWidth() > width + 0.01) wide = true;
    QString piece = par.mid(line.textStart(), line.textLength());
    while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
    out << piece;
  }
  layout.endLayout();
  return wide;
}

}  // namespace

QStringList TextMeasure::lines(const QString& text, const FontSpec& face, double width, bool wrap, bool anywhere,
                               bool* overflow) {
  Entry& e = entry(face);
  QStringList paragraphs;
  // "\r\n" is replaced before lone '\r', so "a\r\nb" gives the lines "a" and "b" and not "a", "",
  // "b". Blank lines between breaks stay as empty paragraphs.
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    paragraphs = t.split(QLatin1Char('\n'));
  } else {
    paragraphs << text;
  }
  const double avail = std::max(1.0, width);
  bool over = false;
  QStringList out;
  for (const QString& par : paragraphs) {
    // A paragraph that fits whole, the empty one included, skips layout entirely.
    if (e.metrics.horizontalAdvance(par) <= avail + 0.01) {
      out << par;
      continue;
    }
    if (!wrap) {
      over = true;
      out << par;
      continue;
    }
    QStringList words;
    // The word-wrapped lines are kept unless a word is too wide and `anywhere` is set; then the
    // paragraph is laid out again with breaks inside words and those lines are used instead. The
    // overflow flag still comes from the word-wrap pass, so it is set even when the second pass
    // fits.
    const bool wide = breakParagraph(par, e.font, &d_->device, avail, QTextOption::WordWrap, words);
    over = over || wide;
    if (wide && anywhere) breakParagraph(par, e.font, &d_->device, avail, QTextOption::WrapAtWordBoundaryOrAnywhere, out);
    else out << words;
  }
  if (overflow) *overflow = over;
  return out;
}

}  // namespace tvx::printing
