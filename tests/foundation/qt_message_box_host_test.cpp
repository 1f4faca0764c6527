// The Qt dialogs of the message-box host, and the scripted answerer in
// front of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "foundation/qt_message_box_host.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Runs check on the next modal box to appear, which must close it.
template <typename Dialog>
void OnNextDialog(std::function<void(Dialog*)> check) {
  // The timer and its counter live on the heap because this function returns before the box opens.
  // The caller then blocks in the box's own event loop, and the ticks arrive there, so this must
  // be called before the call that opens the box.
  auto* timer = new QTimer;
  // 500 ticks of 10 ms give the box about five seconds to appear.
  auto* deadline = new int(500);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, check] {
    // A modal widget of another type, or one not yet visible, counts as a miss and the polling
    // goes on.
    if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
      // The timer stops before check runs, because a check may process events itself, and a
      // further tick would find the same box again and use the deleted counter. The timer is freed
      // with deleteLater since its own signal is still being delivered.
      timer->stop();
      timer->deleteLater();
      delete deadline;
      check(d);
    } else if (--*deadline == 0) {
      ADD_FAILURE() << "no dialog appeared";
      timer->stop();
      timer->deleteLater();
      delete deadline;
    }
  });
  timer->start(10);
}

// The box's buttons from left to right.
std::vector<QPushButton*> Buttons(QMessageBox* box) {
  // The box does not promise its buttons in visual order, so they are sorted by x. The positions
  // are only meaningful once the box is laid out, so call this from a check on a visible box.
  std::vector<QPushButton*> out;
  for (QAbstractButton* b : box->buttons()) out.push_back(qobject_cast<QPushButton*>(b));
  std::sort(out.begin(), out.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return out;
}

// The texts keep their & shortcut markers, so expected values are written like "是(&Y)".
QStringList Texts(const std::vector<QPushButton*>& buttons) {
  QStringList out;
  for (auto* b : buttons) out << b->text();
  return out;
}

TEST(QtMessageBoxHost, RiskyQuestionFocusesNoAndEnterAnswersNo) {
  TQtMessageBoxHost host;
  // The check is only armed here; it runs while MessageBox below blocks, and its closing of the
  // box is what lets that call return.
  OnNextDialog<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("岚舟软件提示"));
    EXPECT_EQ(box->text(), QStringLiteral("确定要删除吗?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    const auto buttons = Buttons(box);
    EXPECT_EQ(Texts(buttons), QStringList({QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    ASSERT_EQ(buttons.size(), 2u);
    // The flags 0x124 are 0x100 + 0x20 + 0x4: the second button as default, the question icon, and
    // yes/no. Focus and default button are checked separately because Return goes to the focused
    // widget.
    EXPECT_EQ(box->focusWidget(), buttons[1]);
    EXPECT_EQ(box->defaultButton(), buttons[1]);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    // Esc does not dismiss a yes/no box.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
    // The key goes to the focused button as a real key press would; the box itself is the fallback
    // when nothing has the focus.
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
  });
  EXPECT_EQ(host.MessageBox(nullptr, QStringLiteral("确定要删除吗?"), QStringLiteral("岚舟软件提示"), 0x124),
            ID::NO);
}

// A text broken with CR shows each line whole: the box is as wide as its
// longest line.
TEST(QtMessageBoxHost, LinesBrokenWithCarriageReturnsShowWhole) {
  TQtMessageBoxHost host;
  const QString first = QStringLiteral("您确定转为结账吗？"), second = QStringLiteral("确定之后未下钟的技师也将自动下钟");
  OnNextDialog<QMessageBox>([&](QMessageBox* box) {
    // The text goes in with a CR and must arrive in the box as a line feed.
    EXPECT_EQ(box->text(), first + u'\n' + second);
    const QLabel* label = nullptr;
    // The box may hold other labels, such as the one for the icon, so the text label is found by
    // its content.
    for (const QLabel* l : box->findChildren<QLabel*>())
      if (l->text() == box->text()) label = l;
    ASSERT_NE(label, nullptr);
    // The second line is the longer one, so a label at least as wide as it shows both lines
    // without wrapping.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(second));
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
  });
  host.MessageBox(nullptr, first + u'\r' + second, QStringLiteral("岚舟软件提示"), 0x24);
}

TEST(QtMessageBoxHost, ButtonsAnswerTheirIds) {
  TQtMessageBoxHost host;
  const struct {
    // The lowest hex digit picks the buttons, the next one the icon, and 0x40000 keeps the box on
    // top. So 0x40134 has yes/no from 4, the warning icon from 0x30, and stays on top.
    unsigned flags;
    QMessageBox::Icon icon;
    QStringList texts;
    int click;  // index of the button clicked, -1 for Esc
    // Esc answers CANCEL where the box has a cancel button, as for 0x243, and OK where OK is the
    // only button, as for 0x0.
    int answer;
    bool topmost;
  } cases[] = {
      {0x40, QMessageBox::Information, {"确定"}, 0, ID::OK, false},
      {0x0, QMessageBox::NoIcon, {"确定"}, -1, ID::OK, false},
      {0x10, QMessageBox::Critical, {"确定"}, 0, ID::OK, false},
      {0x24, QMessageBox::Question, {"是(&Y)", "否(&N)"}, 0, ID::YES, false},
      {0x243, QMessageBox::Information, {"是(&Y)", "否(&N)", "取消"}, -1, ID::CANCEL, false},
      {0x133, QMessageBox::Warning, {"是(&Y)", "否(&N)", "取消"}, 1, ID::NO, false},
      {0x40134, QMessageBox::Warning, {"是(&Y)", "否(&N)"}, 0, ID::YES, true},
      {0x2, QMessageBox::NoIcon, {"中止(&A)", "重试(&R)", "忽略(&I)"}, 2, ID::IGNORE, false},
  };
  for (const auto& c : cases) {
    // Failures inside the loop then name the row by its flags in hex, the form used in the table.
    SCOPED_TRACE(testing::Message() << std::hex << "flags 0x" << c.flags);
    // The row can be captured by reference because MessageBox does not return until the check has
    // closed the box, within the same pass of the loop.
    OnNextDialog<QMessageBox>([&c](QMessageBox* box) {
      EXPECT_EQ(box->icon(), c.icon);
      // The text passed in contains <b> tags; plain text format shows them literally instead of as
      // bold.
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(bool(box->windowFlags() & Qt::WindowStaysOnTopHint), c.topmost);
      const auto buttons = Buttons(box);
      EXPECT_EQ(Texts(buttons), c.texts);
      // If the box has fewer buttons than the row expects, it is rejected, so the test reports a
      // failure instead of waiting for ever on an open box.
      if (c.click < 0)
        QTest::keyClick(box, Qt::Key_Escape);
      else if (c.click < int(buttons.size()))
        buttons[c.click]->click();
      else
        box->reject();
    });
    EXPECT_EQ(host.MessageBox(nullptr, "<b>text</b>", "caption", c.flags), c.answer);
  }
}

TEST(QtMessageBoxHost, BoxFromAWorkerThreadShowsOnTheUiThread) {
  TQtMessageBoxHost host;
  QThread* boxThread = nullptr;
  OnNextDialog<QMessageBox>([&boxThread](QMessageBox* box) {
    boxThread = box->thread();
    Buttons(box)[0]->click();
  });
  int answer = 0;
  // The worker is blocked in MessageBox until the box is answered, so this thread must run an
  // event loop meanwhile: it shows the box and delivers the timer ticks that click the button.
  QEventLoop loop;
  QThread* worker =
      QThread::create([&] { answer = host.MessageBox(nullptr, "from a task", "caption", 0x40); });
  // The loop belongs to this thread, so the quit is queued. Even a worker that ends before exec
  // starts still ends the loop.
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec();
  // finished is emitted shortly before the thread has really ended. Waiting makes the delete
  // allowed and the worker's write to answer visible here.
  worker->wait();
  delete worker;
  EXPECT_EQ(answer, ID::OK);
  EXPECT_EQ(boxThread, qApp->thread());
}

TEST(QtMessageBoxHost, InputQueryConfirmsOrCancels) {
  TQtMessageBoxHost host;
  OnNextDialog<QInputDialog>([](QInputDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("修改密码"));
    EXPECT_EQ(dlg->labelText(), QStringLiteral("请输入新密码"));
    EXPECT_EQ(dlg->textValue(), "old");
    EXPECT_EQ(dlg->okButtonText(), QStringLiteral("确定"));
    EXPECT_EQ(dlg->cancelButtonText(), QStringLiteral("取消"));
    // The last argument of InputQuery, true in this call, hides the typed text.
    EXPECT_EQ(dlg->textEchoMode(), QLineEdit::Password);
    dlg->setTextValue("new");
    dlg->accept();
  });
  QString value = "old";
  EXPECT_TRUE(
      host.InputQuery(nullptr, QStringLiteral("修改密码"), QStringLiteral("请输入新密码"), &value, true));
  EXPECT_EQ(value, "new");

  OnNextDialog<QInputDialog>([](QInputDialog* dlg) {
    // The edit is changed before the box is rejected, to show that typed text does not reach value
    // on cancel: it stays "new" from the first query.
    dlg->setTextValue("typed");
    dlg->reject();
  });
  EXPECT_FALSE(host.InputQuery(nullptr, "caption", "prompt", &value, false));
  EXPECT_EQ(value, "new");

  // Buttons set for the next box are that box's only.
  QStringList buttons;
  // The button texts are noted in order and the box is cancelled, so one closure serves both
  // queries and value is left alone.
  const auto record = [&buttons](QInputDialog* dlg) {
    buttons << dlg->okButtonText() + u'/' + dlg->cancelButtonText();
    dlg->reject();
  };
  host.SetNextInputButtons(QStringLiteral("确认"), QStringLiteral("取消"));
  OnNextDialog<QInputDialog>(record);
  host.InputQuery(nullptr, "caption", "prompt", &value, false);
  OnNextDialog<QInputDialog>(record);
  // No buttons were set for this second query, so the list ends with the standard pair 确定/取消 after
  // the custom 确认/取消.
  host.InputQuery(nullptr, "caption", "prompt", &value, false);
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("确认/取消"), QStringLiteral("确定/取消")}));
}

// A box opened with the focus on Cancel: Return cancels it, the value stays;
// the next box has its focus on the edit again.
TEST(QtMessageBoxHost, InputQueryCanOpenWithTheFocusOnCancel) {
  TQtMessageBoxHost host;
  // Gives the text of a focused button and the class name of any other focused widget, so one
  // string tells whether Cancel or the edit has the focus.
  const auto focused = [](QInputDialog* dlg) -> QString {
    QWidget* w = dlg->focusWidget();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
  };
  QString seen;
  // The third argument puts the initial focus on the cancel button.
  host.SetNextInputButtons(QStringLiteral("确认(&Q)"), QStringLiteral("取消(&C)"), true);
  OnNextDialog<QInputDialog>([&](QInputDialog* dlg) {
    // Keyboard focus takes effect only in the active window, so the dialog is made active before
    // the focus is read.
    QApplication::setActiveWindow(dlg);
    QCoreApplication::processEvents();  // the box as it stands once shown
    seen = dlg->okButtonText() + u'/' + dlg->cancelButtonText() + u' ' + focused(dlg);
    QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    // Had Return not closed the box, accepting it makes InputQuery return true, so the
    // EXPECT_FALSE below fails rather than the test hanging.
    if (dlg->isVisible()) dlg->accept();
  });
  QString value = QStringLiteral("10");
  EXPECT_FALSE(host.InputQuery(nullptr, QStringLiteral("分钟输入"), QStringLiteral("请输入延迟分钟:"), &value, false));
  EXPECT_EQ(seen, QStringLiteral("确认(&Q)/取消(&C) 取消(&C)"));
  EXPECT_EQ(value, QStringLiteral("10"));

  OnNextDialog<QInputDialog>([&](QInputDialog* dlg) {
    QApplication::setActiveWindow(dlg);
    QCoreApplication::processEvents();
    // Neither texts nor focus were set for this box, so the focus on Cancel must not have carried
    // over.
    seen = focused(dlg);
    dlg->reject();
  });
  host.InputQuery(nullptr, "caption", "prompt", &value, false);
  EXPECT_EQ(seen, QStringLiteral("QLineEdit"));
}

// A box of several fields: Enter moves from a field to the next, and in the
// last one confirms what was typed.
TEST(QtMessageBoxHost, InputQueriesEnterMovesToTheNextFieldThenConfirms) {
  TQtMessageBoxHost host;
  OnNextDialog<QDialog>([](QDialog* dlg) {
    const QList<QLineEdit*> edits = dlg->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    // hasFocus is true only in the active window, so without this the focus checks below would
    // fail.
    QApplication::setActiveWindow(dlg);
    edits[0]->setFocus();
    // Return in the first field must only move the focus; a default button reacting to it would
    // close the box too early.
    QTest::keyClick(edits[0], Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(edits[1]->hasFocus());
    QTest::keyClicks(edits[1], QStringLiteral("05"));
    QTest::keyClick(edits[1], Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
  });
  // The list supplies the starting text of each field and receives the result: the first stays 挂单
  // as nothing is typed there, the empty second becomes "05".
  QStringList values{QStringLiteral("挂单"), QString()};
  EXPECT_TRUE(host.InputQueries(nullptr, QStringLiteral("请输入挂单原因"), {QStringLiteral("挂单原因"), QStringLiteral("工号")},
                                &values));
  EXPECT_EQ(values, (QStringList{QStringLiteral("挂单"), QStringLiteral("05")}));
}

TEST(DialogAnswerer, AnswersFromTheQueueAndRecordsEveryCall) {
  // Kept for comparison at the end: the answerer must put back this very host, not merely another
  // of the same type.
  TMessageBoxHost* const before = &TMessageBoxHost::Current();
  EXPECT_NE(dynamic_cast<TQtMessageBoxHost*>(before), nullptr);
  {
    TDialogAnswerer answerer;
    EXPECT_EQ(&TMessageBoxHost::Current(), &answerer);
    // Answers are used in the order they are queued, so this line has to match the five calls
    // below. The empty directory is an answer too and takes its place in the queue.
    answerer.Answer(ID::NO).Answer(ID::OK).AnswerInput("5").AnswerOpenFile("/tmp/a.xls").AnswerDirectory("");
    TMessageBoxHost& host = TMessageBoxHost::Current();
    EXPECT_EQ(host.MessageBox(nullptr, "删除?", "岚舟软件提示", 0x124), ID::NO);
    EXPECT_EQ(host.MessageBox(nullptr, "已保存", "岚舟软件提示", 0x40), ID::OK);
    QString value = "1";
    EXPECT_TRUE(host.InputQuery(nullptr, "数量", "请输入数量", &value));
    EXPECT_EQ(value, "5");
    EXPECT_EQ(host.OpenFileName(nullptr, "导入", "/tmp", "Excel|*.xls"), "/tmp/a.xls");
    EXPECT_EQ(host.ExistingDirectory(nullptr, "备份到", "/tmp"), "");
    EXPECT_EQ(answerer.Pending(), 0u);
    // Only the message boxes count as texts; the prompt of the input query is found in Calls
    // instead.
    EXPECT_EQ(answerer.Texts(), QStringList({"删除?", "已保存"}));
    const auto calls = answerer.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].caption, "岚舟软件提示");
    EXPECT_EQ(calls[0].flags, 0x124u);
    EXPECT_EQ(calls[2].kind, TDialogAnswerer::Kind::InputQuery);
    EXPECT_EQ(calls[2].text, "请输入数量");
    // The record holds the value as it was passed in, "1", although the answer has since changed
    // the variable to "5".
    EXPECT_EQ(calls[2].value, "1");
    EXPECT_EQ(calls[3].filter, "Excel|*.xls");
    EXPECT_EQ(answerer.Last().kind, TDialogAnswerer::Kind::Directory);

    // Answerers nest.
    {
      // The inner answerer takes over on construction and hands back to the outer one, not to the
      // Qt host, when its block ends.
      TDialogAnswerer inner;
      EXPECT_EQ(&TMessageBoxHost::Current(), &inner);
    }
    EXPECT_EQ(&TMessageBoxHost::Current(), &answerer);
  }
  EXPECT_EQ(&TMessageBoxHost::Current(), before);
}

}  // namespace
