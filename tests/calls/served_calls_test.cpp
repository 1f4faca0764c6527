// Every server method the workstation's code calls is one the application
// server carries out, or is named below with the reason it never is.
#include <gtest/gtest.h>

#include "appserver/rule_registry.h"
#include "signatures/method_signature.h"
#include "tests/calls/proxy_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct TAllowance {
  const char16_t* method;
  const char* reason;
};

// Called methods the server never carries out, and why.
constexpr const char* kMiddleware =
    "the shop middleware's local copy: this server is no middleware (TCheckOutRule.SeverIsMiddleWare answers "
    "false), so the bill editor returns at once without calling it (tests/reports/middleware_sync_test.cpp)";
const TAllowance kNeverServed[] = {
    {u"TCheckOutRule.CreateLocalBillLog", kMiddleware},
    {u"TCheckOutRule.LoadServerReceiveData", kMiddleware},
    {u"TCheckOutRule.LoadLocalReceiveData", kMiddleware},
    {u"TCheckOutRule.DelDataByLocalByTableByID", kMiddleware},
    {u"TCheckOutRule.GetDataForUpLoadByServerByTable", kMiddleware},
    {u"TCheckOutRule.SaveLocalBusinessData", kMiddleware},
};

QStringList Allowed() {
  QStringList out;
  for (const auto& a : kNeverServed) out << QString::fromUtf16(a.method);
  return out;
}

const TRuleRegistry& Server() {
  static const TRuleRegistry r = [] {
    TRuleRegistry x;
    RegisterAllRules(x);
    return x;
  }();
  return r;
}

bool Served(const QString& aName) {
  return Server().Find(aName.section(u'.', 0, 0), aName.section(u'.', 1)) != nullptr;
}

// The workstation's libraries and their calls, read once.
struct TWorkstation {
  QList<TModuleArchive> archives;
  TCalls calls;
};
const TWorkstation& Workstation() {
  static const TWorkstation w = [] {
    TWorkstation x;
    x.archives = ProgramArchives(QStringLiteral(WEXO_MODULE_GRAPH), QStringLiteral(WEXO_BINARY_ROOT), u"wexo"_s);
    // The program's own objects (its main and the module list) beside its modules' archives.
    for (const QString& file : QStringLiteral(WEXO_PROGRAM_OBJECTS).split(u'|'))
      x.archives.append({u"wexo"_s, u"src/app"_s, file});
    for (const auto& a : x.archives) AddProxyCalls(QStringLiteral(WEXO_NM), a, x.calls);
    return x;
  }();
  return w;
}

}  // namespace

TEST(ServedCalls, EveryServerMethodTheWorkstationCallsIsServed) {
  const TWorkstation& w = Workstation();
  // The scan reads the program's libraries: the login and the proxies' own
  // routines are among the calls it finds.
  ASSERT_TRUE(w.calls.count(u"TUserRule.Login"_s));
  ASSERT_TRUE(w.calls.count(u"TAutoIDRule.GetNewStringIDSByShop"_s));
  int served = 0;
  for (const auto& [name, modules] : w.calls) served += Served(name);
  std::printf("server methods called: %zu, served: %d, declared: %zu, served in all: %zu\n", w.calls.size(), served,
              Signatures::Count(), Server().Count());
  const QStringList unserved =
      UnservedCalls(w.calls, Served, Allowed(), QStringLiteral(WEXO_SOURCE_ROOT), w.archives);
  EXPECT_TRUE(unserved.isEmpty()) << unserved.size() << " called and not served:\n"
                                  << unserved.join(u'\n').toStdString();
}

TEST(ServedCalls, EachAllowanceIsCalledAndNotServed) {
  for (const auto& a : kNeverServed) {
    const QString name = QString::fromUtf16(a.method);
    EXPECT_TRUE(Workstation().calls.count(name)) << name.toStdString() << " is called no more";
    EXPECT_FALSE(Served(name)) << name.toStdString() << " is served now";
  }
}

TEST(ServedCalls, PlantedUnservedCallIsFound) {
  const TModuleArchive planted{u"wexo_planted_calls"_s, u"tests/calls/planted"_s,
                               QStringLiteral(WEXO_PLANTED_CALLS)};
  TCalls calls;
  AddProxyCalls(QStringLiteral(WEXO_NM), planted, calls);
  // A served call, an unserved one (which must stay one the server does not
  // carry out) and an allowed one.
  ASSERT_FALSE(Served(u"TSystemRule.GetMiddleWareList"_s));
  EXPECT_EQ(calls.size(), 3u);
  const QString source = QStringLiteral(WEXO_SOURCE_ROOT);
  EXPECT_EQ(UnservedCalls(calls, Served, Allowed(), source, {planted}),
            QStringList{u"TSystemRule.GetMiddleWareList  (modules: wexo_planted_calls; files: "
                        "tests/calls/planted/planted_calls.cpp)"_s});
  EXPECT_EQ(UnservedCalls(calls, Served, {}, source, {planted}).size(), 2);
}
