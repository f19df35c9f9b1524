#pragma once
// The host's own names, in the global namespace.
#include <string>

class Application {
public:
  std::string Title = "host";
};

class Exception {
public:
  int Code = 0;
};

int Random(int Range);
int HostPieceCount();
void HostPlay();
