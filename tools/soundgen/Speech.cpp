/*
 * Turns a line of text into samples at the synthesiser's rate by running espeak-ng as a child
 * process. Its WAV output is collected whole from a pipe, decoded to floats, trimmed of quiet ends
 * and resampled. Failures along the way are thrown as RecipeError.
 */
#include "Speech.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

extern char** environ;

namespace soundgen {
namespace {

// Runs espeak-ng with an argument vector (never through a shell) and returns what it wrote.
std::vector<unsigned char> runEspeak(const SpeechSettings& line) {
  std::vector<std::string> args = {"espeak-ng",
                                   "--stdout",
                                   "-z",
                                   "-v",
                                   line.voice,
                                   "-p",
                                   std::to_string(line.pitch),
                                   "-s",
                                   std::to_string(line.speed)};
  if (line.ssml) args.push_back("-m");
  // Ends the options, so a line that starts with a dash is still read as text.
  args.push_back("--");
  args.push_back(line.text);
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must not change or go away before the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipefd[2];
  if (pipe(pipefd) != 0) throw RecipeError("speech: cannot make a pipe for espeak-ng");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: the pipe has to become its stdout before the
  // original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  posix_spawn_file_actions_addclose(&actions, pipefd[1]);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the read loop would never see the end of the output.
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    throw RecipeError("speech: cannot run espeak-ng (" + std::string(std::strerror(rc)) +
                      "); scripts/setup installs it");
  }
  std::vector<unsigned char> out;
  unsigned char buf[65536];
  // Drain the pipe before waiting: a child blocked on a full pipe would never exit, and waitpid
  // would hang.
  for (;;) {
    const ssize_t n = read(pipefd[0], buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw RecipeError("speech: espeak-ng failed on \"" + line.text + "\"");
  return out;
}

// The top byte is widened first because shifting it as an int could reach the sign bit. Bytes 22
// 56 00 00 (hex) give 22050.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

// espeak-ng writes 16-bit mono WAV; on a pipe the data size is unknown, so read to the end.
std::vector<float> decodeWav(const std::vector<unsigned char>& bytes, int& rate) {
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw RecipeError("speech: espeak-ng did not write a WAV");
  std::size_t pos = 12;
  rate = 22050;
  while (pos + 8 <= bytes.size()) {
    const std::uint32_t size = le32(bytes.data() + pos + 4);
    if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0 && pos + 16 <= bytes.size()) {
      // The sample rate lies 4 bytes into the chunk's body, after its 8-byte header.
      rate = int(le32(bytes.data() + pos + 12));
    } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0) {
      std::vector<float> out;
      // A lone last byte is dropped. The cast restores the sign: bytes 00 80 (hex) become -32768,
      // so -1.0.
      for (std::size_t i = pos + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(float(std::int16_t(bytes[i] | (bytes[i + 1] << 8))) / 32768.0f);
      return out;
    }
    // Chunks are padded to even sizes: a body of 5 bytes advances 14.
    pos += 8 + size + (size & 1);
  }
  throw RecipeError("speech: espeak-ng's WAV has no samples");
}

}  // namespace

std::vector<float> speak(const SpeechSettings& line) {
  int rate = 0;
  const auto raw = decodeWav(runEspeak(line), rate);
  // Trim the quiet ends, keeping a breath of 10 ms before the first sound.
  float peak = 0;
  for (float v : raw) peak = std::max(peak, std::abs(v));
  if (peak <= 0) throw RecipeError("speech: espeak-ng said nothing for \"" + line.text + "\"");
  // The kept range is first up to, but not including, last. The threshold is 1% of the peak, so
  // soft voices trim like loud ones.
  std::size_t first = 0, last = raw.size();
  while (first < raw.size() && std::abs(raw[first]) < peak * 0.01f) ++first;
  while (last > first && std::abs(raw[last - 1]) < peak * 0.01f) --last;
  first = first > std::size_t(rate / 100) ? first - rate / 100 : 0;

  // Cubic interpolation from espeak-ng's rate, played `shift` times faster, up to ours.
  const double stepIn = double(rate) * line.shift / kRate;
  std::vector<float> out;
  // Reads outside the kept range give silence, so the four-point curve can reach past both ends.
  auto at = [&](long i) { return (i < long(first) || i >= long(last)) ? 0.0f : raw[std::size_t(i)]; };
  // A shift of 2 doubles the step and halves the length. The shift must be above 0 for x to
  // advance.
  for (double x = double(first); x < double(last); x += stepIn) {
    const long i = long(x);
    const double t = x - double(i);
    const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // The curve passes through the samples themselves: t = 0 gives p1, and t near 1 approaches p2.
    const double v = p1 + 0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    out.push_back(float(v));
  }
  return out;
}

}  // namespace soundgen
