#pragma once
// The workbooks of an order's documents: the invoice of one order and the consolidated order of a
// customer in a period, laid out on one sheet (title, the customer and sender lines, the line
// table with its totals, the price correction and category). Pure layout over what the caller
// read: no database here.
#include <QDate>
#include <QString>
#include <QVector>

#include "util/Decimal.h"

namespace tvx {

struct InvoiceLine {
  int article = 0;
  QString name;
  qint64 qty = 0;
  Decimal score, scoreSum, price, priceSum;  // prices after the order's correction
};

struct InvoiceSheet {
  int orderId = 0;
  QString custId, custName, senderId, senderName;
  QDate date;
  QString periodName;
  QString custResponsible, senderResponsible;  // "(number) name", or empty
  Decimal calcPrices;                           // the sum after the order's price correction
  QString typeCpText;                           // the correction type's text ("Тип неопределен" outside the list)
  Decimal amountCp;
  QString priceCategory;                        // the category's name
  QVector<InvoiceLine> lines;
};

struct ConsolidatedLine {
  int article = 0;
  QString name;
  Decimal qty;  // summed over the orders, one decimal
  Decimal score, price;
};

struct ConsolidatedSheet {
  QString periodName;
  QString custLabel;  // "(number) name"
  QVector<ConsolidatedLine> lines;
};

// Write the workbook to `path`; nothing is written for a document without lines. Throw the
// spreadsheet layer's error when the file cannot be written (no partial file is left).
void writeInvoiceWorkbook(const InvoiceSheet& sheet, const QString& path);
void writeConsolidatedWorkbook(const ConsolidatedSheet& sheet, const QString& path);

}  // namespace tvx
