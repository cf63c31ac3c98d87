#pragma once
// The goods-import window: the three series with their article ranges, the new products'
// status and, per price category, the correction type, its value and the rounding. "Импорт"
// (F5) checks the settings, asks for the price-list file and runs the import it was given while
// the window stays disabled, showing the import's progress; "Отмена" closes it. While the import
// runs the window cannot be closed in any way.
#include <QDialog>
#include <QVector>
#include <functional>

#include "catalogue/CatalogueDialogs.h"
#include "catalogue/GoodsImport.h"
#include "data/Seam.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tvx {

class DecimalSpinEdit;

class ImportGoodsDialog : public QDialog {
  Q_OBJECT
 public:
  static const QString kCaption;     // "Импортирование прайс-листа"
  static const QString kFileFilter;  // the .dbf files, whatever the case of their extension

  ImportGoodsDialog(const GoodsImportValues& preset, const GoodsImportChoices& choices, GoodsImportRun run, Seam& seam,
                    QWidget* parent = nullptr);

  // Asks for the file to import; an empty name is a cancelled choice.
  void setFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }
  // The settings as the controls stand.
  GoodsImportValues values() const;
  bool busy() const { return busy_; }

  // One category's controls, created for the categories the window was opened with.
  struct CategoryRow {
    QLabel* label = nullptr;
    QComboBox* correction = nullptr;
    DecimalSpinEdit* value = nullptr;
    QComboBox* rounding = nullptr;
  };
  const QVector<CategoryRow>& categoryRows() const { return rows_; }
  QComboBox* setsSerieBox() const { return setsSerie_; }
  QComboBox* networkSerieBox() const { return networkSerie_; }
  QComboBox* otherSerieBox() const { return otherSerie_; }
  QComboBox* statusBox() const { return status_; }
  QSpinBox* firstSetsEdit() const { return firstSets_; }
  QSpinBox* lastSetsEdit() const { return lastSets_; }
  QSpinBox* firstNetworkEdit() const { return firstNetwork_; }
  QSpinBox* lastNetworkEdit() const { return lastNetwork_; }
  QFrame* separator() const { return separator_; }
  QLabel* progressLabel() const { return progress_; }
  QPushButton* importButton() const { return import_; }
  QPushButton* cancelButton() const { return cancel_; }

 public slots:
  void startImport();
  void reject() override;  // nothing while the import runs

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* controlAt(const GoodsImportRefusal& refusal) const;
  QComboBox* makeSerie(const QString& caption, int top, const GoodsImportChoices& choices, int id);
  QSpinBox* makeArticle(const QString& caption, int left, int top, int value);

  GoodsImportRun run_;
  Seam& seam_;
  std::function<QString()> chooser_;
  QVector<int> categoryIds_;
  QVector<QString> categoryNames_;
  bool busy_ = false;

  QComboBox* setsSerie_ = nullptr;
  QComboBox* networkSerie_ = nullptr;
  QComboBox* otherSerie_ = nullptr;
  QComboBox* status_ = nullptr;
  QSpinBox* firstSets_ = nullptr;
  QSpinBox* lastSets_ = nullptr;
  QSpinBox* firstNetwork_ = nullptr;
  QSpinBox* lastNetwork_ = nullptr;
  QVector<CategoryRow> rows_;
  QFrame* separator_ = nullptr;
  QLabel* progress_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tvx
