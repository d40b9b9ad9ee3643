#pragma once

#include <string>
#include <string_view>

// Appends text to a page as character data or an attribute value that is well-formed in
// both HTML and XML: & < > " ' become references, and bytes that are not valid UTF-8 or
// that XML forbids (control characters other than tab, line feed and carriage return)
// become U+FFFD. Folder names and data types come from outside and may hold anything.
void AppendMarkupText(std::string& page, std::string_view text);

std::string MarkupText(std::string_view text);
