#pragma once
// The period-choice dialog: one drop-down of period names; "Выбрать" gives the period's code.
#include <QDialog>
#include <QVector>

#include "data/Seam.h"

class QComboBox;
class QPushButton;

namespace tvx {

class PeriodDialog : public QDialog {
  Q_OBJECT
 public:
  // `periods` in code order; the entry of `preselectedId` is selected, none when it is absent.
  PeriodDialog(const QVector<PeriodChoice>& periods, int preselectedId, Seam& seam, QWidget* parent = nullptr);

  // The chosen period's code after "Выбрать", 0 otherwise.
  int selectedId() const { return m_selectedId; }

 private slots:
  void choose();

 private:
  QVector<PeriodChoice> m_periods;
  Seam& m_seam;
  int m_selectedId = 0;

  QComboBox* cbxPeriods = nullptr;
  QPushButton* jsbSelect = nullptr;
  QPushButton* jsbCancel = nullptr;
};

}  // namespace tvx
