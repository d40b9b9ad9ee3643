#pragma once

#include <sys/stat.h>

#include "platform/entry.h"

// For the POSIX forms of the platform only: an entry from what stat told of it.
Entry EntryFromStat(const struct stat& info);
