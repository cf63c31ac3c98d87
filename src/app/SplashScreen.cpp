/*
 * Builds a fixed 268-pixel splash window with a waiting line at the top, the product picture below
 * it with its caption band on, and the product name as a white label over that band. repaintNow
 * lets loading code refresh the window without an event loop. showEvent centres the window on
 * screen each time it is shown.
 */
#include "app/SplashScreen.h"

#include <QApplication>
#include <QLabel>

#include "ui/MessageDialog.h"
#include "app/Product.h"
#include "app/ProductPicture.h"

namespace tvx {

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashFRM"));
  setWindowTitle(kProductShort);
  setFixedSize(268, 268);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ProductPicture::fromBgr(ProductPicture::kBackground));
  setPalette(pal);

  lblWait_ = new QLabel(QStringLiteral("  Подождите, идет загрузка ..."), this);
  lblWait_->setObjectName(QStringLiteral("lblWait"));
  lblWait_->setFont(ProductPicture::brandFont(QStringLiteral("Tahoma"), 8, true));
  QPalette waitPal = lblWait_->palette();
  waitPal.setColor(QPalette::WindowText, ProductPicture::fromBgr(ProductPicture::kCaptionColor));
  lblWait_->setPalette(waitPal);
  // The line spans y 4 to 22, just above the picture at y 26; the picture is centred with 24
  // pixels on each side of its 220.
  lblWait_->setGeometry(0, 4, 268, 18);

  imgProduct_ = new ProductPicture(this);
  imgProduct_->setCaptionBand(true);
  imgProduct_->setGeometry(24, 26, 220, 220);

  // The name sits in the picture's dark band, white on green.
  lblCaption_ = new QLabel(kProductShort, imgProduct_);
  // The label is a child of the picture, so the band rectangle, given in picture coordinates,
  // applies directly. It is placed only after the picture has its 220 x 220 geometry, which gives
  // (0, 176, 220, 44).
  lblCaption_->setObjectName(QStringLiteral("lblCaption"));
  lblCaption_->setFont(ProductPicture::brandFont(QStringLiteral("Arial"), 13, true));
  lblCaption_->setAlignment(Qt::AlignCenter);
  lblCaption_->setWordWrap(true);
  QPalette captionPal = lblCaption_->palette();
  captionPal.setColor(QPalette::WindowText, Qt::white);
  lblCaption_->setPalette(captionPal);
  lblCaption_->setGeometry(imgProduct_->captionBandRect());
}

void SplashScreen::repaintNow() {
  repaint();
  // Handles the pending paint and other non-input events, so the window updates while loading code
  // keeps this thread busy.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  centreOnScreen(this);
}

}  // namespace tvx
