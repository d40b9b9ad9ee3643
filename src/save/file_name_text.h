#pragma once

#include <string_view>

// Whether a text taken from the monitor files (the data types of a save's type tag) may
// stand inside an output file name. A name must stay one plain file in the run folder, on
// every file system a run folder is copied to: the text holds nothing that would need
// escaping for display (control bytes, NUL, malformed UTF-8, see IsDisplaySafe), no path
// separator ("/" or "\"), and none of : * ? " < > |, which common file systems refuse.
// The empty text fits (the names then carry no type).
bool FitsInFileName(std::string_view text);
