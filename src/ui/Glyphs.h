#pragma once
// The pictures of the toolbar buttons, drawn at run time: a dark outline with one accent
// colour, so that they read well at 24 x 24 and grey out cleanly when a button is disabled.
#include <QIcon>

class QPainter;
class QRectF;

namespace tvx {

enum class Glyph {
  Refresh,
  New,
  Edit,
  Delete,
  EditNumber,
  First,
  Prior,
  Next,
  Last,
  Find,
  RichFind,
  ShowAll,
  Reserves,
  Revise,
  GoToSponsor,
  Info,
  Print,
  Export,
  ConsolPrint,
  ConsolExport,
  ResetSession,
  Import,
  Calc,
  Toggle
};

// Every glyph, in declaration order.
inline constexpr Glyph kAllGlyphs[] = {
    Glyph::Refresh, Glyph::New,      Glyph::Edit,        Glyph::Delete,      Glyph::EditNumber,  Glyph::First,
    Glyph::Prior,   Glyph::Next,     Glyph::Last,        Glyph::Find,        Glyph::RichFind,    Glyph::ShowAll,
    Glyph::Reserves, Glyph::Revise,  Glyph::GoToSponsor, Glyph::Info,        Glyph::Print,       Glyph::Export,
    Glyph::ConsolPrint, Glyph::ConsolExport, Glyph::ResetSession, Glyph::Import, Glyph::Calc,   Glyph::Toggle};

// Paints one glyph into the square `box` (the drawing is laid out on a 24 x 24 grid and scaled).
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box);

// The icon of a glyph with pixmaps for the usual sizes; the disabled look comes from QIcon.
QIcon glyphIcon(Glyph glyph);

}  // namespace tvx
