#pragma once
// Asks the display server what it offers our window: a window manager, drawing on a graphics
// card (on its own file, so that X's headers and their macros stay out of the rest of the
// backend).

struct SDL_Window;

namespace rt::desktop {

/// True when a window manager runs (it answers requests such as full screen). On X it names
/// itself on the root window; on other systems (Wayland) the compositor always does.
[[nodiscard]] bool windowManaged(SDL_Window* window);

/// False when the display server cannot hand OpenGL to a graphics card: an X server with
/// neither of the direct rendering extensions (a virtual X server, a remote display) gets its GL
/// drawn in software. True on other systems, where only the GL driver itself can tell.
[[nodiscard]] bool displayHasDirectRendering(SDL_Window* window);

}  // namespace rt::desktop
