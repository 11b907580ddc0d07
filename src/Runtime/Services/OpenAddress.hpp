#pragma once
// Opens a web address in the player's browser. Only http and https addresses are opened, and
// the browser launcher is started directly with the address as one argument (never through a
// shell), so an address can never run a command.

#include <string>
#include <string_view>

namespace rt {

/// Whether `address` is one we are willing to open: http:// or https://, a host, and no
/// spaces or control characters.
[[nodiscard]] bool isOpenableAddress(std::string_view address);

/// Opens the address with the desktop's launcher (xdg-open), or with the opener a backend set.
/// Refused addresses and launch failures are logged and return false; the game never waits
/// for the browser.
bool openAddress(std::string_view address);

/// How a backend that is itself in a browser opens an address (the web page: a new tab), false
/// when it could not (it logs why). Only addresses that passed isOpenableAddress reach it; null
/// brings back the desktop's launcher.
using AddressOpener = bool (*)(const std::string& address);
void setAddressOpener(AddressOpener opener);

}  // namespace rt
