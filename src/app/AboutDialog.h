#pragma once
// The about box: the product's picture and title on a borderless window;
// a click on either closes it.
#include <QDialog>

#include "app/Product.h"

class QLabel;

namespace tvx {

class ProductPicture;

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  static inline const QString kTitle = kProductTitle;

  explicit AboutDialog(QWidget* parent = nullptr);

  ProductPicture* picture() const { return imgProduct_; }
  QLabel* titleLabel() const { return lblTitle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ProductPicture* imgProduct_ = nullptr;
  QLabel* lblTitle_ = nullptr;
};

}  // namespace tvx
