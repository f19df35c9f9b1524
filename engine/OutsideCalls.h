#pragma once
// Calls of outside code (handlers, receivers of the face's signals), which
// may destroy the board or start a new game.

#include <plumo/StackleEngine.h>

#include <memory>
#include <utility>

namespace plumo {

// What a handler threw that was no std::exception.
constexpr const char* kUnknownError = "Unknown error.";

// Outside code may destroy the board: what follows a call of it must not
// touch the board unless it survived.
template <class F>
bool TStackleEngine::CallOutside(F&& Call) {
  const std::weak_ptr<const bool> Alive = FLife;
  Call();
  return !Alive.expired();
}

// A receiver of a Qt signal may also start a new game: what raised the
// signal belongs to the old one and stops there.
template <class F>
bool TStackleEngine::Signal(F&& Call) {
  const std::uint64_t Games = FGames;
  return CallOutside(std::forward<F>(Call)) && FGames == Games;
}

}  // namespace plumo
