#pragma once

#include <stdexcept>
#include <string>

namespace plumo {

// Every failure the game and its components report: what() is the message
// shown to the user.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
};

}  // namespace plumo
