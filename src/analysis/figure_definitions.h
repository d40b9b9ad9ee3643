/*
 * Holds one-sentence definitions of the analysis figures as text constants for the report page.
 * The numbers are written into the text itself: 6-minute bins, 16 to 32 hours, α = 0.01, runs of 5
 * minutes, and 3 and 6 hours. A change to PeriodRange's defaults or to kPeriodAlpha therefore
 * leaves these sentences to be changed by hand.
 */
#pragma once

#include <string_view>

// Each analysis figure's definition in one sentence, as a reader of the report's page reads
// it beside the figure, for the default period range (16 to 32 hours at 6 minutes) and level.
// The headers of the functions that make the figures give the same definitions in full.

inline constexpr std::string_view kChiSquarePeriodogramDefinition =
    "Chi-square periodogram (Sokolove and Bushell, 1978): the counts are summed into 6-minute bins, a bin with any "
    "minute without readings is left out, and each period of P bins from 16 to 32 hours folds only the complete "
    "cycles in the span, so that Q_P = N·Σ_h K_h(M_h − M)² / Σ_i(X_i − M)² over the N folded bins X_i, column h "
    "holding K_h of them (the number of cycles, K, when none is left out) with mean M_h, and M their mean.";

// With the default 161 periods, α' = 1 − 0.99^(1/161) ≈ 6.24e-5 for each period.
inline constexpr std::string_view kPeriodThresholdDefinition =
    "The threshold of each period is the chi-square quantile with P − 1 degrees of freedom at α = 0.01, "
    "Šidák-corrected over the periods tested (α' = 1 − (1 − α)^(1/number of periods)).";

// Dividing by N keeps a period from winning only because one more complete cycle fits into the
// span, as in ChiSquarePoint::Excess.
inline constexpr std::string_view kPeriodDefinition =
    "The period is the tested period whose Q_P stands highest above its threshold per folded bin, "
    "(Q_P − threshold)/N, and the channel is rhythmic when that Q_P lies above its threshold; there is no period for "
    "a channel without counts, with the same count in every bin, or with fewer than two cycles of the longest "
    "period in the span.";

// The periods come from TestedPeriods for the same range, as they do for the chi-square figure.
inline constexpr std::string_view kLombScargleDefinition =
    "Lomb–Scargle periodogram (floating mean, Zechmeister and Kürster, 2009) over the same periods on the "
    "one-minute counts, minutes without readings left out: the power is the fraction of the variance (0 to 1) that "
    "the best fit of a constant plus a sinusoid of the period explains.";

// The band runs from 1/longest to 1/shortest period in cycles per minute, which is how
// LombScargleSums::Finish passes it.
inline constexpr std::string_view kLombScargleFalseAlarmDefinition =
    "The false-alarm probability of the Lomb–Scargle peak is Baluev's (2008) bound for the highest power over the "
    "band of tested periods.";

// For example, 4 minutes with readings and no count, then a minute without readings, then 3 more
// such minutes make no bout, because the break ends the first run.
inline constexpr std::string_view kSleepBoutDefinition =
    "A sleep bout is a run of at least 5 consecutive minutes with readings and no count, every minute of it "
    "counted, at the edges of the recording too; a minute without readings ends a run, and a bout belongs to the "
    "phase it starts in.";

// For example, 2880 minutes with readings are 2 days, so 10 bouts starting in the phase give 5
// bouts per day.
inline constexpr std::string_view kBoutsPerDayDefinition =
    "Bouts per day are the bouts that start in the phase divided by the days of readings (minutes with readings / "
    "1440), and the mean bout length is their mean length in minutes.";

inline constexpr std::string_view kLatencyDefinition =
    "Latency is the minutes from a phase's start (a lights-on or lights-off in the span) to the first bout that "
    "starts before that phase ends, averaged over the phases that have one; it is empty when none has one.";

inline constexpr std::string_view kWakingActivityDefinition =
    "Waking activity is the span's counts divided by its minutes with readings that are not asleep.";

// A flat profile puts half of the 6 hours' counts in the last 3 hours, which gives 0.5.
inline constexpr std::string_view kAnticipationDefinition =
    "Anticipation is the counts in the 3 hours before lights-on (morning) or lights-off (evening) over the counts in "
    "the 6 hours before it, summed over the changes whose 6 hours lie in the span with readings in every minute "
    "(0.5 for a flat profile).";
