// src/app/pages: the eight pages of the main window, each over the lists and operations of the
// subsystems it shows, and the pieces they share (PageParts, PageServices).
//
// This file: the "Бонусы" page.
#include "app/pages/BonusesPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "app/pages/PageServices.h"
#include "ui/Buttons.h"
#include "app/Office.h"
#include "data/ListModel.h"

namespace tvx {

namespace {

// The titles keep the blanks around them that this grid has always had.
QVector<ColumnDef> bonusColumns() {
  return {
      gridColumn("BNS_PERIOD_NAME", " Период ", 105),
      gridColumn("BNS_DISTR_ID", " Номер > ", 70),
      gridColumn("BNS_BASIC_NAME", " Исходное имя ", 350),
      gridColumn("BNS_DISTR_NAME", " ФИО дистрибьютора ", 350),
      gridColumn("BNS_BONUS", " Бонус ", 120, Display::Money),
      gridColumn("BNS_TYPE_CB", " Тип корр. бонуса ", 150, Display::Code, CodeList::BonusTypesCB),
      gridColumn("BNS_AMOUNT_CB", " Величина ", 120, Display::Money),
      gridColumn("BNS_BONUS_ON_HAND", " Сумма к выплате ", 120, Display::Money),
      gridColumn("BNS_STORE_ID", " Номер > ", 70),
      gridColumn("BNS_STORE_NAME", " Склад ", 400),
      gridColumn("BNS_REMARK", " Примечание ", 500),
      gridColumn("BNS_CR_DATE", " Дата созд. ", 75, Display::Date),
      gridColumn("BNS_CR_TIME", " Время созд. ", 75, Display::Time),
      gridColumn("BNS_LE_DATE", " Дата ред. ", 75, Display::Date),
      gridColumn("BNS_LE_TIME", " Время ред. ", 75, Display::Time),
      gridColumn("BNS_CR_OC", " КОС ", 50),
      gridColumn("BNS_OC", " КОР ", 50),
  };
}

}  // namespace

BonusesPage::BonusesPage(PageServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  Office& office = services_.office();

  customer_ = buildCustomerRow(services_, this, 'b', 8, QStringLiteral("Номер покупателя для поиска"));

  brsbBonusShowAll_ =
      makeToolButton(this, "brsbBonusShowAll",
                     QStringLiteral("Показывать все бонусы за период или бонусы текущего покупателя"), Glyph::ShowAll);
  brsbBonusShowAll_->setCheckable(true);
  brsbBonusShowAll_->setChecked(office.bonuses.bonusShowAll);
  connect(brsbBonusShowAll_, &QAbstractButton::toggled, this, &BonusesPage::applyShowAll);

  auto* update = makeRefreshButton(this, "brsbBonusUpdate", QStringLiteral("Обновить список бонусов"),
                                   [this] { services_.office().bonuses.bonusRefresh(); });
  auto* edit = makeOperationButton(this, "brsbBonusEdit", QStringLiteral("Редактировать текущую запись"), Glyph::Edit,
                                   [this] { services_.office().bonuses.bonusEdit(); });
  auto* import = makeOperationButton(this, "brsbBonusImport", QStringLiteral("Импортировать бонусы"), Glyph::Import, [this] {
    services_.office().bonuses.bonusImport();
    afterDistribution();
  });
  auto* calc = makeOperationButton(this, "brsbBonusCalc", QStringLiteral("Распределить бонусы"), Glyph::Calc, [this] {
    services_.office().bonuses.bonusDistribute(0);
    afterDistribution();
  });
  auto* exportButton = makeOperationButton(this, "brsbBonusExport", QStringLiteral("Экспортировать бонусы в MS Excel"),
                                           Glyph::Export, [this] { services_.office().bonuses.bonusExport(); });

  bcbxPeriods_ = makeSelector(this, "bcbxPeriods", QStringLiteral("Текущий период"));
  bcbxPeriods_->setMinimumWidth(105);
  services_.registerPeriodSelector(bcbxPeriods_);
  blblPeriod_ = new QLabel(this);
  blblPeriod_->setObjectName(QStringLiteral("blblPeriod"));
  blblPeriod_->setBuddy(bcbxPeriods_);
  connect(&office.bonuses.bonusList(), &ListDataSet::reopened, this, &BonusesPage::showListedPeriod);
  showListedPeriod();

  const ListGrid bonuses = makeListGrid(this, "bdgeBonuses", office, office.bonuses.bonusList(), bonusColumns(), GridRows::WholeRow);
  bdgeBonuses_ = bonuses.grid;
  bonuses_ = bonuses.model;

  // the period selector stands at the right end of the toolbar
  QHBoxLayout* tools = makeToolbarRow(RowPacking::Page, {brsbBonusShowAll_, update, edit, import, calc, exportButton});
  tools->addStretch(1);
  tools->addSpacing(8);
  tools->addWidget(blblPeriod_);
  tools->addWidget(bcbxPeriods_);

  layOutCustomerListPage(this, office, QStringLiteral("Бонусы"), customer_, tools, bdgeBonuses_);
}

void BonusesPage::showListedPeriod() {
  Bonuses& bonuses = services_.office().bonuses;
  const bool allPeriods = bonuses.bonusList().isOpen() && bonuses.listedPeriod() == 0;
  blblPeriod_->setText(allPeriods ? QStringLiteral("Бонусы дистрибьютора за все периоды") : QStringLiteral("Период:"));
  bcbxPeriods_->setEnabled(!allPeriods);
}

void BonusesPage::setShowAll(bool on) {
  if (brsbBonusShowAll_->isChecked() != on)
    brsbBonusShowAll_->setChecked(on);  // toggled() applies it
  else
    applyShowAll(on);
}

void BonusesPage::afterDistribution() {
  // the period selector shows the current period; the list shows every bonus of it, re-read only
  // when the switch changes
  services_.reselectCurrent();
  setShowAll(true);
}

void BonusesPage::applyShowAll(bool on) {
  Office& office = services_.office();
  if (office.bonuses.bonusShowAll == on) return;
  office.bonuses.bonusShowAll = on;
  office.bonuses.bonusRefresh();
}

}  // namespace tvx
