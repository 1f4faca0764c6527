// GoogleTest entry of every test executable: one QApplication for the
// whole run, under the offscreen platform unless the caller chose another,
// with the program's Qt dialogs as the default message-box host.
#include <QApplication>
#include <gtest/gtest.h>

#include "foundation/qt_message_box_host.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/asan_default_options.h"

namespace {

// Each case starts as the test operator again, whatever login an earlier
// case made.
class TTestSessionListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    TAppServerFixture::RenewTestSessions();
    TAppServerFixture::UseTestSession();
  }
};

// True when cases ran and every one skipped itself saying WEXO_SKIPPED.
bool EveryCaseSkippedOnPurpose() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  int ran = 0;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& info = *suite.GetTestInfo(j);
      if (!info.should_run()) continue;
      ++ran;
      const testing::TestResult& result = *info.result();
      if (!result.Skipped()) return false;
      bool said = false;
      for (int k = 0; k < result.total_part_count(); ++k)
        said = said || std::string(result.GetTestPartResult(k).message()).find("WEXO_SKIPPED") != std::string::npos;
      if (!said) return false;
    }
  }
  return ran > 0;
}

}  // namespace


int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TQtMessageBoxHost::MakeDefault();
  ::testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TTestSessionListener);
  const int failed = RUN_ALL_TESTS();
  if (failed) return failed;
  // CTest's skip code (SKIP_RETURN_CODE of cmake/wexo_gtest_tests.cmake).
  return EveryCaseSkippedOnPurpose() ? 77 : 0;
}
