// Process entry: loads the data image and runs the game program.
#include "machine/machine.h"

int main() {
  Init680x0();
  Start680x0();  // never returns
  return 0;
}
