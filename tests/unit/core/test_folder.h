// Tests only: a new, empty folder of its own for a test, under the system's temporary folder,
// on every host the tests run on (mkdtemp is POSIX only).
#pragma once

#include <filesystem>
#include <random>
#include <string>

// The folder's path, without a separator at its end; empty when none could be made.
inline std::string MakeTestFolder(const std::string& stem) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(random() % 1000000);
    std::error_code error;
    if (std::filesystem::create_directory(parent / name, error)) return (parent / name).string();
  }
  return "";
}
