#pragma once
// The rule every one-of-a-kind manager of the engine keeps (the animation cache, the helpers,
// the maths, the particle registry): getInstance() always gives the same one, and making a
// second throws, naming the class and the way to reach the first.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace testsupport {

template <class T>
void expectSingleton(const std::string& className) {
  EXPECT_EQ(&T::getInstance(), &T::getInstance());
  try {
    T second;
    ADD_FAILURE() << "a second " << className << " was made";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Error: Instantiation failed: Use " + className + ".getInstance() instead of new.");
  }
}

}  // namespace testsupport
