// The music-string player: the subset of the PC music language that the
// menu's sounds use, turned into (frequency, duration) tones.
#include "platform/sound.h"

#include <array>
#include <cctype>

#include "platform/ascii.h"

namespace platform {
namespace {

// Semitones above C for the note letters A to G.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

struct Cursor {
  std::string_view text;
  size_t at = 0;
  bool done() const { return at >= text.size(); }
  char peek() const { return done() ? '\0' : asciiUpper(text[at]); }
  // A decimal number if one follows, else fallback.
  int number(int fallback) {
    if (done() || !std::isdigit(static_cast<unsigned char>(text[at]))) return fallback;
    int value = 0;
    while (!done() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 10000)
      value = value * 10 + (text[at++] - '0');
    return value;
  }
};

// The 84 notes of equal temperament, worked out at compile time, so that
// the program needs no maths library at run time: note 46 is the A of
// octave 3, 440 Hz, and each step is the twelfth root of two.
constexpr std::array<int, 84> noteFrequencies() {
  constexpr double kTwelfthRootOfTwo = 1.0594630943592953;
  std::array<int, 84> table{};
  for (int note = 1; note <= 84; ++note) {
    double hz = 440.0;
    for (int step = note; step < 46; ++step) hz /= kTwelfthRootOfTwo;
    for (int step = 46; step < note; ++step) hz *= kTwelfthRootOfTwo;
    table[note - 1] = static_cast<int>(hz + 0.5);
  }
  return table;
}
constexpr std::array<int, 84> kNoteFrequencies = noteFrequencies();

// Durations are positive: the nearest whole millisecond, halves up.
int roundedMs(double ms) { return static_cast<int>(ms + 0.5); }

}  // namespace

int noteFrequency(int noteNumber) {
  if (noteNumber < 1 || noteNumber > 84) return 0;
  return kNoteFrequencies[noteNumber - 1];
}

std::vector<Tone> MusicPlayer::parse(std::string_view music) {
  std::vector<Tone> tones;
  Cursor in{music};
  auto emit = [&](int noteNumber, int length, int dots) {
    double ms = 240000.0 / (tempo_ * (length > 0 ? length : 1));
    for (double extra = ms / 2; dots > 0; --dots, extra /= 2) ms += extra;
    const int total = static_cast<int>(roundedMs(ms));
    if (noteNumber == 0) {
      tones.push_back({0, total});
      return;
    }
    // The default articulation: the note sounds for seven eighths of its length.
    const int sound = static_cast<int>(roundedMs(ms * 7 / 8));
    tones.push_back({noteFrequency(noteNumber), sound});
    if (total > sound) tones.push_back({0, total - sound});
  };
  auto dotsAfter = [&]() {
    int dots = 0;
    while (in.peek() == '.') ++dots, ++in.at;
    return dots;
  };
  while (!in.done()) {
    const char c = in.peek();
    ++in.at;
    if (c >= 'A' && c <= 'G') {
      int semitone = kSemitone[c - 'A'];
      if (in.peek() == '#' || in.peek() == '+') ++semitone, ++in.at;
      else if (in.peek() == '-') --semitone, ++in.at;
      const int length = in.number(length_);
      emit(octave_ * 12 + semitone + 1, length, dotsAfter());
    } else if (c == 'N') {
      const int n = in.number(0);
      emit(n, length_, dotsAfter());
    } else if (c == 'P') {
      const int length = in.number(length_);
      emit(0, length, dotsAfter());
    } else if (c == 'T') {
      const int t = in.number(tempo_);
      if (t >= 32 && t <= 255) tempo_ = t;
    } else if (c == 'L') {
      const int l = in.number(length_);
      if (l >= 1 && l <= 64) length_ = l;
    } else if (c == 'O') {
      const int o = in.number(octave_);
      if (o >= 0 && o <= 6) octave_ = o;
    } else if (c == '>') {
      if (octave_ < 6) ++octave_;
    } else if (c == '<') {
      if (octave_ > 0) --octave_;
    } else if (c == 'M') {
      const char mode = in.peek();
      if (mode == 'B' || mode == 'F') background_ = mode == 'B';
      if (!in.done()) ++in.at;
    }
    // Blanks and anything unknown are skipped.
  }
  return tones;
}

}  // namespace platform
