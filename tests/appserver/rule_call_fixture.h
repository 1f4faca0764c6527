// A suite of the real rules on a fresh database of each kind, called as a
// workstation calls them, with the server's clock at `now`.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "appserver/rules/server_now.h"
#include "platform/client_data_set.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

class TRuleCallTest : public ::testing::TestWithParam<TSqlDialect::Kind> {
 protected:
  explicit TRuleCallTest(TDateTime aNow) : now(aNow) {}

  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.kind = GetParam();
    return o;
  }()};
  std::unique_ptr<TSQLConnection> conn = server.Connect();
  TDateTime now;

  void SetUp() override {
    SetServerNow([this] { return now; });
  }
  void TearDown() override { SetServerNow(nullptr); }

  static TDBXValue* Value(TDBXCommand& c, int i) { return c.Parameters()->GetParameterByOrdinal(i)->Value(); }
  // Inputs are texts or Booleans.
  std::unique_ptr<TDBXCommand> Run(const QString& method, std::initializer_list<Variant> in) {
    auto cmd = MakeCommand(*conn, method);
    int i = 0;
    for (const Variant& v : in) {
      TDBXValue* p = Value(*cmd, i++);
      if (v.type() == TVarType::Boolean)
        p->SetBoolean(v.toBool());
      else
        p->SetWideString(v.toString());
    }
    cmd->ExecuteUpdate();
    return cmd;
  }
  QString Text(const QString& method, std::initializer_list<Variant> in) {
    auto cmd = Run(method, in);
    return Value(*cmd, int(in.size()))->GetWideString();
  }
  bool Bool(const QString& method, std::initializer_list<Variant> in) {
    auto cmd = Run(method, in);
    return Value(*cmd, int(in.size()))->GetBoolean();
  }
  std::unique_ptr<TClientDataSet> Rows(const QString& method, std::initializer_list<Variant> in) {
    auto cmd = Run(method, in);
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(Value(*cmd, int(in.size()))->AsVariant());
    return ds;
  }
  // A query's rows on the server's database: a row's values joined by '|',
  // the rows by aRowSeparator.
  QString SqlRows(const QString& sql, char16_t aRowSeparator) {
    QSqlQuery q = server.Database().Prepare(sql);
    TDatabase::Exec(q);
    QStringList out;
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
      out << row.join(u'|');
    }
    return out.join(aRowSeparator);
  }
};
