#pragma once
// The reasons the system gives for a failed file operation, in the user's words (Russian): a full
// disk says the disk is full, a missing folder that the folder does not exist, and so on.
#include <QString>

namespace tvx {

// The text of an errno value; an unknown one is named by its number and the system's own words.
QString systemErrorText(int error);

}  // namespace tvx
