// Fuzz target of the workbook reader the bonus import uses: the bytes become a file, which is read
// as the program reads the workbook the user chose (the .xlsx and .ods reader in this process, so
// that its coverage guides the fuzzer; the program runs it in a child process). Either a grid or the reader's error is fine;
// anything else (a crash, a leak, undefined behaviour, another exception) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <QString>

#include "spreadsheet/SheetReader.h"

namespace {

const std::string& scratchPath() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz-workbook-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = scratchPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  try {
    const tvx::sheet::CellGrid grid = tvx::sheet::readFirstSheetHere(QString::fromStdString(path));
    // touch every cell as the import does
    size_t n = 0;
    for (int r = 1; r <= grid.rows; ++r)
      for (int c = 1; c <= grid.columns; ++c) n += size_t(grid.at(r, c).text().size());
    (void)n;
  } catch (const tvx::sheet::ReadError&) {
  }
  return 0;
}
