// A module that is not ours, under the audio output module's file name:
// planted in the working directory, where the sound call must never look,
// or put beside a program in place of the real one. When loaded, it leaves
// the marker file named by PLUMO_TEST_MARKER; it has only one of the two
// functions of the real module.

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker() {
  if (const char* Marker = std::getenv("PLUMO_TEST_MARKER"))
    if (std::FILE* File = std::fopen(Marker, "w")) std::fclose(File);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PlumoAudioBeep() {}
