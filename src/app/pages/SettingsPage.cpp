#include "app/pages/SettingsPage.h"

#include <QGridLayout>
#include <QPushButton>

#include "app/pages/PageParts.h"
#include "app/pages/PageServices.h"
#include "app/Office.h"

namespace tvx {

SettingsPage::SettingsPage(PageServices& services, QWidget* parent) : QWidget(parent) {
  Office& office = services.office();
  QGridLayout* grid = makeButtonGrid(this);

  QPushButton* mainSettings = makeGridButton(this, "srsbChangeMainSettings", QStringLiteral("Основные настройки"),
                                             QStringLiteral("Изменить основные настройки программы"));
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

  // The recalculation of sale prices is not offered on the page.
  salePrice->setVisible(false);

  grid->addWidget(mainSettings, 0, 0);
  grid->addWidget(settings, 0, 1);
  grid->addWidget(markNew, 1, 0);
  grid->addWidget(reserves, 1, 1);
  grid->addWidget(addYear, 2, 0);
  grid->addWidget(checkStock, 2, 1);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(2, 1);

  connect(mainSettings, &QAbstractButton::clicked, this, [&office] { office.core.editMainSettings(1); });
  connect(settings, &QAbstractButton::clicked, this, [&office] { office.core.editSettings(1); });
  connect(salePrice, &QAbstractButton::clicked, this, [&office] { office.catalogue.recalcSalePrice(); });
  connect(reserves, &QAbstractButton::clicked, this, [&office] { office.catalogue.recalcReserves(); });
  connect(markNew, &QAbstractButton::clicked, this, [&office] { office.participants.markNewCust(1000, 1001); });
  connect(addYear, &QAbstractButton::clicked, this, [&office] { office.core.periodAddYear(); });
  connect(checkStock, &QAbstractButton::clicked, this, [&office] { office.catalogue.checkStockShow(); });
}

}  // namespace tvx
