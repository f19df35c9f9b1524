#pragma once
// Finding and loading the audio output module, one file for each system
// behind this header: the sound call (Sound.cpp) decides when.

#include "AudioOutput.h"

#include <string>

namespace plumo {

// The functions of the audio output module, or none when it did not load.
struct TAudioOutput {
  TAudioPlayFile PlayFile = nullptr;
  TAudioBeep Beep = nullptr;
};

// Takes the module's file when the application starts (once; later calls do
// nothing), so that what loads at the first sound is what was there then.
void TakeAudioModule();

// Loads the module taken at the start; none, with one warning, when it is
// missing or incomplete.
TAudioOutput LoadAudioModule();

// The one warning of a silent sound call.
void WarnNoSound(const std::string& Reason);

// Checks the two functions looked up in the module at Path: both or none.
TAudioOutput CheckedAudioOutput(const std::string& Path, TAudioOutput Output);

}  // namespace plumo
