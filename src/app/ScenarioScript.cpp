#include "app/ScenarioScript.h"

#include <optional>
#include <sstream>

#include "app/CommandLine.h"

namespace mivo {

namespace {

struct VerbShape {
  std::string_view word;
  ScenarioVerb verb;
  int numbers;
};

constexpr VerbShape kVerbs[] = {
    {"wait", ScenarioVerb::Wait, 1},       {"press", ScenarioVerb::Press, 2},   {"move", ScenarioVerb::Move, 2},
    {"release", ScenarioVerb::Release, 2}, {"tap", ScenarioVerb::Tap, 2},       {"post", ScenarioVerb::Post, 3},
    {"command", ScenarioVerb::Command, 1}, {"dump", ScenarioVerb::Dump, 0},     {"quit", ScenarioVerb::Quit, 0},
};

std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The verb and its numbers; an error text when the line does not fit.
std::optional<std::string> ParseLine(const std::vector<std::string>& words, ScenarioCommand& command) {
  const std::string& word = words[0];
  size_t first = 1;
  int numbers = -1;
  if (word == "key") {
    if (words.size() < 2 || (words[1] != "down" && words[1] != "up")) return "key needs down or up";
    command.verb = words[1] == "down" ? ScenarioVerb::KeyDown : ScenarioVerb::KeyUp;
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
  if (words.size() != first + static_cast<size_t>(numbers)) return word + " needs " + std::to_string(numbers) + " numbers";
  int64_t* targets[] = {&command.first, &command.second, &command.third};
  for (int i = 0; i < numbers; ++i) {
    auto number = ParseNumber(words[first + static_cast<size_t>(i)]);
    if (!number) return "not a number: " + words[first + static_cast<size_t>(i)];
    *targets[i] = *number;
  }
  if (command.verb == ScenarioVerb::Wait && (command.first < 0 || command.first > UINT32_MAX))
    return "wait needs a time in milliseconds";
  return std::nullopt;
}

}  // namespace

ScenarioParseResult ParseScenario(std::string_view text) {
  ScenarioParseResult result;
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    ScenarioCommand command;
    command.lineNumber = lineNumber;
    if (words[0] == "run") {
      if (words.size() < 2) return ScenarioParseResult{{}, "line " + std::to_string(lineNumber) + ": run needs a command"};
      // The rest of the line as it stands, for the shell.
      std::string_view rest = line.substr(line.find("run") + 3);
      rest = rest.substr(rest.find_first_not_of(" \t"));
      rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
      command.verb = ScenarioVerb::Run;
      command.file = std::string(rest);
      result.commands.push_back(std::move(command));
      continue;
    }
    if (auto error = ParseLine(words, command)) {
      return ScenarioParseResult{{}, "line " + std::to_string(lineNumber) + ": " + *error};
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

}  // namespace mivo
