// End to end on two pseudo-terminals the test drives: two start cycles on
// one drive, as two windows or one kiosk account logged in twice. Launches
// made at the same instant, round after round, each run the entry chosen on
// their own terminal, and a Quit in one never ends the other, in the basic
// and the secured cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/pty_fixture.h"
#include "store/scramble.h"
#include "support/owner_area.h"

namespace e2e {
namespace {

constexpr const char* kOwner = "Owner7";
constexpr int kLaunchRounds = 15;
constexpr int kQuitRounds = 6;

class TwoCycles : public OnPty, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    OnPty::SetUp();
    script("QUILL/alpha.sh", "echo 'ran alpha'");
    script("QUILL/beta.sh", "echo 'ran beta'");
    store::OptionRecord alpha = entry("^Alpha Entry", "QUILL", "alpha.sh");
    store::OptionRecord beta = entry("^Beta Entry", "QUILL", "beta.sh");
    if (secured()) {
      for (store::OptionRecord* record : {&alpha, &beta})
        record->password = store::scrambleText(test_support::blanks(8));
    }
    writeMainPage({alpha, beta});
  }
  bool secured() const { return GetParam(); }

  // qlr from the drive's root; for the secured cycle copies beside each
  // other with the owner password set.
  PtyOptions cycleOptions() {
    PtyOptions options = qlrOptions();
    if (!secured()) return options;
    if (!fs::exists(bin_ / "qlr")) {
      fs::create_directories(bin_);
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / "qlr", bin_ / "qlr");
      test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw",
                                          bin_ / "quillpw", kOwner);
    }
    options.argv = {(bin_ / "qlr").string(), "--secured"};
    return options;
  }
  std::unique_ptr<PtyJob> startCycle() {
    auto job = std::make_unique<PtyJob>(cycleOptions());
    EXPECT_TRUE(job->started());
    EXPECT_TRUE(job->waitFor(kMainMenu)) << job->output();
    return job;
  }
  // From the main menu to the programs list.
  void openPrograms(PtyJob& job) {
    job.mark();
    job.type(secured() ? "\r" : "p");
    ASSERT_TRUE(job.waitFor("eta Entry")) << job.sinceMark();
  }
  // Up to the last key of Quit, which the caller types.
  void beginQuit(PtyJob& job) {
    if (!secured()) return;
    job.mark();
    job.type("q");
    ASSERT_TRUE(job.waitFor("Enter Password Please")) << job.sinceMark();
    job.type(kOwner);
  }
  std::string quitKey() const { return secured() ? "\r" : "q"; }
  // Launched and back: the program's line and the main menu after it.
  static bool launchedAndBack(const PtyJob& job) {
    const std::string since = job.sinceMark();
    const size_t ran = since.find("ran ");
    return ran != std::string::npos && since.find(kMainMenu, ran) != std::string::npos;
  }
  static bool ended(PtyJob& job) { return job.waitForExit(Milliseconds(1)).status >= 0; }

  test_support::TempDir binDir_{"bin"};
  const fs::path bin_ = fs::path(binDir_.base()) / "bin";
};

TEST_P(TwoCycles, LaunchesAtTheSameInstantEachRunTheirOwnEntry) {
  std::unique_ptr<PtyJob> a = startCycle(), b = startCycle();
  int misrouted = 0, rounds = 0;
  for (; rounds < kLaunchRounds && !HasFailure(); ++rounds) {
    openPrograms(*a);
    openPrograms(*b);
    a->mark();
    b->mark();
    a->type("a");
    b->type("b");
    ASSERT_TRUE(pollUntil([&] {
      return (launchedAndBack(*a) || ended(*a)) && (launchedAndBack(*b) || ended(*b));
    }));
    ASSERT_FALSE(ended(*a) || ended(*b)) << "a cycle ended in round " << rounds;
    const bool wrongA = a->sinceMark().find("ran beta") != std::string::npos ||
                        a->sinceMark().find("ran alpha") == std::string::npos;
    const bool wrongB = b->sinceMark().find("ran alpha") != std::string::npos ||
                        b->sinceMark().find("ran beta") == std::string::npos;
    misrouted += (wrongA ? 1 : 0) + (wrongB ? 1 : 0);
  }
  EXPECT_EQ(misrouted, 0) << "misrouted launches in " << rounds << " rounds";
  for (PtyJob* job : {a.get(), b.get()}) {
    beginQuit(*job);
    job->type(quitKey());
    EXPECT_EQ(job->waitForExit().status, 0) << job->output();
  }
}

// One cycle quits as the other launches: the one that quit ends, the other
// runs its entry and shows its menu again.
TEST_P(TwoCycles, AQuitInOneCycleNeverEndsTheOther) {
  std::unique_ptr<PtyJob> b = startCycle();
  int foreignQuits = 0, misrouted = 0, rounds = 0;
  while (rounds < kQuitRounds && !HasFailure()) {
    ++rounds;
    std::unique_ptr<PtyJob> a = startCycle();
    beginQuit(*a);
    openPrograms(*b);
    a->mark();
    b->mark();
    a->type(quitKey());
    b->type("b");
    ASSERT_TRUE(pollUntil([&] {
      return (ended(*a) || launchedAndBack(*a)) && (ended(*b) || launchedAndBack(*b));
    }));
    if (ended(*b)) {
      ++foreignQuits;
      break;  // the other cycle is gone: no more rounds
    }
    if (!ended(*a)) {
      ++misrouted;  // the cycle that quit ran the other's entry instead
      beginQuit(*a);
      a->type(quitKey());
    }
    EXPECT_EQ(a->waitForExit().status, 0) << a->output();
    if (b->sinceMark().find("ran beta") == std::string::npos) ++misrouted;
  }
  EXPECT_EQ(foreignQuits, 0) << "in " << rounds << " rounds";
  EXPECT_EQ(misrouted, 0) << "in " << rounds << " rounds";
  if (ended(*b)) return;
  beginQuit(*b);
  b->type(quitKey());
  EXPECT_EQ(b->waitForExit().status, 0) << b->output();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, TwoCycles, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& edition) {
                           return edition.param ? "Secured" : "Basic";
                         });

}  // namespace
}  // namespace e2e
