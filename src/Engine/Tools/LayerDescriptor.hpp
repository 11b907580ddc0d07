#pragma once
// The record given to Camera2D::AddLayer. Entries left empty, false or zero take their
// defaults; AddLayer writes the completed values back.

#include <cstddef>
#include <string>

struct LayerDescriptor {
  std::string name{};          ///< default "newLayer" + the number of layers before it
  double zDistance = 0;        ///< parallax divisor; default (and 0) becomes 1
  bool dontSortDepth = false;  ///< never sort by depth
  bool sortByYPos = false;     ///< periodically re-order by screen y
  bool Static = false;         ///< objects added become screen-fixed
  int SortingFrequency = 0;    ///< ms; default EngineSettings::Layers_LayerSortingFrequency

  /// Fills in the defaults; `existingLayers` is the number of layers the camera has already.
  void CompleteDefaults(std::size_t existingLayers);
};
