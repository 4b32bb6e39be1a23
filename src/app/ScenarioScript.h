// A scenario: one command a line, run against the program by `--script FILE`.
//   wait MS | press X Y | move X Y | release X Y | tap X Y | key down VK | key up VK |
//   post MSG WPARAM LPARAM | command ID | shot FILE.png | dump | stall MS | quit | run SHELL-COMMAND |
//   call offer ID voice|data | call dial ID | call connect ID | call drop ID | battery PERCENT AC |
//   power state FLAGS | sensor orientation CODE | sensor tilt A B | sensor light VALUE |
//   sound type TYPE | sound volume PACKED | rotate CODE
// `stall` keeps the main thread busy for MS milliseconds of real time, answering nothing: how a
// program that hangs looks from outside (signals, other programs).
// `rotate` turns the display as the system does (code 0, 1 = 90°, 2 = 180° or 4 = 270°) and sends
// its setting-change notice.
// Numbers are decimal or 0x hexadecimal. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

enum class ScenarioVerb {
  Wait, Press, Move, Release, Tap, KeyDown, KeyUp, Post, Command, Shot, Dump, Stall, Quit, Run, Rotate,
  // The world of a simulated device: calls on its phone (first = the call's number, second = 1 for
  // a voice call) and its battery (first = percent, second = line status).
  CallOffer, CallDial, CallConnect, CallDrop, Battery,
  // Its power transitions (first = the power-state flags), its accelerometer (the orientation
  // value; the next tilt sample's angles A and B; the light sensor's luminance) and its sound
  // settings (the sound type; the packed wave-output volume).
  PowerState, SensorOrientation, SensorTilt, SensorLight, SoundType, SoundVolume
};

struct ScenarioCommand {
  ScenarioVerb verb = ScenarioVerb::Dump;
  int64_t first = 0;
  int64_t second = 0;
  int64_t third = 0;
  std::string file;  // shot; run: the shell command
  int lineNumber = 0;
};

struct ScenarioParseResult {
  std::vector<ScenarioCommand> commands;
  std::string error;  // "line N: ..." when a line could not be read; commands is then empty
};

ScenarioParseResult ParseScenario(std::string_view text);

}  // namespace mivo
