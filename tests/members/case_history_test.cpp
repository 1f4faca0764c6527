// Treatment notes of a room's open bill: a new note per line, saved only
// with a member, the member found by part of a name, the plan filling the
// empty items of the line's kind, the templates behind right 94, and the
// point sheet's point ids.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "checkout/cash_print_behavior.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "tests/support/test_paths.h"

#include "members/consume_case_history.h"
#include "members/forms/consume_case_history_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/window_fit.h"

namespace {

TEST(CasePoints, DigitRunsOfThePointList) {
  TClientDataSet points;
  points.FieldDefs().Add(Q("F_ID"), ftString, 10);
  points.FieldDefs().Add(Q("F_NAME"), ftString, 20);
  points.CreateDataSet();
  for (const char* id : {"3", "5", "12"}) points.AppendRecord({Variant(Q(id)), Variant(Q("p"))});
  EXPECT_EQ(ConsumeCaseHistory::PointIDs({Q("3,12，涌泉5"), Q("12.3"), Q("无数字"), Q("99")}, points),
            (QStringList{Q("3"), Q("12"), Q("5")}));
}

class CaseNotes : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FRights = UserPopedom;
    UserPopedom = QString(400, u'6');
    for (const char* n : {"理疗张一", "理疗张二", "理疗张三"}) AddMember(Q("MT-H") + QString::number(++FCount), Q(n));
    Sql(Q("UPDATE T_CLIENT SET F_MASTERPOINT = '涌泉', F_COSTARPOINT = '太冲', F_MERIDIAN = '肾经', F_HEALTHSOUPS = '红枣汤' "
          "WHERE F_ID = 'MT-H1';"
          "DELETE FROM T_CONSUMECASEHISTORY; DELETE FROM T_CASEHISTORY;"
          "INSERT INTO T_CASEHISTORY (F_ID, F_NAME, F_MASTERPOINT, F_COSTARPOINT, F_ADJUSTPOINT, F_BODYPARTS) VALUES "
          "('01', '失眠调理', '足三里', '太溪', '三阴交', '足部');"
          "DELETE FROM T_GOODS WHERE F_ID LIKE 'MTG%';"
          "INSERT INTO T_GOODS (F_ID, F_NAME, F_CASEHISTORYTYPE) VALUES ('MTG1', '足疗', '足穴'), ('MTG2', '推拿', '经络');"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_STATE) VALUES ('MT-R1', '001', 'MTROOM', '0');"
          "DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'MT-R1';"
          "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_WORKERDEDUCT) VALUES "
          "('MT-C1', 'MT-R1', 'MTG1', '技师8'), ('MT-C2', 'MT-R1', 'MTG2', '技师9');"));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_CONSUMECASEHISTORY; DELETE FROM T_CASEHISTORY; DELETE FROM T_GOODS WHERE F_ID LIKE 'MTG%';"
          "DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'MT-R1';"));
    UserPopedom = FRights;
    MembersTest::TearDown();
  }
  QString FRights;
  int FCount = 0;
};

TEST_F(CaseNotes, NotesOfTheRoomsBill) {
  TConsumeCaseHistory notes;
  EXPECT_EQ(notes.SetCaseHistoryType({Q("F_RECEIVEID"), Q("MT-R1")}), QStringLiteral(u"接待单:MT-R1"));
  EXPECT_EQ(notes.SetCaseHistoryType({Q("F_ROOMID"), Q("MTROOM")}), QStringLiteral(u"房间:MTROOM"));
  ASSERT_EQ(notes.Lines().RecordCount(), 2);
  ASSERT_EQ(notes.Lines().FieldByName(Q("F_CONSUMEID"))->AsString(), Q("MT-C1"));
  TClientDataSet& n = notes.Note();
  EXPECT_EQ(n.State(), dsInsert);
  EXPECT_EQ(n.FieldByName(Q("F_USERNAME"))->AsString(), LoginUserName);
  // Without a member nothing reaches the server.
  bool print = true;
  EXPECT_EQ(notes.Save(print), QString());
  EXPECT_FALSE(print);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CONSUMECASEHISTORY")), Q("0"));
  // Part of a name of three members offers the three.
  ASSERT_EQ(n.State(), dsInsert);
  EXPECT_EQ(notes.FindMember(Q("理疗张")), TConsumeCaseHistory::TMemberFind::Several);
  EXPECT_EQ(notes.ClientClone().RecordCount(), 3);
  EXPECT_EQ(notes.FindMember(Q("没有这个人")), TConsumeCaseHistory::TMemberFind::None);
  // The foot line takes the foot points of the plan where the note is empty.
  n.FieldByName(Q("F_COSTARPOINT"))->SetAsString(Q("已填"));
  EXPECT_EQ(notes.FindMember(Q("MT-H1")), TConsumeCaseHistory::TMemberFind::Found);
  EXPECT_EQ(n.FieldByName(Q("F_CLIENTID"))->AsString(), Q("MT-H1"));
  EXPECT_EQ(n.FieldByName(Q("F_MASTERPOINT"))->AsString(), QStringLiteral(u"涌泉"));
  EXPECT_EQ(n.FieldByName(Q("F_COSTARPOINT"))->AsString(), QStringLiteral(u"已填"));
  EXPECT_EQ(n.FieldByName(Q("F_HEALTHSOUPS"))->AsString(), QStringLiteral(u"红枣汤"));
  EXPECT_TRUE(n.FieldByName(Q("F_MERIDIAN"))->AsString().isEmpty());
  // Templates need right 94.
  notes.LoadTemplates();
  UserPopedom[93] = u'0';
  EXPECT_FALSE(notes.ApplyTemplate(QStringLiteral(u"失眠调理")));
  EXPECT_EQ(n.FieldByName(Q("F_MASTERPOINT"))->AsString(), QStringLiteral(u"涌泉"));
  UserPopedom[93] = u'6';
  ASSERT_TRUE(notes.ApplyTemplate(QStringLiteral(u"失眠调理")));
  EXPECT_EQ(n.FieldByName(Q("F_ADJUSTPOINT"))->AsString(), QStringLiteral(u"三阴交"));
  EXPECT_EQ(notes.Save(print), QString());
  EXPECT_TRUE(print);
  EXPECT_EQ(One(Q("SELECT F_CLIENTID || '/' || F_CONSUMEID || '/' || F_MASTERPOINT FROM T_CONSUMECASEHISTORY")),
            QStringLiteral(u"MT-H1/MT-C1/足三里"));
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_RECEIVE WHERE F_ID = 'MT-R1'")), Q("MT-H1"));
  // Back on the saved line, with its note loaded and the member's course.
  EXPECT_EQ(notes.Lines().FieldByName(Q("F_CLIENTID"))->AsString(), Q("MT-H1"));
  EXPECT_EQ(n.State(), dsEdit);
  EXPECT_EQ(notes.Course().RecordCount(), 1);
  EXPECT_EQ(notes.Course().FieldByName(Q("F_GOODNAME"))->AsString(), QStringLiteral(u"足疗"));
}

// The point sheet goes to the point printer, the default one when that is
// not installed, and the printer chosen before comes back.
TEST_F(CaseNotes, PointSheetOnThePointPrinterAndBack) {
  QTemporaryDir dir;
  SetWexoAppPath(dir.path());
  QDir(dir.path()).mkpath(Q("Report"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + QStringLiteral(u"/会员调理2.frf"), dir.filePath(QStringLiteral(u"Report/会员调理2.frf"))));
  TPrinterSelection::SetPrinterSource([] { return QStringList{Q("P1"), Q("理疗打印机"), Q("卡机")}; }, [] { return Q("P1"); });
  {
    TConsumeCaseHistoryForm form;
    form.SetCaseHistoryType({Q("F_ROOMID"), Q("MTROOM")});
    form.edtClientID->setText(Q("MT-H1"));
    form.MemberEntered();
    QStringList printers;
    form.PrintOutput = [&](TReport& aReport) {
      aReport.Prepare();
      printers << aReport.PrinterName;
    };
    for (const char* point : {"理疗打印机", "没装的打印机"}) {
      TIniFile(dir.filePath(Q("System.ini"))).WriteString(Q("Printer"), Q("Point"), Q(point));
      TPrinterSelection::SetPrinterIndex(2);
      EXPECT_TRUE(form.Print());  // the sheet of the first line's note
      EXPECT_EQ(TPrinterSelection::PrinterIndex(), 2);
    }
    EXPECT_EQ(printers, (QStringList{Q("理疗打印机"), Q("P1")}));
  }
  TPrinterSelection::SetPrinterSource({}, {});
  SetWexoAppPath(QString());
}

TEST_F(CaseNotes, WindowFitsTheDesignScreen) {
  TConsumeCaseHistoryForm form;
  form.SetCaseHistoryType({Q("F_ROOMID"), Q("MTROOM")});
  EXPECT_EQ(FitProblems(&form, false), QStringList());
}

}  // namespace
