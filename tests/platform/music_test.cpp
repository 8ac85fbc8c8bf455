// The music-string player: pitches, lengths, articulation and the state it
// keeps from one string to the next.
#include <gtest/gtest.h>

#include "platform/sound.h"

namespace platform {
namespace {

TEST(MusicPlayer, ListBeepIsAThenFInOctaveThreeInTheBackground) {
  MusicPlayer player;
  const auto tones = player.parse("MB T120 L50 O3 AF");
  const std::vector<Tone> expected = {{440, 35}, {0, 5}, {349, 35}, {0, 5}};
  EXPECT_EQ(tones, expected);
  EXPECT_TRUE(player.background());
}

TEST(MusicPlayer, FieldBeepKeepsTempoAndModeOfTheLastString) {
  MusicPlayer player;
  player.parse("MB T120 L50 O3 AF");
  const auto tones = player.parse("L60 N1 N0 N1");
  // A sixtieth of a whole note at tempo 120 is 33 ms; note 1 is the lowest C.
  const std::vector<Tone> expected = {{33, 29}, {0, 4}, {0, 33}, {33, 29}, {0, 4}};
  EXPECT_EQ(tones, expected);
  EXPECT_TRUE(player.background());
  EXPECT_FALSE(MusicPlayer{}.background());
}

TEST(MusicPlayer, NoteNumbersAndLetters) {
  struct Case {
    int note;
    int hz;
  } cases[] = {{1, 33}, {46, 440}, {42, 349}, {37, 262}, {84, 3951}, {0, 0}, {85, 0}};
  for (const auto& c : cases) EXPECT_EQ(noteFrequency(c.note), c.hz) << "note " << c.note;
  MusicPlayer player;
  const auto tones = player.parse("T120 L4 O4 C# P8 E-8.");
  ASSERT_EQ(tones.size(), 5u);
  EXPECT_EQ(tones[0].frequency, noteFrequency(50));  // C sharp of octave 4
  EXPECT_EQ(tones[0].durationMs + tones[1].durationMs, 500);
  EXPECT_EQ(tones[2], (Tone{0, 250}));
  EXPECT_EQ(tones[3].frequency, noteFrequency(52));
  EXPECT_EQ(tones[3].durationMs + tones[4].durationMs, 375);
}

}  // namespace
}  // namespace platform
