#pragma once
// The sound call: plays a wave file in the background, and the beep.
// Playback runs on the event loop of the user-interface thread; both calls
// return at once and never throw. The first of them loads the audio output
// module from the program's directory; without it, every sound is silence.

#include <functional>
#include <string>

namespace plumo {

// Starts playing the wave file. A file that is missing, unreadable or no
// playable wave plays the built-in alert instead; no error is reported.
void PlaySoundAsync(const std::string& FileName);

// Plays the built-in alert, a short tone, through the audio device.
void Beep();

// When set, PlaySoundAsync passes the file name here instead of playing it.
extern std::function<void(const std::string& FileName)> OnPlaySound;

}  // namespace plumo
