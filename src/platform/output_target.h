#pragma once

#include <filesystem>

#include "base/status.h"
#include "platform/entry.h"

// How a writer treats what already stands under the name it writes, a link above all. The
// rules of every kind of output sit side by side here, so that they differ only where they
// are meant to:
enum class OutputTarget {
  // A save's file in its own run folder, put in place by a rename: that replaces a link, a
  // FIFO or a second name of some other file without ever following it, so the new text
  // never reaches anything outside the folder. Only a folder is refused ("cannot create F:
  // Is a directory").
  kRunFolderFile,
  // A page at a path the user named, also put in place by a rename: only a regular file is
  // replaced. A link, a FIFO, a device or a folder is refused ("cannot replace F: it is a
  // link"), since the user may mean it for something else.
  kPage,
  // The log that Save Log appends to: a link is followed to the log it leads to, where the
  // user may keep it; only a folder there is refused ("cannot append to F: it is a folder").
  kAppendedLog,
};

// Whether what stands at path (standing: looked at without following a link) may take the
// output; the refusal names path and why.
Status CheckOutputTarget(OutputTarget target, const std::filesystem::path& path, const Entry& standing);
