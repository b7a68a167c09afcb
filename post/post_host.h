// quorin-post's seam to the operating system: its folder and lock, the state and packet files in
// it, the private folder for quorin's answers, the clock. Its calls go through the companions'
// seam (companion/companion_calls.h), which a test build swaps for a fault injector. Errors are
// the host's error numbers (errno), 0 is success; nothing else of the system leaks above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "post/packet.h"

// Where the program is installed, as cron and the timer name it.
extern const char* const kPostInstalledPath;
// The host's numbers for what the run tells apart: a file that is not there, a name that is
// taken, a lock another run holds, a folder of another user's, one every user may write.
extern const int kPostNoFile;
extern const int kPostNameTaken;
extern const int kPostLockHeld;
extern const int kPostNotOwner;
extern const int kPostOpenToAll;

// Whether folder (ending with its separator) is a folder, not a link, of the user running
// (kPostNotOwner when it is someone else's; kPostOpenToAll when every user may write it:
// anyone could then place packets or a lock there).
int PostCheckFolder(const std::string& folder);

struct PostLock {
  intptr_t handle = -1;  // a descriptor, or on Windows a HANDLE
};
// Takes the lock file at path (created owner-only, never through a link, never another user's),
// waiting at most `seconds` while another run holds it; kPostLockHeld when it stays held.
// waiting is called once when the wait begins.
int PostTakeLock(const std::string& path, int seconds, const std::function<void()>& waiting,
                 PostLock* lock);
void PostReleaseLock(PostLock& lock);

struct PostFileRead {
  int error = 0;          // 0, kPostNoFile when there is none, or why it could not be read
  bool complete = false;  // bytes holds the whole file
  std::string bytes;      // at most the limit
};
// Reads up to limit bytes of a regular file, never through a link.
PostFileRead PostReadFile(const std::string& path, size_t limit);

// Creates the file as a new one (mode 0644, never one that exists), writes the bytes and flushes
// them to disk; a file that could not be written whole is removed again.
int PostWriteNewFile(const std::string& path, const std::string& bytes);
// Gives the file at from the name to, never replacing a file there (kPostNameTaken).
int PostNameFile(const std::string& from, const std::string& to);
// Puts the bytes in place of the file at path: written beside it, flushed, renamed over it.
int PostReplaceFile(const std::string& path, const std::string& bytes);
// Flushes the folder's names to disk.
int PostFlushFolder(const std::string& folder);
// Whether a name exists in the folder (a link counts).
bool PostNameExists(const std::string& path);
int PostRemoveFile(const std::string& path);
// Calls each with the name of every entry of the folder; 0 or the error of the listing.
int PostListFolder(const std::string& folder, const std::function<void(const char*)>& each);

// A new folder only this user can enter under $TMPDIR (an absolute one) or /tmp (on Windows
// under %TEMP%), named quorin-post.XXXXXX, and an empty answer file in it; removed with what
// is in it. On Windows the folder's path must fit in quorin's words; when no folder does, *why
// says which were tried.
int PostMakePrivateFolder(std::string* path, std::string* why);
int PostCreateAnswerFile(const std::string& path);
void PostRemoveFolder(const std::string& path);

// The local date and time now, and the seconds since 1970 (for serials and names).
bool PostLocalNow(PacketTime* now);
int64_t PostEpochSeconds();
// Seconds on a clock that only goes forward.
int64_t PostClockSeconds();
