/*
 * Turns scenario text into a list of commands line by line, and stops at the first line that does
 * not fit, reporting it with its line number. Each line is split into words separated by
 * whitespace. `run` keeps the raw rest of its line, `call` and the world verbs (power, sensor,
 * sound) have their own parsers, and `key` and `shot` are handled inline. Every other verb is
 * looked up in a table that says how many numbers follow it. The numbers fill first, second and
 * third in order, and a few verbs then have their ranges checked.
 */
#include "app/ScenarioScript.h"

#include <optional>
#include <sstream>

#include "app/CommandLine.h"

namespace mivo {

namespace {

// A simple verb: its word and exactly how many numbers must follow it.
struct VerbShape {
  std::string_view word;
  ScenarioVerb verb;
  int numbers;
};

// Run, call, key, shot and the world verbs are recognised before this table is searched.
constexpr VerbShape kVerbs[] = {
    {"wait", ScenarioVerb::Wait, 1},       {"press", ScenarioVerb::Press, 2},   {"move", ScenarioVerb::Move, 2},
    {"release", ScenarioVerb::Release, 2}, {"tap", ScenarioVerb::Tap, 2},       {"post", ScenarioVerb::Post, 3},
    {"command", ScenarioVerb::Command, 1}, {"dump", ScenarioVerb::Dump, 0},     {"quit", ScenarioVerb::Quit, 0},
    {"stall", ScenarioVerb::Stall, 1},     {"battery", ScenarioVerb::Battery, 2},
    {"rotate", ScenarioVerb::Rotate, 1},
};

// Splitting on any whitespace means tabs, repeated spaces and a trailing carriage return leave no
// words behind.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct CallShape {
  std::string_view word;
  ScenarioVerb verb;
};

constexpr CallShape kCallVerbs[] = {{"offer", ScenarioVerb::CallOffer},
                                    {"dial", ScenarioVerb::CallDial},
                                    {"connect", ScenarioVerb::CallConnect},
                                    {"drop", ScenarioVerb::CallDrop}};

// "call offer ID voice|data", "call dial ID", "call connect ID", "call drop ID".
std::optional<std::string> ParseCall(const std::vector<std::string>& words, ScenarioCommand& command) {
  const CallShape* shape = nullptr;
  for (const CallShape& each : kCallVerbs)
    if (words.size() > 1 && words[1] == each.word) shape = &each;
  if (shape == nullptr) return "call needs offer, dial, connect or drop";
  command.verb = shape->verb;
  // An offer carries the call's kind as a fourth word, so it needs four words where the others
  // need three.
  const size_t wanted = shape->verb == ScenarioVerb::CallOffer ? 4 : 3;
  if (words.size() != wanted)
    return shape->verb == ScenarioVerb::CallOffer ? "call offer needs a call number and voice or data"
                                                  : "call " + words[1] + " needs a call number";
  auto id = ParseNumber(words[2]);
  // 0 and negative numbers are refused, as is anything above 32 bits.
  if (!id || *id < 1 || *id > UINT32_MAX) return "a call number is 1 to 4294967295: " + words[2];
  command.first = *id;
  // Every shape sets second to 1; only an offer overwrites it, with 0 for a data call.
  command.second = 1;
  if (shape->verb == ScenarioVerb::CallOffer) {
    if (words[3] != "voice" && words[3] != "data") return "a call is voice or data: " + words[3];
    command.second = words[3] == "voice" ? 1 : 0;
  }
  return std::nullopt;
}

struct WorldShape {
  std::string_view word;
  std::string_view what;
  ScenarioVerb verb;
  int numbers;
  int64_t most;  // each number is 0 to this
};

// Several rows share a first word. The first word alone marks a line as handled, and the second
// word picks the row.
constexpr WorldShape kWorldVerbs[] = {
    {"power", "state", ScenarioVerb::PowerState, 1, UINT32_MAX},
    {"sensor", "orientation", ScenarioVerb::SensorOrientation, 1, UINT32_MAX},
    {"sensor", "tilt", ScenarioVerb::SensorTilt, 2, 359},
    {"sensor", "light", ScenarioVerb::SensorLight, 1, UINT8_MAX},
    {"sound", "type", ScenarioVerb::SoundType, 1, UINT32_MAX},
    {"sound", "volume", ScenarioVerb::SoundVolume, 1, UINT32_MAX},
};

// "power state FLAGS", "sensor orientation CODE", "sensor tilt A B", "sensor light VALUE",
// "sound type TYPE", "sound volume PACKED"; nullopt in `handled` for another verb.
std::optional<std::string> ParseWorld(const std::vector<std::string>& words, ScenarioCommand& command, bool& handled) {
  handled = false;
  for (const WorldShape& shape : kWorldVerbs) {
    if (words[0] != shape.word) continue;
    handled = true;
    // If the first word matches but the second does not, the search goes on to later rows. For
    // `sensor light`, the orientation and tilt rows are skipped and the third sensor row parses
    // it. If no row matches, handled stays true and the error below names what that word needs.
    if (words.size() < 2 || words[1] != shape.what) continue;
    command.verb = shape.verb;
    const std::string name = std::string(shape.word) + " " + std::string(shape.what);
    // The count must be exact: `sensor tilt 10` has three words where four are needed.
    if (words.size() != 2 + static_cast<size_t>(shape.numbers))
      return name + " needs " + std::to_string(shape.numbers) + (shape.numbers == 1 ? " number" : " numbers");
    int64_t* targets[] = {&command.first, &command.second};
    for (int i = 0; i < shape.numbers; ++i) {
      auto number = ParseNumber(words[2 + static_cast<size_t>(i)]);
      // For example, `sensor tilt 10 360` fails at 360 because the tilt limit is 359, and `sensor
      // light 256` fails because the light limit is 255.
      if (!number || *number < 0 || *number > shape.most)
        return name + " takes numbers 0 to " + std::to_string(shape.most) + ": " + words[2 + static_cast<size_t>(i)];
      *targets[i] = *number;
    }
    return std::nullopt;
  }
  // Not a world verb, so ParseLine goes on with its other verbs.
  if (!handled) return std::nullopt;
  return words[0] == "power" ? "power needs state" : words[0] == "sound" ? "sound needs type or volume"
                                                                         : "sensor needs orientation, tilt or light";
}

// The verb and its numbers; an error text when the line does not fit.
std::optional<std::string> ParseLine(const std::vector<std::string>& words, ScenarioCommand& command) {
  const std::string& word = words[0];
  size_t first = 1;
  int numbers = -1;
  // `handled` is set for any known world word, even when the rest of the line is wrong, so that
  // word's own error is returned instead of "unknown command".
  if (word == "call") return ParseCall(words, command);
  bool world = false;
  std::optional<std::string> worldError = ParseWorld(words, command, world);
  if (world) return worldError;
  if (word == "key") {
    if (words.size() < 2 || (words[1] != "down" && words[1] != "up")) return "key needs down or up";
    command.verb = words[1] == "down" ? ScenarioVerb::KeyDown : ScenarioVerb::KeyUp;
    // A key's number comes after two words, so the numbers start at index 2.
    first = 2;
    numbers = 1;
  } else if (word == "shot") {
    if (words.size() != 2) return "shot needs one file name";
    command.verb = ScenarioVerb::Shot;
    command.file = words[1];
    return std::nullopt;
  } else {
    for (const VerbShape& shape : kVerbs)
      if (shape.word == word) command.verb = shape.verb, numbers = shape.numbers;
    if (numbers < 0) return "unknown command " + word;
  }
  // For `wait 5 6`, numbers is 1 and first is 1, so two words are wanted and three are found.
  if (words.size() != first + static_cast<size_t>(numbers)) return word + " needs " + std::to_string(numbers) + " numbers";
  int64_t* targets[] = {&command.first, &command.second, &command.third};
  for (int i = 0; i < numbers; ++i) {
    auto number = ParseNumber(words[first + static_cast<size_t>(i)]);
    // Only the form of the number is checked here. Range checks for some verbs follow below;
    // coordinates, key codes and post values are kept as parsed.
    if (!number) return "not a number: " + words[first + static_cast<size_t>(i)];
    *targets[i] = *number;
  }
  // The runner later narrows the wait time to uint32_t, so the range check keeps that cast exact.
  if ((command.verb == ScenarioVerb::Wait || command.verb == ScenarioVerb::Stall) &&
      (command.first < 0 || command.first > UINT32_MAX))
    return word + " needs a time in milliseconds";
  if (command.verb == ScenarioVerb::Battery &&
      (command.first < 0 || command.first > UINT8_MAX || command.second < 0 || command.second > UINT8_MAX))
    return "battery needs a percentage and a line status, each 0 to 255";
  // Only the codes for 0, 90, 180 and 270 degrees are accepted; 3 is refused, for example.
  if (command.verb == ScenarioVerb::Rotate && command.first != 0 && command.first != 1 && command.first != 2 &&
      command.first != 4)
    return "rotate needs a rotation code: 0, 1, 2 or 4";
  return std::nullopt;
}

}  // namespace

ScenarioParseResult ParseScenario(std::string_view text) {
  ScenarioParseResult result;
  int lineNumber = 0;
  // Lines end at '\n' only. A last line without a newline is still read.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The counter goes up before blank and comment lines are skipped, so reported line numbers
    // match the file.
    ++lineNumber;
    std::vector<std::string> words = Words(line);
    // Only the first character of the first word is checked, so `#note` and `   # note` are both
    // skipped.
    if (words.empty() || words[0].starts_with('#')) continue;
    ScenarioCommand command;
    command.lineNumber = lineNumber;
    // `run` is handled before the other verbs because its command must keep its original spacing
    // and quotes.
    if (words[0] == "run") {
      if (words.size() < 2) return ScenarioParseResult{{}, "line " + std::to_string(lineNumber) + ": run needs a command"};
      // The rest of the line as it stands, for the shell.
      std::string_view rest = line.substr(line.find("run") + 3);
      // The line has at least two words, so something other than blanks follows the verb and this
      // find cannot return npos.
      rest = rest.substr(rest.find_first_not_of(" \t"));
      // Trailing spaces, tabs and a carriage return are trimmed off.
      rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
      command.verb = ScenarioVerb::Run;
      command.file = std::string(rest);
      result.commands.push_back(std::move(command));
      continue;
    }
    if (auto error = ParseLine(words, command)) {
      // The first bad line throws away every command parsed so far.
      return ScenarioParseResult{{}, "line " + std::to_string(lineNumber) + ": " + *error};
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

}  // namespace mivo
