// The generated server side of a signature file: the fixture's rules are
// defined here as out-of-class members of the generated class and called
// through the real transport; the method left undefined never reaches the
// registry. The real rules are registered the same way.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

#include "appserver/app_server.h"
#include "platform/client_data_set.h"
#include "platform/dbx_error.h"
#include "srv/fixture_rule.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

// Goes into Options::registerRules, so the server under test starts with the fixture's rules in
// its registry. The five rule methods defined below run on the server side of that transport, and
// the tests call them by class and method name over a connection.
void RegisterServerRules_fixture_rule(TRuleRegistry& r);

QString srv::TSiggenFixtureRule::Echo(const QString& aText, int aInt, bool aFlag, Currency aMoney,
                                      TDateTime aWhen, double aReal, const Variant& aPacket) {
  // Joins all seven inputs into one string, so that a single comparison in the test checks each of
  // them. The chained arg() calls fill the lowest-numbered marker left, so aText must not itself
  // hold a marker such as %1.
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
      .arg(aText)
      .arg(aInt)
      .arg(aFlag ? 1 : 0)
      .arg(aMoney.toString())
      .arg(aWhen.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")))
      .arg(aReal)
      .arg(aPacket.isNull() ? QStringLiteral("null") : aPacket.toString());
}

bool srv::TSiggenFixtureRule::Outs(QString& oText, int& vInt, Currency& oMoney, TDateTime& oWhen,
                                   Variant& oPacket) {
  oText = QStringLiteral("出");
  // The one parameter read before it is written: 21 sent by the test must come back as 42, which
  // fails if the input is lost or the output is not returned.
  vInt *= 2;
  // A negative amount in the fourth decimal place, which any rounding to fewer decimals would turn
  // into zero.
  oMoney = Currency::parse(QStringLiteral("-0.0001"));
  oWhen = TDateTime::EncodeDateTime(2026, 12, 31, 23, 59, 59, 0);
  oPacket = Variant::Null();
  return true;
}

// Replaces the list it was handed and appends a row to the dataset.
int srv::TSiggenFixtureRule::Objects(QStringList*& aList, TClientDataSet*& aData) {
  // A null list gives -1, which keeps it apart from the 0 of an empty one. The size is taken
  // before the list is replaced.
  const int n = aList ? int(aList->size()) : -1;
  // The rule swaps the pointer and deletes neither list. The swap also happens for a null input,
  // so the list comes back non-null even then.
  aList = new QStringList{QStringLiteral("新")};
  // The dataset is changed in place, so a null one stays null on the way back.
  if (aData) {
    aData->Append();
    aData->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("加"));
    aData->Post();
  }
  return n;
}

// Throws a plain std::runtime_error, so the test sees how an ordinary C++ exception in a rule
// becomes a TDBXError at the client.
void srv::TSiggenFixtureRule::Fail(const QString& aText) { throw std::runtime_error(aText.toStdString()); }

QString srv::TSiggenFixturePartRule::Part(const QString& aText, int& oLength) {
  // QString counts UTF-16 units: the two characters the test sends give 2, not their six UTF-8
  // bytes.
  oLength = int(aText.size());
  return aText + QStringLiteral("|part");
}

namespace {

// The connection is declared after the server and so is destroyed before it; swapping the members
// would leave a connection open to a server already gone.
class GeneratedRulesTest : public ::testing::Test {
 protected:
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.registerRules = RegisterServerRules_fixture_rule;
    return o;
  }()};
  std::unique_ptr<TSQLConnection> conn = server.Connect();
};

TEST_F(GeneratedRulesTest, DefinedMethodsAreRegisteredWithTheirDeclaredParameters) {
  const TRuleMethod* outs =
      server.Server().Registry().Find(QStringLiteral("TSiggenFixtureRule"), QStringLiteral("Outs"));
  ASSERT_NE(outs, nullptr);
  // The return value is not among the five parameters but in outs->result, although a command
  // reads it at the next ordinal, here 5.
  ASSERT_EQ(outs->params.size(), 5u);
  EXPECT_EQ(outs->params[0].name, QStringLiteral("oText"));
  EXPECT_EQ(outs->params[0].mode, TRuleParamMode::Out);
  EXPECT_EQ(outs->params[1].mode, TRuleParamMode::Var);
  EXPECT_EQ(outs->params[2].kind, TDBXKind::Money);
  EXPECT_EQ(outs->result, TDBXKind::Bool);
  // Declared but defined by no rule: not registered, so the endpoint
  // refuses it rather than answering.
  EXPECT_EQ(server.Server().Registry().Find(QStringLiteral("TSiggenFixtureRule"), QStringLiteral("Missing")),
            nullptr);
  // Making the command stands outside EXPECT_THROW, so the refusal must come from executing it.
  auto missing = MakeCommand(*conn, "TSiggenFixtureRule.Missing");
  EXPECT_THROW(missing->ExecuteUpdate(), TDBXError);
  // A real declared method that no rule defines yet answers as such.
  auto destine = MakeCommand(*conn, "TDestineRule.GetAll");
  // Caught by hand rather than with EXPECT_THROW, because the message is checked too; ADD_FAILURE
  // covers the path on which nothing is thrown.
  try {
    destine->ExecuteUpdate();
    ADD_FAILURE() << "TDestineRule.GetAll answered";
  } catch (const TDBXError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("is not implemented"))) << e.Message().toStdString();
  }
}

TEST_F(GeneratedRulesTest, InputsOfEveryKindReachTheRule) {
  // Ordinals count from 0 in the order of declaration, and the result follows the last parameter:
  // seven inputs put it at ordinal 7.
  auto c = MakeCommand(*conn, "TSiggenFixtureRule.Echo");
  TDBXParameterList* p = c->Parameters();
  p->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("岚舟"));
  p->GetParameterByOrdinal(1)->Value()->SetInt32(-5);
  p->GetParameterByOrdinal(2)->Value()->SetBoolean(true);
  p->GetParameterByOrdinal(3)->Value()->SetAsCurrency(Currency::parse(QStringLiteral("12.3456")));
  p->GetParameterByOrdinal(4)->Value()->SetAsDateTime(TDateTime::EncodeDateTime(2024, 2, 29, 8, 30, 0, 0));
  p->GetParameterByOrdinal(5)->Value()->SetDouble(0.5);
  p->GetParameterByOrdinal(6)->Value()->SetAsVariant(Variant::Null());
  c->ExecuteUpdate();
  EXPECT_EQ(p->GetParameterByOrdinal(7)->Value()->GetWideString(),
            QStringLiteral("岚舟|-5|1|12.3456|2024-02-29 08:30:00|0.5|null"));
}

TEST_F(GeneratedRulesTest, OutAndVarValuesAndTheResultComeBack) {
  auto c = MakeCommand(*conn, "TSiggenFixtureRule.Outs");
  TDBXParameterList* p = c->Parameters();
  // Ordinal 1 is the Var parameter and the one value set here; the other four are Out and are sent
  // without a value.
  p->GetParameterByOrdinal(1)->Value()->SetInt32(21);
  c->ExecuteUpdate();
  EXPECT_EQ(p->GetParameterByOrdinal(0)->Value()->GetWideString(), QStringLiteral("出"));
  EXPECT_EQ(p->GetParameterByOrdinal(1)->Value()->GetInt32(), 42);
  EXPECT_EQ(p->GetParameterByOrdinal(2)->Value()->AsCurrency(), Currency::parse(QStringLiteral("-0.0001")));
  EXPECT_EQ(p->GetParameterByOrdinal(3)->Value()->AsDateTime(),
            TDateTime::EncodeDateTime(2026, 12, 31, 23, 59, 59, 0));
  EXPECT_TRUE(p->GetParameterByOrdinal(4)->Value()->AsVariant().isNull());
  EXPECT_TRUE(p->GetParameterByOrdinal(5)->Value()->GetBoolean());
}

TEST_F(GeneratedRulesTest, ObjectParametersTravelBothWaysAndAreFreed) {
  TClientDataSet ds;
  ds.AddField(QStringLiteral("F_NAME"), ftString, 20);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("原"));
  ds.Post();
  // A data packet is JSON in bytes, so it is parsed into an object to travel as a parameter; the
  // returned object is turned back into bytes for SetDataPacket below.
  const QJsonObject packet = QJsonDocument::fromJson(ds.Data().toBytes()).object();

  auto c = MakeCommand(*conn, "TSiggenFixtureRule.Objects");
  TDBXParameterList* p = c->Parameters();
  p->GetParameterByOrdinal(0)->Value()->SetJSONValue(QJsonArray{"a", "b"}, TDBXKind::StringList);
  p->GetParameterByOrdinal(1)->Value()->SetJSONValue(packet, TDBXKind::DataSet);
  c->ExecuteUpdate();
  EXPECT_EQ(p->GetParameterByOrdinal(0)->Value()->GetJSONValue().toArray(), QJsonArray{QStringLiteral("新")});
  // The rule's result: the two items "a" and "b" counted before the list was replaced.
  EXPECT_EQ(p->GetParameterByOrdinal(2)->Value()->GetInt32(), 2);
  TClientDataSet back;
  back.SetDataPacket(QJsonDocument(p->GetParameterByOrdinal(1)->Value()->GetJSONValue().toObject()).toJson());
  // The row posted above plus the one the rule appended.
  EXPECT_EQ(back.RecordCount(), 2);

  // Nil objects travel as null.
  p->GetParameterByOrdinal(0)->Value()->SetJSONValue(QJsonValue::Null, TDBXKind::StringList);
  p->GetParameterByOrdinal(1)->Value()->SetJSONValue(QJsonValue::Null, TDBXKind::DataSet);
  // Runs the same command again, so its earlier outputs must not leak into the second call.
  c->ExecuteUpdate();
  EXPECT_EQ(p->GetParameterByOrdinal(2)->Value()->GetInt32(), -1);
  EXPECT_TRUE(p->GetParameterByOrdinal(1)->Value()->GetJSONValue().isNull());
}

// A method of a "served by" class is served under the class of its file.
TEST_F(GeneratedRulesTest, AMethodOfAServingClassIsCalledByItsClassName) {
  const TRuleMethod* part =
      server.Server().Registry().Find(QStringLiteral("TSiggenFixtureRule"), QStringLiteral("Part"));
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->params.size(), 2u);
  EXPECT_EQ(part->params[1].mode, TRuleParamMode::Out);
  // The C++ class name is unknown to the registry, so a call has to name TSiggenFixtureRule.
  EXPECT_FALSE(server.Server().Registry().HasClass(QStringLiteral("TSiggenFixturePartRule")));
  auto c = MakeCommand(*conn, "TSiggenFixtureRule.Part");
  c->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("岚舟"));
  c->ExecuteUpdate();
  EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32(), 2);
  EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->Value()->GetWideString(), QStringLiteral("岚舟|part"));
}

TEST_F(GeneratedRulesTest, ARuleFailureCarriesItsText) {
  auto c = MakeCommand(*conn, "TSiggenFixtureRule.Fail");
  // Text outside ASCII, so the check also covers its encoding on the way from the exception to the
  // client's message.
  c->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("库存不足"));
  try {
    c->ExecuteUpdate();
    ADD_FAILURE() << "Fail answered";
  } catch (const TDBXError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("库存不足"))) << e.Message().toStdString();
  }
}

}  // namespace
