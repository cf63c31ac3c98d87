/*
 * Edits one series: its key, name, report type, status, two 24-bit colours and a remark. Each
 * colour is a hexadecimal spin box with a button that opens chooseColor; any change of either
 * value repaints both fields through showColors. values() reads the widgets back into SerieValues,
 * and checkValues refuses a zero or taken key, an unchosen list or equal colours.
 */
#include "catalogue/SerieDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "data/ListModel.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

// The largest 24-bit value, which is six hexadecimal digits.
constexpr int kMaxColor = 0xFFFFFF;
const QString kColorHint = QStringLiteral("Открыть диалог выбора цвета");

// A colour field: the 24-bit value in hexadecimal, at most six digits.
class ColorSpin : public QSpinBox {
 public:
  explicit ColorSpin(QWidget* parent) : QSpinBox(parent) {
    setDisplayIntegerBase(16);
    setRange(0, kMaxColor);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

 protected:
  // Upper-case hex without leading zeros, so 255 shows as "FF"; parsing stays with QSpinBox in
  // base 16.
  QString textFromValue(int value) const override { return QString::number(value, 16).toUpper(); }
};

// Stored values outside the field's range are clamped before display, so a negative value shows 0
// and 0x1000000 shows FFFFFF.
int colorValue(qint64 v) { return int(std::clamp<qint64>(v, 0, kMaxColor)); }

}  // namespace

// Red goes in the low byte and blue in the high byte, so pure red gives 0x0000FF and pure blue
// gives 0xFF0000. Converting with toRgb first yields red, green and blue for colours given in
// other specs.
qint64 bgrFromColor(const QColor& c) {
  const QColor rgb = c.toRgb();
  return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}

SerieDialog::SerieDialog(int mode, const QString& caption, const SerieValues& v, const CatalogueLookups& lookups,
                             Seam& seam, QWidget* parent)
    : EditDialog("EditSerieFRM", mode, caption, seam, parent),
      m_opened(v),
      m_catalogue(lookups) {
  // Kept as a member that can be replaced; pickColor does nothing when it is empty.
  chooseColor = [this](const QColor& initial) { return QColorDialog::getColor(initial, this); };

  rseID = makeKey("rseID", v.id);
  edtName = makeText("edtName", kNameLength);
  edtName->setText(v.name);

  cbxReportType = makeList("cbxReportType");
  fillCodes(cbxReportType, CodeList::SerieReportTypes, v.reportType);
  cbxType = makeList("cbxType");
  fillCodes(cbxType, CodeList::SerieTypes, v.type);

  const auto colorField = [&](const char* name, const char* buttonName, qint64 value, QToolButton*& button) {
    auto* s = new ColorSpin(this);
    s->setObjectName(QLatin1String(name));
    s->setValue(colorValue(value));
    button = new QToolButton(this);
    button->setObjectName(QLatin1String(buttonName));
    button->setText(QStringLiteral("..."));
    button->setToolTip(kColorHint);
    // Without focus, the button is skipped when Enter or Tab moves between fields.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, s] { pickColor(s); });
    connect(s, &QSpinBox::valueChanged, this, &SerieDialog::showColors);
    return s;
  };
  rseFontColor = colorField("rseFontColor", "btnFontColor", v.fontColor, btnFontColor);
  rseBackgroundColor = colorField("rseBackgroundColor", "btnBackgroundColor", v.backgroundColor, btnBackgroundColor);

  // Enter starts a new line of the remark.
  memRemark = makeRemark("memRemark", RemarkEnter::MovesOn);
  memRemark->setPlainText(v.remark.left(kRemarkLength));
  limitLength(memRemark, kRemarkLength);
  makeButtons();

  auto* grid = new QGridLayout;
  addField(grid, 0, 0, QStringLiteral("Номер:"), rseID);
  addField(grid, 0, 2, QStringLiteral("Название:"), edtName);
  addField(grid, 1, 0, QStringLiteral("Тип отчетности:"), cbxReportType);
  addField(grid, 1, 2, QStringLiteral("Статус:"), cbxType);
  // a colour field with its button beside it
  const auto addColor = [&](int column, const QString& text, QSpinBox* field, QToolButton* button) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(field, 1);
    pair->addWidget(button);
    grid->addWidget(label, 2, column);
    grid->addLayout(pair, 2, column + 1);
  };
  addColor(0, QStringLiteral("Цвет шрифта:"), rseFontColor, btnFontColor);
  addColor(2, QStringLiteral("Цвет фона:"), rseBackgroundColor, btnBackgroundColor);
  auto* remarkLabel = new QLabel(QStringLiteral("Примечание:"), this);
  remarkLabel->setBuddy(memRemark);
  grid->addWidget(remarkLabel, 3, 0, Qt::AlignTop);
  grid->addWidget(memRemark, 3, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 2);
  grid->setRowStretch(3, 1);
  layOut(grid, Spare::ToFields, 632, 248);

  // Needed because the initial setValue calls ran before valueChanged was connected, so they
  // painted nothing.
  showColors();
  installEnterMovesFocus(this);
}

void SerieDialog::showColors() {
  const QColor font = colorFromBgr(rseFontColor->value());
  const QColor back = colorFromBgr(rseBackgroundColor->value());
  const auto paint = [](QSpinBox* field, const QColor& base, const QColor& text) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    field->setPalette(p);
  };
  // Each field's background is its own colour; the background field shows the series' text
  // colour on its background colour.
  paint(rseFontColor, font, back);
  paint(rseBackgroundColor, back, font);
}

void SerieDialog::pickColor(QSpinBox* field) {
  if (!chooseColor) return;
  const QColor chosen = chooseColor(colorFromBgr(field->value()));
  // QColorDialog returns an invalid colour on cancel, which leaves the field unchanged.
  if (chosen.isValid()) field->setValue(colorValue(bgrFromColor(chosen)));
}

SerieValues SerieDialog::values() const {
  SerieValues v;
  v.id = rseID->value();
  v.name = edtName->text();
  v.reportType = chosenCode(cbxReportType, CodeList::SerieReportTypes, m_opened.reportType);
  v.type = chosenCode(cbxType, CodeList::SerieTypes, m_opened.type);
  v.fontColor = rseFontColor->value();
  v.backgroundColor = rseBackgroundColor->value();
  v.remark = memRemark->toPlainText();
  return v;
}

bool SerieDialog::checkValues() {
  // colours still being typed count
  rseFontColor->interpretText();
  rseBackgroundColor->interpretText();
  if (!keyAccepted(rseID, QStringLiteral("Номер серии не может быть равен 0!"), m_catalogue.serieExists,
                   QStringLiteral("Номер"), QStringLiteral("Введите другой номер.")))
    return false;
  if (!listChosen(cbxReportType, QStringLiteral("Не выбран тип отчетности!"))) return false;
  if (!listChosen(cbxType, QStringLiteral("Не выбран тип серии!"))) return false;
  // Equal font and background colours would make the series' text invisible, so they are refused.
  if (rseFontColor->value() == rseBackgroundColor->value()) {
    refuse(QStringLiteral("Цвет шрифта и цвет фона не могут совпадать"), rseFontColor);
    return false;
  }
  return true;
}

}  // namespace tvx
