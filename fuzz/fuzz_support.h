// Shared pieces of the fuzz targets: the check that stops a run with a
// message when an invariant breaks, the text notation that turns fuzz bytes
// into key texts or terminal bytes, and a temporary drive C: that lives as
// long as the fuzzing process.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Stops the run: libFuzzer reports the abort as a crash and keeps the input.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Caret notation, so that seeds stay plain text: "^[" is Esc, "^M" Enter,
// "^?" 127, any "^X" with X from '@' to '_' the control byte X - 64, "^^"
// a caret. Every other byte stands for itself, so the fuzzer can still
// produce any byte directly.
inline std::string expandCarets(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '^' && next == '?') {
      bytes += '\x7f';
      ++i;
    } else if (c == '^' && next >= '@' && next <= '_') {
      bytes += next == '^' ? '^' : static_cast<char>(next - '@');
      ++i;
    } else {
      bytes += c;
    }
  }
  return bytes;
}

// Key texts from fuzz bytes, after the caret notation: "~X" (or NUL X) is
// the extended key whose scan code is the byte X, the PC's own letters:
// "~H" Up, "~P" Down, "~K" Left, "~M" Right, "~G" Home, "~O" End, "~I" PgUp,
// "~Q" PgDn, "~R" Ins, "~S" Del, "~s" Ctrl+Left, "~t" Ctrl+Right, "~;" F1.
// "~~" is a tilde; every other byte is the key of that character.
inline std::vector<std::string> keysFromText(std::string_view text) {
  const std::string bytes = expandCarets(text);
  std::vector<std::string> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool prefix = (c == '~' || c == '\0') && i + 1 < bytes.size();
    if (prefix && c == '~' && bytes[i + 1] == '~') {
      keys.emplace_back("~");
      ++i;
    } else if (prefix) {
      keys.push_back(std::string{'\0', bytes[i + 1]});
      ++i;
    } else {
      keys.emplace_back(1, c);
    }
  }
  return keys;
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  check(static_cast<bool>(out), "the fuzz input could not be written to the temporary drive");
}

// A directory under $TMPDIR (else /tmp) with a QUILL folder in it, removed
// when the process ends normally; made once and reused by every run.
class TempDrive {
 public:
  TempDrive() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/quill-fuzz-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "no temporary directory");
    root_ = std::filesystem::canonical(pattern).string();
    std::filesystem::create_directory(at("QUILL"));
  }
  ~TempDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::string& root() const { return root_; }
  std::string at(const std::string& relative) const { return root_ + "/" + relative; }

 private:
  std::string root_;
};

}  // namespace fuzz
