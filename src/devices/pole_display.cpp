/*
 * Looks the display up through LoadPoleDisplay on every init and reset, so a newly set source
 * counts from the next call. The source and the notice flag are function-local statics shared by
 * the functions below. A missing display makes init fail, while reset passes over it silently.
 */
#include "devices/pole_display.h"

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {
TPoleDisplaySource& PoleSource() {
  static TPoleDisplaySource source;
  return source;
}
bool& PoleMissingSaid() {
  static bool said = false;
  return said;
}
}  // namespace

bool TSimulatedPoleDisplay::Init(int aPort, unsigned aBaud) {
  Calls << QStringLiteral("init:%1:%2").arg(aPort).arg(aBaud);
  return true;
}

TSimulatedPoleDisplay* SimulatedPoleDisplay() {
  static TSimulatedPoleDisplay display;
  return &display;
}

void SetPoleDisplaySource(TPoleDisplaySource aSource) {
  PoleSource() = std::move(aSource);
  // The notice belongs to the source in use, so a new source without a display is reported once
  // more.
  PoleMissingSaid() = false;
}

TPoleDisplayDevice* LoadPoleDisplay() {
  // A source that is set decides alone: when it returns null, System.ini is not asked.
  if (PoleSource()) return PoleSource()();
  const TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  return ini.ReadBool(QStringLiteral("KeXian"), QStringLiteral("Simulated"), false) ? SimulatedPoleDisplay() : nullptr;
}

bool InitPoleDisplay(int aPort, unsigned aBaud) {
  TPoleDisplayDevice* display = LoadPoleDisplay();
  if (!display) {
    if (!PoleMissingSaid()) AppInfo(PoleDisplayMissingText);
    PoleMissingSaid() = true;
    return false;
  }
  return display->Init(aPort, aBaud);
}

void ResetPoleDisplay() {
  if (TPoleDisplayDevice* display = LoadPoleDisplay()) display->Reset();
}
