// src/app, the top layer: the program's entry and command line, the application object, the
// office that builds the core and the subsystems, the main window with its pages, the start-up
// dialogs and the seam that opens the real windows. It may include every other folder; nothing
// includes it.
//
// This file: the about box.
#include "app/AboutDialog.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/MessageDialog.h"
#include "app/ProductPicture.h"

namespace tvx {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("AboutFRM"));
  setModal(true);
  setWindowTitle(QStringLiteral("О программе"));
  setAccessibleName(kTitle);
  setFixedSize(268, 318);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ProductPicture::fromBgr(ProductPicture::kBackground));
  setPalette(pal);

  imgProduct_ = new ProductPicture(this);
  imgProduct_->setGeometry(24, 24, 220, 220);
  imgProduct_->setToolTip(kTitle);
  imgProduct_->installEventFilter(this);

  lblTitle_ = new QLabel(kTitle, this);
  lblTitle_->setObjectName(QStringLiteral("lblTitle"));
  lblTitle_->setAlignment(Qt::AlignCenter);
  lblTitle_->setWordWrap(true);
  lblTitle_->setFont(ProductPicture::brandFont(QStringLiteral("Arial"), 12, true));
  QPalette titlePal = lblTitle_->palette();
  titlePal.setColor(QPalette::WindowText, ProductPicture::fromBgr(ProductPicture::kCaptionColor));
  lblTitle_->setPalette(titlePal);
  lblTitle_->setGeometry(0, 256, 268, 44);
  lblTitle_->setCursor(Qt::PointingHandCursor);
  lblTitle_->installEventFilter(this);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == imgProduct_ || watched == lblTitle_) && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AboutDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnScreen(this);
}

}  // namespace tvx
