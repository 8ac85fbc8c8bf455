// Running a command as the user nobody, for tests that need a user who may
// not write what root may (a test run as root writes any file).
#pragma once

#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace e2e {

// The ways of running a command as the user nobody, each given the command.
inline std::vector<std::string> waysAsNobody(const std::string& command) {
  return {"setpriv --reuid=65534 --regid=65534 --clear-groups " + command,
          "runuser -u nobody -- " + command, "su nobody -s /bin/sh -c " + quote(command)};
}

// The command run as nobody by the first way that works on this host;
// empty when none does.
inline std::string asNobody(const std::string& command) {
  const std::vector<std::string> probes = waysAsNobody("id -u");
  const std::vector<std::string> ways = waysAsNobody(command);
  for (size_t i = 0; i < ways.size(); ++i)
    if (runCommand(probes[i]) == "65534\n") return ways[i];
  return "";
}

}  // namespace e2e
