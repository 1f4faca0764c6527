// The dispatch-paused banner: a click-through, top-most window at the top
// of the screen whose line blinks.
#include <gtest/gtest.h>

#include <QAction>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "foundation/app_message_box.h"
#include "foundation/server_online_form.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

bool AnyPixelDrawn(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

TEST(ServerOnlineForm, ShowsThePausedLineAtTheTopCentreAndBlinks) {
  TServerOnlineForm form;
  form.SetaType(1);
  EXPECT_FALSE(form.ClickThrough());
  form.show();
  EXPECT_EQ(form.Line(0), QStringLiteral(u"已暂停自动排钟!"));
  EXPECT_TRUE(form.Line(1).isEmpty());
  EXPECT_EQ(form.Kind(), 0);
  EXPECT_FALSE(form.Highlighted());
  EXPECT_TRUE(form.TopMost());
  EXPECT_TRUE(form.miTopMost->isChecked());
  EXPECT_TRUE(form.ClickThrough());  // every drawing makes it click-through
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  EXPECT_EQ(form.pos(), QPoint(screenWidth / 2 - 25 * 8 / 2, 0));
  EXPECT_EQ(form.Surface().size(), QSize(755, 350));
  EXPECT_TRUE(AnyPixelDrawn(form.Surface()));
  // Shaped to its line: the rest of the window hides nothing beneath it.
  const QRect line = form.mask().boundingRect();
  EXPECT_FALSE(line.isEmpty());
  EXPECT_LT(line.height(), 60);
  EXPECT_LT(line.width(), 8 * 30);
  EXPECT_FALSE(form.mask().contains(QPoint(400, 200)));
  SaveScreenshot(&form, QStringLiteral("server_online_form"));
  ASSERT_TRUE(form.BlinkTimer()->isActive());
  EXPECT_EQ(form.BlinkTimer()->interval(), 3000);

  form.Blink();  // the empty second line: nothing drawn
  EXPECT_EQ(form.Kind(), 1);
  EXPECT_FALSE(AnyPixelDrawn(form.Surface()));
  EXPECT_LE(form.mask().boundingRect().width(), 1);
  EXPECT_EQ(form.pos(), QPoint(screenWidth / 2, 0));
  form.Blink();
  EXPECT_EQ(form.Kind(), 0);
  EXPECT_TRUE(AnyPixelDrawn(form.Surface()));

  QEvent leave(QEvent::Leave);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(form.Highlighted());
  QCoreApplication::sendEvent(&form, &leave);
  EXPECT_FALSE(form.Highlighted());
}

TEST(ServerOnlineForm, MenuTogglesTopMostWarnsOnClickThroughAndCloses) {
  TDialogAnswerer answerer;
  TServerOnlineForm form;
  form.SetaType(1);
  form.show();
  form.Blink();
  form.miTopMost->trigger();
  EXPECT_FALSE(form.TopMost());
  EXPECT_FALSE(form.miTopMost->isChecked());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Kind(), 1);  // a flag change does not start the banner over
  form.miTopMost->trigger();
  EXPECT_TRUE(form.TopMost());

  answerer.Answer(ID::OK);
  form.miClickThrough->trigger();
  EXPECT_EQ(answerer.Last().text, QStringLiteral(u"你已关闭不了程序了，请从任务管理器里关闭"));
  EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"提示"));

  form.miExit->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.BlinkTimer()->isActive());
}

}  // namespace
