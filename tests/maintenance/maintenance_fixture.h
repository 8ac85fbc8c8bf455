// A fixture base for the tests of the maintenance commands: what the main
// loop hands a command (the item texts, the saved screen, which of Edit,
// Add and Delete it is, and the edition's form and error sound; the basic
// edition unless a test chooses the other), and editMainPage run as the
// main loop runs it.
#pragma once

#include <gtest/gtest.h>

#include "edition/edition.h"
#include "maintenance/maintenance.h"
#include "platform/scripted/scripted_host.h"
#include "support/open_descriptors.h"

namespace maintenance_test {

class MaintenanceTest : public ::testing::Test {
 protected:
  maintenance::MaintenanceContext contextOn(platform::Host& host) {
    return maintenance::MaintenanceContext{host,     items_,         buffer_,
                                           command_, edition_->form, edition_->errorSound};
  }
  // Edit, Add or Delete (by command_); the script must carry the command
  // to its end, which leaves no page open. False when the command waited
  // for more keys than the script had.
  bool runEditMainPage(platform::ScriptedHost& host) {
    maintenance::MaintenanceContext c = contextOn(host);
    const int open = test_support::openDescriptors();
    try {
      maintenance::editMainPage(c);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the command waited for more keys than the script had";
      return false;
    }
    EXPECT_TRUE(host.scriptDone()) << "keys left over: the command ended too early";
    EXPECT_EQ(test_support::openDescriptors(), open) << "the command leaves no page open";
    return true;
  }

  const edition::Edition* edition_ = &edition::basic();
  screen::ItemTexts items_;
  screen::ScreenBuffer buffer_;
  maintenance::PageCommand command_ = maintenance::PageCommand::Edit;
};

}  // namespace maintenance_test
