#pragma once
// The store selection dialog: one drop-down of every store, "(number) name"; "Выбрать" gives the
// chosen store's number, "Отмена" closes without one. The caller reads the stores and hands them in.
#include <QDialog>
#include <QPair>
#include <QString>
#include <QVector>

#include "data/Seam.h"

class QComboBox;
class QPushButton;

namespace tvx {

class SelectStoreDialog : public QDialog {
  Q_OBJECT
 public:
  // `stores` (number, name) in number order; the entry of `number` is selected, none when no
  // store has it. `caption` is the window title and the caption of its message.
  SelectStoreDialog(const QString& caption, const QVector<QPair<QString, QString>>& stores, const QString& number,
                    Seam& seam, QWidget* parent = nullptr);

  // The chosen store's number after "Выбрать", empty otherwise.
  QString selectedNumber() const { return m_selected; }

 public slots:
  void choose();

 private:
  QString m_caption;
  QStringList m_numbers;  // the number of each entry, in the list's order
  Seam& m_seam;
  QString m_selected;

  QComboBox* cbxStores = nullptr;
  QPushButton* rsbSelect = nullptr;
  QPushButton* rsbCancel = nullptr;
};

}  // namespace tvx
