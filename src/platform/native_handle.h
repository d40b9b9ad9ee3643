#pragma once

#include <cstdint>

struct NativeAccess;

// An open file or folder as the operating system handed it out, kept as an opaque value of
// the size of a pointer (a descriptor on POSIX systems, a HANDLE on Windows), so that no
// header above the platform's own forms names a system type. Only those forms make one or
// read it, through the NativeAccess of their internal header (platform/posix_handles.h).
// It owns nothing: the class that holds it closes it.
class NativeHandle {
 public:
  constexpr NativeHandle() = default;

  constexpr bool IsOpen() const { return token_ != kNone; }
  // The handle, leaving this one empty: for moving the class that holds it.
  constexpr NativeHandle Take() {
    const NativeHandle taken = *this;
    token_ = kNone;
    return taken;
  }

 private:
  friend struct NativeAccess;
  // No descriptor (-1) on POSIX systems, INVALID_HANDLE_VALUE on Windows.
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t token_ = kNone;
};
