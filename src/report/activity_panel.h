#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "report/activity_grid.h"
#include "report/light_phases.h"
#include "report/report_layout.h"

// The band of light above a panel: the light controller's cells in the panel's columns, or
// declared phases; neither: no band.
struct LightBand {
  const ActivityGrid* grid = nullptr;
  const LightPhases* phases = nullptr;
  bool Drawn() const { return grid != nullptr || phases != nullptr; }
};

// Appends one monitor's panel to a page: an inline SVG with time across (the columns of the
// layout) and the 32 channels down (channel 1 on top). The cells are one embedded PNG
// picture (<image class="cells">, a data: URI), a pixel to a cell stretched over the grid:
// the colour of the activity level of its count (ActivityLevelRgb, see colour_scale.h), or
// kNoReadingsRgb for a column without readings. Above the cells: the light band (group
// "light": runs "M<column> 0h<width>v1h-<width>z" of class "lit", "dark", "dusk" for lit
// and dark bins or phases in one column, "nolight" without readings; left out when light is
// not drawn) and the error strip (group "errors": "err" for columns holding an error
// reading). Quiet channels get a "no counts" flag beside their row; the time axis is
// labelled in the log's date and time texts. Throws std::bad_alloc when memory runs out.
void AppendActivityPanel(std::string& page, const ActivityGrid& grid, const QuietChannels& quiet,
                         const ReportLayout& layout, const LightBand& light, std::int64_t maxCount);

// Room enough for what AppendActivityPanel writes for a layout (every cell a run of its
// own), so that a page can make room for its panels at once instead of growing.
std::size_t ActivityPanelRoom(const ReportLayout& layout);

// The same geometry drawn for the legend: a swatch row of every level with its lowest
// count, and the gap, error and light classes.
void AppendLegend(std::string& page, std::int64_t maxCount, bool withLight);
