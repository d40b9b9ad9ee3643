/*
 * Maps the two standard streams to descriptors 1 and 2, asks isatty and the TIOCGWINSZ ioctl about
 * them, and writes with raw write calls outside stdio's buffers.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace {

int Descriptor(StandardStream stream) { return stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO; }

}  // namespace

bool IsTerminal(StandardStream stream) { return ::isatty(Descriptor(stream)) == 1; }

std::size_t TerminalColumns(StandardStream stream) {
  winsize size{};
  if (::ioctl(Descriptor(stream), TIOCGWINSZ, &size) != 0) return 0;
  // A terminal that does not report its size leaves ws_col at 0, which callers read as unknown.
  return size.ws_col;
}

bool WriteWhole(StandardStream stream, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(Descriptor(stream), text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, so the loop cannot spin without progress.
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
