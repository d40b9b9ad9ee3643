#pragma once

#include <QString>

// True when a font of that name is installed, letter case ignored.
bool FontAvailable(const QString& name);
