// Every printed form laid out with the longest values its columns and variables can hold: no field
// shrunk below the smallest size, no line lost, no text past its frame or over another text; and
// the PDF, read back, holds every long value whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "printing/FontMap.h"
#include "printing/Report.h"
#include "printing/ReportLayout.h"
#include "printing/ReportTemplate.h"
#include "util/Decimal.h"
#include "util/Words.h"

using namespace tvx;
using namespace tvx::printing;

static void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

// Every form of the program.
const QStringList kForms = {"all-revise",         "birthdays",         "consol-order-a4",       "consol-reserves-a4",
                            "cust-card",          "fin-a4",            "log",                   "order-a4",
                            "order-a5",           "payup-a4",          "pricelist-clients",     "pricelist-distributors",
                            "pricelist-literature", "pricelist-office", "rep-goods",            "rep-goods-by-name",
                            "rep-orders",         "rep-sales",         "rep-stores-a4",         "reserves-a4",
                            "revise",             "tree"};

// Words of realistic names, repeated to the length a column holds; `lead` makes each value unique.
QString longText(const QString& lead, int length) {
  static const QStringList words = {"Общество", "с", "ограниченной", "ответственностью", "Торговый", "дом",
                                    "Здоровье", "и", "долголетие", "Набережночелнинский", "филиал", "склад"};
  QString out = lead;
  for (int i = 0; out.size() < length; ++i) out += QLatin1Char(' ') + words[i % words.size()];
  out.truncate(length);
  while (out.endsWith(QLatin1Char(' '))) out.chop(1);
  return out;
}

// Telephones or e-mails, separated by ", ", up to `length` characters.
QString listOf(const QStringList& items, int length) {
  QString out;
  for (int i = 0;; ++i) {
    const QString next = out.isEmpty() ? items[i % items.size()] : out + QStringLiteral(", ") + items[i % items.size()];
    if (next.size() > length) return out;
    out = next;
  }
}

const QString kPhones = listOf({"+7 (843) 212-34-56", "8-917-123-45-67", "+7 (8552) 39-12-40"}, 100);
const QString kEmails = listOf({"ivanova.mariya.petrovna@mail.ru", "torgovyi.dom.zdorovye@yandex.ru"}, 100);
const QString kDate = QStringLiteral("30.09.2026");
const QString kDateInWords = QStringLiteral("30 Сентября 2026 г.");
const QString kPeriodName = QStringLiteral("Сентябрь 2026 г.");
const QString kNumber = QStringLiteral("9999999999");
const QString kUnitPrice = QStringLiteral("99999,99");
const QString kRowSum = QStringLiteral("333333333,33");  // three rows: a 9-digit total

// The longest value a column can hold, by its kind; `row` from 0.
QString columnValue(const QString& column, int row) {
  const QString c = column.toUpper();
  if (c == "ORDER_PERIOD_NAME" || c == "FIN_PERIOD") return kPeriodName;
  if (c.endsWith("REMARK")) return longText(c, 500);
  if (c.endsWith("TELEPHONES")) return kPhones;
  if (c.endsWith("EMAILS")) return kEmails;
  if (c.endsWith("NAME")) return longText(c, 150);
  if (c == "ORDER_PC") return longText(c, 150);  // a price category's name
  if (c == "FIN_CURRENCY") return longText(c, 150);
  if (c == "ORDER_TYPE_CP") return QStringLiteral("Наценка суммой");
  if (c == "ORDER_TYPE") return QStringLiteral("Клиентский (разница не выдана)");
  if (c == "REP_TREE_TYPE") return row == 0 ? QStringLiteral("Новый") : QStringLiteral("Дистрибьютор");
  if (c == "REP_TREE_LEVEL") return QStringLiteral("     12");  // deeper than 6: right-aligned in 7
  if (c.endsWith("_OC")) return QStringLiteral("SJ9878");
  if (c.endsWith("TIME")) return QStringLiteral("23:59:59");
  if (c.endsWith("DATE") || c.endsWith("BIRTHDAY")) return kDate;
  if (c.endsWith("ARTICLE")) return QStringLiteral("899999");
  if (c == "RES_QTY") return row == 0 ? QStringLiteral("-99999") : QStringLiteral("99999");
  if (c.endsWith("QTY")) return QStringLiteral("99999");
  if (c.endsWith("_ID") || c.endsWith("_IS")) return kNumber;
  if (c == "ITEM_PRICE" || c == "ITEM_SCORE" || c.startsWith("GOOD_") || c == "RES_GOOD_PRICE" ||
      c == "RES_GOOD_SCORE" || c == "ORDER_AMOUNT_CP")
    return kUnitPrice;
  return kRowSum;  // sums of money and scores
}

// The longest text each variable of the forms can take.
QString variableValue(const QString& name) {
  static const QHash<QString, QString> values = {
      {"OrderDate", kDateInWords},
      {"Period", QStringLiteral("Сверка за период с 30.09.2026 г. по 30.09.2026 г., и отчетный период ") + kPeriodName},
      {"CustResponsible", longText("CustResponsible", 150)},
      {"SendResponsible", longText("SendResponsible", 150)},
      {"OnPaySum", "999999999.99"},
      {"FinDate", kDateInWords},
      {"FinSumStr", words::amountInWords(*Decimal::parse(u"7777777777.77"), 0)},
      {"StoreID", kNumber},
      {"GranteeID", kNumber},
      {"CustID", kNumber},
      {"StoreName", longText("StoreName", 150)},
      {"GranteeName", longText("GranteeName", 150)},
      {"CustName", longText("CustName", 150)},
      {"ShowPC", longText("ShowPC", 150)},
      {"PricesCategory", longText("PricesCategory", 150)},
      {"CurCurrency", longText("CurCurrency", 150)},
      {"RusDate", kDateInWords},
      {"StrDate", kDateInWords},
      {"PeriodName", kPeriodName},
      {"CurSaldo", "-999999999,99"},
      {"Saldo", "-999999999,99"},
      {"Parametrs", longText("Parametrs", 400)},
      {"ErrReport", QString(longText("ErrReport", 200) + "\n").repeated(120)},
  };
  return values.value(name);
}

// pdftotext in reading order, every run of blanks one blank.
QString pdfText(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-raw", "-enc", "UTF-8", path, "-"});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  static const QRegularExpression blanks("\\s+");
  return QString::fromUtf8(p.readAllStandardOutput()).replace(blanks, " ");
}

class FormLayout : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_ = QLocale();
};

// The form filled with the long values: three rows in its data band, two under each master row.
struct Filled {
  explicit Filled(const QString& form) : report(form) {
    const auto tpl = loadTemplate(form);
    QHash<QString, QStringList> columns;
    for (const auto& [set, column] : tpl->columns) columns[set] << column;
    QString master, detail;
    for (const Band& b : tpl->bands) {
      if (b.kind == BandKind::MasterData) master = b.dataSet;
      if (b.kind == BandKind::DetailData) detail = b.dataSet;
      if (!b.dataSet.isEmpty() && !columns.contains(b.dataSet)) columns[b.dataSet] = {};
    }
    for (auto it = columns.begin(); it != columns.end(); ++it) {
      auto& data = sets.emplace_back(std::make_unique<TableReportData>(it.value()));
      const int rows = it.key() == master ? 3 : it.key() == detail ? 2 : 1;
      for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (const QString& c : it.value()) cells << columnValue(c, r);
        data->addRow(cells);
        for (const QString& v : cells) longValues << v;
      }
      report.setDataSet(it.key(), *data);
    }
    report.setVariables([](const QString& name) { return variableValue(name); });
    report.setPrintTime(QDateTime(QDate(2026, 9, 30), QTime(23, 59, 59)));
  }
  Report report;
  std::vector<std::unique_ptr<TableReportData>> sets;
  QStringList longValues;
};

// Where the lines of a text item stand, as the painter draws them.
QRectF inkOf(const RenderedItem& it, const QStringList& lines) {
  TextMeasure& m = TextMeasure::instance();
  const double spacing = m.lineSpacing(it.font);
  const double block = lines.size() * spacing;
  double top = it.rect.top() + (it.rect.height() - block) / 2;
  if (it.align & Qt::AlignTop) top = it.rect.top() + kPaddingY;
  else if (it.align & Qt::AlignBottom) top = it.rect.bottom() - kPaddingY - block;
  double widest = 0;
  for (const QString& l : lines) widest = std::max(widest, m.advance(l, it.font));
  const double width = it.rect.width() - 2 * kPaddingX;
  double left = it.rect.left() + kPaddingX;
  if (it.align & Qt::AlignRight) left += width - widest;
  else if (it.align & Qt::AlignHCenter) left += (width - widest) / 2;
  // the glyphs: from the top of the first line's ascent to the last line's baseline
  return QRectF(left, top + spacing - m.ascent(it.font), widest, block - spacing + m.ascent(it.font));
}

TEST_P(FormLayout, LongValuesFitTheirFramesAndPrintWhole) {
  const QString form = GetParam();
  Filled filled(form);
  const RenderedDocument doc = filled.report.render();
  ASSERT_GE(doc.pageCount(), 1);
  TextMeasure& m = TextMeasure::instance();

  for (const UnfitField& u : doc.unfit)
    ADD_FAILURE() << "page " << u.page << ": " << u.field.toStdString() << " does not fit: " << u.text.toStdString();
  for (int p = 0; p < doc.pageCount(); ++p) {
    QVector<QPair<QRectF, QString>> inks;
    for (const RenderedItem& it : doc.pages[p].items) {
      if (it.kind != RenderedItem::Kind::Text || it.text.isEmpty()) continue;
      const std::string where = QStringLiteral("page %1, \"%2\"").arg(p + 1).arg(it.text.left(60)).toStdString();
      EXPECT_GE(it.font.size, kMinFontSize - 1e-9) << where;
      const QStringList lines = it.text.split('\n');
      const double width = it.rect.width() - 2 * kPaddingX;
      for (const QString& l : lines) EXPECT_LE(m.advance(l, it.font), width + 0.5) << where << ": the line \"" << l.toStdString() << "\"";
      const double spacing = m.lineSpacing(it.font);
      if (lines.size() > 1) EXPECT_LE(lines.size() * spacing, it.rect.height() - 2 * kPaddingY + 0.5) << where;
      EXPECT_GE(it.rect.left(), 0) << where;
      EXPECT_LE(it.rect.right(), doc.pageUnits.width() + 0.01) << where;
      EXPECT_GE(it.rect.top(), 0) << where;
      EXPECT_LE(it.rect.bottom(), doc.pageUnits.height() + 0.01) << where;
      const QRectF ink = inkOf(it, lines);
      for (const auto& [other, text] : inks) {
        const QRectF both = ink.intersected(other);
        EXPECT_FALSE(both.width() > 1 && both.height() > 1)
            << where << " is printed over \"" << text.left(60).toStdString() << "\"";
      }
      inks.append({ink, it.text});
    }
  }

  // read back from the PDF: every long value is there whole
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(form + ".pdf");
  filled.report.writePdf(doc, path);
  const QString text = pdfText(path);
  ASSERT_FALSE(text.isEmpty());
  static const QRegularExpression blanks("\\s+");
  QStringList expected = filled.longValues;
  for (const char* name : {"OrderDate", "CustResponsible", "FinSumStr", "StoreName", "GranteeName", "CustName", "ShowPC",
                           "PricesCategory", "Parametrs", "CurCurrency"})
    expected << variableValue(name);
  for (const QString& v : expected) {
    if (v.size() < 20) continue;  // the short values stand in many places; the long ones are the point
    const QString whole = QString(v).replace(blanks, " ");
    // a value the form shows at all must be there whole
    const QString head = whole.section(' ', 0, 1);
    if (!text.contains(head)) continue;
    EXPECT_TRUE(text.contains(whole)) << "\"" << whole.toStdString() << "\" is not whole in the PDF";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FormLayout, ::testing::ValuesIn(kForms.begin(), kForms.end()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                           return QString(info.param).replace('-', '_').toStdString();
                         });

// The table above names every form the program carries.
TEST(FormLayoutCases, CoverEveryForm) {
  loadTemplate("log");  // registers the forms' resources
  QStringList forms;
  for (const QString& f : QDir(":/printing/forms").entryList({"*.json"})) forms << f.chopped(5);
  forms.sort();
  QStringList listed = kForms;
  listed.sort();
  EXPECT_EQ(forms, listed);
}

}  // namespace
