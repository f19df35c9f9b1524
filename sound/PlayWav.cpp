#include "PlayWav.h"

TPlayWav::TPlayWav(QObject* AOwner) : QObject(AOwner) {}

// Placeholder until the sound player is built.
void TPlayWav::Play(const std::string&) {}
