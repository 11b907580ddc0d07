#pragma once
// A question with two answers: the placed buttons yesBtn (an OkBtn) and noBtn (a NoBtn) call
// Yes and No; Enter answers "yes" and Escape "no".

#include <stdexcept>

#include "Game/UI/BasicButton.hpp"
#include "Game/UI/ShownOverlay.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"

template <class T>
class YesNoOverlay : public ShownOverlay<T> {
 public:
  BasicButton* yesBtn = nullptr;  ///< placed in the art
  BasicButton* noBtn = nullptr;   ///< placed in the art

  virtual void Yes() = 0;
  virtual void No() = 0;

  bool Cancel() override {
    No();
    return true;
  }
  bool Confirm() override {
    Yes();
    return true;
  }

 protected:
  void timelineSet() override {
    yesBtn = rt::childAs<BasicButton>(*this, "yesBtn");
    noBtn = rt::childAs<BasicButton>(*this, "noBtn");
    if (!yesBtn || !noBtn)
      throw std::runtime_error("the symbol " + this->className() + " needs the buttons yesBtn and noBtn");
    yesBtn->OnClick = [this] { Yes(); };
    noBtn->OnClick = [this] { No(); };
  }
};
