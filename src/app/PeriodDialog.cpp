/*
 * A dialog for choosing one period from a list given by the caller. The combo box shows the
 * periods' names. choose maps the chosen or typed name back to its id, stores it in m_selectedId
 * and accepts. An empty or unknown name shows a message and keeps the dialog open.
 */
#include "app/PeriodDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/IdValidator.h"

namespace tvx {

namespace {
const QString kCaption = QStringLiteral("Выбор отчетного периода");
}

PeriodDialog::PeriodDialog(const QVector<PeriodChoice>& periods, int preselectedId, Seam& seam,
                                   QWidget* parent)
    : QDialog(parent), m_periods(periods), m_seam(seam) {
  setObjectName(QStringLiteral("SelectPeriodFRM"));
  setWindowTitle(kCaption);

  // The name may also be typed (with completion); the choice is made by name either way.
  cbxPeriods = new QComboBox(this);
  cbxPeriods->setObjectName(QStringLiteral("cbxPeriods"));
  cbxPeriods->setToolTip(QStringLiteral("Выбрать период"));
  cbxPeriods->setEditable(true);
  cbxPeriods->setInsertPolicy(QComboBox::NoInsert);
  // The first period whose id matches is preselected. With ids [3,5,5] and preselectedId 5, the
  // index is 1. With no match it stays -1 and the combo starts empty.
  int preselected = -1;
  for (const PeriodChoice& p : m_periods) {
    if (p.id == preselectedId && preselected < 0) preselected = cbxPeriods->count();
    cbxPeriods->addItem(p.name);
  }
  cbxPeriods->setCurrentIndex(preselected);

  jsbSelect = new QPushButton(QStringLiteral("Выбрать"), this);
  jsbSelect->setObjectName(QStringLiteral("jsbSelect"));
  jsbSelect->setAutoDefault(false);
  jsbCancel = new QPushButton(QStringLiteral("Отмена"), this);
  jsbCancel->setObjectName(QStringLiteral("jsbCancel"));
  jsbCancel->setAutoDefault(false);

  auto* label = new QLabel(QStringLiteral("Период:"), this);
  label->setBuddy(cbxPeriods);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(cbxPeriods, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(jsbSelect);
  buttons->addWidget(jsbCancel);
  auto* root = new QVBoxLayout(this);
  root->addLayout(row);
  root->addStretch(1);
  root->addLayout(buttons);
  resize(312, 104);

  connect(jsbSelect, &QPushButton::clicked, this, &PeriodDialog::choose);
  connect(jsbCancel, &QPushButton::clicked, this, &QDialog::reject);
  installEnterMovesFocus(this);
}

void PeriodDialog::choose() {
  const QString name = cbxPeriods->currentText();
  if (name.isEmpty()) {
    m_seam.showMessage(kCaption, QStringLiteral("Период не выбран!"), kMsgInfo);
    return;
  }
  // The search is by exact name, and the first match wins, so periods with the same name always
  // give the first one's id.
  for (const PeriodChoice& p : m_periods) {
    if (p.name == name) {
      m_selectedId = p.id;
      accept();
      return;
    }
  }
  // Typed text that matches no name leaves the dialog open, with m_selectedId unchanged.
  m_seam.showMessage(kCaption, QStringLiteral("Период не найден!"), kMsgInfo);
}

}  // namespace tvx
