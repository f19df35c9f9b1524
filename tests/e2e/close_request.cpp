// Asks a window to close, as a window manager does when its close box is
// clicked: sends the window the WM_DELETE_WINDOW protocol message. The
// request waits in the window's connection while its program is stopped.
//   close_request WINDOW_ID

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  char* End = nullptr;
  const unsigned long Id = argc == 2 ? std::strtoul(argv[1], &End, 0) : 0;
  if (Id == 0 || *End != '\0') {
    std::fputs("usage: close_request WINDOW_ID\n", stderr);
    return 2;
  }
  Display* Connection = XOpenDisplay(nullptr);
  if (Connection == nullptr) {
    std::fputs("close_request: cannot open the display\n", stderr);
    return 1;
  }
  XEvent Request{};
  Request.xclient.type = ClientMessage;
  Request.xclient.window = Id;
  Request.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
  Request.xclient.format = 32;
  Request.xclient.data.l[0] = static_cast<long>(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
  Request.xclient.data.l[1] = CurrentTime;
  const Status Sent = XSendEvent(Connection, Id, False, NoEventMask, &Request);
  XSync(Connection, False);
  XCloseDisplay(Connection);
  return Sent != 0 ? 0 : 1;
}
