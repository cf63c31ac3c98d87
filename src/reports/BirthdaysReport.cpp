/*
 * Builds the birthdays report's SQL, the texts stating its conditions and its export cells. The
 * select methods store either no filter or a pair of month * 100 + day keys, and prepareQuery
 * turns them into a WHERE clause whose parameters are bound after setSql. setDays is the one place
 * that sets the keys and the conditions text, so the filter, the printed "Parametrs" variable and
 * the export subtitle always describe the same selection.
 */
#include "reports/BirthdaysReport.h"

#include "util/PeriodCodes.h"
#include "util/Words.h"

namespace tvx {

namespace {

// Has no WHERE clause of its own; prepareQuery appends one only when a span or period is chosen.
const QString kSelect = QStringLiteral(
    "select DISTR_ID, DISTR_NAME, DISTR_BIRTHDAY, DISTR_SEX, DISTR_TELEPHONES, DISTR_EMAILS, DISTR_POSTCODE, "
    "DISTR_COUNTRY, DISTR_PROVINCE, DISTR_REGION, DISTR_CITY, DISTR_ADDRESS from DISTRIBUTORS");
// the birthday's day of the year as month * 100 + day
const QString kDay = QStringLiteral("(extract(month from DISTR_BIRTHDAY) * 100 + extract(day from DISTR_BIRTHDAY))");

// Uses the same key as the SQL expression in kDay, so 5 March becomes 305 on both sides of the
// comparison.
int dayKey(const QDate& d) { return d.month() * 100 + d.day(); }

}  // namespace

BirthdaysReport::BirthdaysReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink)
    : ReportModel(core, catalogue, sink) {}

QVector<ColumnDef> BirthdaysReport::columns() const {
  return {
      {"DISTR_ID", QStringLiteral(" Номер "), 70},
      {"DISTR_NAME", QStringLiteral(" Фамилия Имя Отчество "), 220},
      {"DISTR_BIRTHDAY", QStringLiteral(" Дата рождения "), 90, Display::Date},
      {"DISTR_SEX", QStringLiteral(" Пол "), 70, Display::Sex},
      {"DISTR_TELEPHONES", QStringLiteral(" Телефон(ы) "), 120},
      {"DISTR_EMAILS", QStringLiteral(" Адрес(а) электронной почты "), 140},
      {"DISTR_COUNTRY", QStringLiteral(" Страна "), 120},
      {"DISTR_POSTCODE", QStringLiteral(" Почтовый индекс "), 70},
      {"DISTR_PROVINCE", QStringLiteral(" Субъект Федерации (СФ) "), 120},
      {"DISTR_REGION", QStringLiteral(" Район СФ "), 100},
      {"DISTR_CITY", QStringLiteral(" Населенный пункт "), 100},
      {"DISTR_ADDRESS", QStringLiteral(" Адрес "), 150},
  };
}

void BirthdaysReport::selectAll() {
  // Clearing the conditions leaves the print's "Parametrs" and the export subtitle with nothing
  // after their captions.
  filtered_ = false;
  conditions_.clear();
}

void BirthdaysReport::setDays(const QDate& first, const QDate& last) {
  filtered_ = true;
  // The years are dropped here. For example, 1 Feb to 28 Feb 2027 gives 201 and 228, and because
  // 2027 is not a leap year the last key is raised to 229.
  first_ = dayKey(first);
  last_ = dayKey(last);
  // a year without 29 February: who was born on it is congratulated with the 28th
  if (last_ == 228 && !QDate::isLeapYear(last.year())) last_ = 229;
  // The stated dates keep their years, even though the filter ignores them.
  const QString f = QStringLiteral("dd.MM.yyyy");
  conditions_ = QStringLiteral("дистрибьюторы с датой рождения в период с ") + first.toString(f) +
                QStringLiteral(" г. по ") + last.toString(f) + QStringLiteral(" г.; ");
}

void BirthdaysReport::selectSpan(const QDate& first, const QDate& last) { setDays(first, last); }

void BirthdaysReport::selectPeriod(int period) {
  // The whole month of the period: for February 2027 this is 01.02.2027 to 28.02.2027, which
  // setDays extends to key 229.
  const QDate first(periods::yearOf(period), periods::monthOf(period), 1);
  setDays(first, first.addMonths(1).addDays(-1));
}

void BirthdaysReport::prepareQuery(ListDataSet& query) {
  // For 20 December to 10 January, first_ is 1220 and last_ is 110, so the OR form keeps keys of
  // at least 1220 or at most 110.
  QString where;
  if (filtered_) {
    // a span whose first day comes after its last runs across the end of the year
    where = first_ <= last_ ? QStringLiteral(" where %1 between :F and :L").arg(kDay)
                            : QStringLiteral(" where (%1 >= :F or %1 <= :L)").arg(kDay);
  }
  query.setSql(kSelect + where + QStringLiteral(" order by DISTR_NAME"));
  if (filtered_) {
    query.setParam(QStringLiteral("F"), first_);
    query.setParam(QStringLiteral("L"), last_);
  }
}

QString BirthdaysReport::variable(const QString& name) {
  // Any name other than these two yields an empty string.
  if (name == QLatin1String("StrDate")) return words::dateInWords(QDate::currentDate());
  if (name == QLatin1String("Parametrs")) return conditions_;
  return QString();
}

sheet::ReportExport BirthdaysReport::exportLayout() {
  sheet::ReportExport e;
  e.title = caption();
  e.subtitle = QStringLiteral("Параметры выборки: ") + conditions_;
  e.subtitleStyle = sheet::TitleStyle::SmallSubtitle;
  // The numbers are the column codes that cell() receives, from 1 to 5 in this order.
  e.columns = {{QStringLiteral("Номер"), 1}, {QStringLiteral("ФИО"), 2}, {QStringLiteral("Дата рождения"), 3},
               {QStringLiteral("Телефон(ы)"), 4}, {QStringLiteral("E-mail(s)"), 5}};
  e.printTitleRow = 2;
  return e;
}

sheet::CellValue BirthdaysReport::cell(int record, int code) {
  static const char* const fields[] = {"DISTR_ID", "DISTR_NAME", "DISTR_BIRTHDAY", "DISTR_TELEPHONES", "DISTR_EMAILS"};
  // Codes outside the five export columns give an empty cell.
  if (code < 1 || code > 5) return {};
  const QString field = QLatin1String(fields[code - 1]);
  // valueCell handles the date, so only the other columns go through the null check below.
  if (code == 3) return valueCell(record, field);  // a date, empty when there is none
  const fb::Value v = query().value(record, field);
  return v.isNull() ? sheet::CellValue() : sheet::CellValue(v.toString());
}

}  // namespace tvx
