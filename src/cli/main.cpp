// zupfilescan-cli: the scan and save passes without a window.
#include <cstdio>

int main() {
  std::puts("usage: zupfilescan-cli scan DIR [--monitors A-B] [--no-verify]\n"
            "       zupfilescan-cli save DIR --run NAME [options]");
  return 2;
}
