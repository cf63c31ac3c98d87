#pragma once
// The order lines dialog: an editable grid of the order's lines with the goods look-up, the
// stock left after each line and running totals. It edits a copy of the lines; the caller
// writes them back after an accepted Save.
#include <QDialog>
#include <QVector>

#include "data/Seam.h"
#include "orders/ItemsModel.h"
#include "orders/OrderValues.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace tvx {

class ItemsGrid;

class ItemsDialog : public QDialog {
  Q_OBJECT
 public:
  // `caption` is the window title and the caption of every question.
  ItemsDialog(const QString& caption, const ItemsContext& ctx, const QVector<ItemLine>& lines, Seam& seam,
                QWidget* parent = nullptr);

  // The lines as the dialog holds them (only rows with an article); after Cancel the lines
  // the dialog was opened with. Escape or "Отмена" after the lines were changed asks first.
  QVector<ItemLine> lines() const;

  ItemsModel* model() const { return m_model; }
  QTableView* grid() const;

 public slots:
  // Posts the row being edited, asks about overselling and wrong quantities, closes with OK.
  void save();
  // Deletes the current line after the question.
  void deleteLine();
  // What Enter does in the grid.
  void moveOnEnter();
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateTotals();
  void appendAtEnd();
  void selectCell(int row, int column);
  void refuseArticle(int row, int article);
  void refuseMissingArticle(int row, int article);
  void tellNotOffered(int row, int article);
  // The message of a row that could not be posted.
  void postingError(int code, const QString& message);
  bool confirmed(const QString& text);
  // One line for each oversold article: the quantity ordered, what the sender holds and how
  // much is missing; each line starts with a line break.
  QString oversoldLines() const;

  QString m_caption;
  Seam& m_seam;
  QVector<ItemLine> m_original;
  QString m_senderLabel;
  bool m_senderIsSupplier = false;
  bool m_cancelled = false;
  ItemsModel* m_model = nullptr;

  QLabel* lblCustomer = nullptr;
  QLabel* rxlCustomer = nullptr;
  QLabel* lblSender = nullptr;
  QLabel* rxlSender = nullptr;
  ItemsGrid* dbgItems = nullptr;
  QLabel* rxlScores = nullptr;
  QLabel* rxlSum = nullptr;
  QLabel* rxlCount = nullptr;
  QFrame* bvlLine = nullptr;
  QPushButton* rsbDelete = nullptr;
  QPushButton* rsbSave = nullptr;
  QPushButton* rsbCancel = nullptr;
};

}  // namespace tvx
