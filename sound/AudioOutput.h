#pragma once
// The audio output module: the part of the sound call that talks to the sound
// server. The server's client library pulls in many others, so the sound call
// loads this module when the first sound plays, and start-up stays as quick
// as a bare window. Plain C functions, so that they can be looked up by name.

#include <cstddef>

namespace plumo {

extern "C" {

// Plays the wave file named by Size bytes of FileName (the bytes of the
// file system's name, not decoded), or the alert when it holds no playable
// wave. Returns at once, without touching the file; never throws.
using TAudioPlayFile = void (*)(const char* FileName, std::size_t Size);
// Plays the built-in alert. Returns at once; never throws.
using TAudioBeep = void (*)();
}

inline constexpr char kAudioPlayFileSymbol[] = "PlumoAudioPlayFile";
inline constexpr char kAudioBeepSymbol[] = "PlumoAudioBeep";

}  // namespace plumo
