// The goods-import window offscreen: its rows per category and where the buttons go (below the
// last row, one row included), the checks refusing with the focus on the control at fault, and
// the import run with the window disabled and impossible to close until it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "catalogue/GoodsImport.h"
#include "catalogue/ImportGoodsDialog.h"
#include "support/ScriptedSeam.h"
#include "ui/DecimalSpinEdit.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Builds the lookups the dialog gets: three series whose ids 1, 2 and 5 are not contiguous, so a
// combo index differs from the id it stands for, then `categories` price categories numbered from
// 1 and named "Категория N", and three statuses.
GoodsImportChoices choices(int categories) {
  GoodsImportChoices c;
  c.series = {{1, "Косметика"}, {2, "Литература"}, {5, "Наборы"}};
  for (int i = 0; i < categories; ++i) c.categories.append({i + 1, QStringLiteral("Категория %1").arg(i + 1)});
  c.statuses = {"Новый", "Обычный", "Снят"};
  return c;
}

TEST(ImportGoodsDialogTest, OneRowPerCategoryAndTheButtonsBelowTheLast) {
  ScriptedSeam seam;
  // Each case pairs a category count with the expected separator top, which is 200 plus 48 per
  // row: 0 rows give 200, 3 rows give 200 + 144 = 344. The buttons sit 8 px below it, and the
  // window is 40 px taller than the button top.
  const struct {
    int categories;
    int separator;
  } cases[] = {{0, 200}, {1, 248}, {2, 296}, {3, 344}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.categories);
    const GoodsImportChoices ch = choices(c.categories);
    ImportGoodsDialog dlg(GoodsImport::defaults(ch), ch, {}, seam);
    EXPECT_EQ(dlg.windowTitle(), "Импортирование прайс-листа");
    EXPECT_EQ(dlg.separator()->y(), c.separator);
    EXPECT_EQ(dlg.importButton()->y(), c.separator + 8);
    EXPECT_EQ(dlg.cancelButton()->y(), c.separator + 8);
    EXPECT_EQ(dlg.size(), QSize(632, c.separator + 8 + 40));
    ASSERT_EQ(dlg.categoryRows().size(), c.categories);
    for (int i = 0; i < c.categories; ++i) {
      const auto& row = dlg.categoryRows()[i];
      const QString name = QStringLiteral("Категория %1").arg(i + 1);
      // Each row is a 48 px band starting at 200; the label takes its top and the three controls
      // start 16 px lower. Row 1 therefore has its label at 248 and its controls at 264.
      const int top = 200 + 48 * i;
      EXPECT_EQ(row.label->text(), name + ":");
      EXPECT_TRUE(row.label->font().bold());
      EXPECT_EQ(row.label->toolTip(), name);
      EXPECT_EQ(row.label->y(), top);
      EXPECT_EQ(row.correction->geometry(), QRect(8, top + 16, 378, 24));
      EXPECT_EQ(row.value->geometry(), QRect(392, top + 16, 113, 24));
      EXPECT_EQ(row.rounding->geometry(), QRect(511, top + 16, 114, 24));
      EXPECT_EQ(row.correction->toolTip(), "Тип коррекции цены для категории цен \"" + name + "\"");
      EXPECT_EQ(row.value->toolTip(), "Величина коррекции цены для категории цен \"" + name + "\"");
      EXPECT_EQ(row.rounding->toolTip(), "Способ округления цены для категории цен \"" + name + "\"");
      EXPECT_EQ(row.correction->currentText(), "Оставить без изменений");
      EXPECT_EQ(row.correction->count(), 5);
      EXPECT_EQ(row.rounding->currentText(), "0.01");
      EXPECT_LE(row.rounding->geometry().bottom(), c.separator);  // nothing covers a row
    }
    // With no category rows there is nothing to price, so the import button starts disabled; with
    // one row or more it is enabled.
    EXPECT_EQ(dlg.importButton()->isEnabled(), c.categories > 0);
    EXPECT_EQ(dlg.importButton()->toolTip(), "Импортировать продукцию (F5)");
    // The sets series box starts with nothing chosen, while the status box starts on the first
    // status.
    EXPECT_EQ(dlg.setsSerieBox()->currentIndex(), -1);
    EXPECT_EQ(dlg.statusBox()->currentText(), "Новый");
    EXPECT_EQ(dlg.firstSetsEdit()->value(), 700000);
    EXPECT_EQ(dlg.lastSetsEdit()->value(), 799999);
    EXPECT_EQ(dlg.firstNetworkEdit()->value(), 0);
    EXPECT_EQ(dlg.lastNetworkEdit()->value(), 899999);
  }
}

TEST(ImportGoodsDialogTest, ARefusedSettingKeepsTheWindowOpenWithTheFocusOnIt) {
  ScriptedSeam seam;
  const GoodsImportChoices ch = choices(2);
  // `runs` counts calls of the import callback and `choices` counts calls of the file chooser; a
  // refused check must stop before either one happens.
  int runs = 0, choices = 0;
  ImportGoodsDialog dlg(GoodsImport::defaults(ch), ch,
                        [&](const GoodsImportValues&, const QString&, const std::function<void(const QString&)>&) {
                          ++runs;
                          return true;
                        },
                        seam);
  dlg.setFileChooser([&] {
    ++choices;
    return QString();
  });
  dlg.show();
  // The window has to be active offscreen, or focusWidget would not show where the refusing check
  // put the focus.
  QApplication::setActiveWindow(&dlg);
  dlg.setsSerieBox()->setCurrentIndex(0);
  dlg.networkSerieBox()->setCurrentIndex(1);
  dlg.otherSerieBox()->setCurrentIndex(2);
  // The second row's value spin is left at its default 0, so the check reports a zero correction
  // for this type and points at that spin.
  dlg.categoryRows()[1].correction->setCurrentIndex(4);  // divide by 0
  QTest::keyClick(&dlg, Qt::Key_F5);
  EXPECT_EQ(seam.texts(), QStringList{"Величина коррекции цены не может быть равной 0 для данного типа коррекции!"});
  EXPECT_EQ(seam.messages[0].caption, "Импортирование прайс-листа");
  EXPECT_EQ(QApplication::focusWidget(), dlg.categoryRows()[1].value);
  EXPECT_TRUE(dlg.isVisible());
  // Both counters are still 0, so the refusal happened before the file was chosen and before
  // anything was imported.
  EXPECT_EQ(runs + choices, 0);
}

TEST(ImportGoodsDialogTest, TheImportRunsWithTheWindowDisabledAndUnclosable) {
  ScriptedSeam seam;
  const GoodsImportChoices ch = choices(1);
  GoodsImportValues given;
  QString givenPath;
  // The callback needs the dialog, but the callback is built before the dialog exists. It reaches
  // the dialog through this pointer, which is filled in right after construction and is only read
  // while the import runs.
  ImportGoodsDialog* window = nullptr;
  ImportGoodsDialog dlg(GoodsImport::defaults(ch), ch,
                        [&](const GoodsImportValues& v, const QString& path, const std::function<void(const QString&)>& progress) {
                          given = v;
                          givenPath = path;
                          // Calling progress inside the callback must update the label at once;
                          // the next line reads it before the callback returns.
                          progress("Импорт прайс-листа - обработано 20 позиций.");
                          EXPECT_EQ(window->progressLabel()->text(), "Импорт прайс-листа - обработано 20 позиций.");
                          EXPECT_TRUE(window->busy());
                          EXPECT_FALSE(window->importButton()->isEnabled());
                          EXPECT_FALSE(window->cancelButton()->isEnabled());
                          EXPECT_FALSE(window->setsSerieBox()->isEnabled());
                          // closing in any way is refused while the import runs
                          window->close();
                          // close(), reject() and Escape are all tried, because each one is a
                          // separate way a dialog can shut.
                          window->reject();
                          QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                          QApplication::sendEvent(window, &esc);
                          EXPECT_TRUE(window->isVisible());
                          window->startImport();  // and it does not start twice
                          return true;
                        },
                        seam);
  // The pointer is set before any click, so it is never read while still null.
  window = &dlg;
  dlg.setFileChooser([] { return QStringLiteral("/data/PRICE.DBF"); });
  dlg.show();
  // Through the choices helper, index 2 is series id 5, index 0 is id 1 and index 1 is id 2; the
  // asserts below expect those ids, not the indexes.
  dlg.setsSerieBox()->setCurrentIndex(2);
  dlg.networkSerieBox()->setCurrentIndex(0);
  dlg.otherSerieBox()->setCurrentIndex(1);
  dlg.statusBox()->setCurrentIndex(1);
  dlg.firstSetsEdit()->setValue(710000);
  dlg.categoryRows()[0].correction->setCurrentIndex(3);
  // Decimal::parse yields an optional-like value, which is dereferenced here because "1.2" is a
  // valid literal.
  dlg.categoryRows()[0].value->setValue(*Decimal::parse(u"1.2"));
  dlg.categoryRows()[0].rounding->setCurrentIndex(1);
  dlg.importButton()->click();
  // A callback that returns true ends in accept(), so the dialog is hidden with the Accepted
  // result.
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(givenPath, "/data/PRICE.DBF");
  EXPECT_EQ(given.setsSerie, 5);
  EXPECT_EQ(given.networkSerie, 1);
  EXPECT_EQ(given.otherSerie, 2);
  EXPECT_EQ(given.status, 1);
  EXPECT_EQ(given.firstSets, 710000);
  ASSERT_EQ(given.prices.size(), 1);
  // The rule holds the category id and name, the correction index 3, the value 1.2 and the
  // rounding index 1, in that field order.
  EXPECT_EQ(given.prices[0], (ImportPriceRule{1, "Категория 1", 3, *Decimal::parse(u"1.2"), 1}));
  EXPECT_EQ(dlg.values(), given);
  // A successful run shows no message.
  EXPECT_TRUE(seam.texts().isEmpty());
}

}  // namespace
