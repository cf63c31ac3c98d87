#include "catalogue/FrmEditPricesCategory.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "app/DialogParts.h"
#include "data/CodeTables.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {
constexpr int kNameLength = 150;
}

TEditPricesCategoryFRM::TEditPricesCategoryFRM(int mode, const QString& caption, const PriceCategoryValues& v,
                                               const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_caption(caption), m_opened(v), m_lookups(lookups), m_seam(seam) {
  setObjectName(QStringLiteral("EditPricesCategoryFRM"));
  setWindowTitle(caption);

  rseID = new QSpinBox(this);
  rseID->setObjectName(QStringLiteral("rseID"));
  rseID->setRange(0, std::numeric_limits<int>::max());
  rseID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rseID->setValue(std::max(0, v.id));
  rseID->setReadOnly(mode == 1);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMaxLength(kNameLength);
  edtName->setText(v.name);
  cbxCurrency = new QComboBox(this);
  cbxCurrency->setObjectName(QStringLiteral("cbxCurrency"));
  cbxType = new QComboBox(this);
  cbxType->setObjectName(QStringLiteral("cbxType"));
  rsbSave = makeDialogButton(this, "rsbSave", QStringLiteral("Сохранить"));
  rsbCancel = makeDialogButton(this, "rsbCancel", QStringLiteral("Отмена"));

  auto* grid = new QGridLayout;
  const auto addField = [&](int row, int column, const QString& text, QWidget* w, int span = 1) {
    auto* label = new QLabel(text, this);
    label->setBuddy(w);
    grid->addWidget(label, row, column);
    grid->addWidget(w, row, column + 1, 1, span);
  };
  addField(0, 0, QStringLiteral("Номер:"), rseID);
  addField(0, 2, QStringLiteral("Название:"), edtName);
  addField(1, 0, QStringLiteral("Валюта:"), cbxCurrency);
  addField(1, 2, QStringLiteral("Статус:"), cbxType);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(rsbSave);
  buttons->addWidget(rsbCancel);
  auto* root = new QVBoxLayout(this);
  root->addLayout(grid);
  root->addStretch(1);
  root->addLayout(buttons);
  resize(632, 152);

  // Currencies by CUR_ID, each position remembering its CUR_ID.
  QVector<QPair<int, QString>> currencies;
  if (lookups.currencies) currencies = lookups.currencies();
  std::stable_sort(currencies.begin(), currencies.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, name] : currencies) cbxCurrency->addItem(name, id);
  cbxCurrency->setCurrentIndex(cbxCurrency->findData(v.currency));
  if (currencies.isEmpty()) {
    m_openingMessage = QStringLiteral("Таблица \"Валюты\" пуста. Сначала заполните ее.");
    rsbSave->setEnabled(false);
  }

  CodeTables codes;
  codes.build();
  cbxType->addItems(codes.list(CodeList::PCTypes));
  cbxType->setCurrentIndex(v.type >= 0 && v.type < cbxType->count() ? v.type : -1);

  connect(rsbSave, &QPushButton::clicked, this, &TEditPricesCategoryFRM::save);
  connect(rsbCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(f5, &QShortcut::activated, rsbSave, &QPushButton::click);
  installEnterMovesFocus(this);
}

void TEditPricesCategoryFRM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  if (!m_openingMessage.isEmpty()) m_seam.showMessage(m_caption, m_openingMessage, kMsgInfo);
}

PriceCategoryValues TEditPricesCategoryFRM::values() const {
  PriceCategoryValues v;
  v.id = rseID->value();
  v.name = edtName->text();
  v.currency = cbxCurrency->currentIndex() >= 0 ? cbxCurrency->currentData().toInt() : m_opened.currency;
  v.type = cbxType->currentIndex() >= 0 ? cbxType->currentIndex() : m_opened.type;
  return v;
}

void TEditPricesCategoryFRM::refuse(const QString& text, QWidget* focus) {
  m_seam.showMessage(m_caption, text, kMsgInfo);
  focus->setFocus(Qt::OtherFocusReason);
}

void TEditPricesCategoryFRM::save() {
  if (!rsbSave->isEnabled()) return;
  rseID->interpretText();  // a number still being typed counts
  const int id = rseID->value();
  if (id == 0) {
    refuse(QStringLiteral("Номер категории цен не может быть равен 0!"), rseID);
    return;
  }
  if (m_mode == 0 && m_lookups.priceCategoryExists && m_lookups.priceCategoryExists(id)) {
    refuse(QStringLiteral("Номер ") + QString::number(id) + QStringLiteral(" занят!") + QLatin1Char('\r') +
               QStringLiteral("Введите другой номер."),
           rseID);
    return;
  }
  if (cbxCurrency->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана валюта!"), cbxCurrency);
    return;
  }
  if (cbxType->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбран тип категории цен!"), cbxType);
    return;
  }
  accept();
}

}  // namespace tvx
