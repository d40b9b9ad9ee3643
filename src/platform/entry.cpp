/*
 * Turns an entry's kind into the words of refusal messages: a short kind name, and a longer reason
 * that names device kinds exactly.
 */
#include "platform/entry.h"

std::string EntryKindText(const Entry& entry) {
  switch (entry.kind) {
    case EntryKind::kMissing:
      return "missing";
    case EntryKind::kRegular:
      return "a regular file";
    case EntryKind::kFolder:
      return "a folder";
    case EntryKind::kLink:
      return "a link";
    case EntryKind::kFifo:
      return "a FIFO";
    case EntryKind::kCharacterDevice:
    case EntryKind::kBlockDevice:
      return "a device";
    case EntryKind::kSocket:
      return "a socket";
    case EntryKind::kOther:
      break;
  }
  // Reached for kOther and for any value outside the enumeration.
  return "not a regular file";
}

std::string NotRegularReason(const Entry& entry) {
  std::string kind;
  switch (entry.kind) {
    case EntryKind::kCharacterDevice:
      kind = "a character device";
      break;
    case EntryKind::kBlockDevice:
      kind = "a block device";
      break;
    case EntryKind::kFolder:
    case EntryKind::kFifo:
    case EntryKind::kSocket:
      kind = EntryKindText(entry);
      break;
    // kMissing, kRegular, kLink and kOther all read as "not a plain file".
    default:
      kind = "not a plain file";
      break;
  }
  return "not a regular file but " + kind;
}
