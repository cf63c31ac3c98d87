/*
 * Builds the goods dialog: article, name, score, a series from the series lookup, a status from
 * the GoodTypes codes, and one price field per category stacked under these fields. The
 * constructor fills the controls from the opened values and then stores values() in m_shown, so
 * reject() can compare what the controls show now with what they showed at first. values()
 * rebuilds a GoodValues from the controls, taking the category ids and names from m_opened.
 * checkValues() first puts typed amounts into their final form. It then checks the article, the
 * score, the series, the status and every price in that order, and stops at the first refusal.
 */
#include "catalogue/GoodDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/DecimalSpinEdit.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

constexpr int kLabelWidth = 400;  // longer category names are elided; the hint keeps the whole name
// Minimum width of each category's price field, in pixels.
constexpr int kPriceWidth = 201;

// The client height: the separator under the price fields, Save and Cancel 8 pixels below it,
// 40 pixels for the buttons' row.
int clientHeight(int categories) {
  // With fewer than two categories the separator sits at 104. Otherwise it sits at 112 plus 32 per
  // category. For example, 0 or 1 category gives 104 + 48 = 152, and 3 categories give 208 + 48 =
  // 256.
  const int separator = categories < 2 ? 104 : 112 + 32 * categories;
  return separator + 8 + 40;
}

}  // namespace

GoodDialog::GoodDialog(int mode, const QString& caption, const GoodValues& v, const CatalogueLookups& lookups,
                           Seam& seam, QWidget* parent)
    : EditDialog("EditGoodFRM", mode, caption, seam, parent), m_opened(v), m_catalogue(lookups) {
  rseArticle = makeKey("rseArticle", v.article);
  edtName = makeText("edtName", kNameLength);
  edtName->setText(v.name);
  rseScore = new DecimalSpinEdit(this);
  rseScore->setObjectName(QStringLiteral("rseScore"));
  rseScore->setValue(v.score);

  // Series by SERIE_ID, each position remembering its SERIE_ID.
  cbxSerie = makeList("cbxSerie");
  const auto series = byId(lookups.series ? lookups.series() : QVector<QPair<int, QString>>());
  fillById(cbxSerie, series, v.serieId);
  cbxType = makeList("cbxType");
  fillCodes(cbxType, CodeList::GoodTypes, v.type);

  auto* grid = new QGridLayout;
  addField(grid, 0, 0, QStringLiteral("Артикул:"), rseArticle);
  addField(grid, 0, 2, QStringLiteral("Наименование:"), edtName);
  addField(grid, 1, 0, QStringLiteral("Баллы:"), rseScore);
  addField(grid, 1, 2, QStringLiteral("Серия:"), cbxSerie);
  addField(grid, 2, 0, QStringLiteral("Статус:"), cbxType);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // One price field per category, under the other fields on the right, labelled with the
  // category's name.
  QFont labelFont = font();
  labelFont.setBold(true);
  QFont priceFont = font();
  priceFont.setBold(true);
  priceFont.setItalic(true);
  // Rows 0 to 2 hold the main fields, so the price rows start at 3.
  int row = 3;
  for (const CategoryPrice& p : v.prices) {
    // One key names both widgets of a category: category 5 gives rsePC5 for the field and lblPC5
    // for the label.
    const QString key = QStringLiteral("PC") + QString::number(p.category);
    auto* field = new DecimalSpinEdit(this);
    field->setObjectName(QStringLiteral("rse") + key);
    field->setFont(priceFont);
    field->setToolTip(p.name);
    field->setMinimumWidth(kPriceWidth);
    // Only the field's base colour is set to white; the rest of its palette stays as it was.
    QPalette white = field->palette();
    white.setColor(QPalette::Base, Qt::white);
    field->setPalette(white);
    field->setValue(p.price);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("lbl") + key);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A name wider than kLabelWidth pixels, colon included, is cut in the middle with an ellipsis.
    // The tooltip shows the full name.
    label->setText(QFontMetrics(labelFont).elidedText(p.name + QLatin1Char(':'), Qt::ElideMiddle, kLabelWidth));
    label->setToolTip(p.name);
    label->setBuddy(field);
    // The label spans columns 0 to 2 and the price sits in column 3, so prices line up under the
    // right-hand fields.
    grid->addWidget(label, row, 0, 1, 3);
    grid->addWidget(field, row, 3);
    // m_priceFields is appended in the order of v.prices, and values() matches the two by index.
    m_priceFields << field;
    ++row;
  }
  makeButtons();

  // The separator stands right above the buttons; spare height stays above it.
  auto* separator = new QFrame(this);
  separator->setObjectName(QStringLiteral("bvlSeparator"));
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  auto* fields = new QVBoxLayout;
  fields->addLayout(grid);
  // The stretch takes any spare height, keeping the separator directly above the buttons.
  fields->addStretch(1);
  fields->addWidget(separator);
  // The client height grows with the number of categories, as clientHeight works it out.
  layOut(fields, Spare::ToFields, 632, clientHeight(int(v.prices.size())));

  const QString noCategories = QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее.");
  const QString noSeries = QStringLiteral("Таблица \"Серии\" пуста. Сначала заполните ее.");
  // Both messages can be given when both the categories and the series are missing.
  if (v.prices.isEmpty()) openWithMessage(noCategories);
  if (series.isEmpty()) openWithMessage(noSeries);
  installEnterMovesFocus(this);
  // The snapshot is taken after every control is filled, so reject() compares against what the
  // controls actually showed rather than against m_opened.
  m_shown = values();
}

void GoodDialog::reject() {
  // After an accepted Save, or with nothing changed, the dialog closes without asking. Any answer
  // other than yes keeps it open.
  if (result() != QDialog::Accepted && values() != m_shown &&
      askQuestion(QStringLiteral("Информация о продукции изменена.\rЗакрыть без сохранения изменений?")) != mrYes)
    return;
  EditDialog::reject();
}

GoodValues GoodDialog::values() const {
  GoodValues v;
  v.article = rseArticle->value();
  v.name = edtName->text();
  v.score = rseScore->value();
  v.serieId = chosenId(cbxSerie, m_opened.serieId);
  v.type = chosenCode(cbxType, CodeList::GoodTypes, m_opened.type);
  // The category ids and names come from m_opened, and only each price is replaced from its field.
  v.prices = m_opened.prices;
  for (qsizetype i = 0; i < v.prices.size(); ++i) v.prices[i].price = m_priceFields[i]->value();
  return v;
}

bool GoodDialog::checkValues() {
  // amounts still being typed count, shown in their final form
  rseScore->setValue(rseScore->value());
  for (DecimalSpinEdit* f : std::as_const(m_priceFields)) f->setValue(f->value());

  // The article's zero check and taken check go through keyAccepted, with goodExists as the
  // lookup.
  if (!keyAccepted(rseArticle, QStringLiteral("Артикул не может быть равен 0!"), m_catalogue.goodExists,
                   QStringLiteral("Артикул"), QStringLiteral("Введите другой артикул.")))
    return false;
  // Zero points are accepted; only a negative score is refused.
  if (rseScore->value().isNegative()) {
    refuse(QStringLiteral("Баллы не могут быть отрицательными!"), rseScore);
    return false;
  }
  if (!listChosen(cbxSerie, QStringLiteral("Не выбрана серия!"))) return false;
  if (!listChosen(cbxType, QStringLiteral("Не выбран тип продукции!"))) return false;
  // every price is checked; the first negative one gets the focus
  for (DecimalSpinEdit* f : std::as_const(m_priceFields)) {
    if (f->value().isNegative()) {
      refuse(QStringLiteral("Цена не может быть отрицательной!"), f);
      return false;
    }
  }
  return true;
}

}  // namespace tvx
