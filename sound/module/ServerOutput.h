#pragma once
// Sound through the sound server, with its client library's asynchronous
// interface driven by the player thread: nothing ever waits on the server
// for long, and a new sound or the end of the program is heeded at once,
// whether the server answers, is stopped or frozen, or is not there at all.

#include "SoundPlayer.h"

#include <memory>
#include <string>

namespace plumo {

// How the streams introduce themselves to the server and its mixers: the
// application's name, and its id (also taken as its icon's name) when it
// has one.
struct TStreamIdentity {
  std::string Name;
  std::string Id;
};

inline constexpr char kStreamMediaRole[] = "game";

std::unique_ptr<TAudioSink> MakeServerOutput(TStreamIdentity Identity);

}  // namespace plumo
