// Server methods through the real transport: the in-process server on a
// loopback port, TSQLConnection and TDBXCommand on the workstation side.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <atomic>
#include <thread>

#include "platform/data_packet.h"
#include "platform/dbx_error.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

namespace {

TAppServerFixture::Options TestOptions() {
  TAppServerFixture::Options o;
  o.registerRules = RegisterTestRules;
  return o;
}

class TransportTest : public ::testing::Test {
 protected:
  TAppServerFixture server{TestOptions()};
  std::unique_ptr<TSQLConnection> conn = server.Connect();
};

TEST_F(TransportTest, EveryShortTypeGoesInAndComesBack) {
  {
    auto c = MakeCommand(*conn, "TTestRule.EchoText");
    const QString text = QStringLiteral("岚舟 \"quoted\" \\ \n end ' OR 1=1 --");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(text);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetWideString(), text);
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Add");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(INT32_MAX - 1);
    c->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(1);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), INT32_MAX);
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Not");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetBoolean(false);
    c->ExecuteUpdate();
    EXPECT_TRUE(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetBoolean());
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Double");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsCurrency(Currency::parse("461168601842.7387"));
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->AsCurrency(), Currency::parse("922337203685.4774"));
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.NextDay");
    const TDateTime dt = TDateTime::EncodeDateTime(2024, 2, 28, 13, 45, 30, 123);
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsDateTime(dt);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->AsDateTime(),
              TDateTime::EncodeDateTime(2024, 2, 29, 13, 45, 30, 123));
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Half");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(7);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetDouble(), 3.5);
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.EchoPacket");
    const QByteArray packet = R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_ID","type":"string"}],"rows":[["1"]]})";
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(Variant(packet));
    c->ExecuteUpdate();
    const Variant back = c->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant();
    ASSERT_EQ(back.type(), TVarType::Bytes);
    EXPECT_EQ(TDataPacket::Parse(back.toBytes()).Rows.at(0).Values.at(0).toString(), QStringLiteral("1"));
  }
}

TEST_F(TransportTest, OutputsOfEveryKindAndNullPackets) {
  auto c = MakeCommand(*conn, "TTestRule.Outs");
  c->ExecuteUpdate();
  TDBXParameterList* p = c->Parameters();
  EXPECT_EQ(p->GetParameterByOrdinal(0)->Value()->GetInt32(), -7);
  EXPECT_TRUE(p->GetParameterByOrdinal(1)->Value()->GetBoolean());
  EXPECT_EQ(p->GetParameterByOrdinal(2)->Value()->AsCurrency(), Currency::parse("-12.3456"));
  EXPECT_EQ(p->GetParameterByOrdinal(3)->Value()->AsDateTime(), TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_TRUE(p->GetParameterByOrdinal(4)->Value()->AsVariant().isNull());

  auto e = MakeCommand(*conn, "TTestRule.EchoPacket");
  for (const Variant& in : {Variant::Null(), Variant()}) {
    e->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(in);
    e->ExecuteUpdate();
    EXPECT_TRUE(e->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant().isNull());
  }
  // A getter of another kind than the value's is refused.
  EXPECT_THROW(p->GetParameterByOrdinal(0)->Value()->GetWideString(), TDBXError);
}

TEST_F(TransportTest, OutAndVarParametersSitAtTheirDeclaredOrdinals) {
  auto save = MakeCommand(*conn, "TTestRule.Save");
  for (bool flag : {true, false}) {
    // A second call sets the inputs again and reuses the prepared command.
    save->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(Variant(QByteArray(
        R"({"format":"wexo-packet","version":1,"fields":[],"rows":[]})")));
    save->Parameters()->GetParameterByOrdinal(3)->Value()->SetBoolean(flag);
    save->ExecuteUpdate();
    EXPECT_EQ(save->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32(), 0);
    EXPECT_EQ(save->Parameters()->GetParameterByOrdinal(2)->Value()->GetWideString(),
              flag ? QStringLiteral("收款") : QStringLiteral("不收款"));
  }

  auto update = MakeCommand(*conn, "TTestRule.UpdateState");
  update->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString("000123");
  update->Parameters()->GetParameterByOrdinal(1)->Value()->SetWideString(QStringLiteral("空闲"));
  update->ExecuteUpdate();
  EXPECT_EQ(update->Parameters()->GetParameterByOrdinal(2)->Value()->GetWideString(), QStringLiteral("000123:空闲"));
  EXPECT_TRUE(update->Parameters()->GetParameterByOrdinal(3)->Value()->GetBoolean());

  auto upper = MakeCommand(*conn, "TTestRule.Upper");
  upper->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString("abc");
  upper->ExecuteUpdate();
  EXPECT_EQ(upper->Parameters()->GetParameterByOrdinal(0)->Value()->GetWideString(), QStringLiteral("ABC"));

  // A var string list: nil travels as null, a list comes back changed.
  auto list = MakeCommand(*conn, "TTestRule.AddItem");
  list->Parameters()->GetParameterByOrdinal(0)->Value()->SetJSONValue(QJsonValue::Null, TDBXKind::StringList);
  list->ExecuteUpdate();
  EXPECT_EQ(list->Parameters()->GetParameterByOrdinal(0)->Value()->GetJSONValue().toArray(), QJsonArray{"new"});
  list->Parameters()->GetParameterByOrdinal(0)->Value()->SetJSONValue(QJsonArray{"a"}, TDBXKind::StringList);
  list->ExecuteUpdate();
  EXPECT_EQ(list->Parameters()->GetParameterByOrdinal(0)->Value()->GetJSONValue().toArray(),
            (QJsonArray{"a", QStringLiteral("条目")}));
}

TEST_F(TransportTest, KeepAlivePingByParameterNames) {
  auto c = MakeCommand(*conn, "TConnectAliveRule.CheckSum");
  c->Parameters()->GetParameterByName("a")->Value()->SetInt32(1);
  c->Parameters()->GetParameterByName("b")->Value()->SetInt32(2);
  c->ExecuteUpdate();
  EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), 3);
  EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->ParameterDirection(), TDBXParameterDirection::ReturnValue);
  EXPECT_THROW(c->Parameters()->GetParameterByName("c"), TDBXError);
}

TEST_F(TransportTest, FailuresCarryTheServersText) {
  struct Case {
    const char* method;
    const char* text;
  };
  for (const Case& k : {Case{"TTestRule.Missing", "Server method TTestRule.Missing not found"},
                        Case{"TNoSuchRule.Save", "Server class TNoSuchRule not found"},
                        Case{"TTestRule.Fail", "库存不足: 测试错误"},
                        Case{"TTestRule.NotAPacket", "not a finite number"},
                        Case{"TTestRule.Add", "Parameter 0 (p0) of TTestRule.Add is missing"}}) {
    auto c = MakeCommand(*conn, k.method);
    try {
      c->ExecuteUpdate();
      ADD_FAILURE() << k.method << " did not fail";
    } catch (const TDBXError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(k.text))) << e.Message().toStdString();
      EXPECT_EQ(dynamic_cast<const TDBXNetworkError*>(&e), nullptr);
    }
  }
  // A wrong command type or text is refused before anything is sent.
  std::unique_ptr<TDBXCommand> c(conn->DBXConnection()->CreateCommand());
  c->CommandType = QStringLiteral("Dbx.SQL");
  c->Text = QStringLiteral("TTestRule.Add");
  EXPECT_THROW(c->Prepare(), TDBXError);
  c->CommandType = QString::fromUtf16(TDBXCommand::ServerMethodType);
  c->Text = QStringLiteral("select * from T_ITEM");
  EXPECT_THROW(c->Prepare(), TDBXError);
}

TEST_F(TransportTest, RefusedLoginAndUnreachableServer) {
  TSQLConnection bad;
  server.FillParams(bad.Params);
  bad.Params.SetValue("DSAuthenticationPassword", "wrong");
  try {
    bad.Open();
    FAIL() << "a wrong password was accepted";
  } catch (const TDBXError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Authentication manager rejected user credentials")));
  }
  EXPECT_FALSE(bad.Connected());
  EXPECT_EQ(bad.DBXConnection(), nullptr);

  TSQLConnection gone;
  server.FillParams(gone.Params);
  server.Stop();
  try {
    gone.Open();
    FAIL() << "connected to a stopped server";
  } catch (const TDBXNetworkError& e) {
    EXPECT_EQ(e.SocketError(), 10061);
    EXPECT_TRUE(e.Message().toUpper().contains("SOCKET ERROR # 10061"));
  }
}

TEST_F(TransportTest, ServerStoppedAndStartedUnderAConnectedClient) {
  auto c = MakeCommand(*conn, "TTestRule.Add");
  auto call = [&](int a) {
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(a);
    c->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(1);
    c->ExecuteUpdate();
    return c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32();
  };
  EXPECT_EQ(call(1), 2);
  server.Stop();
  EXPECT_THROW(call(2), TDBXNetworkError);
  server.Start();
  // The same connection and command carry on over a new socket.
  EXPECT_EQ(call(3), 4);
  EXPECT_TRUE(conn->Connected());
}

TEST_F(TransportTest, ThreadsCallOnTheirOwnConnections) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      try {
        auto own = server.Connect();
        auto c = MakeCommand(*own, "TTestRule.Add");
        for (int i = 0; i < 40; ++i) {
          c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(t * 1000);
          c->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(i);
          c->ExecuteUpdate();
          if (c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32() != t * 1000 + i) ++failures;
        }
      } catch (const std::exception&) {
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(ConnectionParamsTest, DriverParametersFromTheList) {
  TSQLConnection c;
  c.Params.Add("DriverName=DataSnap");
  c.Params.Add("port = 8080");
  c.Params.Add("CommunicationTimeout=1500");
  c.Params.SetValue("HostName", "10.0.0.5");
  c.Params.SetValue("User_Name", "u1");
  c.Params.SetValue("DSAuthenticationPassword", "p1");
  c.Params.SetValue("Port", "9090");
  const TDBXConnectionOptions o = c.Options();
  EXPECT_EQ(o.host, QStringLiteral("10.0.0.5"));
  EXPECT_EQ(o.port, 9090);
  EXPECT_EQ(o.user, QStringLiteral("u1"));
  EXPECT_EQ(o.password, QStringLiteral("p1"));
  EXPECT_EQ(o.communicationTimeoutMs, 1500);
  EXPECT_EQ(c.Params.Count(), 6);
  EXPECT_FALSE(c.Connected());
}

}  // namespace
