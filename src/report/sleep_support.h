#pragma once

#include <string>

#include "analysis/sleep_rule.h"

// Why sleep is not shown, in a sentence for the page ("" when supported).
std::string SleepUnsupportedText(const ReadingSteps& steps);
