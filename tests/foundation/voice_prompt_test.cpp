#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include "foundation/app_path.h"
#include "foundation/voice_player.h"
#include "foundation/wexo_system.h"
#include "platform/gbk.h"
#include "program_folder.h"

namespace {
// Records the files asked for; answers false for the file named failOn.
class TRecordingPlayer final : public TVoicePlayer {
 public:
  bool PlayWave(const QString& fileName) override {
    played << fileName;
    return !fileName.endsWith(u'/' + failOn + QStringLiteral(".wav"));
  }
  QStringList played;
  QString failOn = QStringLiteral("-");
};

class VoicePromptTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    FPlayer = std::make_shared<TRecordingPlayer>();
    SetVoicePlayer(FPlayer);
  }
  void TearDown() override {
    SetVoicePlayer(nullptr);
    ProgramFolderTest::TearDown();
  }
  // The names played, without folder and extension.
  QStringList Names() const {
    QStringList names;
    for (const QString& f : FPlayer->played) {
      EXPECT_TRUE(f.startsWith(WexoAppPath() + QStringLiteral("sound/"))) << f.toStdString();
      EXPECT_TRUE(f.endsWith(u".wav")) << f.toStdString();
      names << f.mid(WexoAppPath().size() + 6).chopped(4);
    }
    return names;
  }
  std::shared_ptr<TRecordingPlayer> FPlayer;
};

QStringList Split(const char* names) { return QString::fromUtf8(names).split(u' ', Qt::SkipEmptyParts); }

TEST_F(VoicePromptTest, PlayFileAndPlayWordChooseTheWaveFiles) {
  TWexoSystem::PlayFile(QStringLiteral("欢迎光临"));
  TWexoSystem::PlayWord(Gbk::encode(QStringLiteral("请到")) + "A");  // trailing odd byte ignored
  EXPECT_EQ(Names(), Split("欢迎光临 请 到"));
}

TEST_F(VoicePromptTest, PlayDateTimeSpeaksEachPart) {
  struct Case {
    const char* text;
    const char* names;
  } cases[] = {
      {"2024年01月05日12时30分45秒", "贰 零 贰 肆 年 壹 月 伍 日 拾 贰 时 叁 拾 分 肆 拾 伍 秒"},
      {"1999年10月20日00时00分09秒", "壹 玖 玖 玖 年 拾 月 贰 拾 日 零 时 零 分 玖 秒"},
      {"2008年11月31日 ", "贰 零 零 捌 年 拾 壹 月 叁 拾 壹 日"},
  };
  for (const Case& c : cases) {
    FPlayer->played.clear();
    TWexoSystem::PlayDateTime(Gbk::encode(QString::fromUtf8(c.text)));
    EXPECT_EQ(Names(), Split(c.names)) << c.text;
  }
}

TEST_F(VoicePromptTest, AFailedFileEndsThePrompt) {
  FPlayer->failOn = QStringLiteral("到");
  TWexoSystem::PlayWord(Gbk::encode(QStringLiteral("请到三号房")));
  EXPECT_EQ(Names(), Split("请 到"));
  FPlayer->played.clear();
  FPlayer->failOn = QStringLiteral("年");
  TWexoSystem::PlayDateTime(Gbk::encode(QStringLiteral("2024年01月05日")));
  EXPECT_EQ(Names(), Split("贰 零 贰 肆 年"));
}

TEST_F(VoicePromptTest, TheQtPlayerEndsAtOnceWithoutAFile) {
  SetVoicePlayer(nullptr);
  QElapsedTimer timer;
  timer.start();
  TWexoSystem::PlayWord(Gbk::encode(QStringLiteral("请到")));
  EXPECT_FALSE(VoicePlayer()->PlayWave(Path(QStringLiteral("sound/none.wav"))));
  EXPECT_LT(timer.elapsed(), 1000);
}
}  // namespace
