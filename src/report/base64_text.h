#pragma once

#include <string>
#include <string_view>

// Appends bytes in base64 (the standard alphabet, padded with '=').
void AppendBase64(std::string& text, std::string_view bytes);
