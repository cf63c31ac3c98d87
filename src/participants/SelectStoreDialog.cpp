/*
 * Builds a store picker from (number, name) pairs. Each pair becomes one drop-down entry "(number)
 * name", and its number is kept at the same position in m_numbers. choose() turns the current
 * index back into a number, keeps it in m_selected and accepts the dialog. With no entry selected,
 * it shows a message through the seam and the dialog stays open.
 */
#include "participants/SelectStoreDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Buttons.h"
#include "ui/DialogParts.h"

namespace tvx {

SelectStoreDialog::SelectStoreDialog(const QString& caption, const QVector<QPair<QString, QString>>& stores,
                                     const QString& number, Seam& seam, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_seam(seam) {
  setObjectName(QStringLiteral("SelectStoreFRM"));
  setWindowTitle(caption);

  cbxStores = new QComboBox(this);
  cbxStores->setObjectName(QStringLiteral("cbxStores"));
  cbxStores->setEditable(false);
  setHint(cbxStores, QStringLiteral("Выбрать склад"));
  // m_numbers grows in step with the list's entries, so an entry's index is also its number's
  // index in m_numbers.
  for (const auto& [id, name] : stores) {
    m_numbers << id;
    cbxStores->addItem(QStringLiteral("(") + id + QStringLiteral(") ") + name);
  }
  // An empty number, or one no store has, gives index -1, which leaves no entry selected. For
  // example, number "7" given as the third pair selects entry 2.
  cbxStores->setCurrentIndex(number.isEmpty() ? -1 : int(m_numbers.indexOf(number)));

  rsbSelect = makeDialogButton(this, "rsbSelect", QStringLiteral("Выбрать"));
  rsbCancel = makeDialogButton(this, "rsbCancel", QStringLiteral("Отмена"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(rsbSelect);
  buttons->addWidget(rsbCancel);
  auto* root = new QVBoxLayout(this);
  root->addWidget(cbxStores);
  root->addStretch(1);
  root->addLayout(buttons);
  resize(312, 104);

  connect(rsbSelect, &QPushButton::clicked, this, &SelectStoreDialog::choose);
  connect(rsbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectStoreDialog::choose() {
  const int i = cbxStores->currentIndex();
  // Index -1 is what the list reports when nothing is selected, so this is the path that shows the
  // message instead of closing.
  if (i < 0 || i >= m_numbers.size()) {
    m_seam.showMessage(m_caption, QStringLiteral("Склад не выбран!"), kMsgInfo);
    return;
  }
  m_selected = m_numbers[i];
  accept();
}

}  // namespace tvx
