// The program's entry point. Until the application frame exists it states what the program
// is and which switches it will take.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBanner =
    "Caldrix %s - design a garden or yard on a photograph of the real property\n"
    "\n"
    "Usage: caldrix [switches] [design.oyp]\n"
    "  -editdesign <file>    edit an embedded 3D design and return it\n"
    "  -importdesign <file>  import a design of the product family\n"
    "  -exportsamples        render the sample designs to pictures\n"
    "  -autotest             run the automatic interface test\n"
    "  -testmenu             show the developer test tools\n"
    "  -devicerecovery <f>   reopen a recovery copy after a graphics failure\n"
    "  -fps                  show the frame rate\n"
    "  -author=<w>x<h>       fixed window size for authoring (at least 100x100)\n";

}  // namespace

int main(int argc, char** argv) {
  std::printf(kBanner, CALDRIX_VERSION);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) return 0;
  }
  return 0;
}
