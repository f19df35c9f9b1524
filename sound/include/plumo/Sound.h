#pragma once
/// \file
/// The sound call: plays a wave file in the background, and the beep.
/// Both calls return at once and never throw; the file is read, decoded and
/// played on a thread of the audio output module. That module's file is
/// taken when the application object is made, from the program's own
/// directory or else from the directory where it is installed, and loaded at
/// the first sound; without it, every sound is silence, with one warning.

#include <functional>
#include <string>

namespace plumo {

/// Starts playing the wave file. A file that is missing, unreadable or no
/// playable wave plays the built-in alert instead; no error is reported.
void PlaySoundAsync(const std::string& FileName);

/// Plays the built-in alert, a short tone, through the audio device.
void Beep();

/// When set, PlaySoundAsync passes the file name here instead of playing it.
extern std::function<void(const std::string& FileName)> OnPlaySound;

}  // namespace plumo
