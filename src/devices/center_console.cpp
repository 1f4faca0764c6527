#include "devices/center_console.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "serverlink/wexo_service.h"

QString CenterConsoleCommandJson(const TCenterConsoleCommand& c) {
  QJsonObject o;
  o.insert(QStringLiteral("CommandType"), int(c.CommandType));
  o.insert(QStringLiteral("Index"), c.Index);
  o.insert(QStringLiteral("OneByte"), c.OneByte);
  o.insert(QStringLiteral("TwoByte"), c.TwoByte);
  o.insert(QStringLiteral("ThreeByte"), c.ThreeByte);
  o.insert(QStringLiteral("BRight"), c.BRight);
  o.insert(QStringLiteral("Degrees"), c.Degrees);
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void SendCenterConsoleCommand(const QString& pvRoomID, const TCenterConsoleCommand& aCommand) {
  TSmartRemindData data;
  data.ForwardRoomID = pvRoomID;
  data.Value = CenterConsoleCommandJson(aCommand);
  data.RemindType = TSmartRemindType::SRTCenterConsole;
  TWexoService::SendSmartRemindData(data);
}

TCenterConsoleCommand SceneSavedCommand(int aIndex) {
  TCenterConsoleCommand c;
  c.CommandType = ConsoleCommand::SceneSaved;
  c.Index = aIndex;
  c.OneByte = c.TwoByte = c.ThreeByte = 255;
  c.BRight = 100;
  c.Degrees = 26;
  return c;
}

TCenterConsoleCommand OneControlCommand(int aCode, int aValue) {
  TCenterConsoleCommand c;
  c.CommandType = ConsoleCommand::OneControl;
  c.Index = aCode;
  c.OneByte = aValue;
  return c;
}

TCenterConsoleCommand SwitchSceneCommand(int aIndex) {
  TCenterConsoleCommand c;
  c.CommandType = ConsoleCommand::SwitchScene;
  c.Index = aIndex;
  return c;
}

const std::array<TConsoleFunction, ConsoleFunctionCount>& ConsoleFunctions() {
  using K = TConsoleControlKind;
  static const std::array<TConsoleFunction, ConsoleFunctionCount> table = {{
      {"Master", u"总开关", K::Toggle, 0, -1, 0, 0, 0, 0, -1},
      {"ModeDefault", u"默认", K::Option, 1, 0, 0, 1, -1, 0, 0},
      {"ModeQuiet", u"安静", K::Option, 2, 0, 0, 2, -1, 0, 1},
      {"ModeSleep", u"睡眠", K::Option, 3, 0, 0, 3, -1, 0, 2},
      {"AirHot", u"热", K::Option, 11, 1, 0, 4, 0, 1, -1},
      {"AirOff", u"关", K::Option, 12, 1, 0, 5, 0, 2, -1},
      {"AirCold", u"冷", K::Option, 13, 1, 0, 6, 0, 3, -1},
      {"Temperature", u"温度", K::Number, 18, -1, 0, 7, -1, 0, -1},
      {"FanHigh", u"高", K::Option, 14, 2, 1, 0, 0, 4, -1},
      {"FanMiddle", u"中", K::Option, 15, 2, 1, 1, 0, 5, -1},
      {"FanLow", u"低", K::Option, 16, 2, 1, 2, 0, 6, -1},
      {"CurtainOpen", u"打开", K::Option, 21, 3, 1, 3, 1, 0, -1},
      {"CurtainPause", u"暂停", K::Option, 22, 3, 1, 4, 1, 1, -1},
      {"CurtainClose", u"闭合", K::Option, 23, 3, 1, 5, 1, 2, -1},
      {"Bright", u"亮度", K::Slider, 31, -1, 1, 6, -1, 0, -1},
      {"LongPress", u"长按", K::EnableOnly, 0, -1, 1, 7, -1, 0, -1},
      {"Chandelier", u"吊灯", K::Toggle, 41, -1, 2, 0, 2, 0, -1},
      {"LedStrip", u"LED灯带", K::Toggle, 42, -1, 2, 1, 2, 1, -1},
      {"Spotlight", u"射灯", K::Toggle, 43, -1, 2, 2, 2, 2, -1},
      {"DeskLamp", u"台灯", K::Toggle, 44, -1, 2, 3, 2, 3, -1},
      {"Sofa", u"沙发", K::Toggle, 45, -1, 2, 4, 2, 4, -1},
      {"Television", u"电视机", K::Toggle, 46, -1, 2, 5, 2, 5, -1},
      {"Bathroom", u"卫生间", K::Toggle, 47, -1, 2, 6, 2, 6, -1},
      {"ExhaustFan", u"排风扇", K::Toggle, 48, -1, 2, 7, 2, 7, -1},
  }};
  return table;
}

TConsoleBytes EnableBytesOf(const std::vector<bool>& aEnabled) {
  TConsoleBytes b{0, 0, 0};
  const auto& t = ConsoleFunctions();
  for (std::size_t i = 0; i < t.size() && i < aEnabled.size(); ++i)
    if (aEnabled[i]) b[t[i].EnableByte] |= 1 << t[i].EnableBit;
  return b;
}

TConsoleBytes StatusBytesOf(const std::vector<bool>& aOn) {
  TConsoleBytes b{0, 0, 0};
  const auto& t = ConsoleFunctions();
  for (std::size_t i = 0; i < t.size() && i < aOn.size(); ++i)
    if (aOn[i] && t[i].StatusByte >= 0) b[t[i].StatusByte] |= 1 << t[i].StatusBit;
  return b;
}

bool EnableBitOf(const TConsoleBytes& b, const TConsoleFunction& f) { return (b[f.EnableByte] >> f.EnableBit) & 1; }

bool StatusBitOf(const TConsoleBytes& b, const TConsoleFunction& f) {
  return f.StatusByte >= 0 && ((b[f.StatusByte] >> f.StatusBit) & 1);
}

int LowestFreeSceneIndex(const std::vector<int>& aUsed) {
  int i = 0;
  while (std::find(aUsed.begin(), aUsed.end(), i) != aUsed.end()) ++i;
  return i;
}
