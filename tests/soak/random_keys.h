// Random keys for the soak, weighted towards the keys the menu acts on,
// with the user's pauses between them: mostly short, at times none (typed
// ahead), rarely minutes long, so that the lists' idle timeout and the
// screen saver fire.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"

namespace soak {

// The generator is the standard Mersenne twister and picks by remainder,
// so a seed gives the same keys with any standard library.
class RandomKeys {
 public:
  explicit RandomKeys(uint32_t seed) : random_(seed) {}

  // Queues count keys with their pauses.
  void type(platform::ScriptedHost& host, int count) {
    for (int i = 0; i < count; ++i) {
      pauseBefore(host);
      host.key(nextKey());
    }
  }

  int longIdles() const { return longIdles_; }

 private:
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }
  char pick(std::string_view from) { return from[below(static_cast<uint32_t>(from.size()))]; }
  static std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
  }

  // Mostly a short pause; sometimes none; rarely three to seven minutes.
  void pauseBefore(platform::ScriptedHost& host) {
    const uint32_t roll = below(1000);
    if (roll < 6) {
      ++longIdles_;
      host.idle(static_cast<int>(180'000 + below(240'000)));
    } else if (roll < 860) {
      host.idle(static_cast<int>(1 + below(400)));
    }
  }

  // Out of 100: 16 main-menu letters, 14 Enter, 8 Esc, 12 cursor keys, 9
  // answers, 9 drive fields, 20 text for the fields (hot-key markers among
  // it), 8 field-editor keys, 4 any key.
  std::string nextKey() {
    const uint32_t roll = below(100);
    if (roll < 16) return std::string(1, pick("peadmhPEADMH"));
    if (roll < 30) return "\r";
    if (roll < 38) return "\x1b";
    if (roll < 50) {
      constexpr int kMoves[] = {platform::kUp,  platform::kDown, platform::kHome,
                                platform::kEnd, platform::kPgUp, platform::kPgDn};
      return extended(kMoves[below(6)]);
    }
    if (roll < 59) return std::string(1, pick("ynsYNSynsynsYNSq"));
    if (roll < 68) return std::string(1, pick("abcdefghijABCDEFGHIJpP*"));
    if (roll < 88) return std::string(1, pick(kFieldText));
    if (roll < 96) return editingKey();
    return anyKey();
  }

  static constexpr std::string_view kFieldText =
      "ABCDEFGHIJKLMNOPRSTUVWXYZabcdefghijklmnoprstuvwxyz0123456789^^^^  -.\\";

  std::string editingKey() {
    constexpr int kScans[] = {platform::kDel,   platform::kIns,      platform::kLeft,
                              platform::kRight, platform::kCtrlLeft, platform::kCtrlRight,
                              platform::kF1};
    const uint32_t roll = below(11);
    if (roll < 7) return extended(kScans[roll]);
    constexpr char kControls[] = {platform::kBackspaceKey, 25 /* Ctrl+Y */, 20 /* Ctrl+T */,
                                  platform::kTabKey};
    return std::string(1, kControls[roll - 7]);
  }

  // Any one-byte key but NUL, or any extended key.
  std::string anyKey() {
    if (below(2) == 0) return std::string(1, static_cast<char>(1 + below(255)));
    return extended(static_cast<int>(1 + below(140)));
  }

  std::mt19937 random_;
  int longIdles_ = 0;
};

}  // namespace soak
