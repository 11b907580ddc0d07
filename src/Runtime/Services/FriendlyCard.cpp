/*
 * Puts up a named one-button card that removes itself, and uses it in place of the browser when an
 * address is empty.
 */
#include "Runtime/Services/FriendlyCard.hpp"

#include <vector>

#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Runtime/Services/OpenAddress.hpp"

namespace rt {

CardDialog& showFriendlyCard(Stage& stage, const std::string& title, const std::string& message) {
  // A card already up is returned unchanged, and the new title and message are dropped.
  if (auto* shown = dynamic_cast<CardDialog*>(stage.getChildByName(kFriendlyCardName))) return *shown;
  // The handler is made before the card, so it reads this slot, filled below. The slot is weak
  // because the card owns the handler, and a strong pointer would form a cycle.
  auto self = std::make_shared<std::weak_ptr<CardDialog>>();
  auto card = std::make_shared<CardDialog>(stage.stageWidth(), stage.stageHeight(), title, message,
                                           std::vector<CardDialog::Button>{{"OK", [self] {
                                                                              if (auto c = self->lock())
                                                                                c->removeFromParent();
                                                                            }}});
  *self = card;
  card->name(std::string(kFriendlyCardName));
  stage.addChild(card);
  return *card;
}

void openAddressOrCard(Stage& stage, std::string_view address, const std::string& title, const std::string& message) {
  if (address.empty())
    showFriendlyCard(stage, title, message);
  else
    openAddress(address);
}

}  // namespace rt
