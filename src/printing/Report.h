#pragma once
// One printed form filled for one use: the template, the data sets and variables it reads, its
// title. It lays out its pages, writes them as PDF and prints them.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

#include "printing/RenderedDocument.h"
#include "printing/ReportData.h"

class QPrinter;

namespace tvx::printing {

struct ReportTemplate;

class Report {
 public:
  // Loads the form from the program's resources: "order-a4", "order-a5", "consol-order-a4", "log".
  // Throws std::runtime_error for an unknown or malformed form.
  explicit Report(const QString& form);
  // A report on a template given as JSON text (ReportTemplate.h); `form` names it in errors.
  // Throws std::runtime_error for a malformed template.
  static Report fromJson(const QByteArray& json, const QString& form = QStringLiteral("custom"));

  const QString& form() const { return form_; }
  // The data set the template names, e.g. "ibqrItems", "ibqrOrders", "ibqrConsolOrder". The data
  // set must outlive the report.
  void setDataSet(const QString& name, ReportDataSet& data);
  void setVariables(Variables variables);
  // The title of the preview window and of the PDF; the form's own title by default ("Печать заказа").
  void setTitle(const QString& title);
  QString title() const;
  // The moment [DATE] and [TIME] show; the time of each render() by default.
  void setPrintTime(const QDateTime& moment) { printTime_ = moment; }

  // Lays out every page: what tests inspect (pages of items: text, rectangle in layout units, font
  // family/size/bold, alignment, frame, highlight background, line/box/picture).
  // Throws std::runtime_error when a data set the form reads is not given or lacks a column.
  RenderedDocument render() const;
  // Writes the report as PDF without a printer or a display; throws std::runtime_error on failure
  // (e.g. the file cannot be written) and leaves no partial file. Gives the fields that did not fit.
  QVector<UnfitField> writePdf(const QString& path) const;
  // Writes pages already laid out by render().
  void writePdf(const RenderedDocument& doc, const QString& path) const;
  // Prints on `printer` (its page is set to the form's size and orientation). Gives the fields that
  // did not fit.
  QVector<UnfitField> print(QPrinter& printer) const;
  // The warnings of a layout, one per field that did not fit: the form, the page and the field.
  QStringList unfitWarnings(const QVector<UnfitField>& unfit) const;
  // Sets the printer's page to the form's size and orientation, the paper's corner as origin.
  void preparePrinter(QPrinter& printer) const;

 private:
  Report(std::shared_ptr<const ReportTemplate> tpl, const QString& form);

  QString form_;
  std::shared_ptr<const ReportTemplate> tpl_;
  QHash<QString, ReportDataSet*> data_;
  Variables variables_;
  QString title_;
  QDateTime printTime_;
};

}  // namespace tvx::printing
