#pragma once

#include "base/status.h"

// The save's steps report through the one status type of both passes.
using SaveStatus = Status;
