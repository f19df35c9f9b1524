#include <cstdio>

int main() {
  std::puts("Plumo: the game window is not built yet; the board component and its tests are.");
  return 0;
}
