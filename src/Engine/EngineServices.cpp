/*
 * Keeps the services in one function-local static, built empty on first use, which Use, Get and
 * Reset share.
 */
#include "Engine/EngineServices.hpp"

#include <utility>

namespace {

rt::RuntimeServices& handed() {
  static rt::RuntimeServices services;
  return services;
}

}  // namespace

void EngineServices::Use(rt::RuntimeServices services) { handed() = std::move(services); }

const rt::RuntimeServices& EngineServices::Get() { return handed(); }

void EngineServices::Reset() { handed() = {}; }
