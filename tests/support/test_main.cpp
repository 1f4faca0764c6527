// GoogleTest entry of every test executable: one QApplication for the
// whole run, under the offscreen platform unless the caller chose another,
// with the program's Qt dialogs as the default message-box host.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "foundation/qt_message_box_host.h"

namespace {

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

// Qt scales and converts large images on its global pool. Its threads are
// stopped here, not by a static destructor at exit: a thread still ending
// while LeakSanitizer scans the process at exit crashes the scan.
void StopQtPoolThreads() {
  QThreadPool::globalInstance()->waitForDone();
  for (int waited = 0; waited < 2000; ++waited) {
    bool pooled = false;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile name(tasks + task + QStringLiteral("/comm"));
      pooled = pooled || (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"));
    }
    if (!pooled) return;
    QThread::msleep(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TQtMessageBoxHost::MakeDefault();
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  StopQtPoolThreads();
  if (failed) return failed;
  // CTest's skip code (SKIP_RETURN_CODE of cmake/wexo_gtest_tests.cmake).
  return EveryCaseSkippedOnPurpose() ? 77 : 0;
}
