#pragma once
// Spoken lines: espeak-ng speaks the text into memory (its WAV on a pipe), and the line comes
// back at our rate, sped up by the line's shift (a brighter, younger voice), with the silence
// espeak-ng leaves around it trimmed.

#include <vector>

#include "Recipe.hpp"

namespace soundgen {

/// The line as mono samples at kRate. Throws RecipeError if espeak-ng is missing or fails.
std::vector<float> speak(const SpeechSettings& line);

}  // namespace soundgen
