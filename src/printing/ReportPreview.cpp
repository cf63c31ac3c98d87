/*
 * Builds a print preview over a printer the report prepares; the preview redraws through
 * Report::print on each paint request. A PDF-saving action is added to the preview's toolbar, and
 * logReport wraps a text as a report.
 */
#include "printing/ReportPreview.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <memory>

namespace tvx::printing {

namespace {

// The preview's printer, a child of the window made after its own widgets, so that it goes last.
class PrinterHolder : public QObject {
 public:
  QPrinter printer{QPrinter::HighResolution};
};

}  // namespace

QPrintPreviewDialog* makePreview(Report& report, QWidget* parent) {
  auto* holder = new PrinterHolder;
  report.preparePrinter(holder->printer);
  auto* dialog = new QPrintPreviewDialog(&holder->printer, parent);
  holder->setParent(dialog);
  dialog->setWindowTitle(report.title());
  // The report is captured by reference, so it must outlive the dialog.
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [&report](QPrinter* p) { report.print(*p); });

  // The save action is added only when the dialog has a toolbar.
  if (auto* bar = dialog->findChild<QToolBar*>()) {
    auto* save = new QAction(QObject::tr("Сохранить в PDF"), dialog);
    save->setObjectName(QStringLiteral("actSavePdf"));
    bar->addSeparator();
    bar->addAction(save);
    QObject::connect(save, &QAction::triggered, dialog, [dialog, &report] {
      QString path = QFileDialog::getSaveFileName(dialog, QStringLiteral("Сохранить в PDF"), report.title() + QStringLiteral(".pdf"),
                                                  QStringLiteral("Файл PDF (*.pdf)"));
      if (path.isEmpty()) return;
      // Appends the extension when the chosen name lacks it, in any case.
      if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
      try {
        report.writePdf(path);
      } catch (const std::exception& e) {
        QMessageBox::information(dialog, report.title(), QString::fromStdString(e.what()));
      }
    });
  }
  return dialog;
}

void showPreview(Report& report, QWidget* parent) {
  // The dialog is deleted once exec returns.
  std::unique_ptr<QPrintPreviewDialog> dialog(makePreview(report, parent));
  dialog->exec();
}

Report logReport(const QString& text) {
  Report report(QStringLiteral("log"));
  // Only the variable ErrReport has a value: the given text.
  report.setVariables([text](const QString& name) { return name == QLatin1String("ErrReport") ? text : QString(); });
  return report;
}

}  // namespace tvx::printing
