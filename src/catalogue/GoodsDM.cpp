// Series and goods.
#include "data/DataDM.h"

namespace tvx {

namespace {
// Window titles and message captions for the series and goods operations, shared by their editors,
// save-error messages and questions.
const QString kNewSerie = QStringLiteral("Добавление новой серии");
const QString kEditSerie = QStringLiteral("Редактирование информации о серии");
const QString kDeleteSerie = QStringLiteral("Удаление серии");
const QString kNewGood = QStringLiteral("Добавление новой продукции");
const QString kEditGood = QStringLiteral("Редактирование информации о продукции");
const QString kDeleteGood = QStringLiteral("Удаление продукции");
}  // namespace

// Runs an exists procedure for one integer key. The result is true only when OP_EXISTS is not null
// and equals the key asked for: key 7 with 7 back is true, while null or 0 back is false. Without
// ibspWork the result is false and nothing runs; false is also the fallback handed to reading.
bool TDataDM::intExistsCall(const QString& procedure, const QString& input, int id) {
  if (!ibspWork) return false;
  return reading<bool>(false, [&] {
    ibspWork->prepare(procedure);
    ibspWork->set(input, id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_EXISTS"));
    // The procedure is closed before its output is compared, so ibspWork is free for the next
    // call.
    ibspWork->close();
    return !v.isNull() && v.toInt() == id;
  });
}

bool TDataDM::SerieExists(int id) { return intExistsCall(QStringLiteral("SP_EXISTS_SERIE"), QStringLiteral("IP_SERIE_ID"), id); }
bool TDataDM::GoodExists(int article) {
  return intExistsCall(QStringLiteral("SP_EXISTS_GOOD"), QStringLiteral("IP_ARTICLE"), article);
}

// The lambdas capture this, so the lookups are only usable while this TDataDM lives. The series
// list is read anew on each call.
CatalogueLookups TDataDM::catalogueLookups() {
  CatalogueLookups l;
  l.series = [this] { return readPairs(QStringLiteral("select SERIE_ID, SERIE_NAME from SERIES order by SERIE_ID")); };
  l.serieExists = [this](int id) { return SerieExists(id); };
  l.goodExists = [this](int a) { return GoodExists(a); };
  return l;
}

// ------------------------------------------------------------------ series

namespace {
void setSerieInputs(fb::ProcedureCaller& sp, const SerieValues& v) {
  sp.set(QStringLiteral("IP_SERIE_ID"), v.id);
  sp.set(QStringLiteral("IP_SERIE_NAME"), v.name);
  sp.set(QStringLiteral("IP_SERIE_REPORT_TYPE"), v.reportType);
  sp.set(QStringLiteral("IP_SERIE_TYPE"), v.type);
  sp.set(QStringLiteral("IP_SERIE_FONT_COLOR"), v.fontColor);
  sp.set(QStringLiteral("IP_SERIE_BACKGROUND_COLOR"), v.backgroundColor);
  sp.set(QStringLiteral("IP_SERIE_REMARK"), v.remark);
}

void setGoodInputs(fb::ProcedureCaller& sp, const GoodValues& v) {
  sp.set(QStringLiteral("IP_GOOD_ARTICLE"), v.article);
  sp.set(QStringLiteral("IP_GOOD_NAME"), v.name);
  sp.set(QStringLiteral("IP_GOOD_SCORE"), v.score.rescaled(2));
  sp.set(QStringLiteral("IP_GOOD_SUPLLY_PRICE"), Decimal());
  sp.set(QStringLiteral("IP_GOOD_PRICE"), Decimal());
  sp.set(QStringLiteral("IP_GOOD_SERIE_ID"), v.serieId);
  sp.set(QStringLiteral("IP_GOOD_TYPE"), v.type);
}

// Gives the current row's key, or 0 when the dataset has no current row; callers treat 0 as
// "nothing chosen".
int keyOf(const ListDataSet& ds, const char* field) {
  return ds.current() >= 0 ? int(ds.field(QLatin1String(field)).toInt()) : 0;
}
}  // namespace

// Returns 0 when the editor is cancelled. Otherwise it returns v.id as it stands after the editor,
// which is also the row the series list is refreshed to.
int TDataDM::SerieNew() {
  SerieValues v;  // number 0, report type 0, status 0, black on white
  if (!seam_.editSerie(0, kNewSerie, v, catalogueLookups())) return 0;
  saveWith(kNewSerie, QStringLiteral("Произошла ошибка, новая серия не создана!"), [&] {
    callProc(QStringLiteral("SP_INSERT_SERIE"), [&](fb::ProcedureCaller& sp) { setSerieInputs(sp, v); });
  });
  SerieRefresh(v.id);
  return v.id;
}

bool TDataDM::SerieEdit(int id) {
  // An id of 0 means the series at the current row of ibqrSeries.
  if (id == 0) id = keyOf(ibqrSeries, "SERIE_ID");
  if (id == 0) {
    ShowMessageDlg(kEditSerie, QStringLiteral("Серия не выбрана!"), kMsgInfo);
    return false;
  }
  // An id the list does not hold gives false without any message.
  if (!ibqrSeries.locate(QStringLiteral("SERIE_ID"), id)) return false;
  SerieValues v;
  v.id = id;
  v.name = ibqrSeries.field(QStringLiteral("SERIE_NAME")).toString();
  v.reportType = int(ibqrSeries.field(QStringLiteral("SERIE_REPORT_TYPE")).toInt());
  v.type = int(ibqrSeries.field(QStringLiteral("SERIE_TYPE")).toInt());
  const fb::Value font = ibqrSeries.field(QStringLiteral("SERIE_FONT_COLOR"));
  const fb::Value back = ibqrSeries.field(QStringLiteral("SERIE_BACKGROUND_COLOR"));
  // Null colours get the same defaults as a new series: font 0, and background 16777215 for white.
  v.fontColor = font.isNull() ? 0 : font.toInt();
  v.backgroundColor = back.isNull() ? 16777215 : back.toInt();
  v.remark = ibqrSeries.field(QStringLiteral("SERIE_REMARK")).toString();
  bool saved = false;
  if (seam_.editSerie(1, kEditSerie, v, catalogueLookups())) {
    saved = saveWith(kEditSerie, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      callProc(QStringLiteral("SP_EDIT_SERIE"), [&](fb::ProcedureCaller& sp) { setSerieInputs(sp, v); });
    });
  }
  // The list is refreshed whether the editor was cancelled, the save failed or it succeeded.
  SerieRefresh(id);
  GoodRefresh();  // the goods show their series' names and colours
  return saved;
}

bool TDataDM::SerieDelete(int id) {
  if (id == 0) id = keyOf(ibqrSeries, "SERIE_ID");
  if (id == 0) {
    ShowMessageDlg(kEditSerie, QStringLiteral("Серия не выбрана!"), kMsgInfo);
    return false;
  }
  if (!ibqrSeries.locate(QStringLiteral("SERIE_ID"), id)) return false;
  // The question names the series by number and name, for example: Удалить серию "(3) Name"?
  const QString question = QStringLiteral("Удалить серию \"(") + QString::number(id) + QStringLiteral(") ") +
                           ibqrSeries.field(QStringLiteral("SERIE_NAME")).toString() + QStringLiteral("\"?");
  if (ShowMessageDlg(kDeleteSerie, question, kMsgQuestion) != mrYes) return false;
  const bool done = saveWith(kDeleteSerie, QStringLiteral("Произошла ошибка, серия не была удалена!"), [&] {
    callProc(QStringLiteral("SP_DELETE_SERIE"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_SERIE_ID"), id); });
  });
  // The deleted row is gone, so the refresh is not asked to return to it.
  SerieRefresh(0);
  return done;
}

// ------------------------------------------------------------------ goods

void TDataDM::writePrices(const GoodValues& v) {
  // a price that cannot be written fails the whole save
  for (const CategoryPrice& p : v.prices) PriceSet(v.article, p.category, p.price, true);
}

int TDataDM::GoodNew() {
  GoodValues v;
  // A new product starts in series 1 with status 0 and a default Decimal price in every category.
  v.serieId = 1;
  v.type = 0;
  // One price entry per category, in the order PriceCategories gives them.
  for (const auto& [id, name] : PriceCategories()) v.prices.append({id, name, Decimal()});
  if (!seam_.editGood(0, kNewGood, v, catalogueLookups())) return 0;
  // The product insert and its prices run in one saveWith callback, so a price that fails makes
  // the whole save fail.
  saveWith(kNewGood, QStringLiteral("Произошла ошибка, новая продукция не создана!"), [&] {
    callProc(QStringLiteral("SP_INSERT_GOOD"), [&](fb::ProcedureCaller& sp) { setGoodInputs(sp, v); });
    writePrices(v);
  });
  GoodRefresh(v.article);
  return v.article;
}

bool TDataDM::GoodEdit(int article) {
  // An article of 0 means the product at the current row of ibqrGoods.
  if (article == 0) article = keyOf(ibqrGoods, "GOOD_ARTICLE");
  if (article == 0) {
    ShowMessageDlg(kEditGood, QStringLiteral("Продукция не выбрана!"), kMsgInfo);
    return false;
  }
  if (!ibqrGoods.locate(QStringLiteral("GOOD_ARTICLE"), article)) return false;
  GoodValues v;
  v.article = article;
  v.name = ibqrGoods.field(QStringLiteral("GOOD_NAME")).toString();
  const fb::Value score = ibqrGoods.field(QStringLiteral("GOOD_SCORE"));
  // A null score is shown as a default Decimal; otherwise the score is read with two decimals.
  v.score = score.isNull() ? Decimal() : score.toDecimal(2);
  v.serieId = int(ibqrGoods.field(QStringLiteral("GOOD_SERIE_ID")).toInt());
  v.type = int(ibqrGoods.field(QStringLiteral("GOOD_TYPE")).toInt());
  // Every category's price is read before the editor opens. The first one that cannot be read ends
  // the edit with a message and false.
  for (const auto& [id, name] : PriceCategories()) {
    // a price that cannot be read must not be shown as 0 and saved over the real one
    const std::optional<Decimal> price = PriceGet(article, id);
    if (!price) {
      ShowMessageDlg(kEditGood, QStringLiteral("Произошла ошибка, цены продукции не прочитаны!") + standardTail(), kMsgInfo);
      return false;
    }
    v.prices.append({id, name, *price});
  }
  bool saved = false;
  if (seam_.editGood(1, kEditGood, v, catalogueLookups())) {
    saved = saveWith(kEditGood, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      callProc(QStringLiteral("SP_EDIT_GOOD"), [&](fb::ProcedureCaller& sp) { setGoodInputs(sp, v); });
      writePrices(v);
    });
  }
  // The goods list is refreshed whether or not anything was saved.
  GoodRefresh(article);
  return saved;
}

bool TDataDM::GoodDelete(int article) {
  if (article == 0) article = keyOf(ibqrGoods, "GOOD_ARTICLE");
  if (article == 0) {
    ShowMessageDlg(kDeleteGood, QStringLiteral("Продукция не выбрана!"), kMsgInfo);
    return false;
  }
  if (!ibqrGoods.locate(QStringLiteral("GOOD_ARTICLE"), article)) return false;
  const QString question = QStringLiteral("Удалить продукцию \"(") + QString::number(article) + QStringLiteral(") ") +
                           ibqrGoods.field(QStringLiteral("GOOD_NAME")).toString() + QStringLiteral("\"?");
  if (ShowMessageDlg(kDeleteGood, question, kMsgQuestion) != mrYes) return false;
  const bool done = saveWith(kDeleteGood, QStringLiteral("Произошла ошибка, продукция не была удалена!"), [&] {
    // The product's prices are deleted first, in the same save as the product, so no price is left
    // behind for a deleted article.
    ibspWork->prepare(QStringLiteral("SP_DELETE_ALL_PRICE"));
    ibspWork->set(QStringLiteral("IP_PR_ARTICLE"), article);
    ibspWork->execute();
    callProc(QStringLiteral("SP_DELETE_GOOD"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_GOOD_ARTICLE"), article); });
  });
  GoodRefresh(0);
  return done;
}

}  // namespace tvx
