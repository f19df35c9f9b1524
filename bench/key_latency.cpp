// The time from a key press to the screen: presses keys in windows of the X
// display with XTest, at irregular intervals, and takes the time from each
// press to the first change of the window's pixels, seen through the DAMAGE
// extension and confirmed by reading the damaged area back and comparing it
// with what the window showed before.
//   key_latency [--presses N] [--block N] [--seed N] [--wait SECONDS]
//               [--goal RATIO] [--samples FILE] TARGET...
// A TARGET is NAME:REFERENCE:START:KEYS:WINDOW
//   NAME       what the figures are called
//   REFERENCE  the NAME of the target this one is compared with, or -
//   START      a key pressed, unmeasured, at the start of each block, whose
//              change shows that the window takes keys, or -
//   KEYS       keys pressed in turn, separated by commas; a key in
//              parentheses is pressed unmeasured (the window is then left to
//              settle), the others are measured
//   WINDOW     the X window's id (several targets may share one)
// Keys are X key names (Left, Down, End, n). The windows are laid out side by
// side; once each shows more than one colour (within --wait seconds) and all
// have settled, the targets take turns, a block of presses each, until each
// has N measured presses. A press is never made just before a change the
// window makes by itself (a timer's), as far as the changes seen so far let
// it be foreseen. Prints one row per target, with its ratios to its
// reference and the 99th percentile's against the goal; --samples writes
// every time measured (target, milliseconds, place in its block). Fails when
// a target changed for none of its presses, or its start key for none of
// several tries.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Pause before each measured press: drawn afresh each time, to the
// microsecond, so that presses fall anywhere in a frame.
constexpr double kMinDelayMs = 25, kMaxDelayMs = 85;
// A window has settled when it has not changed for this long.
constexpr auto kSettled = std::chrono::milliseconds(50);
constexpr auto kSettleAtMost = std::chrono::seconds(3);
// A press that changes nothing for this long is counted as missed.
constexpr auto kGiveUp = std::chrono::seconds(2);
// No press in this span before a foreseen change of the window's own, nor
// in this span after it.
constexpr double kGuardBeforeMs = 50, kGuardAfterMs = 25;
// Changes of the window's own closer than this are one change.
constexpr double kSameChangeMs = 60;
constexpr int kGap = 4;  // pixels between windows laid out side by side
constexpr int kStartTries = 6;
constexpr double kFocusMs = 20;  // between the focus and the click

[[noreturn]] void Fail(const std::string& Message) {
  std::fprintf(stderr, "key_latency: %s\n", Message.c_str());
  std::exit(1);
}

std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> Parts;
  std::string::size_type Start = 0;
  for (;;) {
    const auto End = Text.find(Separator, Start);
    Parts.push_back(Text.substr(Start, End - Start));
    if (End == std::string::npos) return Parts;
    Start = End + 1;
  }
}

struct TKey {
  KeyCode Code = 0;
  bool Measured = true;
};

struct TWindow {
  Window Id = 0;
  int Width = 0, Height = 0;
  Damage Tracker = 0;
  std::vector<std::uint32_t> Pixels;  // what it shows, as last read
  std::vector<double> OwnChanges;     // times (ms) of changes no press of ours caused
};

struct TTarget {
  std::string Name, Reference;
  std::optional<TKey> Start;
  std::vector<TKey> Keys;
  TWindow* Screen = nullptr;
  std::size_t NextKey = 0;
  std::vector<double> Samples;  // ms
  std::vector<int> Places;      // each sample's place in its block, from 1
  int Missed = 0;
};

Display* X = nullptr;
int DamageEvent = 0;
bool XFailed = false;
std::string XError;
const Clock::time_point Epoch = Clock::now();

double Now() { return Milliseconds(Clock::now() - Epoch).count(); }

int OnXError(Display* Display, XErrorEvent* Event) {
  char Text[256];
  XGetErrorText(Display, Event->error_code, Text, sizeof Text);
  XFailed = true;
  XError = Text;
  return 0;
}

KeyCode KeyNamed(const std::string& Name) {
  const KeySym Symbol = XStringToKeysym(Name.c_str());
  const KeyCode Code = Symbol == NoSymbol ? 0 : XKeysymToKeycode(X, Symbol);
  if (Code == 0) Fail("no key named " + Name);
  return Code;
}

TKey ParseKey(const std::string& Text) {
  if (Text.size() > 2 && Text.front() == '(' && Text.back() == ')')
    return {KeyNamed(Text.substr(1, Text.size() - 2)), false};
  return {KeyNamed(Text), true};
}

// Reads the window's pixels in the rectangle (clipped to the window) and
// takes them as what it now shows; true when any of them differs from what
// it showed before.
bool ReadBack(TWindow& Screen, int Left, int Top, int Width, int Height) {
  const int Right = std::min(Left + Width, Screen.Width), Bottom = std::min(Top + Height, Screen.Height);
  Left = std::max(Left, 0);
  Top = std::max(Top, 0);
  if (Right <= Left || Bottom <= Top) return false;
  XImage* Image = XGetImage(X, Screen.Id, Left, Top, static_cast<unsigned>(Right - Left),
                            static_cast<unsigned>(Bottom - Top), AllPlanes, ZPixmap);
  if (Image == nullptr) Fail("cannot read the pixels of window " + std::to_string(Screen.Id));
  bool Changed = false;
  for (int Y = Top; Y < Bottom; ++Y)
    for (int X = Left; X < Right; ++X) {
      const auto Pixel = static_cast<std::uint32_t>(XGetPixel(Image, X - Left, Y - Top));
      std::uint32_t& Held = Screen.Pixels[static_cast<std::size_t>(Y) * Screen.Width + X];
      Changed |= Held != Pixel;
      Held = Pixel;
    }
  XDestroyImage(Image);
  return Changed;
}

// Takes what the window's damage holds, and reads those areas back.
bool TakeDamage(TWindow& Screen) {
  const XserverRegion Parts = XFixesCreateRegion(X, nullptr, 0);
  XDamageSubtract(X, Screen.Tracker, None, Parts);
  int Count = 0;
  XRectangle* Rectangles = XFixesFetchRegion(X, Parts, &Count);
  bool Changed = false;
  for (int Index = 0; Index < Count; ++Index)
    Changed |= ReadBack(Screen, Rectangles[Index].x, Rectangles[Index].y, Rectangles[Index].width,
                        Rectangles[Index].height);
  if (Rectangles != nullptr) XFree(Rectangles);
  XFixesDestroyRegion(X, Parts);
  return Changed;
}

class TProbe {
public:
  std::map<Window, TWindow> Windows;
  std::vector<TTarget> Targets;

  // The window being pressed, and whether it is waiting for the next press
  // (its changes are then its own).
  TWindow* Pressed = nullptr;
  bool Waiting = false;

  // Handles the X server's events until the deadline, or until the watched
  // window changes: then returns the time (ms) at which that change was seen.
  std::optional<double> Handle(double Deadline, const TWindow* Watched = nullptr) {
    for (;;) {
      while (XPending(X) > 0) {
        XEvent Event;
        XNextEvent(X, &Event);
        const double Seen = Now();
        if (Event.type == DamageEvent + XDamageNotify) {
          const auto& Notice = reinterpret_cast<const XDamageNotifyEvent&>(Event);
          const auto Found = Windows.find(Notice.drawable);
          if (Found == Windows.end()) continue;
          TWindow& Screen = Found->second;
          if (!TakeDamage(Screen)) continue;
          if (&Screen == Watched) return Seen;
          if (&Screen != Pressed || Waiting) Screen.OwnChanges.push_back(Seen);
        } else if (Event.type == DestroyNotify && Windows.count(Event.xdestroywindow.window) > 0) {
          Fail("window " + std::to_string(Event.xdestroywindow.window) + " went away");
        } else if (Event.type == MapNotify && Windows.count(Event.xmap.window) == 0 &&
                   !Event.xmap.override_redirect) {
          char* Name = nullptr;
          XFetchName(X, Event.xmap.window, &Name);
          const std::string Title = Name != nullptr ? Name : "";
          if (Name != nullptr) XFree(Name);
          Fail("another window appeared (\"" + Title + "\"): did a game end?");
        }
      }
      if (XFailed) Fail("X error: " + XError);
      const double Left = Deadline - Now();
      if (Left <= 0) return std::nullopt;
      pollfd Connection{ConnectionNumber(X), POLLIN, 0};
      poll(&Connection, 1, static_cast<int>(std::ceil(Left)));
    }
  }

  // Waits until no window has changed for a while.
  void Settle() {
    const double Until = Now() + Milliseconds(kSettleAtMost).count();
    while (Handle(std::min(Now() + Milliseconds(kSettled).count(), Until), Pressed).has_value()) {
      if (Now() >= Until) {
        std::fprintf(stderr, "key_latency: window %lu kept changing\n", Pressed ? Pressed->Id : 0UL);
        return;
      }
    }
  }

  void Press(KeyCode Code) {
    XTestFakeKeyEvent(X, Code, True, CurrentTime);
    XTestFakeKeyEvent(X, Code, False, CurrentTime);
    XFlush(X);
  }

  // When the window will next change by itself, foreseen from the changes of
  // its own seen so far when they came at a steady pace.
  std::optional<double> OwnChangeDue(const TWindow& Screen, double After) const {
    const auto& Seen = Screen.OwnChanges;
    std::vector<double> Gaps;
    for (std::size_t Index = Seen.size() > 12 ? Seen.size() - 12 : 1; Index < Seen.size(); ++Index)
      if (const double Gap = Seen[Index] - Seen[Index - 1]; Gap >= kSameChangeMs) Gaps.push_back(Gap);
    if (Gaps.size() < 2) return std::nullopt;
    std::nth_element(Gaps.begin(), Gaps.begin() + Gaps.size() / 2, Gaps.end());
    const double Period = Gaps[Gaps.size() / 2];
    return Seen.back() + std::ceil((After - Seen.back()) / Period) * Period;
  }

  // Waits the drawn pause, and longer where the window is about to change
  // by itself.
  void WaitBeforePress(TTarget& Target, double Pause) {
    // What follows the last press's first change is still the press's.
    const double End = Now() + Pause;
    while (Handle(std::min(Now() + kSameChangeMs / 2, End), Target.Screen).has_value()) {
    }
    Waiting = true;
    Handle(End);
    for (int Tries = 0; Tries < 3; ++Tries) {
      const auto Due = OwnChangeDue(*Target.Screen, Now() - kGuardAfterMs);
      if (!Due || *Due > Now() + kGuardBeforeMs) break;
      Handle(*Due + kGuardAfterMs + Pause / 4);
    }
    Waiting = false;
  }

  // Gives the window the focus and the pointer, in its last pixel, with a
  // click there, and lets it settle. A compositor drawing into its window
  // passes keys on only with the pointer inside, and now and then passed
  // none after the focus had been elsewhere, until a click activated its
  // client again.
  void Focus(const TWindow& Screen) {
    int Left = 0, Top = 0;
    Window Child = None;
    XTranslateCoordinates(X, Screen.Id, DefaultRootWindow(X), 0, 0, &Left, &Top, &Child);
    XTestFakeMotionEvent(X, DefaultScreen(X), Left + Screen.Width - 1, Top + Screen.Height - 1, CurrentTime);
    XSetInputFocus(X, Screen.Id, RevertToPointerRoot, CurrentTime);
    XSync(X, False);
    Handle(Now() + kFocusMs);
    XTestFakeButtonEvent(X, 1, True, CurrentTime);
    XTestFakeButtonEvent(X, 1, False, CurrentTime);
    XFlush(X);
    Settle();
  }

  void RunBlock(TTarget& Target, int Presses, std::mt19937_64& Random) {
    std::uniform_real_distribution<double> Pause(kMinDelayMs, kMaxDelayMs);
    Pressed = Target.Screen;
    Focus(*Target.Screen);
    // The start key shows that the window takes keys: a compositor now and
    // then passed none after the focus came back to it. Then it gets the
    // focus again, the pointer coming in anew. (The start key may also
    // happen to leave the picture as it was: it is pressed again.)
    for (int Tries = 1; Target.Start; ++Tries) {
      Press(Target.Start->Code);
      if (Handle(Now() + Milliseconds(kGiveUp).count(), Target.Screen).has_value()) {
        Settle();
        break;
      }
      if (Tries == kStartTries) Fail(Target.Name + ": its start key changed nothing " + std::to_string(Tries) + " times");
      std::fprintf(stderr, "key_latency: %s: the start key changed nothing; the focus again\n", Target.Name.c_str());
      XTestFakeMotionEvent(X, DefaultScreen(X), DisplayWidth(X, DefaultScreen(X)) - 1,
                           DisplayHeight(X, DefaultScreen(X)) - 1, CurrentTime);
      XSetInputFocus(X, PointerRoot, RevertToPointerRoot, CurrentTime);
      Settle();
      Focus(*Target.Screen);
    }
    int Measured = 0;
    while (Measured < Presses) {
      const TKey Key = Target.Keys[Target.NextKey];
      Target.NextKey = (Target.NextKey + 1) % Target.Keys.size();
      if (!Key.Measured) {
        Press(Key.Code);
        Settle();
        continue;
      }
      WaitBeforePress(Target, Pause(Random));
      const double PressedAt = Now();
      Press(Key.Code);
      ++Measured;
      if (const auto Changed = Handle(PressedAt + Milliseconds(kGiveUp).count(), Target.Screen)) {
        Target.Samples.push_back(*Changed - PressedAt);
        Target.Places.push_back(Measured);
      } else {
        ++Target.Missed;
      }
    }
    Settle();
  }
};

double Percentile(std::vector<double> Samples, double Fraction) {
  if (Samples.empty()) return 0;
  std::sort(Samples.begin(), Samples.end());
  const auto Rank = static_cast<std::size_t>(std::ceil(Fraction * static_cast<double>(Samples.size())));
  return Samples[std::clamp<std::size_t>(Rank, 1, Samples.size()) - 1];
}

}  // namespace

int main(int argc, char* argv[]) {
  int Presses = 300, Block = 6;
  double Goal = 1.10, WaitSeconds = 60;
  unsigned long long Seed = std::random_device{}();
  const char* SamplesFile = nullptr;
  std::vector<std::string> TargetArguments;
  for (int Index = 1; Index < argc; ++Index) {
    const std::string Argument = argv[Index];
    const bool HasValue = Index + 1 < argc;
    if (Argument == "--presses" && HasValue)
      Presses = std::atoi(argv[++Index]);
    else if (Argument == "--block" && HasValue)
      Block = std::atoi(argv[++Index]);
    else if (Argument == "--seed" && HasValue)
      Seed = std::strtoull(argv[++Index], nullptr, 10);
    else if (Argument == "--wait" && HasValue)
      WaitSeconds = std::atof(argv[++Index]);
    else if (Argument == "--goal" && HasValue)
      Goal = std::atof(argv[++Index]);
    else if (Argument == "--samples" && HasValue)
      SamplesFile = argv[++Index];
    else
      TargetArguments.push_back(Argument);
  }
  if (TargetArguments.empty() || Presses < 1 || Block < 1) {
    std::fprintf(stderr,
                 "usage: key_latency [--presses N] [--block N] [--seed N] [--wait SECONDS] [--goal RATIO] [--samples FILE] "
                 "NAME:REFERENCE:START:KEYS:WINDOW...\n");
    return 2;
  }

  X = XOpenDisplay(nullptr);
  if (X == nullptr) Fail("cannot open the display");
  XSetErrorHandler(OnXError);
  int Ignored = 0, Major = 0, Minor = 0;
  if (!XDamageQueryExtension(X, &DamageEvent, &Ignored)) Fail("the X server has no DAMAGE extension");
  if (!XFixesQueryExtension(X, &Ignored, &Ignored)) Fail("the X server has no XFIXES extension");
  if (!XTestQueryExtension(X, &Ignored, &Ignored, &Major, &Minor)) Fail("the X server has no XTEST extension");

  TProbe Probe;
  for (const std::string& Given : TargetArguments) {
    const auto Fields = Split(Given, ':');
    if (Fields.size() != 5) Fail("a target is NAME:REFERENCE:START:KEYS:WINDOW, not " + Given);
    TTarget Target;
    Target.Name = Fields[0];
    Target.Reference = Fields[1] == "-" ? "" : Fields[1];
    if (Fields[2] != "-") Target.Start = ParseKey(Fields[2]);
    bool AnyMeasured = false;
    for (const std::string& Key : Split(Fields[3], ',')) {
      Target.Keys.push_back(ParseKey(Key));
      AnyMeasured |= Target.Keys.back().Measured;
    }
    if (!AnyMeasured) Fail(Target.Name + " has no measured key");
    const Window Id = std::strtoul(Fields[4].c_str(), nullptr, 0);
    TWindow& Screen = Probe.Windows[Id];
    Screen.Id = Id;
    Target.Screen = &Screen;
    Probe.Targets.push_back(std::move(Target));
  }
  for (const TTarget& Target : Probe.Targets)
    if (!Target.Reference.empty() &&
        std::none_of(Probe.Targets.begin(), Probe.Targets.end(),
                     [&](const TTarget& Other) { return Other.Name == Target.Reference; }))
      Fail(Target.Name + "'s reference " + Target.Reference + " is not a target");

  // The windows side by side from the top-left corner, so that none hides
  // another; the pointer in the bottom-right corner, away from all of them.
  const Window Root = DefaultRootWindow(X);
  XSelectInput(X, Root, SubstructureNotifyMask);
  int Left = 0, Right = 0, Bottom = 0;
  for (auto& [Id, Screen] : Probe.Windows) {
    XWindowAttributes Attributes;
    if (!XGetWindowAttributes(X, Id, &Attributes) || XFailed) Fail("no window " + std::to_string(Id));
    Screen.Width = Attributes.width;
    Screen.Height = Attributes.height;
    XMoveWindow(X, Id, Left, 0);
    XRaiseWindow(X, Id);
    Left += Screen.Width + kGap;
    Right = Left;
    Bottom = std::max(Bottom, Screen.Height);
    Screen.Pixels.assign(static_cast<std::size_t>(Screen.Width) * Screen.Height, 0);
    Screen.Tracker = XDamageCreate(X, Id, XDamageReportNonEmpty);
  }
  const int ScreenWidth = DisplayWidth(X, DefaultScreen(X)), ScreenHeight = DisplayHeight(X, DefaultScreen(X));
  if (Right - kGap > ScreenWidth || Bottom >= ScreenHeight)
    Fail("the screen (" + std::to_string(ScreenWidth) + " x " + std::to_string(ScreenHeight) +
         ") is too small for the windows side by side");
  XTestFakeMotionEvent(X, DefaultScreen(X), ScreenWidth - 1, ScreenHeight - 1, CurrentTime);
  XSync(X, False);
  // A window not yet drawn shows one colour (a compositor's output its
  // background); every target shows more.
  const double ShownBy = Now() + WaitSeconds * 1000;
  for (auto& [Id, Screen] : Probe.Windows)
    for (;;) {
      TakeDamage(Screen);
      ReadBack(Screen, 0, 0, Screen.Width, Screen.Height);
      if (std::adjacent_find(Screen.Pixels.begin(), Screen.Pixels.end(), std::not_equal_to<>()) !=
          Screen.Pixels.end())
        break;
      if (Now() > ShownBy) Fail("window " + std::to_string(Id) + " shows nothing");
      Probe.Handle(Now() + 50);
    }
  for (auto& [Id, Screen] : Probe.Windows) {
    Probe.Pressed = &Screen;
    Probe.Settle();
  }
  for (auto& [Id, Screen] : Probe.Windows) Screen.OwnChanges.clear();

  std::mt19937_64 Random(Seed);
  for (bool More = true; More;) {
    More = false;
    for (TTarget& Target : Probe.Targets) {
      const int Done = static_cast<int>(Target.Samples.size()) + Target.Missed;
      if (Done >= Presses) continue;
      Probe.RunBlock(Target, std::min(Block, Presses - Done), Random);
      More = true;
    }
  }

  std::map<std::string, const TTarget*> ByName;
  for (const TTarget& Target : Probe.Targets) ByName[Target.Name] = &Target;
  std::printf("%-20s %7s %6s %9s %9s %9s %9s  %-20s %6s %6s %6s  %s\n", "key to screen", "presses", "missed",
              "median", "p95", "p99", "max", "reference", "x med", "x p95", "x p99", "goal (x p99)");
  for (const TTarget& Target : Probe.Targets) {
    const double Median = Percentile(Target.Samples, 0.5), P95 = Percentile(Target.Samples, 0.95),
                 P99 = Percentile(Target.Samples, 0.99), Max = Percentile(Target.Samples, 1.0);
    std::printf("%-20s %7zu %6d %6.2f ms %6.2f ms %6.2f ms %6.2f ms", Target.Name.c_str(), Target.Samples.size(),
                Target.Missed, Median, P95, P99, Max);
    if (!Target.Reference.empty()) {
      const TTarget& Reference = *ByName.at(Target.Reference);
      const double Ratio = P99 / Percentile(Reference.Samples, 0.99);
      std::printf("  %-20s %6.2f %6.2f %6.2f  <= %.2f %s", Reference.Name.c_str(),
                  Median / Percentile(Reference.Samples, 0.5), P95 / Percentile(Reference.Samples, 0.95), Ratio, Goal,
                  Ratio <= Goal ? "met" : "NOT MET");
    }
    std::printf("\n");
  }
  bool Empty = false;
  for (const TTarget& Target : Probe.Targets) Empty |= Target.Samples.empty();
  if (Empty) Fail("a target changed for none of its presses");
  if (SamplesFile != nullptr) {
    std::FILE* File = std::fopen(SamplesFile, "w");
    if (File == nullptr) Fail(std::string("cannot write ") + SamplesFile);
    for (const TTarget& Target : Probe.Targets)
      for (std::size_t Index = 0; Index < Target.Samples.size(); ++Index)
        std::fprintf(File, "%s %.3f %d\n", Target.Name.c_str(), Target.Samples[Index], Target.Places[Index]);
    std::fclose(File);
  }
  XCloseDisplay(X);
  return 0;
}
