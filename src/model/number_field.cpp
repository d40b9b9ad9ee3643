/*
 * Runs the inline number scanner over a whole text; IsNumeric and FieldValue each keep one half of
 * its result.
 */
#include "model/number_field.h"

#include "model/number_field_parse.h"

NumberField ReadNumberField(std::string_view text) {
  NumberField field;
  const char* end = text.data() + text.size();
  // "12abc" keeps the value 12 but is not numeric.
  if (ScanNumberPrefix(text.data(), end, field) != end) field.numeric = false;
  return field;
}

bool IsNumeric(std::string_view text) { return ReadNumberField(text).numeric; }

std::int64_t FieldValue(std::string_view text) { return ReadNumberField(text).value; }
