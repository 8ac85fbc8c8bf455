// QUILL_CLOCK's values as the host reads them: the three faces by name,
// unset or empty as the default, anything else refused.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

TEST(ClockFaceFrom, NamesTheThreeFacesAndRefusesTheRest) {
  const struct {
    const char* value;
    std::optional<ClockFace> face;
  } cases[] = {
      {nullptr, ClockFace::Seconds},   {"", ClockFace::Seconds},
      {"seconds", ClockFace::Seconds}, {"minutes", ClockFace::Minutes},
      {"off", ClockFace::Off},         {"Off", std::nullopt},
      {"minute", std::nullopt},        {"minutes ", std::nullopt},
      {"0", std::nullopt},             {"none", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clockFaceFrom(c.value), c.face) << (c.value != nullptr ? c.value : "(unset)");
  }
}

}  // namespace
}  // namespace platform
