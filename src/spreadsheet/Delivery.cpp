// src/spreadsheet, a layer above src/ui beside src/printing: workbooks written through
// libxlsxwriter, the export helpers of the report windows and the delivery of a written workbook
// to the desktop's spreadsheet program. It includes src/util, src/data and src/ui, never a
// subsystem.
//
// This file: the export folder, new file names, and opening a written workbook.
#include "spreadsheet/Delivery.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace tvx::sheet {

QString exportFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString uniqueWorkbookPath(const QString& folder, const QString& name, const QDateTime& time) {
  QString base;
  for (const QChar c : name.trimmed())
    base += (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c)) ? QChar(u'_') : c;
  if (base.isEmpty()) base = QStringLiteral("Экспорт");
  base += u' ' + time.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
  const QDir dir(folder);
  QString path = dir.filePath(base + QStringLiteral(".xlsx"));
  for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
    path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(base).arg(n));
  return path;
}

bool openWithSpreadsheetProgram(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openFolderOnDesktop(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
}

void deliverWorkbook(Seam& seam, const QString& path, const Desktop& desktop) {
  const QString caption = QString::fromUtf8(kDeliveryCaption);
  const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const QString folder = QFileInfo(path).absolutePath();
  QString text;
  if (!desktop.openFile(path)) text = QString::fromUtf8(kStartErrorText) + QLatin1Char('\r');
  text += QStringLiteral("Книга сохранена в файле:\r") + file + QStringLiteral("\rОткрыть папку с файлом?");
  if (seam.showMessage(caption, text, kMsgQuestion) != mrYes) return;
  if (!desktop.openFolder(folder))
    seam.showMessage(caption, QStringLiteral("Не удалось открыть папку:\r") + QDir::toNativeSeparators(folder),
                     kMsgInfo);
}

}  // namespace tvx::sheet
