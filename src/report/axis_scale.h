#pragma once

// The top of a chart's value axis for its largest value: the smallest number of the steps
// 1, 2, 2.5 and 5 times a power of ten that is at least largest, so that the axis reads a
// round number (50, not 35.8183). 0 for a largest value of 0 or below, or not finite.
double RoundAxisMaximum(double largest);
