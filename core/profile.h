// The rules that differ between the dos and os2 profiles, and nothing else.
// This is the only file that looks at which profile is being built.
#pragma once

#include <cstdint>

#if defined(QUORIN_PROFILE_DOS)
inline constexpr const char* kProfileName = "dos";
// The base name of the program ends at the first dot after its folder.
inline constexpr bool kNameEndsAtFirstDot = true;
inline constexpr int kFolderKeep = 67;
inline constexpr int kNameKeep = 8;
inline constexpr int kExtensionKeep = 4;
// Only this many characters of a file name are used when it is opened.
inline constexpr int kOpenNameLimit = 79;
// Largest magnitude a negative decimal number may have.
inline constexpr uint32_t kNegativeDecimalLimit = 2147483648u;
// The command tail holds at most this many characters (0: no limit).
inline constexpr int kCommandTailLimit = 127;
// Ctrl-C ends the run at once with kInterruptExitCode. What standard output's buffer holds is
// not written out: the handler may interrupt a write into that buffer.
inline constexpr bool kInterruptEndsRun = true;
#else
inline constexpr const char* kProfileName = "os2";
inline constexpr bool kNameEndsAtFirstDot = false;
inline constexpr int kFolderKeep = 255;
inline constexpr int kNameKeep = 255;
inline constexpr int kExtensionKeep = 255;
inline constexpr int kOpenNameLimit = 255;
inline constexpr uint32_t kNegativeDecimalLimit = 2147483647u;
inline constexpr int kCommandTailLimit = 0;
inline constexpr bool kInterruptEndsRun = false;
#endif

inline constexpr int kInterruptExitCode = 255;
