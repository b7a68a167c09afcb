// Who writes the netmail folder: its owner, the user the tosser runs as, so that the tosser can
// mark the replies Sent and the robot can mark the requests Received.
#pragma once

#include <string>

struct FolderUser {
  bool ok = true;           // false (logged) when the robot must not go on
  unsigned replyMode = 0644;
};

// Run as root on a folder another user owns, becomes that user and group (quorin, run later,
// then never runs as root); on a folder of root's, goes on only where no other user could
// change a folder on its path; as another user, warns once. The replies' mode lets the folder's
// owner and, where the folder lets its group write, the group mark them.
FolderUser TakeTheFolderOwnersPlace(const std::string& folder);
