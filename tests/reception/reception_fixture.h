// Reception tests against the in-process server with the demo shop: the
// shared lists filled by the base-data download, the operator's rights and
// parameters kept and put back, the database read and changed directly,
// and the callbacks the server sends to the workstations counted.
#pragma once
#include <gtest/gtest.h>

#include <QJsonObject>
#include <chrono>

#include "appserver/after_answer.h"
#include "appserver/app_server.h"
#include "appserver/callback_hub.h"
#include "checkout/bill_session.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "tests/roomboard/board_fixture.h"

// The F_ID (or another field) of every row of a packet.
inline QStringList PacketIds(const Variant& packet, const QString& field = QStringLiteral("F_ID")) {
  TClientDataSet ds;
  if (!packet.isEmptyOrNull()) ds.SetData(packet);
  QStringList ids;
  if (!ds.Active()) return ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids << ds.FieldByName(field)->AsString();
  return ids;
}

// A new bill on a room or tag, as a workstation's delta.
inline Variant NewBillDelta(const QString& id, const QString& room, const QString& tag, const QString& password = QString()) {
  TClientDataSet ds;
  ds.SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  ds.Append();
  ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
  ds.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
  if (!room.isEmpty()) ds.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(room);
  if (!tag.isEmpty()) ds.FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(tag);
  ds.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  ds.FieldByName(QStringLiteral("F_USERID"))->SetAsString(QStringLiteral("管理员"));
  ds.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(2);
  if (!password.isEmpty()) {
    ds.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(QStringLiteral("M001"));
    ds.FieldByName(QStringLiteral("F_PASSWORD"))->SetAsString(password);
  }
  ds.Post();
  return ds.Delta();
}

// One line per goods id, each with one technician (archive id) when given.
struct TTestLine {
  QString id, goods, worker;
};
inline Variant LinesDelta(const QString& bill, const std::vector<TTestLine>& lines) {
  TClientDataSet ds;
  ds.SetData(TConsumeRuleClient().GetByReceiveID(QStringLiteral("-1")));
  for (const TTestLine& l : lines) {
    ds.Append();
    ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(l.id);
    ds.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
    ds.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(l.goods);
    ds.FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(50));
    ds.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(TDateTime::Now());
    ds.FieldByName(QStringLiteral("F_USERID"))->SetAsString(QStringLiteral("管理员"));
    ds.Post();
  }
  return ds.Delta();
}
inline Variant WorkersDelta(const QString& bill, const std::vector<TTestLine>& lines, const QString& headship = QStringLiteral("D1")) {
  TClientDataSet ds;
  ds.SetData(TConsumeRuleClient().GetConsumeWorkerByRecieveIDS(QStringLiteral("'-1'")));
  for (const TTestLine& l : lines) {
    if (l.worker.isEmpty()) continue;
    ds.Append();
    ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(l.id + QStringLiteral("-W"));
    ds.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(l.id);
    ds.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
    if (!headship.isEmpty()) ds.FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(headship);
    ds.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(l.worker);
    // The goods' commission row of the job title, as the technician entry sets it.
    TClientDataSet* details = CdsDSSM ? CdsDSSM->cdsVGoodsDeductDetailIsSale() : nullptr;
    if (details && details->Active()) {
      const Variant row = details->Lookup(QStringLiteral("F_GOODSID;F_HEADSHIPID"), std::vector<Variant>{Variant(l.goods), Variant(headship)},
                                          QStringLiteral("F_AUTOID"));
      if (!row.isEmptyOrNull()) ds.FieldByName(QStringLiteral("F_GOODSDEDUCTAUTOID"))->SetAsString(row.toString());
    }
    ds.Post();
  }
  return ds.Delta();
}
// A bill with its lines and technicians saved in one call, as the
// cashier saves it; the error count and message.
inline std::pair<int, QString> OpenTestBill(const QString& bill, const QString& room, const QString& tag,
                                            const std::vector<TTestLine>& lines, const QString& headship = QStringLiteral("D1")) {
  const Variant all = BuildSaveAllPacketOfDeltas({{QStringLiteral("T_RECEIVE"), NewBillDelta(bill, room, tag)},
                                                  {QStringLiteral("T_CONSUME"), LinesDelta(bill, lines)},
                                                  {QStringLiteral("T_CONSUMEWORKER"), WorkersDelta(bill, lines, headship)}});
  int errors = 0;
  QString message;
  TConsumeRuleClient().Save(all, errors, message, true);
  return {errors, message};
}

// The board's fixture (demo shop, shared lists, kept values) with the
// callbacks the server sends counted.
class TReceptionTest : public TBoardTest {
 protected:
  TBillSession FBill;  // the open bill the engines and windows work on

  TBillSession& Session() { return FBill; }
  void SetUp() override {
    TBoardTest::SetUp();
    FSecret = Hub().Register(Channel(), QStringLiteral("reception-test"), QStringLiteral("cb")).secret;
  }
  void TearDown() override {
    Hub().Unregister(Channel(), QStringLiteral("reception-test"), QStringLiteral("cb"), FSecret);
    TBoardTest::TearDown();
  }

  static TDatabase& Db() { return FFixture->Server().Database(); }
  static TCallbackHub& Hub() { return FFixture->Server().Server().Hub(); }
  static QString Channel() { return QStringLiteral("LZDLAChannel"); }
  // The "1" callbacks the server sent since the last call, once the work
  // the calls left for after their answers (where a save sends it) is done.
  int RoomCallbacks() {
    WaitForWorkAfterAnswers(std::chrono::seconds(30));
    const TCallbackHub::TPollResult r =
        Hub().Poll(Channel(), QStringLiteral("reception-test"), FSecret, std::chrono::milliseconds(0));
    int n = 0;
    for (const QJsonValue& m : r.messages)
      if (m.toObject().value(QStringLiteral("arg")).toString() == u"1") ++n;
    return n;
  }
  // The room's state and cleaning text on the board the server gives every
  // workstation ("<none>" for an unknown room).
  static QString BoardState(const QString& room) {
    int guests = 0;
    TClientDataSet ds;
    ds.SetData(TRoomRuleClient().GetVByShopIDForRoomState(CurrentShopID, QString(), QString(), guests));
    return ds.Locate(QStringLiteral("F_ID"), Variant(room))
               ? ds.FieldByName(QStringLiteral("F_State"))->AsString() + u'|' +
                     ds.FieldByName(QStringLiteral("F_DEPURATESTR"))->AsString()
               : QStringLiteral("<none>");
  }
  // A shop parameter changed for the test (and loaded again).
  void SetShopParameter(const QString& id, const QString& value) {
    Db().Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = ? WHERE F_ID = ? AND F_SHOPID = '001'"),
              {value, id});
    if (One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_ID = '%1' AND F_SHOPID = '001'").arg(id)) == u"0")
      Db().Exec(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES (?, '001', ?)"),
                {id, value});
    LoadShopParameter(CurrentShopID);
  }

 private:
  QString FSecret;
};
