#pragma once

#include <unistd.h>

#include "platform/folder_handle.h"
#include "platform/native_handle.h"

// For the POSIX forms of the platform only: a native handle is a file descriptor, and the
// files made and removed in a folder are named relative to the folder handle's descriptor.
struct NativeAccess {
  static int Descriptor(NativeHandle handle) { return static_cast<int>(handle.token_); }
  static NativeHandle OfDescriptor(int fd) {
    NativeHandle handle;
    handle.token_ = fd;
    return handle;
  }
  static int Descriptor(const FolderHandle& folder) { return Descriptor(folder.handle_); }
};

// The descriptor of handle; -1 for none.
inline int Fd(NativeHandle handle) { return NativeAccess::Descriptor(handle); }
inline NativeHandle HandleOf(int fd) { return NativeAccess::OfDescriptor(fd); }

// Closes what handle holds, if anything, and empties it.
inline void CloseNative(NativeHandle& handle) {
  if (handle.IsOpen()) ::close(Fd(handle.Take()));
}
