/*
 * Binds a template to the data sets and variables a caller registers, lays them out into pages
 * with layoutReport, and hands the laid-out document to paintDocument on a PDF writer or a
 * printer. render() fixes the moment for DATE and TIME once per call. Data sets are held as
 * pointers, so they must stay alive through the last render, write or print.
 */
#include "printing/Report.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <stdexcept>

#include "printing/ReportLayout.h"
#include "printing/ReportPainter.h"
#include "printing/ReportTemplate.h"

namespace tvx::printing {

// title_ reads tpl_, which works because tpl_ is declared, and so initialized, before title_.
Report::Report(const QString& form) : form_(form), tpl_(loadTemplate(form)), title_(tpl_->title) {}

Report::Report(std::shared_ptr<const ReportTemplate> tpl, const QString& form)
    : form_(form), tpl_(std::move(tpl)), title_(tpl_->title) {}

Report Report::fromJson(const QByteArray& json, const QString& form) { return Report(parseTemplate(json, form), form); }

// A second data set given under the same name replaces the first.
void Report::setDataSet(const QString& name, ReportDataSet& data) { data_.insert(name, &data); }

void Report::setVariables(Variables variables) { variables_ = std::move(variables); }

void Report::setTitle(const QString& title) { title_ = title; }

QString Report::title() const { return title_; }

RenderedDocument Report::render() const {
  // printTime_ is invalid until setPrintTime, so by default each render takes the current time.
  const QDateTime now = printTime_.isValid() ? printTime_ : QDateTime::currentDateTime();
  return layoutReport(*tpl_, data_, variables_, title_, now);
}

QVector<UnfitField> Report::writePdf(const QString& path) const {
  const RenderedDocument doc = render();
  writePdf(doc, path);
  return doc.unfit;
}

void Report::writePdf(const RenderedDocument& doc, const QString& path) const {
  // QSaveFile writes to a temporary file and replaces `path` only on commit(); a throw before
  // commit leaves any existing file untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error(QStringLiteral("cannot write the file %1: %2").arg(path, file.errorString()).toStdString());
  {
    // The inner scope destroys the writer before commit(), so the PDF output is finished before it
    // replaces the target.
    QPdfWriter writer(&file);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("Tovarix"));
    // Zero margins put the painter's origin at the paper's corner, which is where the layout's
    // coordinates start.
    writer.setPageLayout(QPageLayout(QPageSize(doc.pageSize), doc.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
      throw std::runtime_error(QStringLiteral("cannot write the file %1").arg(path).toStdString());
    paintDocument(painter, writer, doc);
    if (!painter.end()) throw std::runtime_error(QStringLiteral("cannot write the file %1").arg(path).toStdString());
  }
  if (!file.commit())
    throw std::runtime_error(QStringLiteral("cannot write the file %1: %2").arg(path, file.errorString()).toStdString());
}

void Report::preparePrinter(QPrinter& printer) const {
  // Full-page mode measures from the paper's edge rather than from the printable area, matching
  // the zero margins.
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(tpl_->page.size), tpl_->page.orientation, QMarginsF(0, 0, 0, 0)));
  printer.setDocName(title_);
}

QVector<UnfitField> Report::print(QPrinter& printer) const {
  const RenderedDocument doc = render();
  preparePrinter(printer);
  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("cannot start printing");
  paintDocument(painter, printer, doc);
  painter.end();
  return doc.unfit;
}

QStringList Report::unfitWarnings(const QVector<UnfitField>& unfit) const {
  QStringList out;
  for (const UnfitField& u : unfit) {
    const QString w = QStringLiteral("report form \"%1\", page %2: the field %3 does not fit its frame")
                          .arg(form_).arg(u.page).arg(u.field);
    // A field that fails on one page in several rows gives one warning. Warnings keep the order in
    // which they first appear.
    if (!out.contains(w)) out << w;
  }
  return out;
}

}  // namespace tvx::printing
