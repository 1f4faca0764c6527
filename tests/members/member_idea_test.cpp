// Complaints: the editor's checks and saves, the list's range, shops and
// reply filter, the reply with its SMS, the delete with and without its
// change-log row, the voucher gift with its history by values (screenshots).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_idea_forms.h"
#include "members/member_idea.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"
#include "tests/support/app_server_fixture.h"

namespace {

class MemberIdeas : public MembersOf001Test {
 protected:
  void SetUp() override {
    MembersOf001Test::SetUp();
    FUpload = SystemParameter.IsDataUpLoad;
    FTicket = SystemParameter.IsWithTicketBrowse;
    SystemParameter.IsWithTicketBrowse = true;
    Sql(Q("DELETE FROM T_MEMBERIDEA; DELETE FROM T_TICKET WHERE F_SNID LIKE 'Z%';"));
  }
  void TearDown() override {
    Sql(
        Q("DELETE FROM T_MEMBERIDEA; DELETE FROM T_TICKET WHERE F_SNID LIKE 'Z%' OR F_ID LIKE 'MTK%';"
          "DELETE FROM T_TICKETTYPE WHERE F_ID = 'MTT';"));
    SystemParameter.IsDataUpLoad = FUpload;
    SystemParameter.IsWithTicketBrowse = FTicket;
    MembersOf001Test::TearDown();
  }
  static void AddIdea(int aID, const char* aDate, const char* aShop, int aState, const char* aGroup = nullptr) {
    Sql(Q("INSERT INTO T_MEMBERIDEA (F_AUTOID, F_DATE, F_SHOPID, F_CLIENTID, F_NAME, F_MOVETEL, F_IDEA, F_USERNAME, "
          "F_STATE, F_REPLYMSG, F_ISTRANSMIT, F_TRANSMITGROUP, F_ISIDEAUSERSEND, F_ISHANDLEUSERSEND) VALUES "
          "(%1, '%2', '%3', 'MT001', '张三', '13900001111', '水温太低', '管理员', %4, %5, 0, %6, 0, 0)")
            .arg(aID)
            .arg(Q(aDate), Q(aShop))
            .arg(aState)
            .arg(aState == 1 ? Q("'已调整'") : Q("NULL"), aGroup ? Q("'%1'").arg(Q(aGroup)) : Q("NULL")));
  }
  // Runs aStep on the next modal window of type W once it is shown.
  template <class W, class F>
  static void OnModal(F aStep) {
    QTimer::singleShot(0, [aStep] {
      if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) aStep(w);
    });
  }
  bool FUpload = false, FTicket = false;
};

TEST_F(MemberIdeas, EditorChecksAndSaves) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  AddMember(Q("MT001"), Q("张三"));
  TMemberIdeaEdiTForm editor;
  editor.show();
  EXPECT_TRUE(EnterMovesOnFrom(editor.edtIdea));
  EXPECT_TRUE(EscapeGoesBackTo(editor.edtClientID));
  editor.hide();
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveIdea());
    EXPECT_EQ(answers.Texts(), QStringList{Q("请输入投诉内容！")});
  }
  editor.edtClientID->setText(Q("MT001"));
  ASSERT_TRUE(editor.LookUpMember());
  EXPECT_EQ(editor.edtName->text(), Q("张三"));
  EXPECT_EQ(editor.edtMoveTel->text(), Q("1390000MT001"));
  editor.edtIdea->setText(Q("技师迟到"));
  ASSERT_TRUE(editor.SaveIdea());
  EXPECT_TRUE(editor.edtIdea->text().isEmpty());  // the next new complaint
  EXPECT_EQ(One(Q("SELECT F_NAME || '|' || F_STATE || '|' || F_USERNAME || '|' || F_SHOPID FROM T_MEMBERIDEA")),
            Q("张三|0|管理员|001"));
  const int key = One(Q("SELECT F_AUTOID FROM T_MEMBERIDEA")).toInt();

  // The checks of the ordinary mode, each stopping the save.
  struct Case {
    bool replied;
    const char* reply;
    bool replyDate;
    const char* refusal;
  };
  for (const Case& c : {Case{false, "已道歉", true, "非回复状态不能输入回复内容！"}, Case{true, "", true, "请输入回复内容！"},
                        Case{true, "已道歉", false, "请输入回复时间！"}}) {
    editor.SetAutoID(key);
    editor.dbchk1->setChecked(c.replied);
    editor.edtReplyMsg->setText(Q(c.reply));
    editor.chkReplyDate->setChecked(c.replyDate);
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveIdea()) << c.refusal;
    EXPECT_EQ(answers.Texts(), QStringList{Q(c.refusal)});
    if (!c.replied) { EXPECT_FALSE(editor.chkReplyDate->isChecked()); }  // the reply date cleared
  }
  EXPECT_EQ(One(Q("SELECT COALESCE(F_REPLYMSG, '-') FROM T_MEMBERIDEA")), Q("-"));
  editor.SetAutoID(key);
  editor.dbchk1->setChecked(true);
  editor.edtReplyMsg->setText(Q("已道歉"));
  editor.chkReplyDate->setChecked(true);
  ASSERT_TRUE(editor.SaveIdea());
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_REPLYMSG FROM T_MEMBERIDEA")), Q("1|已道歉"));
  EXPECT_EQ(editor.Editor().Idea().ChangeCount(), 0);
}

TEST_F(MemberIdeas, ListRangeShopsFilterReplyAndDelete) {
  const QString today = QDate::currentDate().toString(Q("yyyy-MM-dd"));
  AddIdea(1, qPrintable(today), "001", 0);
  AddIdea(2, qPrintable(today), "001", 1, "G1");
  AddIdea(3, qPrintable(today), "002", 0);
  AddIdea(4, "2001-05-01", "001", 0);
  TMemberIdeaBrowseForm list;
  list.resize(1100, 480);
  list.show();
  EXPECT_EQ(list.Ideas().RecordCount(), 2);  // 30 days, shop 001
  EXPECT_EQ(list.Ideas().FieldByName(Q("F_STATE"))->DisplayText(), Q("否"));
  EXPECT_EQ(list.Ideas().FieldByName(Q("F_ISIDEAUSERSEND"))->DisplayText(), Q("未发送"));
  list.chkStart->setChecked(false);
  list.LoadIdeas();
  EXPECT_EQ(list.Ideas().RecordCount(), 3);
  list.chkNotReplied->setChecked(true);
  list.ApplyFilter();
  EXPECT_EQ(list.Ideas().RecordCount(), 2);
  list.chkReplied->setChecked(true);
  list.ApplyFilter();
  EXPECT_EQ(list.Ideas().RecordCount(), 3);
  list.chkReplied->setChecked(false);
  list.ApplyFilter();
  list.LoadIdeas();  // a reload drops the filter
  EXPECT_EQ(list.Ideas().RecordCount(), 3);
  EXPECT_FALSE(SaveScreenshot(&list, Q("member_idea_browse")).isEmpty());
  // A click makes its row the complaint the commands take.
  list.Ideas().First();
  const QModelIndex third = list.grdIdea->model()->index(2, 0);
  QTest::mouseClick(list.grdIdea->viewport(), Qt::LeftButton, {}, list.grdIdea->visualRect(third).center());
  EXPECT_EQ(list.Ideas().RecNo(), 3);

  // A reply closed with "返回(&R)" changes nothing; one saved sends its SMS.
  ASSERT_TRUE(list.Ideas().Locate(Q("F_AUTOID"), Variant(int32_t(1))));
  OnModal<TMemberIdeaEdiTForm>([](TMemberIdeaEdiTForm* w) { w->bbtnReturn->click(); });
  list.ReplyIdea();
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_MEMBERIDEA WHERE F_AUTOID = 1")), Q("0"));
  QFile::remove(WexoAppFile(Q("sms.txt")));
  ASSERT_TRUE(list.Ideas().Locate(Q("F_AUTOID"), Variant(int32_t(1))));
  OnModal<TMemberIdeaEdiTForm>([](TMemberIdeaEdiTForm* w) {
    EXPECT_EQ(w->windowTitle(), Q("投诉回复"));
    EXPECT_FALSE(w->grp1->isEnabled());
    EXPECT_TRUE(w->chkReplyDate->isChecked());
    w->edtReplyMsg->setText(Q("已调整水温"));
    w->chkSendMsg->setChecked(true);
    SaveScreenshot(w, Q("member_idea_reply"));
    w->bbtnSave->click();
  });
  list.ReplyIdea();
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_REPLYMSG FROM T_MEMBERIDEA WHERE F_AUTOID = 1")), Q("1|已调整水温"));
  QFile sms(WexoAppFile(Q("sms.txt")));
  ASSERT_TRUE(sms.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Gbk::decode(sms.readAll()).contains(Q("已调整水温")));

  // A replied complaint asks first; No keeps it.
  {
    TDialogAnswerer answers;
    answers.Answer(ID::NO);
    ASSERT_TRUE(list.Ideas().Locate(Q("F_AUTOID"), Variant(int32_t(2))));
    list.ReplyIdea();
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].endsWith(Q("回复内容:已调整\r\r还需要再次回复吗？")));
  }

  // Deletes: the row with an upload group takes its log row along.
  SystemParameter.IsDataUpLoad = true;
  Sql(Q("DELETE FROM T_DATAUPLOADLOG"));
  for (int key : {4, 2}) {
    TDialogAnswerer answers;
    answers.Answer(ID::YES);
    ASSERT_TRUE(list.Ideas().Locate(Q("F_AUTOID"), Variant(int32_t(key))));
    list.DeleteIdea();
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERIDEA")), Q("2"));
  EXPECT_EQ(One(Q("SELECT F_TABLENAME || '|' || F_KEYID || '|' || F_OPERATION FROM T_DATAUPLOADLOG")),
            Q("T_MEMBERIDEA|2|删除客户意见"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG")), Q("1"));
  EXPECT_EQ(list.Ideas().RecordCount(), 1);
}

TEST_F(MemberIdeas, VoucherGiftAndHistoryByValues) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  AddMember(Q("MT001"), Q("张三"));
  Sql(Q("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_STATE, F_CLIENTID, F_NAME, F_PHONE) VALUES "
        "('MTK1', 'A1', '1', 10, 0, 'MT009', '张三', '1'), ('MTK2', 'A2', '1', 20, 0, 'MT009', '李四', '2'),"
        "('MTK3', 'A3', '1', 30, 0, 'MT009', 'x'' OR ''1''=''1', '3');"
        "DELETE FROM T_TICKETTYPE WHERE F_ID = 'MTT';"
        "INSERT INTO T_TICKETTYPE (F_ID, F_NAME) VALUES ('MTT', '致歉券')"));
  TGiveTickeTForm gift;
  gift.SetValue(Q("MT001"), Q("张三"), Q("13900001111"));
  EXPECT_TRUE(gift.edtSNID->text().startsWith(u'Z'));
  EXPECT_EQ(gift.edtSNID->text().size(), 8);
  EXPECT_TRUE(gift.edtSNID->isReadOnly());
  gift.show();
  const int without = gift.height();
  // Only the name filled: every voucher with that name.
  gift.edtClientID->clear();
  gift.edtPhone->clear();
  gift.chkShowHistory->setChecked(true);
  EXPECT_EQ(gift.History().RecordCount(), 1);
  // The dialog grows by the history and shows its six columns whole.
  EXPECT_GE(gift.height(), without + 150);
  EXPECT_LE(gift.grdHistory->horizontalHeader()->length(), gift.grdHistory->viewport()->width());
  gift.edtName->setText(Q("x' OR '1'='1"));
  gift.LoadHistory();
  EXPECT_EQ(gift.History().RecordCount(), 1);  // the value, not query text
  EXPECT_EQ(gift.History().FieldByName(Q("F_ID"))->AsString(), Q("MTK3"));
  gift.edtClientID->setText(Q("MT001"));
  ASSERT_TRUE(gift.LookUpMember());
  EXPECT_EQ(gift.edtName->text(), Q("张三"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(gift.SaveTicket());
    EXPECT_EQ(answers.Texts(), QStringList{Q("请选择类型！")});
  }
  gift.cbType->setCurrentIndex(gift.cbType->findText(Q("致歉券")));
  gift.edtMoney->setText(Q("50"));
  gift.chkShowHistory->setChecked(false);
  EXPECT_EQ(gift.height(), without);
  gift.chkShowHistory->setChecked(true);
  gift.resize(gift.sizeHint());
  gift.show();
  EXPECT_FALSE(SaveScreenshot(&gift, Q("member_idea_gift")).isEmpty());
  ASSERT_TRUE(gift.SaveTicket());
  EXPECT_EQ(One(Q("SELECT F_CLIENTID || '|' || F_NAME || '|' || F_MONEY || '|' || F_STATE || '|' || F_SENDUSER "
                  "FROM T_TICKET WHERE F_SNID LIKE 'Z%'")),
            Q("MT001|张三|50|0|管理员"));
  EXPECT_EQ(gift.result(), QDialog::Accepted);
}

}  // namespace
