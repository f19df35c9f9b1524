// Built without sound output: every sound is silence, with one warning.

#include "AudioModule.h"

namespace plumo {

void TakeAudioModule() {}

TAudioOutput LoadAudioModule() {
  WarnNoSound("built without sound output");
  return {};
}

}  // namespace plumo
