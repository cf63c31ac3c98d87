#pragma once
// The price-list window: which of the four lists, and the price categories for the distributors'
// and the clients' prices; "Печать" and "Экспорт" hand the list to PriceLists, "Закрыть" closes.
#include <QDialog>

#include "catalogue/PriceLists.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace tvx {

class PriceListDialog : public QDialog {
  Q_OBJECT
 public:
  PriceListDialog(PriceLists& lists, const PriceListChoice& preset, const QVector<QPair<int, QString>>& categories,
                  QWidget* parent = nullptr);

  // The window's choice as it stands (a category not chosen is empty).
  PriceListChoice choice() const;

  QButtonGroup* kindGroup() const { return kind_; }
  QComboBox* distrBox() const { return distr_; }
  QComboBox* clientBox() const { return client_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* exportButton() const { return export_; }
  QPushButton* closeButton() const { return close_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs the checks (focusing the list that fails) and then `run`.
  void run(bool (PriceLists::*action)(const PriceListChoice&));

  PriceLists& lists_;
  bool empty_ = false;
  bool shown_ = false;
  QButtonGroup* kind_ = nullptr;
  QComboBox* distr_ = nullptr;
  QComboBox* client_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace tvx
