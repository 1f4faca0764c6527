// The room consoles' commands: small JSON objects sent as room-device
// reminders (kind SRTCenterConsole) through the companion service, and the
// bit tables that map each console function to its control code, enable
// bit and status bit.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct TCenterConsoleCommand {
  int8_t CommandType = 0;
  int32_t Index = 0;
  int32_t OneByte = 0;
  int32_t TwoByte = 0;
  int32_t ThreeByte = 0;
  int32_t BRight = 0;
  int32_t Degrees = 0;
};

// The kinds of command.
namespace ConsoleCommand {
constexpr int8_t SceneSaved = 0, RoomEnable = 1, RoomStatus = 2, OneControl = 3, ReportState = 4, SwitchScene = 5;
}

// The command as compact JSON with its seven integer members.
QString CenterConsoleCommandJson(const TCenterConsoleCommand& aCommand);
// Sends the command to the room's console (empty room: every console).
void SendCenterConsoleCommand(const QString& pvRoomID, const TCenterConsoleCommand& aCommand);

// The commands the console window sends.
TCenterConsoleCommand SceneSavedCommand(int aIndex);
TCenterConsoleCommand OneControlCommand(int aCode, int aValue);
TCenterConsoleCommand SwitchSceneCommand(int aIndex);

enum class TConsoleControlKind { Toggle, Option, Number, Slider, EnableOnly };

struct TConsoleFunction {
  const char* Name;  // object-name stem of the function's controls
  const char16_t* Caption;
  TConsoleControlKind Kind;
  int Code;          // Index of a kind-3 command
  int Group;         // option group (0 mode, 1 A, 2 B, 3 C); -1 otherwise
  int EnableByte;    // 0, 1, 2
  int EnableBit;
  int StatusByte;    // 0, 1, 2; -1 without a status bit
  int StatusBit;
  int SceneIndex;    // the mode options' scene index; -1 otherwise
};

constexpr int ConsoleFunctionCount = 24;
const std::array<TConsoleFunction, ConsoleFunctionCount>& ConsoleFunctions();

// Three bytes from one flag per function (in table order), and back.
using TConsoleBytes = std::array<int, 3>;
TConsoleBytes EnableBytesOf(const std::vector<bool>& aEnabled);
TConsoleBytes StatusBytesOf(const std::vector<bool>& aOn);
bool EnableBitOf(const TConsoleBytes& aBytes, const TConsoleFunction& aFunction);
// False for a function without a status bit.
bool StatusBitOf(const TConsoleBytes& aBytes, const TConsoleFunction& aFunction);

constexpr int MaxConsoleScenes = 16;
// The lowest scene index not in use (0 for none).
int LowestFreeSceneIndex(const std::vector<int>& aUsed);
