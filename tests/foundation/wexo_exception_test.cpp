// The application error handler: which errors are shown, logged, ignored or
// mark the server link lost, with a real message window answering.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "foundation/wexo_exception.h"
#include "foundation/wexo_logger.h"
#include "msg_form_capture.h"
#include "platform/field.h"  // EDatabaseError, as the data layer raises it
#include "program_folder.h"

namespace {

class TRecordingLinkState : public TServerLinkState {
 public:
  int ReconnectCount() const override { return Count; }
  void MarkLinkLost(bool aAlways) override {
    ++Marks;
    if (aAlways || Count == 0) Count = 1;
  }
  int Count = 0;
  int Marks = 0;
};

class ErrorHandlerTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    InstallServerLinkState(&FLink);
    TWexoLogger::InitSynLog();
    TWexoLogger::SetCustomWriter([this](const QString& line) { FLogged << line; });
  }
  void TearDown() override {
    TWexoLogger::SetCustomWriter({});
    TWexoLogger::Shutdown();
    InstallServerLinkState(nullptr);
    ProgramFolderTest::TearDown();
  }
  TRecordingLinkState FLink;
  QStringList FLogged;
};

enum class Outcome { Shown, Logged, Ignored, Flagged };

TEST_F(ErrorHandlerTest, RulesDecideWhatIsShownLoggedIgnoredOrFlagged) {
  const QString nil = QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened.");
  const QString pk = QStringLiteral(u"violation of PRIMARY or UNIQUE KEY constraint \"PK_T_ROOM\" on table \"T_ROOM\"");
  struct Case {
    QString message;
    int countBefore;  // ReconnectCount when the error arrives
    Outcome outcome;
    QString information;  // shown; the log text when logged
    int countAfter;
  };
  const Case cases[] = {
      {QStringLiteral("Field 'F_NAME' must have a value"), 0, Outcome::Shown,
       QStringLiteral(u"这个字段必须填入值 F_NAME."), 0},
      {nil, 0, Outcome::Flagged, {}, 1},
      {nil, 2, Outcome::Flagged, {}, 2},  // only set when it was 0
      {QStringLiteral("connection closed GRACEFULLY."), 2, Outcome::Flagged, {}, 2},
      {QStringLiteral("Read timed out: Connection Closed Gracefully"), 2, Outcome::Flagged, {}, 1},
      {QStringLiteral("Asynchronous socket error 10060"), 0, Outcome::Ignored, {}, 0},
      // Not the exact text: a socket error like any other.
      {QStringLiteral("asynchronous socket error 10060"), 0, Outcome::Flagged, {}, 1},
      {QStringLiteral("Socket Error # 10054\r\nConnection reset by peer."), 3, Outcome::Flagged, {}, 1},
      {QStringLiteral("Unable to complete network request to host \"server\""), 0, Outcome::Flagged, {}, 1},
      {QStringLiteral("The RPC server is unavailable"), 0, Outcome::Flagged, {}, 1},
      {QStringLiteral("Remote error: parentconnection is not assigned"), 0, Outcome::Flagged, {}, 1},
      {QStringLiteral("Something nobody names"), 0, Outcome::Shown, QString(), 0},
      {QStringLiteral("Something nobody names"), 2, Outcome::Ignored, {}, 2},
      {QStringLiteral("'2026-13-01' is not a valid date"), 0, Outcome::Shown,
       QStringLiteral(u"日期格式错误!'2026-13-01' is not a valid date"), 0},
      {QStringLiteral("'1,5x' is not a valid floating point value"), 0, Outcome::Shown,
       QStringLiteral(u"1,5x不是有效的浮点型数据'1,5x' is not a valid floating point value"), 0},
      {QStringLiteral("Erro INIarquivo de parametros ausenteFIM"), 0, Outcome::Shown,
       QStringLiteral("arquivo de parametros ausente"), 0},
      {QStringLiteral("validation error for column F_NAME, value \"*** null ***\": field value required"), 0,
       Outcome::Shown,
       QStringLiteral(u"F_NAME 必须要填入数据.validation error for column F_NAME, value \"*** null ***\": "
                      u"field value required"),
       0},
      {pk, 0, Outcome::Shown, QStringLiteral(u"该值不能重复:\r\nPK_T_ROOM\" ON TABLE \"T_ROOM\""), 0},
      {QStringLiteral("Missing Database name"), 0, Outcome::Shown,
       QStringLiteral(u" 未指定数据库.\r 请检查system.ini是否存在或错误"), 0},
      {QStringLiteral("Remote error: Access violation at address 004A1B2C"), 0, Outcome::Shown,
       QStringLiteral(u" 远程服务器可能已关闭，\r 或您的网络不通，\r您现在不能获取或者更新远程数据，请联系管理员"), 0},
      {QStringLiteral("Access violation at address 00000000"), 0, Outcome::Shown,
       QStringLiteral(u"非法的nil内存访问"), 0},
      {QStringLiteral("cdsRoom: Cannot perform this operation on a closed dataset"), 0, Outcome::Shown,
       QStringLiteral(u"cdsRoom: 不能基于已关闭的数据集执行该操作"), 0},
      {QStringLiteral("Invalid pointer operation"), 0, Outcome::Logged,
       QStringLiteral(u"无效的指针操作!Invalid pointer operation (EDatabaseError)"), 0},
      {QStringLiteral("List index out of bounds (5)"), 0, Outcome::Ignored, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    FLink.Count = c.countBefore;
    FLink.Marks = 0;
    FLogged.clear();
    const TShownMsgForm shown = RunShowingMsgForm([&] {
      TWexoException::Instance()->HandleException(EDatabaseError(c.message), QStringLiteral("TRoomForm"));
    });
    EXPECT_EQ(shown.Shown, c.outcome == Outcome::Shown);
    if (c.outcome == Outcome::Shown) {
      EXPECT_TRUE(shown.Msg.startsWith(QStringLiteral(u"时间:")));
      EXPECT_TRUE(shown.Msg.endsWith(QStringLiteral(u"\r\n异常类名:EDatabaseError\r\n异常信息:") + c.message +
                                     QStringLiteral(u"\r\n信息:") + c.information))
          << shown.Msg.toStdString();
      EXPECT_EQ(shown.Location, QStringLiteral("TRoomForm"));
    }
    EXPECT_EQ(FLink.Marks, c.outcome == Outcome::Flagged ? 1 : 0);
    EXPECT_EQ(FLink.Count, c.countAfter);
    if (c.outcome == Outcome::Logged) {
      ASSERT_EQ(FLogged.size(), 1);
      EXPECT_TRUE(FLogged[0].contains(QStringLiteral("ERROR")));
      EXPECT_TRUE(FLogged[0].endsWith(c.information)) << FLogged[0].toStdString();
    } else {
      EXPECT_TRUE(FLogged.isEmpty());
    }
  }
}

// The "INI" … "FIM" rule takes only messages with both markers in that
// order: a word that merely holds the letters "ini" goes on to the later
// rules, the link-lost ones among them.
TEST_F(ErrorHandlerTest, IniRuleNeedsItsMarkersAndLeavesOtherWordsToTheLaterRules) {
  struct Case {
    QString message;
    TWexoException::TAction action;
    QString information;
  };
  using A = TWexoException::TAction;
  const Case cases[] = {
      {QStringLiteral("Socket Error # 10061 Connection refused. Ask your administrator."), A::LinkLostAlways, {}},
      {QStringLiteral("Read Error: the machine is not a valid host"), A::LinkLostAlways, {}},
      {QStringLiteral("Key violation in T_MINIBAR"), A::Shown, QStringLiteral(u"关键字不能相同!Key violation in T_MINIBAR")},
      {QStringLiteral("System.ini could not be opened"), A::Shown, QString()},  // the final rule
      {QStringLiteral("FIM before INI"), A::Shown, QString()},
      {QStringLiteral("ini lower-case fim"), A::Shown, QString()},
      {QStringLiteral("[INI]Falta a chave Link[FIM]"), A::Shown, QStringLiteral("]Falta a chave Link[")},
      {QStringLiteral("INIFIM"), A::Shown, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    const TWexoException::TOutcome outcome = TWexoException::Classify(c.message, false);
    EXPECT_EQ(outcome.Action, c.action);
    EXPECT_EQ(outcome.Information, c.information);
  }
}

// A failed save's answer: the server's repeated-key and changed-row texts
// become the Chinese explanation; every other answer (the rules' own
// refusals, texts the other rules would take apart) is left as it is.
TEST(SaveFailureText, ExplainsTheServersStorageTextsOnly) {
  const struct {
    const char* answer;
    QString shown;
  } cases[] = {
      {"violation of PRIMARY or UNIQUE KEY constraint \"F_ID\" on table \"T_CLIENT\"",
       QStringLiteral(u"该值不能重复:\r\nF_ID\" ON TABLE \"T_CLIENT\"")},
      {"T_CLIENT: Record not found or changed by another user (F_ID=MT001)", TWexoException::RecordChangedText},
      {"店号不存在，请检查！", QStringLiteral(u"店号不存在，请检查！")},
      {"the value of F_MINIMUM is longer than 10 characters FIM",
       QStringLiteral("the value of F_MINIMUM is longer than 10 characters FIM")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TWexoException::SaveFailureText(QString::fromUtf8(c.answer)), c.shown) << c.answer;
}

TEST_F(ErrorHandlerTest, ErrorsOfAnyKindFromACatchBlockNeverEscape) {
  FLink.Count = 2;  // link lost: an unknown error shows nothing
  const TShownMsgForm shown = RunShowingMsgForm([] {
    try {
      throw 42;
    } catch (...) {
      TWexoException::Instance()->HandleCurrentException();
    }
  });
  EXPECT_FALSE(shown.Shown);
  FLink.Count = 0;
  const TShownMsgForm socket = RunShowingMsgForm([] {
    try {
      throw std::runtime_error("Error reading from socket");
    } catch (...) {
      TWexoException::Instance()->HandleCurrentException();
    }
  });
  EXPECT_FALSE(socket.Shown);
  EXPECT_EQ(FLink.Count, 1);
}

}  // namespace
