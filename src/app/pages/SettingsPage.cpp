/*
 * Builds the settings page as a two-column grid of large buttons, each wired to one office
 * operation, with a label below them that tells when the last database copy was made. The label is
 * filled by a lambda that runs once at construction and again after the backup dialog, so a copy
 * just made shows at once; a restore does not refresh it. The sale price button is created and
 * connected but hidden, so it takes no place in the grid.
 */
#include "app/pages/SettingsPage.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/pages/PageParts.h"
#include "app/pages/PageServices.h"
#include "app/Batch.h"
#include "app/Office.h"
#include "data/Backups.h"

namespace tvx {

SettingsPage::SettingsPage(PageServices& services, QWidget* parent) : QWidget(parent) {
  Office& office = services.office();
  QGridLayout* grid = makeButtonGrid(this);

  QPushButton* mainSettings = makeGridButton(this, "srsbChangeMainSettings", QStringLiteral("Основные настройки"),
                                             QStringLiteral("Изменить основные настройки программы"));
  // This button gets an empty hint.
  QPushButton* settings =
      makeGridButton(this, "srsbChangeSettings", QStringLiteral("Дополнительные настройки"), QString());
  QPushButton* salePrice = makeGridButton(this, "srsbRecalcSalePrice", QStringLiteral("Обновить\r\nцену"),
                                          QStringLiteral("Перерасчитать цену продажи продукции"));
  QPushButton* markNew =
      makeGridButton(this, "srsbMarkNewCust", QStringLiteral("Отметить \"новичков\""),
                     QStringLiteral("Изменить статус дистрибьюторов\r\nсо значения  \"Новый\" на значение\r\n"
                                    "\"Дистрибьютор\" по списку."));
  QPushButton* reserves = makeGridButton(this, "srsbRecalcReserves", QStringLiteral("Перерасчитать\r\nостатки"),
                                         QStringLiteral("Перерасчитать остатки продукции\r\nна всех складах"));
  QPushButton* addYear = makeGridButton(this, "srsbPeriodAddYear", QStringLiteral("Добавить год\r\nв \"Периоды\""),
                                        QStringLiteral("Добавить год в таблицу \"Периоды\""));
  QPushButton* checkStock = makeGridButton(this, "btnCheckStock", QStringLiteral("Проверить остатки"),
                                           QStringLiteral("Проверить остатки"));

  QPushButton* backup = makeGridButton(this, "btnBackup", QStringLiteral("Резервная копия…"),
                                       QStringLiteral("Сохранить копию базы данных в файл"));
  QPushButton* restore = makeGridButton(this, "btnRestore", QStringLiteral("Восстановить из копии…"),
                                        QStringLiteral("Заменить базу данных данными копии"));
  // when the daily copy of the local database was made last
  QLabel* lastCopy = new QLabel(this);
  lastCopy->setObjectName(QStringLiteral("lblLastCopy"));
  // The label shows only when office.core.isPortable() is true. The lambda holds the label pointer
  // and a reference to the office, so it can be copied into the backup handler and run later.
  auto showLastCopy = [&office, lastCopy] {
    lastCopy->setVisible(office.core.isPortable());
    const QDateTime last = lastCopyTime(office.core.backupsDir());
    // An invalid time, as when no copy is found, shows the no-copies text instead of a date.
    lastCopy->setText(last.isValid()
                          ? QStringLiteral("Последняя копия: %1").arg(last.toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                          : QStringLiteral("Копий базы данных еще нет"));
  };
  // This fills the label once at start; the backup handler refills it later.
  showLastCopy();

  // The recalculation of sale prices is not offered on the page.
  salePrice->setVisible(false);

  // Rows 0 to 3 hold two buttons each, and the label spans both columns of row 4. Row 5 and column
  // 2 soak up spare space, so the buttons stay packed at the top left.
  grid->addWidget(mainSettings, 0, 0);
  grid->addWidget(settings, 0, 1);
  grid->addWidget(markNew, 1, 0);
  grid->addWidget(reserves, 1, 1);
  grid->addWidget(addYear, 2, 0);
  grid->addWidget(checkStock, 2, 1);
  grid->addWidget(backup, 3, 0);
  grid->addWidget(restore, 3, 1);
  grid->addWidget(lastCopy, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(2, 1);

  connect(mainSettings, &QAbstractButton::clicked, this, [&office] { office.core.editMainSettings(1); });
  connect(settings, &QAbstractButton::clicked, this, [&office] { office.core.editSettings(1); });
  connect(salePrice, &QAbstractButton::clicked, this, [&office] { office.catalogue.recalcSalePrice(); });
  connect(reserves, &QAbstractButton::clicked, this, [&office] { office.catalogue.recalcReserves(); });
  connect(markNew, &QAbstractButton::clicked, this, [&office] { office.participants.markNewCust(1000, 1001); });
  connect(addYear, &QAbstractButton::clicked, this, [&office] { office.core.periodAddYear(); });
  connect(checkStock, &QAbstractButton::clicked, this, [&office] { office.catalogue.checkStockShow(); });
  // showLastCopy is captured by value and runs after backupDatabaseShow returns, so the label
  // reflects the copy just made.
  connect(backup, &QAbstractButton::clicked, this, [&office, showLastCopy] {
    office.core.backupDatabaseShow();
    showLastCopy();
  });
  // The restore dialog is handed checkRestoredStock as a function to use.
  connect(restore, &QAbstractButton::clicked, this, [&office] { office.core.restoreDatabaseShow(checkRestoredStock); });
}

}  // namespace tvx
