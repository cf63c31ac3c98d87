/*
 * Paints a section title bar by hand instead of letting the label draw itself. setColors stores
 * the three colours and schedules a repaint. paintEvent fills the background and then draws the
 * text twice.
 */
#include "ui/CaptionBar.h"

#include <QPainter>

namespace tvx {

CaptionBar::CaptionBar(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
  setFixedHeight(kHeight);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setIndent(kTextMargin);
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CaptionBar::setColors(const QColor& caption, const QColor& font, const QColor& shadow) {
  caption_ = caption;
  font_ = font;
  shadow_ = shadow;
  update();
}

void CaptionBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.fillRect(rect(), caption_);
  p.setFont(font());
  const QRect textRect = rect().adjusted(kTextMargin, 0, -kTextMargin, 0);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  p.setPen(shadow_);
  // The shadow is drawn first, one pixel down and right, so the text drawn next covers all of it
  // but that edge.
  p.drawText(textRect.translated(1, 1), flags, text());
  p.setPen(font_);
  p.drawText(textRect, flags, text());
}

}  // namespace tvx
