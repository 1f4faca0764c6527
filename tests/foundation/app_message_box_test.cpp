// AppMessageBox through the host in force: the test answerer, and the Qt
// dialogs under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/app_message_box.h"
#include "tests/support/dialog_answerer.h"

namespace {

TEST(AppMessageBox, PassesTextCaptionAndFlagsAndAnswersTheButton) {
  struct Case {
    unsigned flags;
    int answer;
  };
  const Case cases[] = {{0x40, ID::OK},  {0x10, ID::OK},     {0x24, ID::YES},
                        {0x124, ID::NO}, {0x40134, ID::YES}, {0x243, ID::CANCEL}};
  TDialogAnswerer answerer;
  for (const Case& c : cases) {
    answerer.Answer(c.answer);
    EXPECT_EQ(AppMessageBox(QStringLiteral(u"确定删除吗？"), AppCaption, c.flags), c.answer);
    const TDialogAnswerer::Call call = answerer.Last();
    EXPECT_EQ(call.text, QStringLiteral(u"确定删除吗？"));
    EXPECT_EQ(call.caption, QStringLiteral(u"岚舟软件提示"));
    EXPECT_EQ(call.flags, c.flags);
  }
  answerer.Answer(ID::OK);
  AppMessageBox(QStringLiteral(u"备忘内容"), MemoCaption, 0x40);
  EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"备忘录"));
}

// A risky confirmation (0x124) has No as its default button: Enter says No.
TEST(AppMessageBox, EnterOnARiskyConfirmationAnswersNo) {
  QObject guard;  // drops the timers still queued when the test ends
  int tries = 0;
  QString title;
  std::function<void()> press = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (++tries < 200) QTimer::singleShot(10, &guard, press);
      return;
    }
    title = box->windowTitle();
    QTest::keyClick(box, Qt::Key_Return);
  };
  QTimer::singleShot(0, &guard, press);
  EXPECT_EQ(AppMessageBox(QStringLiteral(u"确定冲红吗？"), AppCaption, 0x124), ID::NO);
  EXPECT_EQ(title, QStringLiteral(u"岚舟软件提示"));
}

}  // namespace
