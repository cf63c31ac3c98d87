// src/data, the bottom layer with src/util: the Firebird client (fb/), the database schema, the
// core (connections, the transaction rule, procedure calls, settings, periods, the seam for
// messages), list data sets with their model, and the code tables. It includes src/util only.
//
// This file: the code tables, the texts of the coded columns.
#include "data/CodeTables.h"

#include <stdexcept>

namespace tvx {

void CodeTables::build() {
  clear();
  lists_[int(CodeList::StoreTypes)] = {"Поставщик (цена поставки)", "Поставщик (цена продажи)", "Склад",
                                       "Буферный склад", "Удален", "Служебный"};
  lists_[int(CodeList::DistrTypes)] = {"Новый", "Дистрибьютор", "Терминирован", "Удален"};
  lists_[int(CodeList::OrderTypes)] = {"Обычный", "Возврат", "Не учитывать в сверке",
                                       "Клиентский (разница не выдана)", "Клиентский (разница выдана)"};
  lists_[int(CodeList::TypesCP)] = {"Отсутствует", "Коэффициент", "Скидка суммой", "Наценка суммой"};
  lists_[int(CodeList::PaydeskTypes)] = {"Поступление/выплата из кассы", "Поступление/выплата не из кассы",
                                         "Движение по расчетному счету"};
  lists_[int(CodeList::FinTypes)] = {"Оплачено", "Удержано"};
  lists_[int(CodeList::BonusTypesCB)] = {"Множитель", "Удержать", "Доначислить"};
  lists_[int(CodeList::PCTypes)] = {"Новая", "Обычная", "Удалена"};
  lists_[int(CodeList::SerieReportTypes)] = {"Сетевой", "Не сетевой"};
  lists_[int(CodeList::SerieTypes)] = {"Продукция", "Набор продукции", "Литература", "Служебный", "Другое"};
  lists_[int(CodeList::GoodTypes)] = {"Новый", "Обычный", "Удален"};
  for (const auto& l : lists_)
    if (l.isEmpty()) throw std::runtime_error("empty code list");
  built_ = true;
}

void CodeTables::clear() {
  for (auto& l : lists_) l.clear();
  built_ = false;
}

int CodeTables::offset(CodeList l) {
  switch (l) {
    case CodeList::StoreTypes: return 1;
    case CodeList::DistrTypes: return 1000;
    default: return 0;
  }
}

QString CodeTables::text(CodeList l, std::optional<qint64> code) const {
  if (!code) return QString();
  const qint64 i = *code - offset(l);
  const QStringList& lst = list(l);
  if (i < 0 || i >= lst.size()) return kUndefinedType;
  return lst.at(int(i));
}

QString CodeTables::text(CodeList l, const QVariant& code) const {
  if (code.isNull() || !code.isValid()) return QString();
  bool ok = false;
  const qint64 v = code.toLongLong(&ok);
  return ok ? text(l, std::optional<qint64>(v)) : kUndefinedType;
}

QString sexText(std::optional<qint64> code) {
  if (code && *code == 0) return QStringLiteral("Мужчина");
  if (code && *code == 1) return QStringLiteral("Женщина");
  return QStringLiteral("Не указан");
}

}  // namespace tvx
