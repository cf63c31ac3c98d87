// The transfer-file reader under libFuzzer: any bytes are read as the import reads them. Besides
// not crashing, every line it accepts must come back the same when written out and read again.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "reports/TransferFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tvx::transfer;
  const ParsedFile f = parseFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (f.lineCount != f.lines.size() + f.badNumbers.size() || f.badNumbers.size() != f.badTexts.size()) std::abort();
  for (const Line& l : f.lines) {
    if (cleanField(l.storeId) != l.storeId || cleanField(l.custId) != l.custId) continue;  // written cleaned
    QByteArray out;
    appendLine(out, {l.storeId, l.custId, QString::number(l.article), QString::number(l.qty), QStringLiteral("1"),
                     l.storeId});
    // a cp1251 file that begins with "п»ї" followed by valid UTF-8 reads as UTF-8: a store
    // number never does
    if (out.startsWith("\xEF\xBB\xBF")) continue;
    const ParsedFile back = parseFile(out);
    if (back.lines.size() != 1 || back.lines.front() != l) std::abort();
  }
  return 0;
}
