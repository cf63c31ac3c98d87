// Benchmarks of the words unit: sums of money and numbers in words over a spread of amounts,
// each beside the plain figures of the same amounts (Decimal::toString with the locale's
// separator), with the time per amount of both and their ratio as counters.
#include <benchmark/benchmark.h>

#include <QLocale>

#include <chrono>
#include <random>
#include <vector>

#include "util/Decimal.h"
#include "util/Words.h"

using namespace tvx;

namespace {

constexpr int kAmounts = 1000;

// Amounts from kopecks to hundreds of billions, spread evenly over their number of digits.
const std::vector<Decimal>& amounts() {
  static const std::vector<Decimal> list = [] {
    std::vector<Decimal> v;
    std::mt19937_64 random(20270305);
    for (int i = 0; i < kAmounts; ++i) {
      const int digits = 1 + i % 14;  // 1 to 14 digits of kopecks
      int64_t limit = 1;
      for (int d = 0; d < digits; ++d) limit *= 10;
      v.push_back(Decimal::fromUnits(static_cast<int64_t>(random() % static_cast<uint64_t>(limit)), 2));
    }
    return v;
  }();
  return list;
}

// Times the program's path and the plain one over the same inputs, alternately, and reports
// nanoseconds per amount of each and their ratio.
template <typename Input, typename Path, typename Plain>
void sideBySide(benchmark::State& state, const std::vector<Input>& inputs, Path path, Plain plain) {
  using Clock = std::chrono::steady_clock;
  Clock::duration pathTime{}, plainTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Input& in : inputs) benchmark::DoNotOptimize(path(in));
    const auto t1 = Clock::now();
    for (const Input& in : inputs) benchmark::DoNotOptimize(plain(in));
    const auto t2 = Clock::now();
    pathTime += t1 - t0;
    plainTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(inputs.size());
  const double pathNs = std::chrono::duration<double, std::nano>(pathTime).count() / n;
  const double plainNs = std::chrono::duration<double, std::nano>(plainTime).count() / n;
  state.counters["words_ns"] = pathNs;
  state.counters["plain_ns"] = plainNs;
  state.counters["ratio"] = plainNs > 0 ? pathNs / plainNs : 0;
}

void BM_AmountInWordsKind0(benchmark::State& state) {
  const QLocale locale(QLocale::Russian, QLocale::Russia);
  sideBySide(
      state, amounts(), [](const Decimal& a) { return words::amountInWords(a, 0); },
      [&locale](const Decimal& a) { return a.toString(2, locale); });
}
BENCHMARK(BM_AmountInWordsKind0);

void BM_NumberInWords(benchmark::State& state) {
  const QLocale locale(QLocale::Russian, QLocale::Russia);
  // The words path reads the digits of the whole roubles; the plain path formats the same value.
  std::vector<std::pair<QString, Decimal>> inputs;
  for (const Decimal& a : amounts())
    inputs.emplace_back(QString::number(a.units() / 100), Decimal::fromUnits(a.units() / 100, 0));
  sideBySide(
      state, inputs, [](const std::pair<QString, Decimal>& in) { return words::numberInWords(in.first); },
      [&locale](const std::pair<QString, Decimal>& in) { return in.second.toString(0, locale); });
}
BENCHMARK(BM_NumberInWords);

}  // namespace
