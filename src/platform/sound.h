// Sounds: tones of a frequency and a duration, and the music-string player
// for the subset of the PC music language the menu uses (MB/MF, T, L, O, N,
// note letters with # + -, dotted notes, P rests). The player keeps its
// tempo, length, octave and mode from one string to the next, as the PC's
// does.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

struct Tone {
  int frequency = 0;   // Hz; 0 is silence
  int durationMs = 0;
  bool operator==(const Tone&) const = default;
};

inline constexpr int kTimerTickMs = 55;  // one tick of the 18.2 Hz timer

class MusicPlayer {
 public:
  // Turns a music string into tones (each note sounds seven eighths of its
  // length, then the rest of it is silence); unknown commands are skipped.
  std::vector<Tone> parse(std::string_view music);
  bool background() const { return background_; }

 private:
  int tempo_ = 120;
  int length_ = 4;
  int octave_ = 4;
  bool background_ = false;
};

// Frequency of note number 1 to 84 (1 is the C of octave 0); 0 for a rest.
int noteFrequency(int noteNumber);

}  // namespace platform
