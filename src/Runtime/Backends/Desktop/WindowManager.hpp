#pragma once
// Asks the display server whether a window manager looks after our window (on its own file, so
// that X's headers and their macros stay out of the rest of the backend).

struct SDL_Window;

namespace rt::desktop {

/// True when a window manager runs (it answers requests such as full screen). On X it names
/// itself on the root window; on other systems (Wayland) the compositor always does.
[[nodiscard]] bool windowManaged(SDL_Window* window);

}  // namespace rt::desktop
