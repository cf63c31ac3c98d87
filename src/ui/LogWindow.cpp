/*
 * Shows the lines joined by "\n" in a read-only, unwrapped, fixed-width text field above a bar of
 * three buttons, placed by hand and placed again on every resize. Save asks for a path through
 * chooseSavePath when it is set, otherwise through the file dialog, then passes it to saveTo,
 * which writes the text as RTF and reports a failure through seam_. Print stays disabled until
 * setPrint supplies an action.
 */
#include "ui/LogWindow.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>

#include "data/Seam.h"
#include "util/RtfWriter.h"

namespace tvx {

namespace {

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent) {
  auto* btn = new QPushButton(caption, parent);
  btn->setObjectName(QString::fromLatin1(name));
  btn->setFixedSize(LogWindow::kButtonWidth, LogWindow::kButtonHeight);
  // Not auto-default, so a focused button is not pressed by the dialog's own Enter handling.
  btn->setAutoDefault(false);
  return btn;
}

}  // namespace

LogWindow::LogWindow(const QStringList& lines, Seam& seam, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      seam_(seam),
      text_(lines.join(QLatin1Char('\n'))) {
  setObjectName(QStringLiteral("LogFRM"));
  setModal(true);
  setWindowTitle(QStringLiteral("Отчет"));
  setSizeGripEnabled(true);

  memLog_ = new QTextEdit(this);
  memLog_->setObjectName(QStringLiteral("memLog"));
  memLog_->setAccessibleName(QStringLiteral("Отчет"));
  memLog_->setReadOnly(true);
  memLog_->setLineWrapMode(QTextEdit::NoWrap);
  memLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  memLog_->setPlainText(text_);

  pnlButtons_ = new QWidget(this);
  pnlButtons_->setObjectName(QStringLiteral("pnlButtons"));
  btnSave_ = makeButton(QStringLiteral("Сохранить"), "btnSave", pnlButtons_);
  btnPrint_ = makeButton(QStringLiteral("Печать"), "btnPrint", pnlButtons_);
  btnPrint_->setEnabled(false);  // until a print action is given
  btnClose_ = makeButton(QStringLiteral("Закрыть"), "btnClose", pnlButtons_);
  connect(btnSave_, &QPushButton::clicked, this, &LogWindow::save);
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

  setMinimumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  placeControls();
}

void LogWindow::setPrint(std::function<void(const QString& text)> print) {
  // Drops the earlier print lambda, whose context object is this, so a second call replaces the
  // action instead of adding to it; an empty function leaves the button disabled and unconnected.
  btnPrint_->disconnect(this);
  btnPrint_->setEnabled(bool(print));
  if (print) connect(btnPrint_, &QPushButton::clicked, this, [this, print = std::move(print)] { print(text_); });
}

void LogWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeControls();
}

void LogWindow::placeControls() {
  const int w = width();
  const int h = height();
  memLog_->setGeometry(0, 0, w, h - kBarHeight);
  pnlButtons_->setGeometry(0, h - kBarHeight, w, kBarHeight);
  // The buttons are aligned to the right edge, 152 pixels apart (145 wide plus a 7-pixel gap). At
  // width 632 they sit at x 176, 328 and 480, and at y (49 - 33) / 2 = 8.
  const int top = (kBarHeight - kButtonHeight) / 2;
  btnSave_->move(w - 456, top);
  btnPrint_->move(w - 304, top);
  btnClose_->move(w - 152, top);
}

QString LogWindow::askSavePath() {
  QFileDialog dlg(this, QStringLiteral("Сохранение отчета"), QString(),
                  QStringLiteral("Файл в формате RTF (*.rtf)"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setDefaultSuffix(QStringLiteral("rtf"));
  // A cancelled dialog gives an empty path, which save() treats as doing nothing; the default
  // suffix adds ".rtf" to a name typed without one.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().constFirst();
}

void LogWindow::save() {
  const QString path = chooseSavePath ? chooseSavePath() : askSavePath();
  if (path.isEmpty()) return;
  saveTo(path);
}

bool LogWindow::saveTo(const QString& path) {
  QSaveFile file(path);
  // The conditions short-circuit, so nothing is written when open fails. QSaveFile writes to a
  // temporary file and replaces the target only on commit, so a failed save leaves any existing
  // file untouched.
  const bool ok = file.open(QIODevice::WriteOnly) && file.write(toRtf(text_)) >= 0 && file.commit();
  if (!ok) {
    seam_.showMessage(QStringLiteral("Отчет"), QStringLiteral("Не удалось сохранить отчет в файл!\r") + path,
                      kMsgInfo);
  }
  return ok;
}

}  // namespace tvx
