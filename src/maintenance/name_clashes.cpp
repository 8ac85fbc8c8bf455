// The search for two files under one name of the page set: one listing of
// \QUILL, each name of the set looked for in it without regard to case.
#include "maintenance/name_clashes.h"

#include <string_view>
#include <vector>

#include "maintenance/move_intent.h"
#include "platform/ascii.h"
#include "store/page_store.h"
#include "store/whole_page.h"

namespace maintenance {
namespace {

constexpr std::string_view kFolder = "\\QUILL";

struct SetName {
  std::string dosName;  // without its folder
  const char* kind;     // what the message calls the files
};

std::string withoutFolder(std::string_view dosPath) {
  const size_t cut = dosPath.find_last_of('\\');
  return std::string(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
}

// Every name that a change reads or writes in \QUILL.
std::vector<SetName> namesOfTheSet() {
  std::vector<SetName> names;
  for (const std::string& extension : store::allPageExtensions())
    names.push_back({withoutFolder(store::pageFileName(extension)), "page"});
  names.push_back({withoutFolder(kParkingName), "page"});
  names.push_back({withoutFolder(kIntentName), "file"});
  return names;
}

// "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::string nameClash(platform::Files& files) {
  const std::vector<std::string> present = files.namesIn(kFolder);
  for (const SetName& name : namesOfTheSet()) {
    std::vector<std::string> matches;
    for (const std::string& entry : present)
      if (platform::sameIgnoringCase(entry, name.dosName)) matches.push_back(entry);
    if (matches.size() > 1)
      return listed(matches) + " are the same " + name.kind + ": keep one";
  }
  return "";
}

}  // namespace maintenance
