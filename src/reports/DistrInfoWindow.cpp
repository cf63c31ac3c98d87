/*
 * Lays out the distributor panel on ReportWindow's selection panel and ties its buttons to
 * DistrInfoReport. The select, print and export buttons are cut off from their handlers on this
 * window and rewired. Select builds the tree; print and export read the filter fields and write
 * the filtered tree, and both stay disabled until a build succeeds. Each computation runs on the
 * calling thread. repaintNow pumps events so that labels and progress can paint, and busy_ turns
 * away the clicks and the closing that this pumping delivers.
 */
#include "reports/DistrInfoWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/Binding.h"
#include "ui/CaptionBar.h"
#include "ui/DataGrid.h"
#include "ui/DecimalSpinEdit.h"

namespace tvx {

namespace {

const QString kTreeTitle = QStringLiteral("\"Дерево\" дистрибьютора");
const QString kProgress = QStringLiteral("Формирование \"дерева\" - обработано ");
const QString kWait = QStringLiteral("Подождите, идет расчет...");
const QString kFailed = QStringLiteral("Произошла ошибка!");

// Value labels can be selected with the mouse so that a number can be copied.
QLabel* valueLabel(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// autoDefault is off, so the button does not become the dialog's default button when it takes
// focus.
QPushButton* calcButton(QWidget* parent, const char* name, const QString& hint) {
  auto* b = new QPushButton(QStringLiteral("Расчитать"), parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

DistrInfoWindow::DistrInfoWindow(DistrInfoReport& report, QWidget* parent)
    : ReportWindow(report, "DistrInfoFRM", Options{QSize(632, 432), 17, 11, false, true}, parent), report_(report) {
  const DistrInfoInputs& in = report.inputs();
  QWidget* panel = selectionPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 6, 8, 4);
  grid->setVerticalSpacing(4);
  grid->addWidget(new QLabel(QStringLiteral("Номер:"), panel), 0, 0);
  grid->addWidget(valueLabel(panel, "lblID", in.id), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Спонсор:"), panel), 0, 2);
  grid->addWidget(valueLabel(panel, "lblIS", in.sponsorId), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Фамилия, имя, отчество:"), panel), 1, 0);
  grid->addWidget(valueLabel(panel, "lblName", in.name), 1, 1, 1, 4);

  grid->addWidget(new QLabel(QStringLiteral("Баллы:"), panel), 2, 0);
  lblSumScores_ = valueLabel(panel, "lblSumScores");
  grid->addWidget(lblSumScores_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Сумма закупок:"), panel), 2, 2);
  lblSumPrices_ = valueLabel(panel, "lblSumPrices");
  grid->addWidget(lblSumPrices_, 2, 3);
  QPushButton* calcPv = calcButton(panel, "btnCalcPV", QStringLiteral("Расчитать сумму баллов и сумму закупок"));
  grid->addWidget(calcPv, 2, 4);

  grid->addWidget(new QLabel(QStringLiteral("Количество активных дистрибьюторов (в 1-ом уровне):"), panel), 3, 0, 1, 3);
  lblActive_ = valueLabel(panel, "lblActive");
  grid->addWidget(lblActive_, 3, 3);
  QPushButton* calcActive = calcButton(panel, "btnCalcActive", QStringLiteral("Расчитать количество активных веток"));
  grid->addWidget(calcActive, 3, 4);

  grid->addWidget(new QLabel(QStringLiteral("Только по уровень (включительно):"), panel), 4, 0, 1, 2);
  // The field starts at kAllLevels. The validator admits zero to three digits, so the largest
  // entry, 999, means every level, and the field may be left empty.
  edtLevel_ = new QLineEdit(QString::number(DistrInfoReport::kAllLevels), panel);
  edtLevel_->setObjectName(QStringLiteral("edtLevel"));
  edtLevel_->setMaxLength(3);
  edtLevel_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edtLevel_));
  grid->addWidget(edtLevel_, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("Личный объем (>=):"), panel), 4, 3);
  edtPV_ = new DecimalSpinEdit(panel);
  edtPV_->setObjectName(QStringLiteral("edtPV"));
  edtPV_->setRange(Decimal(), Decimal::fromUnits(1000000000, 0));
  edtPV_->setValue(Decimal());
  grid->addWidget(edtPV_, 4, 4);

  caption_ = new CaptionBar(kTreeTitle, panel);
  caption_->setObjectName(QStringLiteral("pnlTreeCaption"));
  const Core& core = report.core();
  // The caption bar keeps its own colours unless core's caption colour is valid.
  if (core.captionColor.isValid()) caption_->setColors(core.captionColor, core.captionFontColor, core.captionShadowColor);
  grid->addWidget(caption_, 5, 0, 1, 5);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // "Выбрать" builds the tree; "Печать" and "Экспорт" write the filtered tree once it is built
  for (QPushButton* b : {selectButton(), printButton(), exportButton()}) disconnect(b, nullptr, this, nullptr);
  connect(selectButton(), &QPushButton::clicked, this, &DistrInfoWindow::buildTree);
  connect(printButton(), &QPushButton::clicked, this, &DistrInfoWindow::printTree);
  connect(exportButton(), &QPushButton::clicked, this, &DistrInfoWindow::exportTree);
  connect(calcPv, &QPushButton::clicked, this, &DistrInfoWindow::calcPersonalVolume);
  connect(calcActive, &QPushButton::clicked, this, &DistrInfoWindow::calcActiveFirstLevel);
  // Print and export wait for a built tree.
  printButton()->setEnabled(false);
  exportButton()->setEnabled(false);
}

QString DistrInfoWindow::treeCaption() const { return caption_->text(); }

// Processes pending events at once, which lets label text and progress appear while a computation
// holds the thread; the clicks it delivers are what busy_ guards against.
void DistrInfoWindow::repaintNow() { QCoreApplication::processEvents(); }

void DistrInfoWindow::done(int result) {
  if (busy_) return;  // nothing closes the window while it computes
  ReportWindow::done(result);
}

// busy_ is set before repaintNow, so a second click delivered by it returns at once. On failure
// only the scores label shows the error, and the purchase label stays empty.
void DistrInfoWindow::calcPersonalVolume() {
  if (busy_) return;
  busy_ = true;
  lblSumScores_->setText(kWait);
  lblSumPrices_->clear();
  repaintNow();
  const auto pv = report_.personalVolume();
  if (pv) {
    lblSumScores_->setText(pv->first.toString(2, locale()));
    lblSumPrices_->setText(pv->second.toString(2, locale()));
  } else {
    lblSumScores_->setText(kFailed);
  }
  busy_ = false;
}

void DistrInfoWindow::calcActiveFirstLevel() {
  if (busy_) return;
  busy_ = true;
  lblActive_->setText(kWait);
  repaintNow();
  const auto active = report_.activeFirstLevel();
  lblActive_->setText(active ? QString::number(*active) : kFailed);
  busy_ = false;
}

void DistrInfoWindow::buildTree() {
  // Once a tree is built the button does nothing, which gives one build per opening. The select
  // button stays disabled after success and is enabled again only after a failure.
  if (busy_ || report_.treeBuilt()) return;
  busy_ = true;
  selectButton()->setEnabled(false);
  caption_->setText(kProgress + QStringLiteral("0 %"));
  repaintNow();
  try {
    report_.buildTree([this](int done, int total) {
      // total is above zero whenever this runs, because the report calls it only from inside its
      // loop; 3 done of 250 shows 1 %.
      caption_->setText(kProgress + QString::number(qint64(done) * 100 / total) + QStringLiteral(" %"));
      repaintNow();
    });
    // The columns are laid out only after the data is in.
    layOutColumns();
    caption_->setText(kTreeTitle);
    printButton()->setEnabled(true);
    exportButton()->setEnabled(true);
  } catch (const std::exception&) {
    // nothing of a failed tree is shown, and it can be tried again
    caption_->setText(kFailed);
    selectButton()->setEnabled(true);
  }
  busy_ = false;
}

void DistrInfoWindow::readFilter() {
  // an empty level field means every level
  const QString level = edtLevel_->text();
  // The validator lets only digits through, so toInt reads the number as typed: "5" keeps levels
  // up to 5.
  report_.setFilter(level.isEmpty() ? DistrInfoReport::kAllLevels : level.toInt(), edtPV_->value());
}

void DistrInfoWindow::printTree() {
  if (busy_) return;
  readFilter();
  // The result is not used; the report itself returns the grid to all of its records.
  report_.printTree();
}

void DistrInfoWindow::exportTree() {
  if (busy_) return;
  readFilter();
  report_.exportTree();
}

}  // namespace tvx
