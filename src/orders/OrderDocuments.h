#pragma once
// The documents of an order: the invoice of the current order (printed on A4 or on A5 twice on
// one sheet, or exported as a workbook) and the consolidated order of the current customer in the
// current period (printed or exported). The documents are built here and handed to a
// DocumentSink: the window shows the preview or opens the workbook, the command line writes them
// to its output file.
#include <QString>

#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "orders/Orders.h"
#include "participants/Participants.h"
#include "printing/DocumentSink.h"

namespace tvx {

class OrderDocuments {
 public:
  // Which invoice form orderPrint uses: the one the customer's type calls for, or a given one.
  enum class InvoiceForm { ByCustomer, A4, A5 };

  OrderDocuments(Core& core, Participants& participants, Catalogue& catalogue, Orders& orders,
                 printing::DocumentSink& sink);

  // Each returns true when its document was handed to the sink; false after an information
  // message (nothing selected, nothing to print). A failure while building or writing the
  // document is thrown to the caller (the program's error display, or the command line).
  bool orderPrint(int order = 0, InvoiceForm form = InvoiceForm::ByCustomer);
  bool orderExport(int order = 0);
  bool orderConsolPrint();
  bool orderConsolExport();

  // "К оплате" of the current order: for a price correction by coefficient the sum its lines
  // come to, for a discount the sum less the amount, for a surcharge the sum plus the amount,
  // otherwise the sum of its prices. Throws when the order's sums cannot be read.
  Decimal onPaySum() const;

 private:
  bool consolidated(const QString& caption, bool print);

  Core& core_;
  Participants& participants_;
  Catalogue& catalogue_;
  Orders& orders_;
  printing::DocumentSink& sink_;
};

}  // namespace tvx
