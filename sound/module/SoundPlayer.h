#pragma once
// The audio module's player: one thread that reads, decodes and plays the
// sounds asked for, so that asking costs the caller a copy of the name
// whatever the file. One sound sounds at a time: a new one replaces the one
// still sounding or waiting, so a burst of calls never piles up.

#include "Wave.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace plumo {

// Larger files are no short sound; they give the alert rather than being
// read into memory.
inline constexpr long long kMaxWaveBytes = 16 * 1024 * 1024;

// Where decoded sounds go. Used on the player thread only, but for Wake.
class TAudioSink {
public:
  virtual ~TAudioSink() = default;
  // Plays Sound to its end, or until Stop() holds: Stop is to be asked often
  // enough that a new sound or the end of the program is heeded at once.
  virtual void Play(const TWaveSound& Sound, const std::function<bool()>& Stop) = 0;
  // Makes a running Play ask Stop() again soon. Any thread may call it.
  virtual void Wake() = 0;
};

class TSoundPlayer {
public:
  explicit TSoundPlayer(std::unique_ptr<TAudioSink> Sink);
  // Stops the sound and the thread. A thread that does not stop within a
  // moment (stuck in the sink or in a read) is left behind, so that the end
  // of the program never waits on the sound server.
  ~TSoundPlayer();

  TSoundPlayer(const TSoundPlayer&) = delete;
  TSoundPlayer& operator=(const TSoundPlayer&) = delete;

  // Plays the wave file named by the bytes of FileName. A file that is
  // missing, no regular file, larger than kMaxWaveBytes or no playable wave
  // plays the alert instead; the last with a warning saying why. A file is
  // read once, and again only when it changed.
  void Play(std::string FileName);
  // Plays the built-in alert, a short tone.
  void PlayAlert();

private:
  struct TShared;
  std::shared_ptr<TShared> FShared;
  std::thread FThread;  // last: it starts once everything above is ready
};

}  // namespace plumo
