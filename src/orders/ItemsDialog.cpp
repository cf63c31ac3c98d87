/*
 * Edits the lines of one order in a grid over ItemsModel and checks them before they are saved.
 * ItemsDelegate gives each editable column its editor, and ItemsGrid turns Enter, Down and Delete
 * into calls back into the dialog. The dialog listens to the model's change signals to redraw the
 * totals, and to its queued refusal signals to show messages through the seam. Save posts any open
 * edit, drops rows without an article, re-reads the stock and asks before accepting oversold or
 * non-positive quantities. Cancel asks when the lines differ from those given, and after it
 * lines() hands back the original lines.
 */
#include "orders/ItemsDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <limits>

#include "ui/DialogParts.h"

namespace tvx {

namespace {

// Height of a grid row and of each label; resizeEvent also uses it to size the grid's title so
// that whole rows fill the grid.
constexpr int kRowHeight = 17;
// Largest absolute quantity a line accepts; larger typed values are reported through
// quantityTooLarge and not written.
constexpr int kQtyLimit = 999999;
// Range of the spin box itself, kept wider than kQtyLimit so that an oversized number reaches
// setModelData instead of being clamped silently.
constexpr int kQtyTypingLimit = 999999999;
constexpr int kButtonWidth = 145;
constexpr int kButtonHeight = 30;
// Firebird's code for a duplicate key: the same article twice in one order.
constexpr int kDuplicateKeyCode = 335544665;
// Firebird's code for a foreign key violation: an article that is not among the goods.
constexpr int kForeignKeyCode = 335544466;

// Editors of the three editable columns: the article (typed or picked from the look-up's
// articles), the name (picked from the look-up's names; it sets the article) and the quantity.
class ItemsDelegate : public QStyledItemDelegate {
 public:
  // The model is held by reference; it is asked for the goods list each time an article or name
  // editor opens.
  ItemsDelegate(const ItemsModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

  // Told about a quantity outside the field's range; the line keeps the quantity it had.
  std::function<void(qint64 typed)> quantityTooLarge;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // createEditor is const, but the activated handlers must emit commitData on this delegate, so
    // a non-const pointer is taken.
    auto* self = const_cast<ItemsDelegate*>(this);
    switch (index.column()) {
      case ItemsModel::ColArticle: {
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("edtArticle"));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);  // a typed article stays as typed, never completed to a longer one
        // Only non-negative whole numbers up to the int maximum can be typed as an article.
        c->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), c));
        for (const GoodChoice& g : m_model.goods()) c->addItem(QString::number(g.article), g.article);
        // Picking an entry from the list commits it at once, without waiting for the editor to
        // close.
        connect(c, &QComboBox::activated, self, [self, c] { emit self->commitData(c); });
        return c;
      }
      case ItemsModel::ColName: {
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("cbxName"));
        // Each name carries its article as item data, so choosing a name writes an article to the
        // model.
        for (const GoodChoice& g : m_model.goods()) c->addItem(g.name, g.article);
        connect(c, &QComboBox::activated, self, [self, c] { emit self->commitData(c); });
        return c;
      }
      case ItemsModel::ColQty: {
        auto* s = new QSpinBox(parent);
        s->setObjectName(QStringLiteral("rseQty"));
        // wide enough to take what is typed, so that a quantity too large is refused, not cut
        s->setRange(-kQtyTypingLimit, kQtyTypingLimit);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return s;
      }
      default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Every column reads the row's article; the name editor finds its entry by that article and
    // not by the name text.
    const QVariant article = index.model()->data(index.siblingAtColumn(ItemsModel::ColArticle), Qt::EditRole);
    switch (index.column()) {
      case ItemsModel::ColArticle:
        static_cast<QComboBox*>(editor)->setEditText(article.isValid() ? article.toString() : QString());
        return;
      case ItemsModel::ColName: {
        auto* c = static_cast<QComboBox*>(editor);
        // A row without an article shows no selected name (index -1).
        c->setCurrentIndex(article.isValid() ? c->findData(article.toInt()) : -1);
        return;
      }
      case ItemsModel::ColQty:
        static_cast<QSpinBox*>(editor)->setValue(index.model()->data(index, Qt::EditRole).toInt());
        return;
      default:
        QStyledItemDelegate::setEditorData(editor, index);
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    switch (index.column()) {
      case ItemsModel::ColArticle:
        // The text goes to the model exactly as typed; whether it is accepted is left to the
        // model's setData.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
        return;
      case ItemsModel::ColName: {
        auto* c = static_cast<QComboBox*>(editor);
        // When nothing is chosen, the line keeps the article it had.
        if (c->currentIndex() >= 0) model->setData(index, c->currentData());
        return;
      }
      case ItemsModel::ColQty: {
        auto* s = static_cast<QSpinBox*>(editor);
        // Text still being typed is turned into the spin box's value before it is read.
        s->interpretText();
        // Example: 1000000 typed gives an absolute value above 999999, so the callback fires and
        // the model keeps the old quantity; -1000000 is refused the same way.
        if (std::abs(s->value()) > kQtyLimit) {
          if (quantityTooLarge) quantityTooLarge(s->value());
          return;
        }
        model->setData(index, s->value());
        return;
      }
      default:
        QStyledItemDelegate::setModelData(editor, model, index);
    }
  }

 private:
  const ItemsModel& m_model;
};

}  // namespace

// The grid: Enter moves as the dialog says, Down on the last row appends a row, Delete or
// Ctrl+Delete removes the current line, and an open
// editor can be posted from outside (Save by F5 leaves the focus where it is).
class ItemsGrid : public QTableView {
 public:
  using QTableView::QTableView;

  std::function<void()> onEnter;
  std::function<void()> onAppend;
  std::function<void()> onDelete;

  // Commits the editor open on the current cell and closes it with NoHint, so the grid does not
  // move after the commit.
  void postEdit() {
    if (QWidget* editor = indexWidget(currentIndex())) {
      commitData(editor);
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The keypad flag is removed so keypad Enter, Delete and Down count as plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = !mods;
    // Delete or Ctrl+Delete outside an editor removes the line (after the question).
    if (state() != EditingState && event->key() == Qt::Key_Delete && (plain || mods == Qt::ControlModifier) &&
        onDelete) {
      onDelete();
      event->accept();
      return;
    }
    if (state() != EditingState && plain) {
      if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
        onEnter();
        event->accept();
        return;
      }
      // Down on the last row asks the dialog to append instead of doing nothing.
      if (event->key() == Qt::Key_Down && model() && currentIndex().row() == model()->rowCount() - 1 && onAppend) {
        onAppend();
        event->accept();
        return;
      }
    }
    QTableView::keyPressEvent(event);
  }

  // Enter in an editor ends the edit with SubmitModelCache; the grid then moves on.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // SubmitModelCache is passed on as NoHint so the base view does not move the cursor itself;
    // onEnter then moves it by the dialog's rule.
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
    if (enter && onEnter) onEnter();
  }
};

ItemsDialog::ItemsDialog(const QString& caption, const ItemsContext& ctx, const QVector<ItemLine>& lines,
                             Seam& seam, QWidget* parent)
    : QDialog(parent),
      m_caption(caption),
      m_seam(seam),
      m_original(lines),
      m_senderLabel(ctx.senderLabel),
      m_senderIsSupplier(ctx.senderIsSupplier) {
  setObjectName(QStringLiteral("EditItemsFRM"));
  setWindowTitle(caption);

  m_model = new ItemsModel(ctx, lines, this);
  // The grid never opens empty: one blank row is ready for the first article.
  if (m_model->rowCount() == 0) m_model->appendRow();

  const auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  lblCustomer = label("lblCustomer", QStringLiteral("Покупатель:"));
  rxlCustomer = label("rxlCustomer", ctx.customerLabel);
  lblSender = label("lblSender", QStringLiteral("Поставщик:"));
  rxlSender = label("rxlSender", ctx.senderLabel);

  dbgItems = new ItemsGrid(this);
  dbgItems->setObjectName(QStringLiteral("dbgItems"));
  dbgItems->setModel(m_model);
  auto* delegate = new ItemsDelegate(*m_model, dbgItems);
  // Queued, so the message box opens only after the editor has closed and the line shows its kept
  // quantity.
  delegate->quantityTooLarge = [this](qint64 typed) {
    // shown once the editor has closed
    QMetaObject::invokeMethod(
        this,
        [this, typed] {
          m_seam.showMessage(m_caption,
                             QStringLiteral("Указано слишком большое количество продукции: ") + QString::number(typed) +
                                 QStringLiteral("!\rКоличество не может быть больше ") + QString::number(kQtyLimit) +
                                 QStringLiteral("."),
                             kMsgInfo);
        },
        Qt::QueuedConnection);
  };
  dbgItems->setItemDelegate(delegate);
  dbgItems->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgItems->setSelectionBehavior(QAbstractItemView::SelectItems);
  dbgItems->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  dbgItems->setTabKeyNavigation(true);
  dbgItems->verticalHeader()->hide();
  dbgItems->verticalHeader()->setMinimumSectionSize(kRowHeight);
  dbgItems->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // One width per model column, eight in all, in column order.
  const int widths[ItemsModel::ColumnCount] = {60, 170, 50, 50, 60, 75, 65, 80};
  for (int c = 0; c < ItemsModel::ColumnCount; ++c) dbgItems->setColumnWidth(c, widths[c]);
  // The name takes what a wider window gives.
  dbgItems->horizontalHeader()->setSectionResizeMode(ItemsModel::ColName, QHeaderView::Stretch);
  dbgItems->onEnter = [this] { moveOnEnter(); };
  dbgItems->onAppend = [this] { appendAtEnd(); };
  dbgItems->onDelete = [this] { deleteLine(); };

  rxlScores = label("rxlScores", QString());
  rxlSum = label("rxlSum", QString());
  rxlCount = label("rxlCount", QString());
  bvlLine = new QFrame(this);
  bvlLine->setObjectName(QStringLiteral("bvlLine"));
  bvlLine->setFrameShape(QFrame::HLine);
  bvlLine->setFrameShadow(QFrame::Sunken);

  rsbDelete = makeDialogButton(this, "rsbDelete", QStringLiteral("Удалить"));
  rsbDelete->setToolTip(QStringLiteral("Удалить текущую запись"));
  rsbSave = makeDialogButton(this, "rsbSave", QStringLiteral("Сохранить"));
  rsbSave->setToolTip(QStringLiteral("Сохранить сделанные изменения (F5)"));
  rsbCancel = makeDialogButton(this, "rsbCancel", QStringLiteral("Отмена"));
  rsbCancel->setToolTip(QStringLiteral("Не сохранять сделанные изменения"));

  connect(rsbDelete, &QPushButton::clicked, this, &ItemsDialog::deleteLine);
  connect(rsbSave, &QPushButton::clicked, this, &ItemsDialog::save);
  connect(rsbCancel, &QPushButton::clicked, this, &ItemsDialog::reject);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(f5, &QShortcut::activated, this, &ItemsDialog::save);

  connect(m_model, &QAbstractItemModel::dataChanged, this, &ItemsDialog::updateTotals);
  connect(m_model, &QAbstractItemModel::rowsInserted, this, &ItemsDialog::updateTotals);
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ItemsDialog::updateTotals);
  connect(m_model, &QAbstractItemModel::modelReset, this, &ItemsDialog::updateTotals);
  // The message waits until the editor has finished closing.
  connect(m_model, &ItemsModel::articleRefused, this, &ItemsDialog::refuseArticle, Qt::QueuedConnection);
  // Queued for the same reason as articleRefused.
  connect(m_model, &ItemsModel::articleMissing, this, &ItemsDialog::refuseMissingArticle, Qt::QueuedConnection);
  connect(m_model, &ItemsModel::articleNotOffered, this, &ItemsDialog::tellNotOffered, Qt::QueuedConnection);

  resize(632, 432);
  setMinimumSize(632, 432);
  updateTotals();
  selectCell(0, ItemsModel::ColArticle);
  dbgItems->setFocus();
}

QTableView* ItemsDialog::grid() const { return dbgItems; }

// After a cancel the caller gets back the lines the dialog was opened with, whatever was edited.
QVector<ItemLine> ItemsDialog::lines() const { return m_cancelled ? m_original : m_model->lines(); }

void ItemsDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width();
  const int h = height();
  lblCustomer->setGeometry(8, 8, 90, kRowHeight);
  rxlCustomer->setGeometry(100, 8, w - 108, kRowHeight);
  lblSender->setGeometry(8, 28, 90, kRowHeight);
  rxlSender->setGeometry(100, 28, w - 108, kRowHeight);
  // The grid runs from y = 50 down to 86 pixels above the bottom, which leaves room for the
  // totals, the line and the buttons.
  const int gridHeight = h - 50 - 86;
  dbgItems->setGeometry(8, 50, w - 16, gridHeight);
  // The title takes what is left over, so that the rows fill the grid exactly; when that is
  // too low for the text one row's height more goes to it.
  int title = ((gridHeight - 36) % kRowHeight + kRowHeight) % kRowHeight + 11;
  if (title < dbgItems->horizontalHeader()->fontMetrics().height() + 2) title += kRowHeight;
  dbgItems->horizontalHeader()->setFixedHeight(title);
  const int totalsTop = h - 80;
  rxlScores->setGeometry(8, totalsTop, 200, kRowHeight);
  rxlSum->setGeometry(216, totalsTop, 200, kRowHeight);
  rxlCount->setGeometry(424, totalsTop, w - 432, kRowHeight);
  bvlLine->setGeometry(8, h - 56, w - 15, 2);
  const int buttonsTop = h - 46;
  rsbDelete->setGeometry(8, buttonsTop, kButtonWidth, kButtonHeight);
  rsbSave->setGeometry(w - 304, buttonsTop, kButtonWidth, kButtonHeight);
  rsbCancel->setGeometry(w - 152, buttonsTop, kButtonWidth, kButtonHeight);
}

void ItemsDialog::updateTotals() {
  QString scores, sum;
  try {
    const ItemTotals t = m_model->totals();
    // Figures are formatted with two decimals in the current locale.
    scores = t.scores.toString(2, QLocale());
    sum = t.sum.toString(2, QLocale());
  } catch (const DecimalError&) {
    // beyond the decimal range: no figure rather than a wrong one
  }
  // Only rows with an article are counted, so a blank row being entered does not add to the count.
  int count = 0;
  for (int r = 0; r < m_model->rowCount(); ++r)
    if (m_model->hasArticle(r)) ++count;
  rxlScores->setText(QStringLiteral("Всего баллов: ") + scores);
  rxlSum->setText(QStringLiteral("Сумма: ") + sum);
  rxlCount->setText(QStringLiteral("Количество записей: ") + QString::number(count));
}

void ItemsDialog::selectCell(int row, int column) {
  if (row < 0 || row >= m_model->rowCount()) return;
  dbgItems->setCurrentIndex(m_model->index(row, column));
}

void ItemsDialog::appendAtEnd() {
  const int last = m_model->rowCount() - 1;
  // A row still without an article is the one being entered: no second empty row.
  const int row = last >= 0 && !m_model->hasArticle(last) ? last : m_model->appendRow();
  selectCell(row, ItemsModel::ColArticle);
}

void ItemsDialog::moveOnEnter() {
  const QModelIndex cur = dbgItems->currentIndex();
  if (!cur.isValid()) {
    appendAtEnd();
    return;
  }
  // Enter on a column before the quantity moves one cell right. From the quantity column or later
  // it goes to the next row's article, or appends a row at the end.
  if (cur.column() < ItemsModel::ColQty) {
    selectCell(cur.row(), cur.column() + 1);
    return;
  }
  if (cur.row() + 1 < m_model->rowCount())
    selectCell(cur.row() + 1, ItemsModel::ColArticle);
  else
    appendAtEnd();
}

// Refusals are shown in the form of a database error, with an error number and a quoted message.
void ItemsDialog::postingError(int code, const QString& message) {
  m_seam.showMessage(m_caption,
                     QStringLiteral("Сохранение изменений. Номер ошибки: ") + QString::number(code) +
                         QStringLiteral(", Сообщение: \"") + message + QLatin1Char('"'),
                     kMsgInfo);
}

void ItemsDialog::refuseArticle(int row, int article) {
  Q_UNUSED(row);
  // A second line with the same article is reported under the duplicate-key code, naming the
  // article.
  postingError(kDuplicateKeyCode,
               QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint on table TEMP_ITEMS, ITEM_ARTICLE = ") +
                   QString::number(article));
}

void ItemsDialog::refuseMissingArticle(int row, int article) {
  Q_UNUSED(row);
  postingError(kForeignKeyCode, QStringLiteral("Продукция с артикулом ") + QString::number(article) +
                                    QStringLiteral(" отсутствует в прайс-листе"));
}

void ItemsDialog::tellNotOffered(int row, int article) {
  Q_UNUSED(row);
  const QString a = QString::number(article);
  // The text depends on the sender: a supplier lacks a price for the article, while any other
  // sender lacks the article in its stock.
  m_seam.showMessage(m_caption,
                     m_senderIsSupplier
                         ? QStringLiteral("Для продукции с артикулом ") + a +
                               QStringLiteral(" не задана цена в категории цен заказа.")
                         : QStringLiteral("Продукции с артикулом ") + a + QStringLiteral(" нет на складе ") +
                               m_senderLabel +
                               QStringLiteral(".\rПродукция поступает на склад с заказом от поставщика (склада типа "
                                              "\"Поставщик\")."),
                     kMsgInfo);
}

void ItemsDialog::deleteLine() {
  // The open edit is posted first, so the row being typed is the one judged.
  dbgItems->postEdit();
  const int row = dbgItems->currentIndex().row();
  // A row without an article is not deleted and no question is asked.
  if (!m_model->hasArticle(row)) return;
  if (m_seam.showMessage(m_caption, QStringLiteral("Удалить текущую запись?"), kMsgQuestion) != mrYes) return;
  m_model->removeLine(row);
  // The grid always keeps one row, blank when the last line has been removed.
  if (m_model->rowCount() == 0) m_model->appendRow();
  // The cursor stays on the same row index, or on the new last row when the removed line was at
  // the end.
  selectCell(std::min(row, m_model->rowCount() - 1), ItemsModel::ColArticle);
}

bool ItemsDialog::confirmed(const QString& text) {
  return m_seam.showMessage(m_caption, text + QLatin1Char('\r') + QStringLiteral("Сохранить не смотря на это?"),
                            kMsgQuestion) == mrYes;
}

QString ItemsDialog::oversoldLines() const {
  QString text;
  for (int row = 0; row < m_model->rowCount(); ++row) {
    const std::optional<int> balance = m_model->balance(row);
    // Only lines with a known, negative balance are listed.
    if (!balance || *balance >= 0) continue;
    const ItemLine l = m_model->line(row);
    const GoodChoice* good = m_model->good(l.article);
    text += QStringLiteral("\rАртикул ") + QString::number(l.article);
    if (good) text += QStringLiteral(" \"") + good->name + QLatin1Char('"');
    // The balance already takes off the ordered quantity, so the stock is balance + qty. Example:
    // 10 ordered with a balance of -3 reads as 7 in stock and 3 missing.
    text += QStringLiteral(": заказано ") + QString::number(l.qty) + QStringLiteral(", на складе ") +
            QString::number(*balance + l.qty) + QStringLiteral(", не хватает ") + QString::number(-*balance) +
            QLatin1Char('.');
  }
  return text;
}

void ItemsDialog::save() {
  // Post what is being typed; a row that never got an article is dropped, not posted.
  dbgItems->postEdit();
  m_model->dropEmptyRows();
  // The stock as it stands now.
  m_model->refreshBalances();

  // Checks rows in order and stops at the first problem. A confirmed answer breaks out of the loop
  // and saves without checking the remaining rows; a refused answer puts the cursor on the
  // offending cell and keeps the dialog open.
  for (int row = 0; row < m_model->rowCount(); ++row) {
    const std::optional<int> balance = m_model->balance(row);
    if (balance && *balance < 0) {
      // The question lists every oversold line, not only the row that was found.
      if (confirmed(QStringLiteral("Внимание! Пересписание продукции!") + oversoldLines())) break;
      selectCell(row, ItemsModel::ColArticle);
      dbgItems->setFocus();
      return;
    }
    if (m_model->line(row).qty <= 0) {
      if (confirmed(QStringLiteral("Внимание! Указано неправильное количество продукции!"))) break;
      selectCell(row, ItemsModel::ColQty);
      dbgItems->setFocus();
      return;
    }
  }
  accept();
}

void ItemsDialog::reject() {
  // The question is asked only when the lines differ from those given; any answer other than Yes
  // keeps the dialog open.
  if (m_model->lines() != m_original &&
      m_seam.showMessage(m_caption, QStringLiteral("Детализация заказа изменена.\rЗакрыть без сохранения изменений?"),
                         kMsgQuestion) != mrYes)
    return;
  // Makes lines() return the original lines.
  m_cancelled = true;
  QDialog::reject();
}

}  // namespace tvx
