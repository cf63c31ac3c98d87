#pragma once
// The Qt model through which grids show a list: its columns (field, title, width, alignment) and
// the display rules of the enumerated, money, date and time columns.
#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>
#include <QVector>
#include <functional>

#include "data/CodeTables.h"
#include "data/ListDataSet.h"

namespace tvx {

enum class Display {
  Text,        // as it comes
  Number,      // a whole number or a number as it is (codes shown as numbers)
  Money,       // "0.00", the decimal separator of the user's locale
  Date,        // "dd.mm.yyyy"
  Time,        // "hh:nn:ss"
  Code,        // text of a code list
  Sex,         // 0 man, 1 woman, other unknown
  PriceCategory,  // PC_NAME of a category id, "Данные отсутствуют" when there is none
  Currency,    // CUR_NAME of a currency id, empty when there is none
  CustType,    // a customer's type: the distributor texts from 1000 on, the store texts below
  TreeLevel,   // a level of a downline: the number after as many blanks (7 characters from level 7 on)
  Colour,      // a colour 0x00BBGGRR, shown as a swatch of it (no text); nothing when null
};

struct ColumnDef {
  QString field;
  QString title;
  int width = 100;
  Display display = Display::Text;
  CodeList list = CodeList::StoreTypes;  // for Display::Code
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool visible = true;
  int tag = 0;  // price columns carry their category id
};

// Look-ups the display rules need (the office provides them from the open lists).
struct DisplayContext {
  const CodeTables* codes = nullptr;
  std::function<QString(const fb::Value&)> priceCategoryName;
  std::function<QString(const fb::Value&)> currencyName;
};

// A display rule for a column that is shown, not laid out in a grid (documents, exports).
inline ColumnDef displayRule(const char* field, Display display, CodeList list = CodeList::StoreTypes) {
  ColumnDef c;
  c.field = QLatin1String(field);
  c.display = display;
  c.list = list;
  return c;
}

// Text of one value under a display rule.
QString displayText(const fb::Value& v, const ColumnDef& c, const DisplayContext& ctx,
                    const QLocale& locale = QLocale());

// Colour kept as 0x00BBGGRR.
QColor colorFromBgr(qint64 bgr);

class ListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  ListModel(ListDataSet& ds, QVector<ColumnDef> columns, DisplayContext ctx, QObject* parent = nullptr);

  void setColumns(QVector<ColumnDef> columns);
  const QVector<ColumnDef>& columns() const { return columns_; }
  // Rows painted with the colours of these fields (text and background, 0x00BBGGRR; black and
  // white when null).
  void setRowColorFields(const QString& fontField, const QString& backgroundField);
  ListDataSet& dataSet() const { return ds_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Rows before the first one shown (a list positioned by its key far from its start): the grid
  // asks for them when it is scrolled to its top. Gives the number of rows put in front.
  bool canFetchBefore() const;
  int fetchBefore();

 private:
  ListDataSet& ds_;
  QVector<ColumnDef> columns_;
  QVector<int> fieldIndex_;
  DisplayContext ctx_;
  QString fontField_, backField_;
  void resolve();
};

}  // namespace tvx
