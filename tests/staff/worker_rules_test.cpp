// The staff records' server side: a worker and his contacts saved in one
// transaction, and the keys another worker must not hold.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_rule_client.h"
#include "staff_fixture.h"

using namespace Qt::StringLiterals;

class WorkerRulesTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void AWorkerAndContactsSaveTogetherAndKeepTheirKeys();
  struct TSave {
    int errors = 0;
    QString message;
  };
  // A new worker and (optionally) one contact, saved together.
  TSave NewWorker(const QString& archive, const QString& number, const QString& card, int att,
                  const QString& contact = QString()) {
    TClientDataSet w(u"cdsWorker"_s), c(u"cdsContactPerson"_s);
    w.SetData(TWorkerRuleClient().GetRemoteByID(u"<none>"_s));
    w.Append();
    for (auto [f, v] : {std::pair{"F_ARCHIVESID", archive}, std::pair{"F_ID", number}, std::pair{"F_NAME", u"新员工"_s},
                        std::pair{"F_SHOPID", u"001"_s}, std::pair{"F_STATE", u"正常"_s}})
      w.FieldByName(QString::fromLatin1(f))->SetAsString(v);
    if (!card.isEmpty()) w.FieldByName(u"F_CARDID"_s)->SetAsString(card);
    w.FieldByName(u"F_ATTID"_s)->SetAsInteger(att);
    w.Post();
    Variant contacts;
    if (!contact.isEmpty()) {
      c.SetData(TWorkerRuleClient().GetContactPersonByWorkerID(u"<none>"_s));
      c.Append();
      c.FieldByName(u"F_AUTOID"_s)->SetAsInteger(archive.mid(1).toInt());
      c.FieldByName(u"F_NAME"_s)->SetAsString(contact);
      c.FieldByName(u"F_WORKERID"_s)->SetAsString(number);  // the window names the worker number
      c.FieldByName(u"F_RELATIONTYPE"_s)->SetAsString(u"家人"_s);
      c.Post();
      contacts = c.Delta();
    }
    TSave r;
    TWorkerRuleClient().Save(w.Delta(), contacts, r.errors, r.message);
    return r;
  }
};

using WorkerRulesOnPostgres = ShopServerOnPostgres<WorkerRulesTest>;

void WorkerRulesTest::AWorkerAndContactsSaveTogetherAndKeepTheirKeys() {
  const TSave ok = NewWorker(u"A1"_s, u"101"_s, u"C1"_s, 7, u"张父"_s);
  ASSERT_EQ(ok.errors, 0) << ok.message.toStdString();
  EXPECT_EQ(Value("SELECT F_WORKERID FROM T_WORKERCONTACTPERSON"), u"A1"_s);

  // Each key another worker holds refuses the worker and his contacts.
  const struct {
    const char* number;
    const char* card;
    int att;
    const char* message;
  } refused[] = {
      {"101", "", 0, "工号:101已经被其他员工使用！"},
      {"102", "C1", 0, "卡号:C1已经被101号员工使用！"},
      {"102", "", 7, "【店号:001】内的【考勤号:7】已经存在！\r请重新输入"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.message);
    const TSave s = NewWorker(u"A2"_s, QString::fromLatin1(r.number), QString::fromLatin1(r.card), r.att, u"李母"_s);
    EXPECT_EQ(s.errors, 1);
    EXPECT_EQ(s.message, QString::fromUtf8(r.message));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER"), u"1"_s);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCONTACTPERSON"), u"1"_s);
  }
  // Attendance number 0 is no number; another shop may use 7.
  EXPECT_EQ(NewWorker(u"A2"_s, u"102"_s, QString(), 0).errors, 0);
  Sql("UPDATE T_WORKER SET F_SHOPID = '002' WHERE F_ARCHIVESID = 'A2'");
  Sql("UPDATE T_WORKER SET F_ATTID = 7 WHERE F_ARCHIVESID = 'A2'");

  // A renumbered worker keeps his contacts (by archives id).
  TClientDataSet w(u"cdsWorker"_s);
  w.SetData(TWorkerRuleClient().GetRemoteByID(u"A1"_s));
  w.Edit();
  w.FieldByName(u"F_ID"_s)->SetAsString(u"201"_s);
  w.Post();
  int errors = 0;
  QString message;
  TWorkerRuleClient().Save(w.Delta(), Variant(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  TClientDataSet c(u"cdsContactPerson"_s);
  c.SetData(TWorkerRuleClient().GetContactPersonByWorkerID(u"A1"_s));
  EXPECT_EQ(c.RecordCount(), 1);

  QString holder;
  EXPECT_TRUE(TWorkerRuleClient().CheckCardIdIsUsed(u"A2"_s, u"C1"_s, holder));
  EXPECT_EQ(holder, u"201"_s);
  EXPECT_FALSE(TWorkerRuleClient().CheckCardIdIsUsed(u"A1"_s, u"C1"_s, holder));
  TClientDataSet att(u"cdsAtt"_s);
  att.SetData(TWorkerRuleClient().GetWorkerByAttId(7, u"002"_s));
  EXPECT_EQ(att.RecordCount(), 1);

  EXPECT_TRUE(TWorkerRuleClient().DeleteByID(u"A1"_s, message));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCONTACTPERSON"), u"0"_s);
  EXPECT_FALSE(TWorkerRuleClient().DeleteByID(u"A1"_s, message));
  EXPECT_EQ(message, u"员工记录不存在!"_s);
}

TEST_F(WorkerRulesTest, AWorkerAndContactsSaveTogetherAndKeepTheirKeys) { AWorkerAndContactsSaveTogetherAndKeepTheirKeys(); }
TEST_F(WorkerRulesOnPostgres, AWorkerAndContactsSaveTogetherAndKeepTheirKeys) { AWorkerAndContactsSaveTogetherAndKeepTheirKeys(); }

// A stored worker's edit may not clear the name; a worker stored without
// one can still be edited otherwise.
TEST_F(WorkerRulesTest, AnEditMayNotClearTheName) {
  ASSERT_EQ(NewWorker(u"A1"_s, u"101"_s, QString(), 0).errors, 0);
  Sql("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_SHOPID, F_STATE) VALUES ('A9', '109', '001', '正常')");
  const auto edit = [](const QString& archive, const char* field, const QString& value) {
    TClientDataSet w(u"cdsWorker"_s);
    w.SetData(TWorkerRuleClient().GetRemoteByID(archive));
    w.Edit();
    w.FieldByName(QString::fromLatin1(field))->SetAsString(value);
    w.Post();
    TSave r;
    TWorkerRuleClient().Save(w.Delta(), Variant(), r.errors, r.message);
    return r;
  };
  TSave s = edit(u"A1"_s, "F_NAME", QString());
  EXPECT_EQ(s.message, u"员工姓名不能为空！"_s);
  EXPECT_EQ(Value("SELECT F_NAME FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"新员工"_s);
  s = edit(u"A9"_s, "F_TELEPHONE", u"138"_s);
  EXPECT_EQ(s.errors, 0) << s.message.toStdString();
}

// A worker given another job title takes his place in the rotation queue
// with him: behind the new title's last technician, without the old
// title's turns, his state kept; the old queue closes up. Where he already
// stands in the new queue, or the new title has no queue, the old row
// leaves the queue. A worker who goes to another shop, or leaves, leaves
// every queue of his old shop, which close up.
TEST_F(WorkerRulesTest, AnotherJobTitleMovesTheQueueRowAnotherShopTakesItOut) {
  Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX) VALUES ('H3', '高级技师', 1, 1, 3)");
  const auto queue = [] {
    return Value("SELECT GROUP_CONCAT(x, ' ') FROM (SELECT F_HEADSHIPID || ':' || F_WORKERID || '@' || F_CURRENTINDEX || '/' || "
                 "F_ORIGINALINDEX || '/' || F_NEXTINDEX || ' t' || F_TRUNTIMES || ' s' || F_WORKERSTATE AS x FROM T_WORKERQUEUE "
                 "ORDER BY F_HEADSHIPID, F_CURRENTINDEX, F_WORKERID)");
  };
  const char* const gone = "H1:A1@1/1/1 t0 s1 H1:A3@2/2/2 t0 s1 H3:B1@1/1/1 t0 s1 H3:B2@2/2/2 t0 s1";
  const struct {
    const char* title;      // the worker's new job title
    bool alreadyThere;      // he stands in the H3 queue already
    const char* shop;       // his new shop
    const char* state;      // his new state
    const char* after;
  } cases[] = {
      {"H3", false, "001", "正常", "H1:A1@1/1/1 t0 s1 H1:A3@2/2/2 t0 s1 H3:B1@1/1/1 t0 s1 H3:B2@2/2/2 t0 s1 H3:A2@3/3/3 t0 s2"},
      {"H2", false, "001", "正常", gone},
      {"H3", true, "001", "正常", "H1:A1@1/1/1 t0 s1 H1:A3@2/2/2 t0 s1 H3:A2@1/1/1 t0 s1 H3:B1@2/2/2 t0 s1 H3:B2@3/3/3 t0 s1"},
      {"H1", false, "001", "正常", "H1:A1@1/1/1 t0 s1 H1:A2@2/2/2 t3 s2 H1:A3@3/3/3 t0 s1 H3:B1@1/1/1 t0 s1 H3:B2@2/2/2 t0 s1"},
      {"H1", false, "002", "正常", gone},
      {"H3", true, "002", "正常", gone},
      {"H1", true, "001", "离职", gone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + (c.alreadyThere ? " already there " : " ") + c.shop + " " + c.state);
    for (const char* t : {"T_WORKER", "T_WORKERQUEUE"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Worker("A1", "1");
    Worker("A2", "2");
    Worker("A3", "3");
    const auto row = [](const char* id, const char* worker, const char* title, int place, int turns, int state) {
      Sql(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, "
                         "F_ORIGINALINDEX, F_NEXTINDEX, F_LASTINDEX, F_TRUNTIMES, F_LASTTURNTIME, F_WORKERSTATE, "
                         "F_QUEUESTATE, F_ISOVERTIME, F_ISWORK) VALUES ('%1', '001', '%2', '%3', %4, %4, %4, %4, %5, 1, %6, 2, 0, 0)")
              .arg(QLatin1String(id), QLatin1String(worker), QLatin1String(title))
              .arg(place)
              .arg(turns)
              .arg(state));
    };
    row("Q1", "A1", "H1", 1, 0, 1);
    row("Q2", "A2", "H1", 2, 3, 2);  // on a job, with turns
    row("Q3", "A3", "H1", 3, 0, 1);
    if (c.alreadyThere) row("Q4", "A2", "H3", 1, 0, 1);
    row("Q5", "B1", "H3", c.alreadyThere ? 2 : 1, 0, 1);
    row("Q6", "B2", "H3", c.alreadyThere ? 3 : 2, 0, 1);
    TClientDataSet w(u"cdsWorker"_s);
    w.SetData(TWorkerRuleClient().GetRemoteByID(u"A2"_s));
    w.Edit();
    w.FieldByName(u"F_HEADSHIPID"_s)->SetAsString(QString::fromLatin1(c.title));
    w.FieldByName(u"F_TELEPHONE"_s)->SetAsString(u"138"_s);
    w.FieldByName(u"F_SHOPID"_s)->SetAsString(QString::fromLatin1(c.shop));
    w.FieldByName(u"F_STATE"_s)->SetAsString(QString::fromUtf8(c.state));
    w.Post();
    TSave s;
    TWorkerRuleClient().Save(w.Delta(), Variant(), s.errors, s.message);
    ASSERT_EQ(s.errors, 0) << s.message.toStdString();
    EXPECT_EQ(queue().toStdString(), c.after);
  }
}
