#pragma once
// A small card with a title, a message and one "OK" button, for what the game tells the
// player in passing: a button whose address this build has none for, progress that cannot be
// saved. At most one is up at a time; "OK" (or any key's default press) closes it.
//
//   rt::openAddressOrCard(stage, buildsettings::RateAddress, "Thank you!", "...");

#include <string>
#include <string_view>

namespace rt {

class CardDialog;
class Stage;

/// Shows the card on top of the stage, unless one is already up (that one is returned).
CardDialog& showFriendlyCard(Stage& stage, const std::string& title, const std::string& message);

/// Opens `address` in the browser; when the build set no address (empty), shows the card
/// instead, so that a button never leads to a placeholder page.
void openAddressOrCard(Stage& stage, std::string_view address, const std::string& title, const std::string& message);

/// The name the card goes by on the stage.
inline constexpr std::string_view kFriendlyCardName = "friendlyCard";

}  // namespace rt
