#pragma once
/// \file
/// The board's properties, listed once: the engine's storage and limits, the
/// faces' accessors and change signals, the Designer plugin's new board and
/// the tests all take them from PLUMO_BOARD_PROPERTIES.

#include <plumo/Colors.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace plumo {

/// The columns of the board's cells: the most a board can have.
constexpr std::int32_t kBoardColumns = 30;
/// The rows of the board's cells: the most a board can have.
constexpr std::int32_t kBoardRows = 50;

/// Every property of the board, `X(Id, name, Type, Read, Write, Access,
/// Default, Lowest, Highest, Running, Designer)` each, in the order in which
/// the faces declare them:
/// - `Id`, its TBoardProperty; `name`, the Qt property, whose change signal
///   is `nameChanged`; `Type`, its Qt type; `Read` and `Write`, the faces'
///   reader and writer.
/// - `Access`: `RW`, or `RO` for a property without a writer (then `Write`
///   is `none`).
/// - `Default`: a new board's value as the engine holds it, colours as
///   TColor; 0 for the pieces, whose default is the seven built-in kinds.
/// - `Lowest`, `Highest`: what a write of an int or bool is limited to.
/// - `Running`: what a running game does with a write of a new value:
///   `Allowed` keeps it; `Refused` refuses it; `Deferred` keeps a Qt-style
///   write (setRows()) for the next new game, which applies it, and refuses
///   the others (SetRows()).
/// - `Designer`: `Form` when Designer's new board sets it, otherwise
///   `NoForm`.
///
/// Derived from it: TBoardProperty, the engine's defaults, limits and
/// refusals, the change signals' emission, the item's accessors and the
/// Designer plugin's new board. moc reads no macros, so each face declares
/// the Q_PROPERTY and its NOTIFY signal itself (the item its accessors too);
/// the engine writes the Qt-style reader and writer. board_properties_test
/// checks each face, tests/package/BoardInFull.qml, the benchmark's stand-in
/// and the docs' tables against this list and names what lacks an entry.
#define PLUMO_BOARD_PROPERTIES(X)                                                                                    \
  X(Color, color, QColor, color, setColor, RW, clBlack, 0, 0, Allowed, Form)                                         \
  X(GridColor, gridColor, QColor, gridColor, setGridColor, RW, clWhite, 0, 0, Allowed, Form)                         \
  X(BlockSize, blockSize, int, blockSize, setBlockSize, RW, 16, 0, 255, Deferred, Form)                              \
  X(Rows, rows, int, rows, setRows, RW, 20, 2, kBoardRows, Deferred, Form)                                           \
  X(Columns, columns, int, columns, setColumns, RW, 9, 2, kBoardColumns, Deferred, Form)                             \
  X(DrawGrid, drawGrid, bool, drawGrid, setDrawGrid, RW, false, 0, 1, Allowed, Form)                                 \
  X(Pieces, pieces, QStringList, pieces, setPieces, RW, 0, 0, 0, Refused, NoForm)                                    \
  X(UseDefaultPieces, useDefaultPieces, bool, useDefaultPieces, setUseDefaultPieces, RW, false, 0, 1, Allowed, Form) \
  X(Running, running, bool, isRunning, none, RO, false, 0, 1, Allowed, NoForm)                                       \
  X(Seed, seed, int, seed, setSeed, RW, -1, -1, std::numeric_limits<int>::max(), Allowed, NoForm)                    \
  X(Paused, paused, bool, isPaused, setPaused, RW, false, 0, 1, Allowed, NoForm)                                     \
  X(NextPiece, nextPiece, int, nextPiece, none, RO, -1, -1, std::numeric_limits<int>::max(), Allowed, NoForm)        \
  X(Lines, lines, int, lines, none, RO, 0, 0, std::numeric_limits<int>::max(), Allowed, NoForm)                      \
  X(GhostPiece, ghostPiece, bool, ghostPiece, setGhostPiece, RW, false, 0, 1, Allowed, NoForm)

/// The type of a property of the list's Type on the QML face: the same, but
/// for the pieces, a list of values there, whose items may also be kinds as
/// pieceInfo() describes them.
#define PLUMO_BOARD_QUICK_TYPE(Type) PLUMO_BOARD_QUICK_TYPE_##Type

/// \cond
#define PLUMO_BOARD_QUICK_TYPE_QColor QColor
#define PLUMO_BOARD_QUICK_TYPE_int int
#define PLUMO_BOARD_QUICK_TYPE_bool bool
#define PLUMO_BOARD_QUICK_TYPE_QStringList QVariantList
#define PLUMO_BOARD_TEXT(...) PLUMO_BOARD_TEXT_OF(__VA_ARGS__)
#define PLUMO_BOARD_TEXT_OF(...) #__VA_ARGS__
// Code for writable properties only: PLUMO_BOARD_IF_##Access(code).
#define PLUMO_BOARD_IF_RW(...) __VA_ARGS__
#define PLUMO_BOARD_IF_RO(...)
#define PLUMO_BOARD_ENUMERATOR(Id, ...) Id,
/// \endcond

/// The properties of the list, in its order; each face announces a change
/// with its `<property>Changed` signal.
enum class TBoardProperty {
  /// \cond
  PLUMO_BOARD_PROPERTIES(PLUMO_BOARD_ENUMERATOR)
  /// \endcond
};

/// One entry of the list, as code reads it.
struct TBoardPropertyInfo {
  TBoardProperty Id;         ///< The entry's enumerator.
  const char* Name;          ///< The Qt property, such as "blockSize".
  const char* Type;          ///< Its Qt type, such as "int".
  const char* QuickType;     ///< Its Qt type on the QML face (PLUMO_BOARD_QUICK_TYPE).
  bool Writable;             ///< It has a writer.
  std::int64_t Default;      ///< A new board's value as the engine holds it.
  std::int64_t Lowest;       ///< The least value a write keeps (ints and bools).
  std::int64_t Highest;      ///< The greatest value a write keeps (ints and bools).
  bool RefusedWhileRunning;  ///< A running game refuses a write of a new value (Refused or Deferred).
  bool DeferredWhileRunning; ///< A running game keeps a Qt-style write for the next new game.
  bool InDesignerForm;       ///< Designer's new board sets it.
};

/// \cond
#define PLUMO_BOARD_INFO(Id, name, Type, Read, Write, Access, Default, Lowest, Highest, Running, Designer)           \
  TBoardPropertyInfo{TBoardProperty::Id, #name, #Type, PLUMO_BOARD_TEXT(PLUMO_BOARD_QUICK_TYPE(Type)), #Access[1] == 'W', Default, Lowest, Highest, #Running[0] != 'A', \
                     #Running[0] == 'D', #Designer[0] == 'F'},
/// \endcond

/// The list's entries, indexed by TBoardProperty.
inline constexpr std::array kBoardProperties{PLUMO_BOARD_PROPERTIES(PLUMO_BOARD_INFO)};

/// The number of properties.
inline constexpr std::size_t kBoardPropertyCount = kBoardProperties.size();

/// The entry of Property.
constexpr const TBoardPropertyInfo& PropertyInfo(TBoardProperty Property) {
  return kBoardProperties[static_cast<std::size_t>(Property)];
}

/// The property's name as a face publishes it, such as "blockSize".
constexpr const char* PropertyName(TBoardProperty Property) { return PropertyInfo(Property).Name; }

/// A new board's value of Property as the engine holds it, as a T.
template <class T>
constexpr T DefaultOf(TBoardProperty Property) {
  return static_cast<T>(PropertyInfo(Property).Default);
}

/// How a writer takes a value of Type: by value when it is a scalar, by
/// const reference otherwise.
template <class Type>
using TPropertyParam = std::conditional_t<std::is_scalar_v<Type>, Type, const Type&>;

}  // namespace plumo
