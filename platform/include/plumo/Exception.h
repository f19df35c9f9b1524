#pragma once
/// \file
/// The one exception type of the board and the layer under it.

#include <stdexcept>
#include <string>

namespace plumo {

/// Every failure the game and its components report: what() is the message
/// shown to the user.
class Exception : public std::runtime_error {
public:
  /// A failure with the message for the user.
  explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
};

}  // namespace plumo
