#pragma once
// The window shown while the program loads: a waiting line, the product's picture and its name.
#include <QWidget>

class QLabel;

namespace tvx {

class ProductPicture;

class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SplashScreen(QWidget* parent = nullptr);

  // Paints the window at once, also while the program is busy and no event loop runs.
  void repaintNow();

  QLabel* waitLabel() const { return lblWait_; }
  QLabel* captionLabel() const { return lblCaption_; }
  ProductPicture* picture() const { return imgProduct_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* lblWait_ = nullptr;
  ProductPicture* imgProduct_ = nullptr;
  QLabel* lblCaption_ = nullptr;
};

}  // namespace tvx
