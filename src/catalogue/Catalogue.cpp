// src/catalogue, the catalogue subsystem: price categories, prices, series and goods, with their
// lists, operations, dialogs and the dialogs seam (CatalogueDialogs). It includes src/data,
// src/util and src/ui only.
//
// This file: the catalogue's lists and operations.
#include "catalogue/Catalogue.h"

namespace tvx {

namespace {
// Titles for the series and goods operations, passed to the dialogs, to saveWith and deleteWith,
// and to the messages those operations show.
const QString kNewSerie = QStringLiteral("Добавление новой серии");
const QString kEditSerie = QStringLiteral("Редактирование информации о серии");
const QString kDeleteSerie = QStringLiteral("Удаление серии");
const QString kNewGood = QStringLiteral("Добавление новой продукции");
const QString kEditGood = QStringLiteral("Редактирование информации о продукции");
const QString kDeleteGood = QStringLiteral("Удаление продукции");

// Packs an article and a price category into one cache key: the article in the high 32 bits, the
// category masked to its low 32 bits so a negative category cannot spread sign bits over the
// article. Example: article 5, category 3 gives 5 × 4294967296 + 3 = 21474836483.
qint64 priceKey(qint64 article, qint64 category) { return (article << 32) | (category & 0xFFFFFFFF); }

// The integer in `field` on the current row, or 0 when no row is current; callers read 0 as
// "nothing selected".
int keyOf(const ListDataSet& ds, const char* field) {
  return ds.current() >= 0 ? int(ds.field(QLatin1String(field)).toInt()) : 0;
}
}  // namespace

// ------------------------------------------------------------------ lists

Catalogue::Catalogue(Core& core, CatalogueDialogs& dialogs, QObject* parent)
    : QObject(parent),
      core_(core),
      dialogs_(dialogs),
      priceCategories_(QStringLiteral("price categories"), core.viewTransaction()),
      prices_(QStringLiteral("prices"), core.viewTransaction()),
      series_(QStringLiteral("series"), core.viewTransaction()),
      goods_(QStringLiteral("goods"), core.viewTransaction()) {
  // PRICES_CATEGORIES ordered by PC_ID; priceCategories() reads its PC_ID and PC_NAME by name.
  priceCategories_.setSql(QStringLiteral("select PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE from PRICES_CATEGORIES order by PC_ID"));
  priceCategories_.setKeyFields({QStringLiteral("PC_ID")});
  // The prices list has no key fields; pricesRefresh reads it by column index (0 article, 1
  // category, 2 price), so this column order must be kept.
  prices_.setSql(QStringLiteral("select PR_ARTICLE, PR_CATEGORY, PR_PRICE from PRICES order by PR_ARTICLE, PR_CATEGORY"));
  series_.setSql(QStringLiteral(
      "select SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE, SERIE_FONT_COLOR, SERIE_BACKGROUND_COLOR, "
      "SERIE_REMARK from SERIES order by SERIE_ID"));
  series_.setKeyFields({QStringLiteral("SERIE_ID")});
  // An inner join on the serie: a good whose GOOD_SERIE_ID matches no SERIES row is not listed.
  // The serie's colours and report type travel with each good for display.
  goods_.setSql(QStringLiteral(
      "select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_PRICE, G.GOOD_SCORE, G.GOOD_SERIE_ID, S.SERIE_NAME as GOOD_SERIE_NAME, "
      "G.GOOD_SUPLLY_PRICE, G.GOOD_TYPE, S.SERIE_FONT_COLOR, S.SERIE_BACKGROUND_COLOR, S.SERIE_REPORT_TYPE "
      "from GOODS G, SERIES S where (G.GOOD_SERIE_ID = S.SERIE_ID) order by G.GOOD_ARTICLE"));
  goods_.setKeyFields({QStringLiteral("GOOD_ARTICLE")});
  // Registered so that Core can call openLists and closeLists; the destructor removes the
  // registration.
  core_.addListOwner(this);
}

Catalogue::~Catalogue() {
  // The lists are released before the owner is removed from Core.
  closeLists();
  core_.removeListOwner(this);
}

// priceCategoryRefresh also reloads the price cache and reopens the goods, so only the series need
// a separate refresh.
void Catalogue::openLists() {
  priceCategoryRefresh();
  serieRefresh();
}

void Catalogue::closeLists() {
  for (ListDataSet* l : {&goods_, &prices_, &series_, &priceCategories_}) l->release();
}

// Dereferences core_.procedure() directly, so it is valid only while Core has a procedure caller;
// the methods below check core_.procedure() before reaching it.
fb::ProcedureCaller& Catalogue::proc() { return *core_.procedure(); }

// A null id gives an empty string. An id that cannot be read as an integer, or one not in
// pcNames_, gives kNoData. pcNames_ is filled only by priceCategoryRefresh.
QString Catalogue::priceCategoryName(const fb::Value& pcId) const {
  if (pcId.isNull()) return QString();
  qint64 id = 0;
  try {
    id = pcId.toInt();
  } catch (const std::exception&) {
    return kNoData;
  }
  auto it = pcNames_.find(id);
  return it == pcNames_.end() ? kNoData : *it;
}

// The lambdas capture `this`, so the returned context must not be used after the Catalogue is
// destroyed.
DisplayContext Catalogue::displayContext() {
  DisplayContext ctx;
  ctx.codes = &core_.codes;
  ctx.priceCategoryName = [this](const fb::Value& v) { return priceCategoryName(v); };
  ctx.currencyName = [this](const fb::Value& v) { return core_.currencyName(v); };
  return ctx;
}

// Walks only the rows already fetched. priceCategoryRefresh calls recordCount() first so that
// every category is included.
QVector<QPair<int, QString>> Catalogue::priceCategories() const {
  QVector<QPair<int, QString>> out;
  const int n = priceCategories_.fetchedCount();
  for (int r = 0; r < n; ++r)
    out.append({int(priceCategories_.value(r, QStringLiteral("PC_ID")).toInt()),
                priceCategories_.value(r, QStringLiteral("PC_NAME")).toString()});
  return out;
}

// Reads the database rather than the open list, so it sees categories added since the list was
// last opened.
QVector<QPair<int, QString>> Catalogue::readPriceCategories() {
  return core_.readPairs(QStringLiteral("select PC_ID, PC_NAME from PRICES_CATEGORIES order by PC_ID"));
}

// The cache is cleared before the reload. If the open fails, ignoringErrors swallows the error and
// the cache stays empty rather than stale.
void Catalogue::pricesRefresh() {
  priceCache_.clear();
  ignoringErrors([&] {
    prices_.open();
    const int n = prices_.recordCount();
    for (int r = 0; r < n; ++r) {
      // A null price is cached as an empty Decimal, the same value priceLookup returns for a pair
      // that is absent.
      const fb::Value price = prices_.value(r, 2);
      priceCache_.insert(priceKey(prices_.value(r, 0).toInt(), prices_.value(r, 1).toInt()),
                         price.isNull() ? Decimal() : price.toDecimal(2));
    }
  });
}

// A missing article/category pair gives an empty Decimal, not an error.
Decimal Catalogue::priceLookup(int article, int category) const {
  return priceCache_.value(priceKey(article, category), Decimal());
}

// Rebuilds the whole price view. It remembers the current category and good, reopens the
// categories and their names, replaces the goods' computed price columns with one per category,
// reloads the price cache, reopens the goods, and then returns both lists to the rows they were
// on.
void Catalogue::priceCategoryRefresh(int pcId) {
  ignoringErrors([&] {
    // pcId 0 means "stay on the category that is current now".
    if (pcId == 0 && priceCategories_.current() >= 0) pcId = int(priceCategories_.field(QStringLiteral("PC_ID")).toInt());
    priceCategories_.open();
    // Fetches every category row so that priceCategories(), which reads only fetched rows, sees
    // all of them.
    priceCategories_.recordCount();
    pcNames_.clear();
    for (const auto& c : priceCategories()) pcNames_.insert(c.first, c.second);

    // The current article is read before close(), which would lose the current row.
    const int article = keyOf(goods_, "GOOD_ARTICLE");
    goods_.close();
    goods_.clearComputedFields();
    for (const auto& c : priceCategories()) {
      const int category = c.first;
      // Example: category 3 adds column "PC3". For each row its value is priceLookup(row article,
      // 3); row.at(0) is GOOD_ARTICLE, the first column of the goods select.
      goods_.addComputedField(QStringLiteral("PC%1").arg(category),
                              [this, category](const ListDataSet&, const QVector<fb::Value>& row) {
                                return fb::Value(priceLookup(int(row.at(0).toInt()), category));
                              });
    }
    // The cache is reloaded before the goods open, so the computed columns read the new prices.
    pricesRefresh();
    goods_.open();
    // Falls back to the first row when nothing was selected or the previous article is gone.
    if (article == 0 || !goods_.locate(QStringLiteral("GOOD_ARTICLE"), article)) goods_.first();
    if (pcId == 0 || !priceCategories_.locate(QStringLiteral("PC_ID"), pcId)) priceCategories_.first();
  });
  // Emitted even when the refresh failed, because it sits outside ignoringErrors.
  emit priceCategoriesChanged();
}

// serieId 0 keeps the current serie. If that serie no longer exists, the first row becomes
// current.
void Catalogue::serieRefresh(int serieId) {
  ignoringErrors([&] {
    if (serieId == 0) serieId = keyOf(series_, "SERIE_ID");
    series_.open();
    if (serieId == 0 || !series_.locate(QStringLiteral("SERIE_ID"), serieId)) series_.first();
  });
}

void Catalogue::goodRefresh(int article) {
  ignoringErrors([&] {
    if (article == 0) article = keyOf(goods_, "GOOD_ARTICLE");
    // The prices are reloaded so that the PC columns show prices just written by priceSet.
    pricesRefresh();
    goods_.open();
    if (article == 0 || !goods_.locate(QStringLiteral("GOOD_ARTICLE"), article)) goods_.first();
  });
}

// The currencies are read fresh each time the dialog asks for them.
PriceCategoryLookups Catalogue::priceCategoryLookups() {
  PriceCategoryLookups l;
  l.currencies = [this] { return core_.readPairs(QStringLiteral("select CUR_ID, CUR_NAME from CURRENCIES order by CUR_ID")); };
  l.priceCategoryExists = [this](int id) { return priceCategoryExists(id); };
  return l;
}


// ------------------------------------------------------------------ price categories and prices

namespace {
const QString kNewPc = QStringLiteral("Добавление новой категории цен");
const QString kEditPc = QStringLiteral("Редактирование информации о категории цен");
const QString kDeletePc = QStringLiteral("Удаление категории цен");
const QString kNoPc = QStringLiteral("Категория цен не выбрана!");
}  // namespace

// True only when the procedure echoes the same id in OP_EXISTS. With no procedure caller, or when
// the read fails (the `false` default given to reading), the answer is false.
bool Catalogue::priceCategoryExists(int id) {
  if (!core_.procedure()) return false;
  return core_.reading<bool>(false, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_EXISTS_PRICES_CATEGORY"));
    sp.set(QStringLiteral("IP_PC_ID"), id);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_EXISTS"));
    sp.close();
    return !v.isNull() && v.toInt() == id;
  });
}

// A locate error becomes false, so the edit and delete operations simply stop.
bool Catalogue::priceCategoryLocate(int id) {
  try {
    return priceCategories_.locate(QStringLiteral("PC_ID"), id);
  } catch (const std::exception&) {
    return false;
  }
}

int Catalogue::currentPcId() const {
  return priceCategories_.current() >= 0 ? int(priceCategories_.field(QStringLiteral("PC_ID")).toInt()) : 0;
}

// Returns 0 only when the dialog is cancelled; otherwise it returns the id entered in the dialog.
int Catalogue::priceCategoryNew() {
  PriceCategoryValues v;
  v.currency = 643;
  if (!dialogs_.editPriceCategory(0, kNewPc, v, priceCategoryLookups())) return 0;
  core_.saveWith(kNewPc, QStringLiteral("Произошла ошибка, новая категория цен не создана!"), [&] {
    core_.callProc(QStringLiteral("SP_INSERT_PRICES_CATEGORY"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_PC_ID"), v.id);
      sp.set(QStringLiteral("IP_PC_NAME"), v.name);
      sp.set(QStringLiteral("IP_PC_CURRENCY"), v.currency);
      sp.set(QStringLiteral("IP_PC_TYPE"), v.type);
    });
  });
  // Makes the new category current, or the first row when it is not found.
  priceCategoryRefresh(v.id);
  return v.id;
}

bool Catalogue::priceCategoryEdit(int id) {
  // id 0 means the current row; 0 again means no category is selected.
  if (id == 0) id = currentPcId();
  if (id == 0) {
    core_.showMessageDlg(kEditPc, kNoPc, kMsgInfo);
    return false;
  }
  // Locating makes the category the current row, which the field() reads below depend on.
  if (!priceCategoryLocate(id)) return false;
  PriceCategoryValues v;
  v.id = id;
  v.name = priceCategories_.field(QStringLiteral("PC_NAME")).toString();
  const fb::Value cur = priceCategories_.field(QStringLiteral("PC_CURRENCY"));
  // A null currency reaches the dialog as 0 and a null type as -1.
  v.currency = cur.isNull() ? 0 : int(cur.toInt());
  const fb::Value type = priceCategories_.field(QStringLiteral("PC_TYPE"));
  v.type = type.isNull() ? -1 : int(type.toInt());
  bool saved = false;
  if (dialogs_.editPriceCategory(1, kEditPc, v, priceCategoryLookups())) {
    saved = core_.saveWith(kEditPc, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      core_.callProc(QStringLiteral("SP_EDIT_PRICES_CATEGORY"), [&](fb::ProcedureCaller& sp) {
        sp.set(QStringLiteral("IP_PC_ID"), v.id);
        sp.set(QStringLiteral("IP_PC_NAME"), v.name);
        sp.set(QStringLiteral("IP_PC_CURRENCY"), v.currency);
        sp.set(QStringLiteral("IP_PC_TYPE"), v.type);
      });
    });
  }
  // Refreshed even when the dialog was cancelled or the save failed, staying on the same category.
  priceCategoryRefresh(id);
  return saved;
}

bool Catalogue::priceCategoryDelete(int id) {
  if (id == 0) id = currentPcId();
  if (id == 0) {
    core_.showMessageDlg(kDeletePc, kNoPc, kMsgInfo);
    return false;
  }
  if (!priceCategoryLocate(id)) return false;
  const QString question = QStringLiteral("Удалить категорию цен \"(") + QString::number(id) + QStringLiteral(") ") +
                           priceCategories_.field(QStringLiteral("PC_NAME")).toString() + QStringLiteral("\"?");
  // Anything other than an explicit Yes cancels.
  if (core_.showMessageDlg(kDeletePc, question, kMsgQuestion) != mrYes) return false;
  // Along with the delete procedure, deleteWith receives labelled count queries over STORES and
  // ORDERS. Their :ID is bound to `id`, and they name the tables that still refer to the category.
  const bool done = core_.deleteWith(
      kDeletePc, QStringLiteral("Произошла ошибка, категория цен не была удалена!"),
      [&] {
        core_.callProc(QStringLiteral("SP_DELETE_PRICES_CATEGORY"),
                       [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_PC_ID"), id); });
      },
      QStringLiteral("Категория цен ещё используется:"),
      {{QStringLiteral("склады"),
        QStringLiteral("select count(*) from STORES where STORE_SUPLLY_PC = :ID or STORE_SALE_PC = :ID")},
       {QStringLiteral("заказы"), QStringLiteral("select count(*) from ORDERS where ORDER_PC = :ID")}},
      id);
  // After a deletion, 0 keeps whatever row is current or falls back to the first; after a failure
  // the list stays on the category.
  priceCategoryRefresh(done ? 0 : id);
  return done;
}

// nullopt means no procedure caller or a failed read. A null price comes back as an empty Decimal,
// so only a failure can be told apart from "no price".
std::optional<Decimal> Catalogue::priceGet(int article, int category) {
  if (!core_.procedure()) return std::nullopt;
  return core_.reading<std::optional<Decimal>>(std::nullopt, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_PRICE"));
    sp.set(QStringLiteral("IP_PR_ARTICLE"), article);
    sp.set(QStringLiteral("IP_PR_CATEGORY"), category);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_PR_PRICE"));
    sp.close();
    return std::optional<Decimal>(v.isNull() ? Decimal() : v.toDecimal(2));
  });
}

bool Catalogue::priceSet(int article, int category, const Decimal& price, bool raise) {
  if (!core_.procedure()) return false;
  try {
    // The price write joins Core's transaction, so inside a save it commits or fails together with
    // the rest of that save.
    JoinedTransaction tr(core_);
    core_.callProc(QStringLiteral("SP_I_U_PRICE"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_PR_ARTICLE"), article);
      sp.set(QStringLiteral("IP_PR_CATEGORY"), category);
      // Prices are stored with two decimal places.
      sp.set(QStringLiteral("IP_PR_PRICE"), price.rescaled(2));
    });
    tr.commit();
    return true;
  } catch (const std::exception&) {
    // Closes the caller after a failure, so its next prepare starts from a clean state.
    if (core_.procedure()) proc().close();
    // With raise set the error propagates to the enclosing save; otherwise it is reported only
    // through the false result.
    if (raise) throw;
    return false;
  }
}


// ------------------------------------------------------------------ series and goods: look-ups

bool Catalogue::intExistsCall(const QString& procedure, const QString& input, int id) {
  // The shared existence check for series and goods, following the same echo rule as
  // priceCategoryExists.
  if (!core_.procedure()) return false;
  return core_.reading<bool>(false, [&](fb::ProcedureCaller& sp) {
    sp.prepare(procedure);
    sp.set(input, id);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_EXISTS"));
    sp.close();
    return !v.isNull() && v.toInt() == id;
  });
}

bool Catalogue::serieExists(int id) { return intExistsCall(QStringLiteral("SP_EXISTS_SERIE"), QStringLiteral("IP_SERIE_ID"), id); }
bool Catalogue::goodExists(int article) {
  return intExistsCall(QStringLiteral("SP_EXISTS_GOOD"), QStringLiteral("IP_ARTICLE"), article);
}

// The series list is read fresh on each call, and the existence checks go to the database.
CatalogueLookups Catalogue::catalogueLookups() {
  CatalogueLookups l;
  l.series = [this] { return core_.readPairs(QStringLiteral("select SERIE_ID, SERIE_NAME from SERIES order by SERIE_ID")); };
  l.serieExists = [this](int id) { return serieExists(id); };
  l.goodExists = [this](int a) { return goodExists(a); };
  return l;
}

// ------------------------------------------------------------------ series

namespace {
// Shared by insert and edit, so both procedures receive the same parameter set.
void setSerieInputs(fb::ProcedureCaller& sp, const SerieValues& v) {
  sp.set(QStringLiteral("IP_SERIE_ID"), v.id);
  sp.set(QStringLiteral("IP_SERIE_NAME"), v.name);
  sp.set(QStringLiteral("IP_SERIE_REPORT_TYPE"), v.reportType);
  sp.set(QStringLiteral("IP_SERIE_TYPE"), v.type);
  sp.set(QStringLiteral("IP_SERIE_FONT_COLOR"), v.fontColor);
  sp.set(QStringLiteral("IP_SERIE_BACKGROUND_COLOR"), v.backgroundColor);
  sp.set(QStringLiteral("IP_SERIE_REMARK"), v.remark);
}

// The good's own supply-price and price columns are sent as empty Decimals; per-category prices
// are written afterwards by writePrices. The score is rescaled to two decimal places.
void setGoodInputs(fb::ProcedureCaller& sp, const GoodValues& v) {
  sp.set(QStringLiteral("IP_GOOD_ARTICLE"), v.article);
  sp.set(QStringLiteral("IP_GOOD_NAME"), v.name);
  sp.set(QStringLiteral("IP_GOOD_SCORE"), v.score.rescaled(2));
  sp.set(QStringLiteral("IP_GOOD_SUPLLY_PRICE"), Decimal());
  sp.set(QStringLiteral("IP_GOOD_PRICE"), Decimal());
  sp.set(QStringLiteral("IP_GOOD_SERIE_ID"), v.serieId);
  sp.set(QStringLiteral("IP_GOOD_TYPE"), v.type);
}
}  // namespace

int Catalogue::serieNew() {
  SerieValues v;  // number 0, report type 0, status 0, black on white
  // A cancelled dialog returns 0 without saving.
  if (!dialogs_.editSerie(0, kNewSerie, v, catalogueLookups())) return 0;
  core_.saveWith(kNewSerie, QStringLiteral("Произошла ошибка, новая серия не создана!"), [&] {
    core_.callProc(QStringLiteral("SP_INSERT_SERIE"), [&](fb::ProcedureCaller& sp) { setSerieInputs(sp, v); });
  });
  // The new serie becomes current if it can be located.
  serieRefresh(v.id);
  return v.id;
}

bool Catalogue::serieEdit(int id) {
  if (id == 0) id = keyOf(series_, "SERIE_ID");
  if (id == 0) {
    core_.showMessageDlg(kEditSerie, QStringLiteral("Серия не выбрана!"), kMsgInfo);
    return false;
  }
  // A serie that cannot be located ends the edit without a message.
  if (!series_.locate(QStringLiteral("SERIE_ID"), id)) return false;
  SerieValues v;
  v.id = id;
  v.name = series_.field(QStringLiteral("SERIE_NAME")).toString();
  v.reportType = int(series_.field(QStringLiteral("SERIE_REPORT_TYPE")).toInt());
  v.type = int(series_.field(QStringLiteral("SERIE_TYPE")).toInt());
  const fb::Value font = series_.field(QStringLiteral("SERIE_FONT_COLOR"));
  const fb::Value back = series_.field(QStringLiteral("SERIE_BACKGROUND_COLOR"));
  // Null colours are read as the same black-on-white defaults that a new serie gets.
  v.fontColor = font.isNull() ? 0 : font.toInt();
  v.backgroundColor = back.isNull() ? 16777215 : back.toInt();
  v.remark = series_.field(QStringLiteral("SERIE_REMARK")).toString();
  bool saved = false;
  if (dialogs_.editSerie(1, kEditSerie, v, catalogueLookups())) {
    saved = core_.saveWith(kEditSerie, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      core_.callProc(QStringLiteral("SP_EDIT_SERIE"), [&](fb::ProcedureCaller& sp) { setSerieInputs(sp, v); });
    });
  }
  serieRefresh(id);
  goodRefresh();  // the goods show their series' names and colours
  return saved;
}

bool Catalogue::serieDelete(int id) {
  if (id == 0) id = keyOf(series_, "SERIE_ID");
  if (id == 0) {
    core_.showMessageDlg(kEditSerie, QStringLiteral("Серия не выбрана!"), kMsgInfo);
    return false;
  }
  if (!series_.locate(QStringLiteral("SERIE_ID"), id)) return false;
  const QString question = QStringLiteral("Удалить серию \"(") + QString::number(id) + QStringLiteral(") ") +
                           series_.field(QStringLiteral("SERIE_NAME")).toString() + QStringLiteral("\"?");
  // Only Yes goes on to the deletion and its usage check against GOODS.
  if (core_.showMessageDlg(kDeleteSerie, question, kMsgQuestion) != mrYes) return false;
  const bool done = core_.deleteWith(
      kDeleteSerie, QStringLiteral("Произошла ошибка, серия не была удалена!"),
      [&] {
        core_.callProc(QStringLiteral("SP_DELETE_SERIE"),
                       [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_SERIE_ID"), id); });
      },
      QStringLiteral("Серия ещё используется:"),
      {{QStringLiteral("товары серии"), QStringLiteral("select count(*) from GOODS where GOOD_SERIE_ID = :ID")}}, id);
  // 0 keeps the current row when it still exists, otherwise the first.
  serieRefresh(0);
  return done;
}

// ------------------------------------------------------------------ goods

void Catalogue::writePrices(const GoodValues& v) {
  // a price that cannot be written fails the whole save
  for (const CategoryPrice& p : v.prices) priceSet(v.article, p.category, p.price, true);
}

int Catalogue::goodNew() {
  GoodValues v;
  // A new good starts in serie 1 with type 0 and a zero price in every category.
  v.serieId = 1;
  v.type = 0;
  // the categories as they are now, another workstation's changes included
  for (const auto& [id, name] : readPriceCategories()) v.prices.append({id, name, Decimal()});
  if (!dialogs_.editGood(0, kNewGood, v, catalogueLookups())) return 0;
  // The insert and the price writes run inside one saveWith. priceSet is called with raise set, so
  // a failed price write throws and fails the whole save.
  core_.saveWith(kNewGood, QStringLiteral("Произошла ошибка, новая продукция не создана!"), [&] {
    core_.callProc(QStringLiteral("SP_INSERT_GOOD"), [&](fb::ProcedureCaller& sp) { setGoodInputs(sp, v); });
    writePrices(v);
  });
  // Reloads prices and goods and makes the new article current.
  goodRefresh(v.article);
  return v.article;
}

bool Catalogue::goodEdit(int article) {
  // article 0 means the current good.
  if (article == 0) article = keyOf(goods_, "GOOD_ARTICLE");
  if (article == 0) {
    core_.showMessageDlg(kEditGood, QStringLiteral("Продукция не выбрана!"), kMsgInfo);
    return false;
  }
  if (!goods_.locate(QStringLiteral("GOOD_ARTICLE"), article)) return false;
  GoodValues v;
  v.article = article;
  v.name = goods_.field(QStringLiteral("GOOD_NAME")).toString();
  const fb::Value score = goods_.field(QStringLiteral("GOOD_SCORE"));
  // A null score reaches the dialog as an empty Decimal.
  v.score = score.isNull() ? Decimal() : score.toDecimal(2);
  v.serieId = int(goods_.field(QStringLiteral("GOOD_SERIE_ID")).toInt());
  v.type = int(goods_.field(QStringLiteral("GOOD_TYPE")).toInt());
  // the categories as they are now, another workstation's changes included
  for (const auto& [id, name] : readPriceCategories()) {
    // a price that cannot be read must not be shown as 0 and saved over the real one
    const std::optional<Decimal> price = priceGet(article, id);
    if (!price) {
      // Returns before the dialog opens, so nothing is shown or saved with missing prices.
      core_.showMessageDlg(kEditGood, QStringLiteral("Произошла ошибка, цены продукции не прочитаны!") + standardTail(), kMsgInfo);
      return false;
    }
    v.prices.append({id, name, *price});
  }
  bool saved = false;
  if (dialogs_.editGood(1, kEditGood, v, catalogueLookups())) {
    saved = core_.saveWith(kEditGood, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      core_.callProc(QStringLiteral("SP_EDIT_GOOD"), [&](fb::ProcedureCaller& sp) { setGoodInputs(sp, v); });
      writePrices(v);
    });
  }
  // Refreshed whether or not anything was saved, keeping the same good current.
  goodRefresh(article);
  return saved;
}

bool Catalogue::goodDelete(int article) {
  if (article == 0) article = keyOf(goods_, "GOOD_ARTICLE");
  if (article == 0) {
    core_.showMessageDlg(kDeleteGood, QStringLiteral("Продукция не выбрана!"), kMsgInfo);
    return false;
  }
  if (!goods_.locate(QStringLiteral("GOOD_ARTICLE"), article)) return false;
  const QString question = QStringLiteral("Удалить продукцию \"(") + QString::number(article) + QStringLiteral(") ") +
                           goods_.field(QStringLiteral("GOOD_NAME")).toString() + QStringLiteral("\"?");
  if (core_.showMessageDlg(kDeleteGood, question, kMsgQuestion) != mrYes) return false;
  // Inside the deleteWith call, the good's prices in every category are removed first and then the
  // good itself. The usage queries over ITEMS and RESERVES have :ID bound to the article.
  const bool done = core_.deleteWith(
      kDeleteGood, QStringLiteral("Произошла ошибка, продукция не была удалена!"),
      [&] {
        proc().prepare(QStringLiteral("SP_DELETE_ALL_PRICE"));
        proc().set(QStringLiteral("IP_PR_ARTICLE"), article);
        proc().execute();
        core_.callProc(QStringLiteral("SP_DELETE_GOOD"),
                       [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_GOOD_ARTICLE"), article); });
      },
      QStringLiteral("Продукция ещё используется:"),
      {{QStringLiteral("строки заказов"), QStringLiteral("select count(*) from ITEMS where ITEM_ARTICLE = :ID")},
       {QStringLiteral("остатки на складах"), QStringLiteral("select count(*) from RESERVES where RES_ARTICLE = :ID")}},
      article);
  // 0 keeps the current row when it still exists, otherwise the first.
  goodRefresh(0);
  return done;
}

}  // namespace tvx
