/*
 * Turns JudgeSleepSupport's verdict on a monitor's reading steps into a sentence for the page. The
 * sentence is the shared statement of the rule followed by the reason that applies, or an empty
 * string when sleep is supported.
 */
#include "report/sleep_support.h"

#include "report/number_text.h"

std::string SleepUnsupportedText(const ReadingSteps& steps) {
  // Each reason is appended to this text, so the rule reads the same whatever the cause.
  const std::string rule =
      "Sleep is not shown: the five-minute rule needs readings at most one minute apart (at least 90% of the steps "
      "between readings) and at least " +
      std::to_string(kSleepRunMinutes) + " consecutive minutes with readings; ";
  switch (JudgeSleepSupport(steps)) {
    case SleepSupport::kSupported:
      return "";
    case SleepSupport::kNoReadings:
      return rule + "this monitor has no reading of the drawn type.";
    case SleepSupport::kOneReading:
      return rule + "this monitor has a single reading of the drawn type.";
    case SleepSupport::kStepsTooLong: {
      std::string percent;
      // The share of long steps, to one decimal; for example, 45 long steps out of 50 gives
      // "90.0".
      AppendFixed(percent, 100.0 * static_cast<double>(steps.longSteps) / static_cast<double>(steps.steps), 1);
      // A median at or beyond kLongStep is written in words rather than as seconds.
      const std::string median = steps.medianStep >= kLongStep ? std::string("over an hour")
                                                               : std::to_string(steps.medianStep) + " s";
      return rule + percent + "% of this monitor's " + std::to_string(steps.steps) +
             " steps between readings are longer than a minute (median step " + median + ").";
    }
    case SleepSupport::kNoStretch:
      // A run of one minute takes the singular.
      return rule + "this monitor's longest run of minutes with readings is " + std::to_string(steps.longestStretch) +
             (steps.longestStretch == 1 ? " minute." : " minutes.");
  }
  // Reached only by a value that matches none of the cases.
  return "";
}
