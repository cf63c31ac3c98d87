/*
 * Runs a find dialog over a QTableView: the user types a text, picks every visible column or one
 * of them, and sets case matching. find() walks the rows from the grid's current row forwards or
 * backwards and compares each cell's text as the grid's delegate would show it. It then wraps
 * round to the other end, so the current row is tested last. Models that load rows in parts are
 * asked for more as the walk reaches their end, and a ListModel also for rows before those it
 * holds. A hit becomes the grid's current cell and is scrolled into view; a miss goes to the
 * replaceable showMessage hook.
 */
#include "ui/GridSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/MessageDialog.h"
#include "data/ListModel.h"
#include "data/Seam.h"

namespace tvx {

namespace {

const QString kCaption = QStringLiteral("Поиск");

// Not auto-default, so focusing a button does not make it take Enter from the Find-next button set
// as default.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  b->setToolTip(hint);
  b->setAccessibleDescription(hint);
  return b;
}

}  // namespace

// Without a parent the grid becomes the dialog's parent, so the grid's window owns it.
GridSearch::GridSearch(QTableView* grid, QWidget* parent) : QDialog(parent ? parent : grid), grid_(grid) {
  setWindowTitle(kCaption);
  setModal(true);

  edtText_ = new QLineEdit(this);
  edtText_->setObjectName(QStringLiteral("edtText"));
  auto* lblText = new QLabel(QStringLiteral("Искать:"), this);
  lblText->setBuddy(edtText_);
  edtText_->setToolTip(QStringLiteral("Текст, который нужно найти"));
  edtText_->setAccessibleName(QStringLiteral("Искать:"));

  cbxColumn_ = new QComboBox(this);
  cbxColumn_->setObjectName(QStringLiteral("cbxColumn"));
  auto* lblColumn = new QLabel(QStringLiteral("В столбце:"), this);
  lblColumn->setBuddy(cbxColumn_);
  cbxColumn_->setAccessibleName(QStringLiteral("В столбце:"));
  // Entry 0 searches every listed column; entry i after it stands for columns_[i - 1].
  cbxColumn_->addItem(QStringLiteral("Во всех столбцах"));
  if (QAbstractItemModel* m = grid_->model()) {
    const QHeaderView* header = grid_->horizontalHeader();
    // Columns are listed in on-screen order, by visual index, with hidden ones left out, so the
    // list and columns_ follow what the user sees.
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (logical < 0 || grid_->isColumnHidden(logical)) continue;
      cbxColumn_->addItem(m->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString().trimmed());
      columns_.append(logical);
    }
  }

  chbCase_ = new QCheckBox(QStringLiteral("С учетом регистра"), this);
  chbCase_->setObjectName(QStringLiteral("chbCase"));
  chbCase_->setToolTip(QStringLiteral("Различать прописные и строчные буквы"));

  btnNext_ = makeButton(this, "btnFindNext", QStringLiteral("Найти далее"),
                        QStringLiteral("Найти следующую строку, содержащую текст"));
  btnPrior_ = makeButton(this, "btnFindPrior", QStringLiteral("Найти ранее"),
                         QStringLiteral("Найти предыдущую строку, содержащую текст"));
  btnClose_ = makeButton(this, "btnClose", QStringLiteral("Закрыть"), QStringLiteral("Закрыть окно поиска"));
  // Enter in the text field searches onwards.
  btnNext_->setDefault(true);

  auto* fields = new QGridLayout;
  fields->addWidget(lblText, 0, 0);
  fields->addWidget(edtText_, 0, 1);
  fields->addWidget(lblColumn, 1, 0);
  fields->addWidget(cbxColumn_, 1, 1);
  fields->addWidget(chbCase_, 2, 1);
  fields->setColumnStretch(1, 1);
  fields->setRowStretch(3, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnNext_);
  buttons->addWidget(btnPrior_);
  buttons->addWidget(btnClose_);
  buttons->addStretch(1);
  auto* outer = new QHBoxLayout(this);
  outer->addLayout(fields, 1);
  outer->addLayout(buttons);
  edtText_->setMinimumWidth(240);

  connect(edtText_, &QLineEdit::textChanged, this, &GridSearch::updateButtons);
  connect(btnNext_, &QPushButton::clicked, this, [this] { find(true); });
  connect(btnPrior_, &QPushButton::clicked, this, [this] { find(false); });
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
  // Called once here so both find buttons start disabled while the text is empty.
  updateButtons();

  // find() shows its not-found message only through this hook, which can be replaced or emptied.
  showMessage = [this](const QString& caption, const QString& text) { showMessageDlg(caption, text, mbOk, this); };
}

QString GridSearch::text() const { return edtText_->text(); }

void GridSearch::setText(const QString& text) {
  edtText_->setText(text);
  edtText_->selectAll();
}

bool GridSearch::caseSensitive() const { return chbCase_->isChecked(); }
void GridSearch::setCaseSensitive(bool on) { chbCase_->setChecked(on); }

int GridSearch::column() const {
  const int i = cbxColumn_->currentIndex();
  // With columns_ holding logical columns {2, 0}, entry 2 gives 0, while entry 0 gives -1, meaning
  // all columns.
  return i >= 1 && i <= columns_.size() ? columns_[i - 1] : -1;
}

void GridSearch::updateButtons() {
  const bool any = !edtText_->text().isEmpty();
  btnNext_->setEnabled(any);
  btnPrior_->setEnabled(any);
}

// Tests the chosen column, or every listed column in on-screen order, and stops at the first cell
// whose shown text contains the search text; that cell's column goes to *hitColumn, which must not
// be null.
bool GridSearch::rowMatches(int row, int* hitColumn) const {
  QAbstractItemModel* m = grid_->model();
  const QModelIndex root = grid_->rootIndex();
  const Qt::CaseSensitivity cs = caseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const int only = column();
  const QVector<int> cols = only >= 0 ? QVector<int>{only} : columns_;
  for (int col : cols) {
    const QModelIndex index = m->index(row, col, root);
    const QVariant value = index.data(Qt::DisplayRole);
    // The text as the grid shows it (numbers and dates in the grid's locale).
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(grid_->itemDelegateForIndex(index));
    // Without a QStyledItemDelegate the plain text of the display value is compared.
    const QString shown = delegate ? delegate->displayText(value, grid_->locale()) : value.toString();
    if (shown.contains(text(), cs)) {
      *hitColumn = col;
      return true;
    }
  }
  return false;
}

bool GridSearch::find(bool forward) {
  QAbstractItemModel* m = grid_->model();
  // Nothing is searched without a model or with an empty text, and no message is shown then.
  if (!m || text().isEmpty()) return false;
  const QModelIndex root = grid_->rootIndex();
  const QModelIndex current = grid_->currentIndex();
  // Reads the next batch of a list that is fetched in parts; false when nothing more came.
  auto fetchMore = [&] {
    if (!m->canFetchMore(root)) return false;
    const int before = m->rowCount(root);
    m->fetchMore(root);
    return m->rowCount(root) > before;
  };

  // Rows above the first one shown (a list shown from the middle) take part in the search too.
  int start = current.isValid() ? current.row() : -1;
  // Each batch added at the top pushes the current row down, so start moves by the count added to
  // keep pointing at the same row; the loop ends when the model can fetch no more before or adds
  // nothing.
  auto fetchAbove = [&] {
    auto* list = qobject_cast<ListModel*>(m);
    if (!list) return;
    while (list->canFetchBefore()) {
      const int added = list->fetchBefore();
      if (added <= 0) break;
      if (start >= 0) start += added;
    }
  };

  int hitRow = -1;
  int hitColumn = -1;
  if (forward) {
    // Rows past the end are fetched as the walk reaches them; e.g. with current row 4 of 10
    // loaded, rows 5 to 9 are tested, then the next batch, until a match or until fetching adds
    // nothing.
    for (int r = start + 1;; ++r) {
      if (r >= m->rowCount(root) && !fetchMore()) break;
      if (rowMatches(r, &hitColumn)) {
        hitRow = r;
        break;
      }
    }
    // Round from the top, the current row last.
    if (hitRow < 0) fetchAbove();
    // Rows 0 up to start are tested, the current row last; with no current row start is -1, the
    // first loop already covered the whole list, and this one tests nothing.
    for (int r = 0; hitRow < 0 && r <= start && r < m->rowCount(root); ++r) {
      if (rowMatches(r, &hitColumn)) hitRow = r;
    }
  } else {
    // Rows above the first loaded one are fetched first, so the walk upwards goes on to the list's
    // true top.
    fetchAbove();
    for (int r = start - 1; r >= 0; --r) {
      if (rowMatches(r, &hitColumn)) {
        hitRow = r;
        break;
      }
    }
    if (hitRow < 0) {
      // Round from the bottom, which means reading the whole list first.
      while (fetchMore()) {
      }
      // Down to max(start, 0), so the current row is again tested last; with no current row the
      // whole list is searched from the bottom.
      for (int r = m->rowCount(root) - 1; r >= qMax(start, 0); --r) {
        if (rowMatches(r, &hitColumn)) {
          hitRow = r;
          break;
        }
      }
    }
  }

  if (hitRow < 0) {
    if (showMessage) showMessage(kCaption, QStringLiteral("Текст не найден!"));
    return false;
  }
  // The index names the matching cell, not only its row, so that cell becomes current.
  const QModelIndex hit = m->index(hitRow, hitColumn, root);
  grid_->setCurrentIndex(hit);
  grid_->scrollTo(hit);
  return true;
}

}  // namespace tvx
