// Price categories and prices.
#include "data/DataDM.h"

namespace tvx {

namespace {
// These are the captions of the new, edit and delete messages and dialogs, shared by the methods
// below.
const QString kNewPc = QStringLiteral("Добавление новой категории цен");
const QString kEditPc = QStringLiteral("Редактирование информации о категории цен");
const QString kDeletePc = QStringLiteral("Удаление категории цен");
const QString kNoPc = QStringLiteral("Категория цен не выбрана!");
}  // namespace

// The category counts as existing only when OP_EXISTS is non-null and equals the asked id. Without
// ibspWork, and as reading's fallback, the answer is false.
bool TDataDM::PriceCategoryExists(int id) {
  if (!ibspWork) return false;
  return reading<bool>(false, [&] {
    ibspWork->prepare(QStringLiteral("SP_EXISTS_PRICES_CATEGORY"));
    ibspWork->set(QStringLiteral("IP_PC_ID"), id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_EXISTS"));
    ibspWork->close();
    return !v.isNull() && v.toInt() == id;
  });
}

// Moves ibqrPC to the category's row. Any std::exception thrown while locating is read as "not
// found".
bool TDataDM::PriceCategoryLocate(int id) {
  try {
    return ibqrPC.locate(QStringLiteral("PC_ID"), id);
  } catch (const std::exception&) {
    return false;
  }
}

// Gives 0 when ibqrPC has no current row, and Edit and Delete treat 0 as "no category chosen".
int TDataDM::currentPcId() const {
  return ibqrPC.current() >= 0 ? int(ibqrPC.field(QStringLiteral("PC_ID")).toInt()) : 0;
}

// A new category opens with currency 643 preset. If the editor is cancelled, nothing is written
// and 0 is returned. Otherwise the id is the one entered in the dialog.
int TDataDM::PriceCategoryNew() {
  PriceCategoryValues v;
  v.currency = 643;
  if (!seam_.editPriceCategory(0, kNewPc, v, participantLookups())) return 0;
  saveWith(kNewPc, QStringLiteral("Произошла ошибка, новая категория цен не создана!"), [&] {
    callProc(QStringLiteral("SP_INSERT_PRICES_CATEGORY"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_PC_ID"), v.id);
      sp.set(QStringLiteral("IP_PC_NAME"), v.name);
      sp.set(QStringLiteral("IP_PC_CURRENCY"), v.currency);
      sp.set(QStringLiteral("IP_PC_TYPE"), v.type);
    });
  });
  PriceCategoryRefresh(v.id);
  return v.id;
}

bool TDataDM::PriceCategoryEdit(int id) {
  // Passing id 0 means the category on ibqrPC's current row.
  if (id == 0) id = currentPcId();
  if (id == 0) {
    ShowMessageDlg(kEditPc, kNoPc, kMsgInfo);
    return false;
  }
  if (!PriceCategoryLocate(id)) return false;
  PriceCategoryValues v;
  v.id = id;
  v.name = ibqrPC.field(QStringLiteral("PC_NAME")).toString();
  // A null currency reaches the dialog as 0 and a null type as -1.
  const fb::Value cur = ibqrPC.field(QStringLiteral("PC_CURRENCY"));
  v.currency = cur.isNull() ? 0 : int(cur.toInt());
  const fb::Value type = ibqrPC.field(QStringLiteral("PC_TYPE"));
  v.type = type.isNull() ? -1 : int(type.toInt());
  bool saved = false;
  if (seam_.editPriceCategory(1, kEditPc, v, participantLookups())) {
    saved = saveWith(kEditPc, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      callProc(QStringLiteral("SP_EDIT_PRICES_CATEGORY"), [&](fb::ProcedureCaller& sp) {
        sp.set(QStringLiteral("IP_PC_ID"), v.id);
        sp.set(QStringLiteral("IP_PC_NAME"), v.name);
        sp.set(QStringLiteral("IP_PC_CURRENCY"), v.currency);
        sp.set(QStringLiteral("IP_PC_TYPE"), v.type);
      });
    });
  }
  // The list is refreshed on the same id whether the edit was saved, cancelled or failed.
  PriceCategoryRefresh(id);
  return saved;
}

bool TDataDM::PriceCategoryDelete(int id) {
  if (id == 0) id = currentPcId();
  if (id == 0) {
    ShowMessageDlg(kDeletePc, kNoPc, kMsgInfo);
    return false;
  }
  if (!PriceCategoryLocate(id)) return false;
  const QString question = QStringLiteral("Удалить категорию цен \"(") + QString::number(id) + QStringLiteral(") ") +
                           ibqrPC.field(QStringLiteral("PC_NAME")).toString() + QStringLiteral("\"?");
  if (ShowMessageDlg(kDeletePc, question, kMsgQuestion) != mrYes) return false;
  const bool done = saveWith(kDeletePc, QStringLiteral("Произошла ошибка, категория цен не была удалена!"), [&] {
    callProc(QStringLiteral("SP_DELETE_PRICES_CATEGORY"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_PC_ID"), id); });
  });
  // After a successful delete the row is gone, so the refresh gets 0. A failed delete keeps the
  // id.
  PriceCategoryRefresh(done ? 0 : id);
  return done;
}

// Returns nullopt without ibspWork, or as reading's fallback. A null OP_PR_PRICE gives a
// default-constructed Decimal, and any other value is read at scale 2.
std::optional<Decimal> TDataDM::PriceGet(int article, int category) {
  if (!ibspWork) return std::nullopt;
  return reading<std::optional<Decimal>>(std::nullopt, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_PRICE"));
    ibspWork->set(QStringLiteral("IP_PR_ARTICLE"), article);
    ibspWork->set(QStringLiteral("IP_PR_CATEGORY"), category);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_PR_PRICE"));
    ibspWork->close();
    return std::optional<Decimal>(v.isNull() ? Decimal() : v.toDecimal(2));
  });
}

// Inserts or updates one price inside a JoinedTransaction, with the price rescaled to 2 decimals.
// On an exception the work procedure is closed and the exception is rethrown when raise is set;
// otherwise the result is false.
bool TDataDM::PriceSet(int article, int category, const Decimal& price, bool raise) {
  if (!ibspWork) return false;
  try {
    JoinedTransaction tr(*this);
    callProc(QStringLiteral("SP_I_U_PRICE"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_PR_ARTICLE"), article);
      sp.set(QStringLiteral("IP_PR_CATEGORY"), category);
      sp.set(QStringLiteral("IP_PR_PRICE"), price.rescaled(2));
    });
    tr.commit();
    return true;
  } catch (const std::exception&) {
    if (ibspWork) ibspWork->close();
    if (raise) throw;
    return false;
  }
}

}  // namespace tvx
