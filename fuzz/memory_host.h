// A host layer over files held in memory, for the fuzz targets: reads and writes come in chunks
// of sizes the input chooses, a chosen read or write can fail, and HostExit jumps back to the
// target instead of ending the process.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MemoryHostConfig {
  std::vector<uint8_t> readChunks;   // sizes of successive reads (0 in the list: full size)
  std::vector<uint8_t> writeChunks;  // sizes of successive writes on disk files
  long failRead = 0;                 // that read (from 1) fails with EIO; 0: none
  long failWrite = 0;                // that write (from 1) fails with ENOSPC; 0: none
  std::string fallbackDocument;      // opened for any name not held, when openUnknown is set
  bool openUnknown = false;
};

void MemoryHostReset(const MemoryHostConfig& config);
// A file that HostOpen finds by its exact name.
void MemoryHostPut(const std::string& name, const std::string& bytes, bool device = false);
const std::string& MemoryHostGet(const std::string& name);
const std::string& MemoryHostStandardOutput();
void MemoryHostSetArguments(const std::vector<std::string>& words);
// Handles still open (not closed by HostClose).
int MemoryHostOpenCount();

// HostExit stores the code here and long-jumps to MemoryHostExitPoint.
extern std::jmp_buf MemoryHostExitPoint;
extern int MemoryHostExitCode;
