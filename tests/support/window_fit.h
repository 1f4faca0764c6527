// The front desk's windows on the screen they are designed for (1024x768):
// what lies outside a window or is cut, and whether a window grows with a
// larger screen.
#pragma once
#include <QSize>
#include <QStringList>

#include "foundation/system_parameter.h"

class QWidget;

inline constexpr QSize DesignScreen{1024, 768};

// Shows aWindow; a window that opens maximised (aMaximised) is given the
// whole screen aScreen first. Answers one line per fault: the window larger
// than the screen, a visible control outside the window or cut off by the
// control it lies in, a label or button too narrow for its text.
QStringList FitProblems(QWidget* aWindow, bool aMaximised, QSize aScreen = DesignScreen);

// One line per visible grid column of aWindow headed by a raw field name
// (F_..., or a name in capitals and underscores), and per date box whose
// form is none the windows use ("yyyy-MM-dd", a few "yyyy/MM/dd", with or
// without the time): Qt's own forms such as "17 Dec 2026" fail.
QStringList UnreadableColumnsAndDates(QWidget* aWindow);

// Gives aWindow the size aLarger and answers whether it took it and its
// widest list or grid grew with it.
bool GrowsWith(QWidget* aWindow, QSize aLarger = QSize(1366, 900));

// While it lives, the settings that add columns, fields and boxes to the
// windows are on (day reports, every rebate kind shown); the parameters are
// put back when it goes. Made after the parameters are loaded, before the
// windows are.
class TWideningSettings {
 public:
  TWideningSettings();
  ~TWideningSettings();
  TWideningSettings(const TWideningSettings&) = delete;
  TWideningSettings& operator=(const TWideningSettings&) = delete;

 private:
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
};
