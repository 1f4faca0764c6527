// GoogleTest entry of every test executable: one QApplication for the
// whole run, under the offscreen platform unless the caller chose another,
// with the program's Qt dialogs as the default message-box host.
#include <QApplication>
#include <gtest/gtest.h>

#include "foundation/qt_message_box_host.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TQtMessageBoxHost::MakeDefault();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
