// The message window and the alert popups, as real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "foundation/alert_window.h"
#include "foundation/msg_form.h"
#include "foundation/system_parameter.h"
#include "msg_form_capture.h"
#include "program_folder.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// The window takes its title from SystemParameter and its version from the application, both
// global to the process. The fixture saves them, sets known values and restores them, so the order
// of the tests does not matter.
class MsgFormTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    FCaption = SystemParameter.ProjectCaption;
    FVersion = QCoreApplication::applicationVersion();
    SystemParameter.ProjectCaption = QStringLiteral(u"岚舟足浴管理系统");
    QCoreApplication::setApplicationVersion(QStringLiteral("6.3.12"));
  }
  void TearDown() override {
    SystemParameter.ProjectCaption = FCaption;
    QCoreApplication::setApplicationVersion(FVersion);
    ProgramFolderTest::TearDown();
  }

 private:
  QString FCaption;
  QString FVersion;
};

TEST_F(MsgFormTest, ShowsTitleVersionMessageAndLocationAndCopiesThemForSupport) {
  // Filled from inside the callback, because the form is already freed when RunShowingMsgForm
  // returns.
  QString copied, hint, memo;
  const TShownMsgForm shown = RunShowingMsgForm(
      [] { ShowMsgForm(QStringLiteral(u"保存失败\r\n第二行"), QStringLiteral("TRoomForm.btnSave")); },
      [&](TMsgForm* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral(u"岚舟温馨提示"));
        EXPECT_EQ(form->size(), QSize(610, 199));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(form->lblTitle->toolTip(), QStringLiteral(u"岚舟足浴管理系统"));
        // The plain text editor gives line ends back as \n, so the memo differs from the copied
        // text, which must keep the \r\n of the message.
        memo = form->mmoMessage->toPlainText();
        form->btnCopy->click();
        copied = QGuiApplication::clipboard()->text();
        // Read right after the click, while the tip is up; the end of the test checks that it went
        // away with the window.
        hint = QToolTip::text();
        SaveScreenshot(form, QStringLiteral("msg_form"));
      });
  // If the window never came up, the callback did not run and the strings below would merely be
  // empty.
  ASSERT_TRUE(shown.Shown);
  EXPECT_EQ(shown.Title, QStringLiteral(u"岚舟足浴管理系统"));
  // The three-part application version is shown with a fourth part, 0.
  EXPECT_EQ(shown.Version, QStringLiteral("6.3.12.0"));
  EXPECT_EQ(memo, QStringLiteral(u"保存失败\n第二行"));
  EXPECT_TRUE(shown.StackTraceVisible);
  // The helper closes the window with its OK button, yet the result is YES, not OK.
  EXPECT_EQ(shown.Result, ID::YES);
  EXPECT_EQ(copied, QStringLiteral(u"标题:岚舟足浴管理系统\r\n版本:6.3.12.0\r\n信息:保存失败\r\n第二行\r\n"
                                   u"位置:TRoomForm.btnSave"));
  EXPECT_EQ(hint, QStringLiteral(u"扫码关注并把复制的内容发送到公众号,\r\n即可获得帮助"));
  EXPECT_EQ(CurrentMsgForm(), nullptr);  // freed when it closed
  EXPECT_TRUE(QToolTip::text().isEmpty());
}

TEST_F(MsgFormTest, WithoutLocationHasNoStackTraceButtonAndTheCopyEndsWithTheEmptyLocation) {
  QString copied;
  // This overload takes the parent window first; an empty location is allowed.
  const TShownMsgForm shown = RunShowingMsgForm([] { ShowMsgForm(nullptr, QStringLiteral("x"), QString()); },
                                                [&](TMsgForm* form) {
                                                  form->btnCopy->click();
                                                  copied = QGuiApplication::clipboard()->text();
                                                });
  ASSERT_TRUE(shown.Shown);
  EXPECT_FALSE(shown.StackTraceVisible);
  // The location label is still copied, with nothing after it.
  EXPECT_TRUE(copied.endsWith(QStringLiteral(u"信息:x\r\n位置:")));
}

TEST_F(MsgFormTest, StackTraceButtonShowsTheLocationInAPlainBox) {
  TDialogAnswerer answerer;
  // Prepared beforehand, because the click inside the callback opens a second box that needs its
  // answer at once.
  answerer.Answer(ID::OK);
  RunShowingMsgForm([] { ShowMsgForm(QStringLiteral("x"), QStringLiteral("TCashForm.Timer1")); },
                    [](TMsgForm* form) { form->btnStackTrace->click(); });
  EXPECT_EQ(answerer.Last().text, QStringLiteral("TCashForm.Timer1"));
}

TEST_F(MsgFormTest, QrPictureAndHelpLinkComeFromTheProgramFolder) {
  const QString link = QStringLiteral(u"<a href=\"https://help.example/\">帮助</a>");
  struct Case {
    const char* name;
    bool picture;
    const char* key;  // the key written to [MsgForm]; nullptr: no System.ini
    QString caption;
  };
  // The middle case writes the section without the Link key, so the default link must cover a
  // missing key as well as a missing file.
  const Case cases[] = {
      {"nothing", false, nullptr, DefaultHelpLink()},
      {"section without Link", false, "Other", DefaultHelpLink()},
      {"Link set", true, "Link", link},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files would survive from the previous case, so they are removed before each one.
    QFile::remove(Path(QStringLiteral("System.ini")));
    QFile::remove(Path(QStringLiteral("MsgQrCode.png")));
    if (c.picture) {
      // Only the presence of a picture is tested, so a plain black square is enough.
      QImage qr(40, 40, QImage::Format_RGB32);
      qr.fill(Qt::black);
      ASSERT_TRUE(qr.save(Path(QStringLiteral("MsgQrCode.png"))));
    }
    // Has to happen before the form is built: the form is never shown here, so it must read its
    // files while being constructed.
    if (c.key) Ini(QStringLiteral("System.ini")).WriteString(QStringLiteral("MsgForm"), QString::fromLatin1(c.key), link);
    TMsgForm form;
    EXPECT_EQ(form.llGoToHelp->text(), c.caption);
    EXPECT_EQ(form.imgQrCode->pixmap().isNull(), !c.picture);
    // Without a picture the label falls back to a text.
    if (!c.picture) {
      EXPECT_EQ(form.imgQrCode->text(), QStringLiteral(u"扫码获取帮助"));
    }
  }
}

// ---- Alert ----

class AlertTest : public ::testing::Test {
 protected:
  // The manager is shared by the whole process, so it is freed after each test and no notice
  // reaches the next one.
  void TearDown() override { FreeAlert(); }
  // Jumps to the end of the slide, which finishes the animation at once and spares the test the
  // wait.
  static void FinishShowing(TAlertWindow* w) {
    w->ShowingAnimation()->setCurrentTime(w->ShowingAnimation()->duration());
  }
  static void FinishHiding(TAlertWindow* w) {
    w->HidingAnimation()->setCurrentTime(w->HidingAnimation()->duration());
    // A deferred delete runs only when its event is delivered. Sending it here lets the tests
    // check the window list straight away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(AlertTest, SlidesDownToTheTopCentreAndClosesAfterItsTime) {
  TAlertWindowManager* manager = Alert();
  EXPECT_EQ(Alert(), manager);  // one shared manager
  TAlertWindow* w = manager->Show(QString(), QStringLiteral(u"会员指纹缓存完毕"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred at the top edge: on a screen 1920 wide, x is (1920 - 600) / 2 = 660.
  const QPoint top((screen.width() - 600) / 2, 0);
  EXPECT_EQ(w->width(), 600);
  EXPECT_TRUE(w->DoubleBuffered);
  EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
  // The slide starts one window height above the screen edge, fully out of view.
  EXPECT_EQ(w->ShowingAnimation()->startValue().toPoint(), top - QPoint(0, w->height()));
  EXPECT_EQ(w->ShowingAnimation()->duration(), 500);
  // The display time must not run during the slide; it starts when the window has arrived.
  EXPECT_FALSE(w->DisplayTimer()->isActive());
  FinishShowing(w);
  EXPECT_EQ(w->pos(), top);
  SaveScreenshot(w, QStringLiteral("alert"));
  ASSERT_TRUE(w->DisplayTimer()->isActive());
  EXPECT_EQ(w->DisplayTimer()->interval(), 2000);

  // Its time is up (run the timer at once), it slides out and is gone.
  w->DisplayTimer()->start(0);
  // Delivers the timeout of the timer just restarted with 0 ms, in place of waiting two seconds.
  QCoreApplication::processEvents();
  ASSERT_EQ(w->HidingAnimation()->state(), QAbstractAnimation::Running);
  EXPECT_EQ(w->HidingAnimation()->duration(), 200);
  FinishHiding(w);
  EXPECT_TRUE(manager->Windows().isEmpty());
}

TEST_F(AlertTest, RightClickClosesAtOnceAndTheMouseMakesItTranslucent) {
  TAlertWindow* w = Alert()->Show(QString(), QStringLiteral(u"正在加载会员指纹数据......"));
  FinishShowing(w);
  // Events are made by hand and sent directly, so the test does not depend on the real mouse.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(w, &enter);
  // An alpha of 100 out of 255 is about 0.39; the tolerance absorbs rounding.
  EXPECT_NEAR(w->windowOpacity(), 100 / 255.0, 0.01);
  QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &left);
  // The left button is tried first, to show that not every click closes the notice.
  EXPECT_NE(w->HidingAnimation()->state(), QAbstractAnimation::Running);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &right);
  EXPECT_EQ(w->HidingAnimation()->state(), QAbstractAnimation::Running);
  FinishHiding(w);
  EXPECT_TRUE(Alert()->Windows().isEmpty());
}

TEST_F(AlertTest, FreeAlertTakesItsNoticesAlong) {
  // The slide is left unfinished, so FreeAlert has to cope with a notice that is still moving in.
  QPointer<TAlertWindow> w = Alert()->Show(QString(), QStringLiteral("a"));
  FreeAlert();
  EXPECT_TRUE(w.isNull());
  // Alert() creates a fresh manager here, which TearDown then frees.
  EXPECT_TRUE(Alert()->Windows().isEmpty());  // a new manager on next use
}

}  // namespace
