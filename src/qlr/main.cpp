// The start command: runs the menu, then the batch file it wrote, again
// and again. For now it answers --help and --version and runs the menu
// once; the batch cycle comes with the launching of programs.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string besideMe(const char* program) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return program;
  self[n] = '\0';
  std::string path(self);
  return path.substr(0, path.rfind('/') + 1) + program;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: qlr [--secured]\nRuns the menu and the programs chosen in it.\n");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("qlr 0.1.0\n");
    return 0;
  }
  const bool secured = argc == 2 && std::strcmp(argv[1], "--secured") == 0;
  if (argc > 1 && !secured) {
    std::fprintf(stderr, "usage: qlr [--secured]\n");
    return 1;
  }
  const std::string menu = besideMe(secured ? "quillpw" : "quill");
  execl(menu.c_str(), menu.c_str(), static_cast<char*>(nullptr));
  std::perror(menu.c_str());
  return 1;
}
