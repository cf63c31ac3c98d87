// The bonus workbook's file filter: the text the dialog shows, and its patterns matching the
// extensions in any case, even where a dialog compares names case by case.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QRegularExpression>

#include "ui/FileFilter.h"

using namespace tvx;

TEST(FileFilter, ShowsItsTextAndMatchesEveryCaseOfTheExtensions) {
  QFileDialog dlg;
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  setAnyCaseFilter(dlg, QStringLiteral("Файлы MS Excel (*.xls, *.xlsx)"), {QStringLiteral("xls"), QStringLiteral("xlsx")});
  auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 1);
  EXPECT_EQ(types->itemText(0), "Файлы MS Excel (*.xls, *.xlsx)");

  const QStringList patterns = dlg.nameFilters().constFirst().section(QLatin1Char('('), -1).chopped(1).split(' ');
  auto matches = [&](const QString& name) {
    for (const QString& p : patterns)
      if (QRegularExpression::fromWildcard(p, Qt::CaseSensitive).match(name).hasMatch()) return true;
    return false;
  };
  for (const char* name : {"bonus.xls", "BONUS.XLS", "Bonus.Xlsx", "b.xLsX"}) EXPECT_TRUE(matches(QString::fromUtf8(name))) << name;
  for (const char* name : {"bonus.xlsm", "bonus.csv", "xls.txt"}) EXPECT_FALSE(matches(QString::fromUtf8(name))) << name;
}
