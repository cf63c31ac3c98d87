// libFuzzer target for the dBASE price-list reader: any bytes either give the records or the
// reader's own error, never a crash.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "catalogue/PriceListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const tvx::PriceListFile list = tvx::readPriceList(bytes);
    for (const tvx::PriceListRecord& r : list.records) (void)r.name.size();
  } catch (const tvx::PriceListFileError&) {
  }
  return 0;
}
