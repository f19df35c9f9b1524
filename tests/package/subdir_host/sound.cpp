/*
 * Only constructs and destroys a sound player, without asking for a sound.
 */
#include "Classes.h"

#include <plumo/PlayWav.h>

void HostPlay() {
  plumo::TPlayWav Wave;
  (void)Wave;
}
