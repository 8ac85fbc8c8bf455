// The secured edition's password area as a test works it out on its own:
// the ten bytes behind the tag "<*!@" for an owner password, and a copy of
// the executable with an owner password already set, for tests that start
// past the first run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/scramble.h"
#include "support/temp_dir.h"

namespace test_support {

constexpr size_t kAreaLength = 10;

// The check value of the area: the XOR of the little-endian 16-bit words of
// the bytes, an odd last byte paired with itself.
inline uint16_t checkValueOf(const std::string& bytes) {
  unsigned value = 0;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const auto low = static_cast<unsigned char>(bytes[i]);
    const auto high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : low;
    value ^= low | high << 8u;
  }
  return static_cast<uint16_t>(value);
}

// What the ten area bytes read after unscrambling for an owner password:
// the password, its NUL, NULs up to eight bytes, the check value low byte
// first.
inline std::string areaFor(const std::string& password) {
  const std::string withNul = password + '\0';
  std::string area = withNul;
  area.resize(8, '\0');
  const uint16_t check = checkValueOf(withNul);
  area += static_cast<char>(check & 0xFF);
  area += static_cast<char>(check >> 8);
  return area;
}

// The executable's bytes with the area behind its tag set for password;
// unchanged when there is no tag.
inline std::string withOwnerPassword(std::string executable, const std::string& password) {
  const size_t tag = executable.find("<*!@");
  if (tag == std::string::npos || tag + 4 + kAreaLength > executable.size()) return executable;
  executable.replace(tag + 4, kAreaLength, store::scrambleText(areaFor(password)));
  return executable;
}

// A stand-in for the secured executable: some bytes, the area constant as
// built, some more; its owner password set unless password is empty.
inline std::string standInExecutable(const std::string& areaConstant,
                                     const std::string& password) {
  const std::string built = std::string(300, 'x') + areaConstant + std::string(60, 'y');
  return password.empty() ? built : withOwnerPassword(built, password);
}

// A copy of the executable from at to, with the owner password set; the
// copy keeps the executable's permissions.
inline void copyWithOwnerPassword(const std::filesystem::path& from, const std::filesystem::path& to,
                                  const std::string& password) {
  std::filesystem::copy_file(from, to);
  const std::string built = readFile(from.string());
  std::ofstream(to, std::ios::binary) << withOwnerPassword(built, password);
}

}  // namespace test_support
