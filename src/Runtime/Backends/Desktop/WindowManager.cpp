/*
 * Both queries first get the X display from SDL and answer true when there is none. On X, one
 * looks for server extensions and the other reads a root window property. Nothing is cached, so
 * each call asks the server again.
 */
#include "Runtime/Backends/Desktop/WindowManager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace rt::desktop {

namespace {

// The window's X display; null on other systems.
Display* x11Display(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

bool displayHasDirectRendering(SDL_Window* window) {
  Display* display = x11Display(window);
  if (!display) return true;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(display, "DRI2", &opcode, &event, &error);
}

bool windowManaged(SDL_Window* window) {
  Display* display = x11Display(window);
  if (!display) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                     &items, &after, &data);
  // A missing property also returns Success, but with type None and no items, so all three checks
  // are needed.
  const bool managed = got == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return managed;
}

}  // namespace rt::desktop
