/*
 * Fills only the empty or zero entries of a layer record in place, so given values survive.
 */
#include "Engine/Tools/LayerDescriptor.hpp"

#include "Engine/EngineSettings.hpp"

void LayerDescriptor::CompleteDefaults(std::size_t existingLayers) {
  if (name.empty()) name = "newLayer" + std::to_string(existingLayers);
  if (zDistance == 0) zDistance = 1;
  if (SortingFrequency == 0) SortingFrequency = EngineSettings::Layers_LayerSortingFrequency;
}
