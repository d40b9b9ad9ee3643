#pragma once

// The wall clock of this machine as its user reads it: local time, with the time zone and
// any daylight-saving shift applied (localtime_r here, localtime_s on Windows).
struct LocalClock {
  int year = 0;   // e.g. 2026
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hours = 0;  // 0..23
  int minutes = 0;
  int seconds = 0;     // 0..60 (a leap second)
  bool known = false;  // false when the system could not tell the local time
};

LocalClock LocalClockNow();
