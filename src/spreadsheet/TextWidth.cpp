// Text widths for the column fitting: font files through fontconfig, glyph advances through
// FreeType, kept per font and per character.
#include "spreadsheet/TextWidth.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <QHash>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace tvx::sheet {

struct FontMeasure::Face {
  FT_Face face = nullptr;
  double unitsPerEm = 1000;
  // Advance in font units per UTF-16 code unit of the basic plane; -1 until looked up.
  std::vector<float> advance = std::vector<float>(0x10000, -1.0f);

  float advanceOf(char32_t c) {
    if (c < 0x10000 && advance[c] >= 0) return advance[c];
    FT_Fixed adv = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &adv) != 0) adv = 0;
    const float a = float(adv);
    if (c < 0x10000) advance[c] = a;
    return a;
  }
};

namespace {

// Names of fonts a spreadsheet from the office's machines asks for, and the installed fonts with
// their widths (Liberation) or their look (DejaVu Sans for Tahoma, which has no metric twin).
QString mappedFamily(const QString& name) {
  static const QHash<QString, QString> map = {
      {"tahoma", "DejaVu Sans"},          {"tahoma cyr", "DejaVu Sans"},
      {"arial", "Liberation Sans"},       {"arial cyr", "Liberation Sans"},
      {"times new roman", "Liberation Serif"}, {"times new roman cyr", "Liberation Serif"},
      {"courier new", "Liberation Mono"}, {"courier new cyr", "Liberation Mono"},
  };
  return map.value(name.trimmed().toLower(), name.trimmed());
}

struct Fonts {
  std::mutex mutex;  // guards everything below and every Face's cache
  FT_Library library = nullptr;
  std::map<std::tuple<QString, bool, bool>, std::unique_ptr<FontMeasure>> measures;
  std::vector<std::unique_ptr<FontMeasure::Face>> faces;

  Fonts() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  // Lives until the process ends; the faces are not released at exit on purpose.

  FontMeasure::Face* open(const QString& family, bool bold, bool italic) {
    if (!library) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray fam = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0) face = nullptr;
    }
    FcPatternDestroy(match);
    if (!face || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
      if (face) FT_Done_Face(face);
      return nullptr;
    }
    auto f = std::make_unique<FontMeasure::Face>();
    f->face = face;
    f->unitsPerEm = face->units_per_EM;
    faces.push_back(std::move(f));
    return faces.back().get();
  }
};

Fonts& fonts() {
  static Fonts* f = new Fonts;  // never destroyed: measures may be used until the very end
  return *f;
}

}  // namespace

QString measuringFamily(const QString& fontName) { return mappedFamily(fontName); }

const FontMeasure& FontMeasure::get(const QString& fontName, bool bold, bool italic) {
  Fonts& f = fonts();
  std::lock_guard lock(f.mutex);
  auto& slot = f.measures[{fontName, bold, italic}];
  if (!slot) slot = std::make_unique<FontMeasure>(f.open(mappedFamily(fontName), bold, italic));
  return *slot;
}

double FontMeasure::widthPx(double sizePt, QStringView text) const {
  // Without a font file an average glyph is taken as 0.55 em.
  std::unique_lock<std::mutex> lock;
  if (face_) lock = std::unique_lock(fonts().mutex);
  const double unitsPerEm = face_ ? face_->unitsPerEm : 1.0;
  double widest = 0;
  double line = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (c == u'\n' || c == u'\r') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    line += face_ ? face_->advanceOf(c) : 0.55;
  }
  widest = std::max(widest, line);
  return widest * (sizePt * 96.0 / 72.0) / unitsPerEm;
}

}  // namespace tvx::sheet
