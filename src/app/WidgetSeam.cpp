#include "app/WidgetSeam.h"

#include <QApplication>

#include "app/FrmAbout.h"
#include "app/FrmDlg.h"
#include "app/FrmEditMainSettings.h"
#include "app/FrmEditSettings.h"
#include "app/FrmLog.h"
#include "app/FrmSelectPeriod.h"
#include "catalogue/FrmEditGood.h"
#include "catalogue/FrmEditPricesCategory.h"
#include "catalogue/FrmEditSerie.h"
#include "orders/FrmEditItems.h"
#include "orders/FrmEditOrder.h"
#include "participants/FrmEditDistr.h"
#include "participants/FrmEditStore.h"

namespace tvx {

WidgetSeam::WidgetSeam(QWidget* window) : window_(window) {}

QWidget* WidgetSeam::owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (window_) return window_;
  return QApplication::activeWindow();
}

int WidgetSeam::showMessage(const QString& caption, const QString& text, int buttons) {
  return ShowMessageDlg(caption, text, buttons, owner());
}

bool WidgetSeam::editMainSettings(int mode, MainSettingsValues& values, const MainSettingsHooks& hooks) {
  TEditMainSettingsFRM dlg(mode, values, hooks, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

bool WidgetSeam::editSettings(int mode, DbSettingsValues& values, const SettingsLookups& lookups) {
  TEditSettingsFRM dlg(mode, values, lookups, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

namespace {
template <class Dialog, class Values, class Lookups>
bool runEditor(int mode, const QString& caption, Values& values, const Lookups& lookups, Seam& seam, QWidget* owner) {
  Dialog dlg(mode, caption, values, lookups, seam, owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}
}  // namespace

bool WidgetSeam::editStore(int mode, const QString& caption, StoreValues& values, const ParticipantLookups& lookups) {
  return runEditor<TEditStoreFRM>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editDistr(int mode, const QString& caption, DistrValues& values, const ParticipantLookups& lookups) {
  return runEditor<TEditDistrFRM>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editPriceCategory(int mode, const QString& caption, PriceCategoryValues& values,
                                   const ParticipantLookups& lookups) {
  return runEditor<TEditPricesCategoryFRM>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editSerie(int mode, const QString& caption, SerieValues& values, const CatalogueLookups& lookups) {
  return runEditor<TEditSerieFRM>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editGood(int mode, const QString& caption, GoodValues& values, const CatalogueLookups& lookups) {
  return runEditor<TEditGoodFRM>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editOrder(int mode, const QString& caption, OrderValues& values, const OrderLookups& lookups) {
  return runEditor<TEditOrderFRM>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editItems(const QString& caption, const ItemsContext& context, QVector<ItemLine>& lines) {
  TEditItemsFRM dlg(caption, context, lines, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  lines = dlg.lines();
  return true;
}

int WidgetSeam::selectPeriod(const QVector<PeriodChoice>& periods, int preselectedId) {
  TSelectPeriodFRM dlg(periods, preselectedId, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return 0;
  return dlg.selectedId();
}

void WidgetSeam::showLog(const QStringList& lines) {
  TLogFRM dlg(lines, *this, owner());
  dlg.exec();
}

void WidgetSeam::showAbout() {
  TAboutFRM dlg(owner());
  dlg.exec();
}

}  // namespace tvx
