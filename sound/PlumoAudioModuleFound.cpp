// Installed with the CMake package Plumo and compiled into every program that
// links Plumo::sound from an installed Plumo: where find_package(Plumo) found
// the audio output module, a string literal that PlumoConfig.cmake gives as
// PLUMO_AUDIO_MODULE_FOUND. The sound call looks there after the program's
// own directory.
extern "C" [[gnu::weak]] const char PlumoAudioModuleFound[] = PLUMO_AUDIO_MODULE_FOUND;
