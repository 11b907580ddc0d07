/*
 * Turns pattern text into timed notes. Phrases are first replaced by their text, recursively, so
 * the parser sees one flat run of tokens separated by spaces. It walks them with a step counter,
 * from which note starts, bar checks and the total length are derived, and noteFrequency turns
 * note names into Hz.
 */
#include "Pattern.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace soundgen {
namespace {

std::string expandPhrases(std::string_view text, const std::map<std::string, std::string>& phrases, int depth) {
  // The pattern itself is depth 0, so eight levels of phrases are allowed; a phrase that names
  // itself is stopped here instead of recursing without end.
  if (depth > 8) throw std::invalid_argument("phrases nest too deeply (a phrase that names itself?)");
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '@') {
      out += text[i++];
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
    const std::string name(text.substr(i + 1, j - i - 1));
    auto it = phrases.find(name);
    if (it == phrases.end()) throw std::invalid_argument("no phrase named '@" + name + "'");
    std::string body = expandPhrases(it->second, phrases, depth + 1);
    // An accent after the name marks the phrase's last note: "@C~" is a soft C chord.
    if (j < text.size() && (text[j] == '!' || text[j] == '~')) {
      // Trailing spaces, which nested phrases leave behind, are skipped so the accent joins the
      // last token: "C4+E4 " with "~" becomes "C4+E4~ ". A blank phrase drops the accent.
      const auto end = body.find_last_not_of(' ');
      if (end != std::string::npos) body.insert(end + 1, 1, text[j]);
      ++j;
    }
    out += ' ';
    out += body;
    out += ' ';
    i = j;
  }
  return out;
}

}  // namespace

double noteFrequency(std::string_view name) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    throw std::invalid_argument("'" + std::string(name) + "' is not a note (like C4, F#5, Bb3)");
  int semis = kSteps[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#')
    semis += 1, ++i;
  else if (name[i] == 'b')
    semis -= 1, ++i;
  if (i >= name.size()) throw std::invalid_argument("'" + std::string(name) + "' has no octave");
  int octave = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') throw std::invalid_argument("'" + std::string(name) + "' is not a note");
    octave = octave * 10 + (name[i] - '0');
  }
  // Octaves start at C, and A4 is 69: 12 * 5 + 9. An accidental may cross the octave: Cb4 gives
  // 59, the same as B3.
  const int midi = 12 * (octave + 1) + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Pattern parsePattern(std::string_view text, double step, int beatsPerBar,
                     const std::map<std::string, std::string>& phrases) {
  if (step <= 0) throw std::invalid_argument("the step must be above 0 beats");
  const double stepsPerBar = beatsPerBar / step;
  // A grid that does not fit the bar evenly gets no bar check: 4 beats in steps of 0.5 make 8
  // steps, but steps of 0.3 make 13.33.
  const bool barsCheck = std::abs(stepsPerBar - std::round(stepsPerBar)) < 1e-9;

  Pattern p;
  std::istringstream in(expandPhrases(text, phrases, 0));
  std::string token;
  int stepIndex = 0, barStart = 0, bar = 1;
  // Indices, because p.notes may reallocate as it grows. A bar line leaves them in place, so a
  // note can be held into the next bar, while a rest clears them.
  std::vector<std::size_t> sounding;  // notes the next "-" lengthens
  while (in >> token) {
    if (token == "|") {
      if (barsCheck && stepIndex - barStart != int(std::round(stepsPerBar)))
        throw std::invalid_argument("bar " + std::to_string(bar) + " has " + std::to_string(stepIndex - barStart) +
                                    " steps, not " + std::to_string(int(std::round(stepsPerBar))));
      barStart = stepIndex;
      ++bar;
      continue;
    }
    if (token == "-") {
      if (sounding.empty()) throw std::invalid_argument("'-' in bar " + std::to_string(bar) + " holds nothing");
      for (auto i : sounding) p.notes[i].beats += step;
      ++stepIndex;
      continue;
    }
    sounding.clear();
    if (token == ".") {
      ++stepIndex;
      continue;
    }
    PatternNote n;
    n.beat = stepIndex * step;
    n.beats = step;
    if (token.back() == '!')
      n.velocity = 1.0, token.pop_back();
    else if (token.back() == '~')
      n.velocity = 0.5, token.pop_back();
    std::size_t start = 0;
    // The <= lets an empty last part through, so "C4+" or a lone "!" reaches noteFrequency and is
    // refused.
    while (start <= token.size()) {
      const auto plus = token.find('+', start);
      const std::string part = token.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      n.freqs.push_back(part == "x" ? 0.0 : noteFrequency(part));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    // readLayer strums in this order, lowest first; an "x" is 0 and so leads.
    std::sort(n.freqs.begin(), n.freqs.end());
    sounding.push_back(p.notes.size());
    p.notes.push_back(std::move(n));
    ++stepIndex;
  }
  p.lengthBeats = stepIndex * step;
  return p;
}

}  // namespace soundgen
