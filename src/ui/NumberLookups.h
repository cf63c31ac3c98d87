#pragma once
// What an editing dialog with customer-number fields looks up while it is open: the stored form
// of a number, its name and whether it is taken. The operations that open such a dialog fill
// these from the database's reading calls; the dialog itself never reads.
#include <QString>
#include <functional>

namespace tvx {

struct NumberLookups {
  std::function<QString(const QString&)> normalizeId;   // the number in its stored form
  int idLength = 7;                                      // maximum length of number fields
  std::function<QString(const QString&)> custName;      // "Данные отсутствуют" when unknown
  std::function<bool(const QString&)> custExists;
  std::function<bool(const QString&)> storeExists;
  std::function<bool(const QString&)> distrExists;
  QString noStoreMarker;  // ID_Length copies of ID_Lead_Char: refused as a new number
};

}  // namespace tvx
