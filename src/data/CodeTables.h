#pragma once
// The enumerated columns' display texts, indexed by code.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace tvx {

enum class CodeList {
  StoreTypes,
  DistrTypes,
  OrderTypes,
  TypesCP,
  PaydeskTypes,
  FinTypes,
  BonusTypesCB,
  PCTypes,
  SerieReportTypes,
  SerieTypes,
  GoodTypes,
};

inline constexpr int kCodeListCount = 11;
inline const QString kUndefinedType = QStringLiteral("Тип неопределен");
inline const QString kNoData = QStringLiteral("Данные отсутствуют");

class CodeTables {
 public:
  // Builds the eleven lists; throws std::runtime_error when a list comes out empty.
  void build();
  bool isBuilt() const { return built_; }
  void clear();

  const QStringList& list(CodeList l) const { return lists_[int(l)]; }
  static int offset(CodeList l);  // 1 for StoreTypes, 1000 for DistrTypes, 0 otherwise

  // Display text of a code: empty for null, "Тип неопределен" outside the list.
  QString text(CodeList l, std::optional<qint64> code) const;
  QString text(CodeList l, const QVariant& code) const;

 private:
  QStringList lists_[kCodeListCount];
  bool built_ = false;
};

// DISTR_SEX: 0 man, 1 woman, anything else unknown.
QString sexText(std::optional<qint64> code);

}  // namespace tvx
