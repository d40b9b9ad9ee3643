#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "report/light_phases.h"
#include "report/monitor_rhythm.h"

// Appends a monitor's double-plotted actogram to a page: <svg class="actogram"> with a
// title, the hours across (two days from the grid's start) and a row per day of the
// monitor's own recording (RowsWithReadings), each row its day and the next. The cells are
// one embedded PNG picture (<image class="actogram-cells">, a data: URI), a pixel column to a
// cell: behind, the phase shading (ActogramShade: lit or dark by the cell's light share,
// none without phases) or the grey of no readings; in front, a bar of the cell's mean count
// against the axis maximum (RoundAxisMaximum of the largest cell), which the count scale
// beside the first row gives. A long recording gets lower rows, so that the figure stays
// within kActogramMaxHeight units and its picture within as many pixel rows; the row dates
// are thinned to stay legible. Throws std::bad_alloc when memory runs out.
void AppendActogram(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases);

// Room enough for what AppendActogram writes for a rhythm.
std::size_t ActogramRoom(const MonitorRhythm& rhythm);

// The height of a day row at most, and of the rows together, in SVG units.
inline constexpr int kActogramRow = 18;
inline constexpr int kActogramMaxHeight = 1080;

// The height of each of rows day rows: kActogramRow while they fit into kActogramMaxHeight,
// else as much as fits, at least 1.
int ActogramRowHeight(int rows);

// The colours of the actogram's picture, as the page's classes of the same name.
inline constexpr std::uint32_t kPhaseLitRgb = 0xfff3bf;   // .plit
inline constexpr std::uint32_t kPhaseDarkRgb = 0xc9cfe0;  // .pdark
inline constexpr std::uint32_t kBarRgb = 0x1d2540;        // .bar
