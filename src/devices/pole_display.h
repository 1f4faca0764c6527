// The customer pole display of the cash desk ("api_com.dll" on the shop's
// machines: com_init opens its serial port, com_rest resets it). No driver
// exists here: the display in use comes from a replaceable source;
// System.ini [KeXian] Simulated=1 gives the simulated display, otherwise
// the display is missing.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TPoleDisplayDevice {
 public:
  virtual ~TPoleDisplayDevice() = default;
  virtual bool Init(int aPort, unsigned aBaud) = 0;  // com_init
  virtual void Reset() = 0;                          // com_rest
};

// The simulated display: what was called, in order ("init:<port>:<baud>",
// "reset").
class TSimulatedPoleDisplay : public TPoleDisplayDevice {
 public:
  bool Init(int aPort, unsigned aBaud) override;
  void Reset() override { Calls << QStringLiteral("reset"); }
  QStringList Calls;
};

TSimulatedPoleDisplay* SimulatedPoleDisplay();
// The display in use (nullptr: missing); an empty source restores the
// System.ini choice.
using TPoleDisplaySource = std::function<TPoleDisplayDevice*()>;
void SetPoleDisplaySource(TPoleDisplaySource aSource);
TPoleDisplayDevice* LoadPoleDisplay();

inline const QString PoleDisplayMissingText = QStringLiteral(u"加载失败,请检查api_com.dll文件是否存在!");

// The cashier window's calls: the display opened with its port and baud
// rate (a missing display is said once per process and gives false), and
// reset.
bool InitPoleDisplay(int aPort, unsigned aBaud);
void ResetPoleDisplay();
