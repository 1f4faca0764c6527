// The notice strip: docking on the owner's bottom edge, the scroll that
// runs the text fully out on the left, the step's range and the label font
// kept in its layout file.
#include "foundation/affiche_form.h"

#include <gtest/gtest.h>

#include <QFontDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

class AfficheFormTest : public ::testing::Test {
 protected:
  void SetUp() override { SetWexoAppPath(FDir.path()); }
  void TearDown() override { SetWexoAppPath(QString()); }
  QTemporaryDir FDir;
};

TEST_F(AfficheFormTest, DocksToTheOwnerAndScrollsTheTextFullyOut) {
  QWidget owner;
  owner.setGeometry(100, 50, 400, 300);
  owner.show();
  TAfficheForm form;
  form.SetOwnerF(&owner);
  form.SetNoties(QStringLiteral(u"今日特价：足疗八折，欢迎光临岚舟会所！"));
  EXPECT_EQ(form.Noties(), QStringLiteral(u"今日特价：足疗八折，欢迎光临岚舟会所！"));
  EXPECT_EQ(form.height(), form.lblCaption->height());
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.tmrStep->interval(), 200);
  form.show();
  EXPECT_EQ(form.Step(), 5);
  EXPECT_EQ(form.geometry().left(), owner.frameGeometry().left());
  EXPECT_EQ(form.width(), owner.frameGeometry().width());
  EXPECT_EQ(form.geometry().top(), owner.frameGeometry().top() + owner.height() - form.height());

  // The owner moves: the next tick follows it.
  owner.move(150, 80);
  form.tmrStepTimer();
  EXPECT_EQ(form.geometry().left(), owner.frameGeometry().left());
  EXPECT_EQ(form.geometry().top(), owner.frameGeometry().top() + owner.height() - form.height());
  form.tmrStep->stop();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("affiche_form")).isEmpty());

  // The text is wider than the window: it moves left Step pixels a tick
  // until it has left completely, then restarts at the right edge.
  ASSERT_GT(form.lblCaption->width(), form.width());
  form.lblCaption->move(0, 0);
  form.tmrStepTimer();
  EXPECT_EQ(form.lblCaption->x(), -5);
  EXPECT_EQ(form.lblCaption->y(), 0);
  const int w = form.lblCaption->width();
  form.lblCaption->move(-w, 0);
  form.tmrStepTimer();
  EXPECT_EQ(form.lblCaption->x(), -w - 5);
  form.tmrStepTimer();
  EXPECT_EQ(form.lblCaption->x(), form.width());
  EXPECT_FALSE(form.tmrStep->isActive());  // a tick leaves a stopped timer stopped
}

TEST_F(AfficheFormTest, StepStaysBetweenZeroAndHundred) {
  TAfficheForm form;
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK).Answer(ID::OK);
  form.SetStep(0);
  form.SetStep(100);
  EXPECT_EQ(answerer.Texts(),
            (QStringList{QStringLiteral(u"请输入大于0小于100的数字"), QStringLiteral(u"请输入大于0小于100的数字")}));
  EXPECT_EQ(form.Step(), 5);
  form.SetStep(99);
  EXPECT_EQ(form.Step(), 99);
}

TEST_F(AfficheFormTest, TheChosenFontIsKeptInTheLayoutFile) {
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPixelSize(20);
  chosen.setBold(true);
  {
    TAfficheForm form;
    EXPECT_EQ(form.lblCaption->font().pixelSize(), 35);
    form.SetIniFileName(QStringLiteral("Main_Affiche.Ini"));
    form.SetNoties(QStringLiteral(u"通知"));
    form.show();
    // A double click on the label opens the font dialog; its choice applies.
    QTimer::singleShot(0, &form, [&] {
      form.FontDialog->setCurrentFont(chosen);
      form.FontDialog->accept();
    });
    QTest::mouseDClick(form.lblCaption, Qt::LeftButton);
    chosen = form.FontDialog->selectedFont();
    EXPECT_TRUE(chosen.bold());
    EXPECT_EQ(form.lblCaption->font(), chosen);
    EXPECT_EQ(form.height(), form.lblCaption->height());
  }
  EXPECT_TRUE(QFile::exists(WexoAppFile(QStringLiteral("GridIni/Main_Affiche.Ini"))));
  TAfficheForm again;
  again.SetIniFileName(QStringLiteral("Main_Affiche.Ini"));
  const QFont kept = again.lblCaption->font();
  EXPECT_EQ(kept.family(), chosen.family());
  EXPECT_EQ(kept.pointSize(), chosen.pointSize());
  EXPECT_EQ(kept.bold(), chosen.bold());
  EXPECT_EQ(kept.italic(), chosen.italic());
}

}  // namespace
