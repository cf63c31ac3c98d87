/*
 * Builds the search window around a RichFind and turns its controls into RichFind's searches. The
 * radio buttons switch between stores and distributors, the two edits search by name and by
 * number, and the lower buttons run the sponsor, first-level and all-rows searches. Each search
 * makes RichFind emit changed; showFinder then shows the grid of the current kind, enables the
 * distributor-only buttons and puts the state line in the label. Choosing a row by the button,
 * Enter or a double-click copies its number into the finder's result and accepts the dialog.
 */
#include "participants/RichFindDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/ListModel.h"
#include "participants/RichFind.h"
#include "ui/Binding.h"
#include "ui/Buttons.h"
#include "ui/DataGrid.h"
#include "ui/DialogParts.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

// The alignment always gets AlignVCenter added, so a column given only AlignHCenter is still
// centred vertically.
ColumnDef column(const char* field, const char* title, int width, Display display = Display::Text,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  ColumnDef c;
  c.field = QLatin1String(field);
  c.title = QString::fromUtf8(title);
  c.width = width;
  c.display = display;
  c.align = align | Qt::AlignVCenter;
  return c;
}

// Makes a grid that selects whole rows, gives it a bold italic header and binds it to a ListModel
// over the list; the model is parented to the grid and goes with it.
DataGrid* makeGrid(QWidget* parent, const char* name, ListDataSet& list, QVector<ColumnDef> columns,
                   const DisplayContext& ctx) {
  auto* grid = new DataGrid(parent);
  grid->setObjectName(QLatin1String(name));
  grid->setWholeRowSelect(true);
  QFont titles = grid->horizontalHeader()->font();
  titles.setBold(true);
  titles.setItalic(true);
  grid->horizontalHeader()->setFont(titles);
  bindGrid(grid, new ListModel(list, std::move(columns), ctx, grid));
  return grid;
}

}  // namespace

RichFindDialog::RichFindDialog(RichFind& finder, QWidget* parent) : QDialog(parent), finder_(finder) {
  setObjectName(QStringLiteral("RichFindDistrFRM"));
  setWindowTitle(QStringLiteral("Поиск склада или дистрибьютора по названию/ФИО"));

  rbnStores = new QRadioButton(QStringLiteral("Искать склады"), this);
  rbnStores->setObjectName(QStringLiteral("rbnStores"));
  rbnDistrs = new QRadioButton(QStringLiteral("Искать дистрибьюторов"), this);
  rbnDistrs->setObjectName(QStringLiteral("rbnDistrs"));

  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  setHint(edtName, QStringLiteral("Введите строку, которую могут содержать фамилия,\r\n"
                                  "имя, отчество дистрибьютора или название склада"));
  edtName->installEventFilter(this);
  rsbFindByName = makeToolButton(this, "rsbFindByName",
                                 QStringLiteral("Найти склад/дистрибьютора\r\nпо названию/ФИО"), Glyph::Find);

  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  setHint(edtID, QStringLiteral("Номер склада/дистрибьютора для поиска"));
  installIdFilter(edtID, finder.idLength());
  // The edit is made wide enough for ten zeros plus 16 pixels of margin.
  edtID->setFixedWidth(edtID->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))) + 16);
  // The edit starts with whatever the normalizer makes of empty text.
  edtID->setText(finder.normalizeID(QString()));
  rsbFindByID = makeToolButton(this, "rsbFindByID",
                               QStringLiteral("Найти склад/дистрибьютора по номеру\r\n(Введите номер в поле слева)"),
                               Glyph::Find);

  rlState = new QLabel(this);
  rlState->setObjectName(QStringLiteral("rlState"));

  const DisplayContext ctx = finder.displayContext();
  // Each grid is bound to the finder's own list of its kind; only one grid is visible at a time,
  // and showFinder chooses which.
  edgStores = makeGrid(this, "edgStores", finder.storeList(),
                       {column("CUST_ID", " Номер ", 80, Display::Text, Qt::AlignHCenter),
                        column("CUST_NAME", " Название ", 330), column("CUST_TYPE", " Статус ", 160, Display::CustType),
                        column("CUST_STORE_ID", " Доверенность ", 100, Display::Text, Qt::AlignHCenter)},
                       ctx);
  edgDistrs = makeGrid(this, "edgDistrs", finder.distrList(),
                       {column("CUST_ID", " Номер ", 80), column("CUST_IS", " Спонсор ", 80),
                        column("CUST_NAME", " Фамилия, имя, отчество ", 250),
                        column("CUST_TYPE", " Статус ", 120, Display::CustType),
                        column("CUST_STORE_ID", " Доверенность ", 100)},
                       ctx);

  rsbCheck = makeDialogButton(this, "rsbCheck", QStringLiteral("Выбрать"));
  setHint(rsbCheck, QStringLiteral("Выбрать текущего дистрибьютора и выйти"));
  rsbGoToSponsor = makeDialogButton(this, "rsbGoToSponsor", QStringLiteral("К спонсору"));
  setHint(rsbGoToSponsor, QStringLiteral("Показать спонсора текущего дистрибьютора"));
  rsb1Level = makeDialogButton(this, "rsb1Level", QStringLiteral("1-й уровень"));
  setHint(rsb1Level, QStringLiteral("Показать 1-й уровень текущего дистрибьютора"));
  rsbAll = makeDialogButton(this, "rsbAll", QStringLiteral("Показать всех"));
  setHint(rsbAll, QStringLiteral("Показать всех дистрибьюторов"));

  auto* kinds = new QHBoxLayout;
  kinds->addWidget(rbnStores);
  kinds->addWidget(rbnDistrs);
  kinds->addStretch(1);
  auto* search = new QHBoxLayout;
  search->setSpacing(2);
  search->addWidget(edtName, 1);
  search->addWidget(rsbFindByName);
  search->addSpacing(8);
  search->addWidget(edtID);
  search->addWidget(rsbFindByID);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(rsbGoToSponsor);
  buttons->addWidget(rsb1Level);
  buttons->addWidget(rsbAll);
  buttons->addStretch(1);
  buttons->addWidget(rsbCheck);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  root->setSpacing(4);
  root->addLayout(kinds);
  root->addLayout(search);
  root->addWidget(rlState);
  root->addWidget(edgStores, 1);
  root->addWidget(edgDistrs, 1);
  root->addLayout(buttons);
  setMinimumSize(696, 432);
  resize(696, 432);
  // Column widths are laid out again whenever either model resets, as well as on each resize.
  for (DataGrid* grid : {edgStores, edgDistrs})
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &RichFindDialog::layOutColumns);

  connect(rbnStores, &QRadioButton::toggled, this, [this](bool on) {
    if (on) finder_.showKind(RichFind::Kind::Stores);
  });
  connect(rbnDistrs, &QRadioButton::toggled, this, [this](bool on) {
    if (on) finder_.showKind(RichFind::Kind::Distrs);
  });
  connect(rsbFindByName, &QToolButton::clicked, this, &RichFindDialog::findByName);
  connect(rsbFindByID, &QToolButton::clicked, this, &RichFindDialog::findById);
  connect(edtID, &QLineEdit::returnPressed, this, &RichFindDialog::findById);
  connect(rsbGoToSponsor, &QPushButton::clicked, this, [this] { finder_.goToSponsor(); });
  connect(rsb1Level, &QPushButton::clicked, this, [this] { finder_.firstLevel(); });
  connect(rsbAll, &QPushButton::clicked, this, [this] { finder_.showAll(); });
  connect(rsbCheck, &QPushButton::clicked, this, &RichFindDialog::chooseCurrent);
  // Enter on a row or a double-click chooses it, as "Выбрать" does
  connect(edgStores, &DataGrid::rowActivated, this, &RichFindDialog::chooseCurrent);
  connect(edgDistrs, &DataGrid::rowActivated, this, &RichFindDialog::chooseCurrent);
  connect(&finder_, &RichFind::changed, this, &RichFindDialog::showFinder);

  // the mode decides where the search starts and whether the other kind may be searched
  const QSignalBlocker storesQuiet(rbnStores);
  // Blocking toggled keeps setChecked below from starting a search. Mode 0 then runs showAll
  // itself, while the other modes show the distributors with no search run until the user starts
  // one.
  const QSignalBlocker distrsQuiet(rbnDistrs);
  // Mode 0 allows stores only, mode 1 allows distributors only with the stores button disabled,
  // and any other mode allows both.
  if (finder.mode() == 0) {
    rbnStores->setChecked(true);
    rbnDistrs->setEnabled(false);
    finder_.showAll();
  } else {
    rbnDistrs->setChecked(true);
    rbnStores->setEnabled(finder.mode() != 1);
  }
  // This is called directly because in modes other than 0 no search has emitted changed yet.
  showFinder();
}

void RichFindDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the name edit only on the first show, not when the dialog is shown again.
  if (shown_) return;
  shown_ = true;
  edtName->setFocus();
}

void RichFindDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layOutColumns();
}

void RichFindDialog::layOutColumns() {
  // At widths above 840 pixels the columns are also fitted to their contents after the defined
  // widths are applied.
  const bool wide = width() > 840;
  for (DataGrid* grid : {edgStores, edgDistrs}) {
    if (auto* model = qobject_cast<const ListModel*>(grid->model())) applyColumns(grid, model);
    if (wide) fitColumnsToContents(grid);
  }
}

bool RichFindDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the name edit runs the name search and is consumed, so the key goes no further.
  if (watched == edtName && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      findByName();
      return true;
    }
    // an apostrophe typed becomes a blank
    if (key->text() == QLatin1String("'")) {
      edtName->insert(QStringLiteral(" "));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The dialog is accepted even with no current row; the finder's result then keeps its earlier
// value.
void RichFindDialog::chooseCurrent() {
  finder_.choose();
  accept();
}

void RichFindDialog::findByName() { finder_.findByName(edtName->text()); }

void RichFindDialog::findById() {
  // The edit is first rewritten with the normalized number, so the field shows the form that is
  // searched for, and the state line quotes this rewritten text.
  edtID->setText(finder_.normalizeID(edtID->text()));
  finder_.findById(edtID->text());
}

void RichFindDialog::showFinder() {
  // Only the current kind's grid is visible, and the sponsor and first-level buttons are enabled
  // only for distributors; the state line is set as both the label text and its tooltip.
  const bool stores = finder_.kind() == RichFind::Kind::Stores;
  edgStores->setVisible(stores);
  edgDistrs->setVisible(!stores);
  rsbGoToSponsor->setEnabled(!stores);
  rsb1Level->setEnabled(!stores);
  rlState->setText(finder_.stateLine());
  rlState->setToolTip(finder_.stateLine());
}

}  // namespace tvx
