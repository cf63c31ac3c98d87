// The reading program of workbooks (see spreadsheet/SheetReader.h): started by the program with a
// workbook's path, it writes the first sheet's cells to standard output.
#include "spreadsheet/SheetReader.h"

int main(int argc, char** argv) { return tvx::sheet::sheetReaderMain(argc, argv); }
