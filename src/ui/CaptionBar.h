#pragma once
// The coloured title bar above each section of the main window: bold text with a one-pixel
// shadow on a solid background. Being a label, its text is what screen readers read.
#include <QColor>
#include <QLabel>

namespace tvx {

class CaptionBar : public QLabel {
  Q_OBJECT
 public:
  static constexpr int kHeight = 20;
  static constexpr int kTextMargin = 6;

  explicit CaptionBar(const QString& text, QWidget* parent = nullptr);

  void setColors(const QColor& caption, const QColor& font, const QColor& shadow);
  QColor captionColor() const { return caption_; }
  QColor fontColor() const { return font_; }
  QColor shadowColor() const { return shadow_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Until the set-up paints them in the office's colours the bars use the program's own.
  QColor caption_{0x48, 0x85, 0x00};
  QColor font_{Qt::white};
  QColor shadow_{0x9B, 0xC2, 0x6B};
};

}  // namespace tvx
