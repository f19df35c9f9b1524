#pragma once
/// \file
/// What both faces of the board do with the engine's news: the signals of
/// each property change, named alike on the widget and on the Qt Quick item.

#include <plumo/BoardProperties.h>

namespace plumo {

/// Emits Signal, with the value that Read gives when it takes one.
template <class Face, class... Args, class Reader>
void EmitChanged(Face& Board, void (Face::*Signal)(Args...), Reader&& Read) {
  if constexpr (sizeof...(Args) == 0)
    Q_EMIT (Board.*Signal)();
  else
    Q_EMIT (Board.*Signal)(Read());
}

/// Emits Board's `<property>Changed` signal of Property, with the property's
/// value as the face reads it now where the signal takes it.
template <class Face>
void EmitPropertyChanged(Face& Board, TBoardProperty Property) {
  switch (Property) {
#define PLUMO_EMIT_CHANGED(Id, name, Type, Read, ...) \
  case TBoardProperty::Id: EmitChanged(Board, &Face::name##Changed, [&Board] { return Board.Read(); }); break;
    PLUMO_BOARD_PROPERTIES(PLUMO_EMIT_CHANGED)
#undef PLUMO_EMIT_CHANGED
  }
}

}  // namespace plumo
