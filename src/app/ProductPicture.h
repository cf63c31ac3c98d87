#pragma once
// The product's picture, drawn at run time: a shelf with boxes in the caption colours,
// with a dark band at the bottom that carries a caption. Scales to any size.
#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;

namespace tvx {

class ProductPicture : public QWidget {
  Q_OBJECT
 public:
  explicit ProductPicture(QWidget* parent = nullptr);

  // Colours of the program, given as 0x00BBGGRR integers.
  static constexpr quint32 kBackground = 0xD9D7D9;    // light grey of the splash and about box
  static constexpr quint32 kCaptionColor = 0x488500;  // dark green
  static constexpr quint32 kShadowColor = 0x9BC26B;   // light green
  static QColor fromBgr(quint32 bgr);

  // A font of the family when it is installed, otherwise the default sans font.
  static QFont brandFont(const QString& family, int pointSize, bool bold);

  // Paints the picture into `rect` (the drawing keeps its square shape and stays centred);
  // with `captionBand` the lower part is a dark band meant for a caption in white.
  static void paint(QPainter& painter, const QRectF& rect, bool captionBand);

  void setCaptionBand(bool on);
  bool captionBand() const { return captionBand_; }
  // The band's rectangle in widget coordinates (empty without a band).
  QRect captionBandRect() const;

  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool captionBand_ = false;
};

}  // namespace tvx
