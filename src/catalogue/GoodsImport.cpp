// The goods import from the company's dBASE price list.
#include "catalogue/GoodsImport.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include "catalogue/Catalogue.h"
#include "catalogue/PriceListFile.h"
#include "data/fb/ProcedureBatch.h"

namespace tvx {

const QString GoodsImport::kCaption = QStringLiteral("Импортирование прайс-листа");

namespace {
const QString kFailed = QStringLiteral("Во время импортирования прайс-листа произошли ошибки!");
constexpr int kProgressStep = 20;

// The products and their prices go in as plain inserts, run on the server for a block of records
// at a time: one statement per block instead of a round of calls per product and price. Each
// record's inputs are its article, name, score, series and status, then each category with its
// price. The articles are new (the file's articles were looked up against the catalogue at once,
// and articles above 0 only are read), so a product is simply inserted; a series or category
// that went away meanwhile breaks a foreign key and undoes the file. A block holds as many records
// as keep its inserts within the server's 255 tables named in one statement.
constexpr int kInsertsPerBlock = 250;

fb::ProcedureBatch insertBatch(fb::Transaction& tr, const GoodsImportValues& values) {
  QString statements = QStringLiteral(
      "INSERT INTO GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, GOOD_SERIE_ID, GOOD_TYPE) "
      "VALUES ({0}, {1}, {2}, 0, 0, {3}, {4});");
  QStringList types{QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(150)"), QStringLiteral("NUMERIC(18,2)"),
                    QStringLiteral("INTEGER"), QStringLiteral("INTEGER")};
  for (qsizetype c = 0; c < values.prices.size(); ++c) {
    statements += QStringLiteral(" INSERT INTO PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) VALUES ({0}, {%1}, {%2});")
                      .arg(types.size())
                      .arg(types.size() + 1);
    types << QStringLiteral("INTEGER") << QStringLiteral("NUMERIC(18,2)");
  }
  return fb::ProcedureBatch::statements(tr, statements, types, kInsertsPerBlock / int(1 + values.prices.size()));
}

void addRecord(fb::ProcedureBatch& batch, const GoodsImportValues& values, const PriceListRecord& r) {
  QVector<fb::Value> inputs{r.article, r.name, r.score.rescaled(2), importSerie(values, r.article), values.status};
  inputs.reserve(inputs.size() + 2 * values.prices.size());
  for (const ImportPriceRule& rule : values.prices) inputs << rule.category << importPrice(r.basePrice, rule);
  batch.add(std::move(inputs));
}

// A negative price is stored as computed; the log names it with its article.
void logNegativePrices(QStringList& log, const GoodsImportValues& values, const PriceListRecord& r) {
  if (r.basePrice.isNegative())
    log << QStringLiteral("Артикул %1 (запись %2): цена в файле отрицательная: %3")
               .arg(r.article)
               .arg(r.recordNo)
               .arg(r.basePrice.rescaled(2).toString());
  for (const ImportPriceRule& rule : values.prices) {
    const Decimal price = importPrice(r.basePrice, rule);
    if (price.isNegative())
      log << QStringLiteral("Артикул %1 (запись %2): цена в категории \"%3\" отрицательная: %4")
                 .arg(r.article)
                 .arg(r.recordNo)
                 .arg(rule.name, price.toString());
  }
}
}  // namespace

GoodsImportRefusal checkGoodsImport(const GoodsImportValues& v) {
  using R = GoodsImportRefusal;
  if (v.setsSerie == 0) return {R::SetsSerie, -1, QStringLiteral("Не выбрана серия для наборов продукции!")};
  // (the two messages below are written with a Latin "c")
  if (v.networkSerie == 0) return {R::NetworkSerie, -1, QStringLiteral("Не выбрана cерия для сетевой продукции!")};
  if (v.otherSerie == 0) return {R::OtherSerie, -1, QStringLiteral("Не выбрана cерия для НЕ сетевой продукции!")};
  if (v.status < 0) return {R::Status, -1, QStringLiteral("Не выбран тип продукции!")};
  for (int i = 0; i < v.prices.size(); ++i) {
    const ImportPriceRule& p = v.prices[i];
    if (p.correction < 0 || p.correction > 4) return {R::Correction, i, QStringLiteral("Не выбран тип коррекции цены!")};
    if (p.value.isNegative())
      return {R::Value, i, QStringLiteral("Величина коррекции цены не может быть отрицательной!")};
    if (p.correction != 0 && p.value.isZero())
      return {R::Value, i, QStringLiteral("Величина коррекции цены не может быть равной 0 для данного типа коррекции!")};
    if (p.rounding < 0 || p.rounding > 2) return {R::Rounding, i, QStringLiteral("Не выбран способ округления цены!")};
  }
  return {};
}

Decimal importPrice(const Decimal& base, const ImportPriceRule& rule) {
  // 0.01, 0.10 and 1.00 keep two, one and no decimals; each result is rounded once, from the
  // exact value, so that a tie is a true tie
  const int scale = rule.rounding == 2 ? 0 : rule.rounding == 1 ? 1 : 2;
  Decimal price;
  switch (rule.correction) {
    case 1: price = base + rule.value; break;
    case 2: price = base - rule.value; break;
    case 3: return base.mul(rule.value, scale, Rounding::HalfEven).rescaled(2);
    case 4: return base.div(rule.value, scale, Rounding::HalfEven).rescaled(2);
    default: price = base; break;
  }
  return price.rescaled(scale, Rounding::HalfEven).rescaled(2);
}

int importSerie(const GoodsImportValues& v, int article) {
  if (v.firstSets <= article && article <= v.lastSets) return v.setsSerie;
  if (v.firstNetwork <= article && article <= v.lastNetwork) return v.networkSerie;
  return v.otherSerie;
}

GoodsImport::GoodsImport(Core& core, Catalogue& catalogue, CatalogueDialogs& dialogs)
    : core_(core), catalogue_(catalogue), dialogs_(dialogs) {}

GoodsImportChoices GoodsImport::readChoices() {
  GoodsImportChoices c;
  c.series = core_.readPairs(QStringLiteral("select SERIE_ID, SERIE_NAME from SERIES order by SERIE_ID"));
  c.categories = core_.readPairs(QStringLiteral("select PC_ID, PC_NAME from PRICES_CATEGORIES order by PC_ID"));
  c.statuses = core_.codes.list(CodeList::GoodTypes);
  return c;
}

GoodsImportValues GoodsImport::defaults(const GoodsImportChoices& choices) {
  GoodsImportValues v;
  for (const auto& [id, name] : choices.categories) v.prices.append({id, name, 0, Decimal(), 0});
  return v;
}

QStringList GoodsImport::emptyChoices(const GoodsImportChoices& choices) {
  QStringList messages;
  if (choices.categories.isEmpty())
    messages << QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее.");
  if (choices.series.isEmpty()) messages << QStringLiteral("Таблица \"Серии\" пуста. Сначала заполните ее.");
  return messages;
}

bool GoodsImport::goodsImport() {
  const GoodsImportChoices choices = readChoices();
  for (const QString& m : emptyChoices(choices)) core_.showMessageDlg(kCaption, m, kMsgInfo);
  GoodsImportValues values = defaults(choices);
  const bool done = dialogs_.importGoods(values, choices, [this](const GoodsImportValues& v, const QString& path,
                                                                  const std::function<void(const QString&)>& progress) {
    return importFile(v, path, progress);
  });
  if (done) catalogue_.goodRefresh(0);
  return done;
}

bool GoodsImport::importFile(const GoodsImportValues& values, const QString& path,
                             const std::function<void(const QString&)>& progress) {
  if (path.isEmpty()) {
    core_.showMessageDlg(kCaption, QStringLiteral("Импорт прайс-листа отменен!"), kMsgInfo);
    return false;
  }
  auto report = [&](const QString& text) {
    if (progress) progress(text);
  };
  report(QStringLiteral("Импорт прайс-листа"));
  // The whole file is read and checked first: a broken file changes nothing.
  PriceListFile file;
  try {
    file = readPriceListFile(path);
  } catch (const PriceListFileError& e) {
    core_.showMessageDlg(kCaption, kFailed + QStringLiteral("\rФайл: ") + QDir::toNativeSeparators(path) +
                                       QLatin1Char('\r') + e.message(),
                         kMsgInfo);
    return false;
  }
  // what the operator is told besides: names read in another code page, negative prices kept
  QStringList log;
  int existing = 0, repeated = 0;  // records skipped: their article is in the catalogue, or came earlier in the file
  if (file.codePage != PriceListCodePage::Cp866)
    log << QStringLiteral("Файл записан не в кодировке DOS (CP866): наименования прочитаны в кодировке %1.")
               .arg(codePageName(file.codePage));
  try {
    EditTransaction tr(core_, fb::Isolation::ReadCommitted, fb::Work::Bulk);
    // every article there is, read once; the file's own repeats keep their first record
    QSet<int> articles;
    {
      fb::Statement q(core_.editTransaction(), QStringLiteral("select GOOD_ARTICLE from GOODS"));
      q.open();
      while (q.next()) articles.insert(int(q.field(0).toInt()));
    }
    fb::ProcedureBatch batch = insertBatch(core_.editTransaction(), values);
    QHash<int, int> fromFile;  // article -> the record it was taken from
    int counted = 0;  // the last record number the progress was shown for (deleted records count too)
    for (const PriceListRecord& r : file.records) {
      for (int i = counted + kProgressStep - counted % kProgressStep; i <= r.recordNo; i += kProgressStep) {
        report(QStringLiteral("Импорт прайс-листа - обработано ") + QString::number(i) + QStringLiteral(" позиций."));
        counted = i;
      }
      if (articles.contains(r.article)) {
        const auto first = fromFile.constFind(r.article);
        if (first == fromFile.cend()) {
          ++existing;
        } else {
          ++repeated;
          log << QStringLiteral("Артикул %1 (запись %2) повторяется в файле: взята запись %3")
                     .arg(r.article)
                     .arg(r.recordNo)
                     .arg(*first);
        }
        continue;
      }
      articles.insert(r.article);
      fromFile.insert(r.article, r.recordNo);
      addRecord(batch, values, r);
      logNegativePrices(log, values, r);
    }
    batch.flush();
    tr.commit();
  } catch (const std::exception&) {
    core_.showMessageDlg(kCaption, kFailed, kMsgInfo);
    return false;
  }
  core_.recomputeStatistics({QStringLiteral("SERIES"), QStringLiteral("GOODS"), QStringLiteral("PRICES")});
  if (!log.isEmpty()) core_.seam().showLog(log);
  const int total = int(file.records.size()) + file.deletedRecords;
  const int skipped = existing + repeated + file.deletedRecords;
  QString counts = QStringLiteral("Записей в файле: %1, импортировано: %2, пропущено: %3")
                       .arg(total)
                       .arg(total - skipped)
                       .arg(skipped);
  if (skipped > 0)
    counts += QStringLiteral(" (уже есть в каталоге: %1, повторы в файле: %2, удалены: %3)")
                  .arg(existing)
                  .arg(repeated)
                  .arg(file.deletedRecords);
  core_.showMessageDlg(kCaption, QStringLiteral("Прайс-лист успешно импортирован!\r") + counts + QLatin1Char('.'),
                       kMsgInfo);
  return true;
}

}  // namespace tvx
