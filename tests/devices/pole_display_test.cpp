// The customer pole display: the simulated display by System.ini [KeXian]
// Simulated, else missing, which is said once.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "devices/pole_display.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"

TEST(PoleDisplay, TheSimulatedDisplayBySettingElseMissingSaidOnce) {
  QTemporaryDir folder;
  const QString kept = WexoAppPath();
  SetWexoAppPath(folder.path());
  SetPoleDisplaySource({});
  // The simulated display is shared by the whole test program, so calls from other tests are
  // cleared before the exact comparison at the end.
  SimulatedPoleDisplay()->Calls.clear();
  {
    TDialogAnswerer answers;
    // One answer for two failing calls: the second must stay silent.
    answers.Answer(ID::OK);
    EXPECT_FALSE(InitPoleDisplay(1, 9600));
    EXPECT_FALSE(InitPoleDisplay(1, 9600));  // said once only
    ResetPoleDisplay();
    EXPECT_EQ(answers.Texts(), QStringList{PoleDisplayMissingText});
  }
  TIniFile(folder.path() + QStringLiteral("/System.ini")).WriteString(QStringLiteral("KeXian"), QStringLiteral("Simulated"),
                                                                       QStringLiteral("1"));
  EXPECT_TRUE(InitPoleDisplay(2, 2400));
  ResetPoleDisplay();
  // The port and the speed are noted in the order they were passed. The calls made while the
  // display was missing, the reset among them, left nothing here.
  EXPECT_EQ(SimulatedPoleDisplay()->Calls, (QStringList{QStringLiteral("init:2:2400"), QStringLiteral("reset")}));
  SetWexoAppPath(kept);
}
