#pragma once
// The series dialog: creates or changes a series with its reporting type, kind and the two
// colours its rows are painted with. It edits a copy of the values and checks them on Save;
// the caller writes them after an accepted Save.
#include <QColor>
#include <functional>

#include "ui/EditDialog.h"
#include "catalogue/CatalogueValues.h"

class QToolButton;

namespace tvx {

// Colours are stored as 0x00BBGGRR (red in the low byte).
qint64 bgrFromColor(const QColor& c);

class SerieDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  SerieDialog(int mode, const QString& caption, const SerieValues& v, const CatalogueLookups& lookups, Seam& seam,
                QWidget* parent = nullptr);

  // The values as they stand in the controls: report type and kind as their codes.
  SerieValues values() const;

  // Asks the user for a colour, preset to `initial`; an invalid colour means cancelled.
  // The program's colour dialog by default.
  std::function<QColor(const QColor& initial)> chooseColor;

 protected:
  bool checkValues() override;

 private:
  void pickColor(QSpinBox* field);
  void showColors();  // the preview of text on background in the two colour fields

  SerieValues m_opened;  // what the dialog was opened with
  CatalogueLookups m_catalogue;

  QSpinBox* rseID = nullptr;
  QLineEdit* edtName = nullptr;
  QComboBox* cbxReportType = nullptr;
  QComboBox* cbxType = nullptr;
  QSpinBox* rseFontColor = nullptr;
  QToolButton* btnFontColor = nullptr;
  QSpinBox* rseBackgroundColor = nullptr;
  QToolButton* btnBackgroundColor = nullptr;
  QPlainTextEdit* memRemark = nullptr;
};

}  // namespace tvx
