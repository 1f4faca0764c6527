// The cashier window's rules without a window: filters, typed commands,
// edit checks, colours, add-clock times and the commands' enabled state.
#include <gtest/gtest.h>

#include "checkout/cash_form_rules.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

// Checks the cashier's rule functions without opening a window: each test hands them typed text or
// a small struct of facts and compares the filter, refusal, colour or flags that come back. The
// goods filters are tested twice, as exact text and by running them on an in-memory table whose
// surviving ids are collected. Rights are passed in as callbacks, so a test decides what the
// operator holds and whether a missing right is granted on request. Many cases sit in tables
// walked by a loop, where an empty refusal or a colour of -1 means the rule has nothing to say.
TClientDataSet* Goods(TClientDataSet& ds) {
  ds.AddField(QStringLiteral("F_ShowID"), ftString, 10);
  ds.AddField(QStringLiteral("F_Name"), ftString, 30);
  ds.AddField(QStringLiteral("F_NameABC"), ftString, 30);
  ds.AddField(QStringLiteral("F_GoodsType1Name"), ftString, 30);
  ds.CreateDataSet();
  const std::vector<std::vector<QString>> rows = {{"001", QStringLiteral(u"足浴"), "ZY", QStringLiteral(u"足浴")},
                                                  {"012", QStringLiteral(u"可乐"), "KL", QStringLiteral(u"饮料")},
                                                  {"013", QStringLiteral(u"O'Neil茶"), "ONC", QStringLiteral(u"茶水")},
                                                  {"014", QStringLiteral(u"abc"), "ABC", QStringLiteral(u"饮料")}};
  for (const auto& r : rows) ds.AppendRecord({Variant(r[0]), Variant(r[1]), Variant(r[2]), Variant(r[3])});
  return &ds;
}

// Switches filtering off while the text and options change and on again once both are set, then
// walks the visible rows. Ids come back in the order the rows were appended, so the expected lists
// must keep that order too.
QStringList Shown(TClientDataSet& ds, const QString& filter) {
  ds.SetFiltered(false);
  ds.SetFilter(filter);
  ds.SetFilterOptions(foCaseInsensitive);
  ds.SetFiltered(true);
  QStringList ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids << ds.FieldByName(QStringLiteral("F_ShowID"))->AsString();
  return ids;
}

}  // namespace

TEST(CashFormRules, GoodsFiltersQuoteTypedTextAndCombineClasses) {
  // With neither text nor classes the filter is a condition true for every row, not an empty
  // string.
  EXPECT_EQ(GoodsFilterText(QString(), QString()), QStringLiteral("1=1"));
  // Classes are joined with "or", and a quote inside a name is doubled: a'b becomes 'a''b'.
  EXPECT_EQ(GoodsTypeCondition({QStringLiteral(u"饮料"), QStringLiteral("a'b")}),
            QStringLiteral(u"F_GoodsType1Name='饮料' or F_GoodsType1Name='a''b'"));
  // The typed text is upper-cased for F_NameABC only, the other two fields get it as typed.
  EXPECT_EQ(GoodsFilterText(QStringLiteral("ab"), QString()),
            QStringLiteral("F_ShowID like '%ab%' or F_Name like '%ab%' or F_NameABC like '%AB%'"));
  // With both parts present each "or" chain needs its own brackets. "and" binds tighter than "or",
  // so without them a row matching by F_ShowID would pass whatever its class.
  EXPECT_EQ(GoodsFilterText(QStringLiteral("k"), QStringLiteral("F_GoodsType1Name='x'")),
            QStringLiteral("(F_ShowID like '%k%' or F_Name like '%k%' or F_NameABC like '%K%') and (F_GoodsType1Name='x')"));
  // The time goods filter has no 1=1 shortcut: empty text still yields the three like conditions,
  // with the pattern '%%'.
  EXPECT_EQ(TimeGoodsFilterText(QString()),
            QStringLiteral("F_GOODSID like '%%' or F_GOODSName like '%%' or F_GOODSABC like '%%'"));

  TClientDataSet ds;
  Goods(ds);
  // The case "01" with one class shows both parts at work: all four ids contain 01, and the class
  // leaves 012 and 014. An empty class list must add no restriction, or "kl" would not find 012.
  struct {
    QString typed;
    QStringList classes, expected;
  } cases[] = {
      {QStringLiteral("kl"), {}, {"012"}},                         // spell code, any case
      {QStringLiteral("ab"), {}, {"014"}},                         // name or spell code
      {QString(), {QStringLiteral(u"饮料")}, {"012", "014"}},      // classes alone
      {QStringLiteral("01"), {QStringLiteral(u"饮料")}, {"012", "014"}},
      // A quote in the typed text is part of the text, never of the filter.
      {QStringLiteral("O'Neil"), {}, {"013"}},
      {QStringLiteral("' or '1'='1"), {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(ds, GoodsFilterText(c.typed, GoodsTypeCondition(c.classes))), c.expected) << c.typed.toStdString();
}

TEST(CashFormRules, TypedCommands) {
  // A command is the whole text, so "44" is none although "4" is one. Letters match in either
  // case, and with the switch off even "4" is plain text.
  struct {
    const char* text;
    bool on;
    TGoodsCommand command;
  } cases[] = {{"a", true, TGoodsCommand::CheckOutOther}, {"A", true, TGoodsCommand::CheckOutOther},
               {"4", true, TGoodsCommand::CheckOut},      {"0", true, TGoodsCommand::Change},
               {"+", true, TGoodsCommand::Amount},        {"-", true, TGoodsCommand::Delete},
               {"/", true, TGoodsCommand::InputWorker},   {"4", false, TGoodsCommand::None},
               {"44", true, TGoodsCommand::None},         {"x", true, TGoodsCommand::None}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseGoodsCommand(QString::fromLatin1(c.text), c.on), c.command) << c.text;
  // Separates commands that act on a bill line from those that act on the bill.
  EXPECT_TRUE(IsLineCommand(TGoodsCommand::Price));
  EXPECT_FALSE(IsLineCommand(TGoodsCommand::CheckOut));
}

TEST(CashFormRules, EditChecksInOrder) {
  // Collects the number of each right that Grant is asked for, across all rights objects made
  // below.
  std::vector<int> asked;
  // Builds the two callbacks: Has looks in the held list, Grant notes the request and gives a
  // fixed answer. The list is captured by value because the parameter is gone once the lambda
  // returns; asked is captured by reference and must outlive the callbacks.
  auto rights = [&](std::vector<int> held, bool grant) {
    TEditRights r;
    r.Has = [held](int n) { return std::find(held.begin(), held.end(), n) != held.end(); };
    r.Grant = [&asked, grant](int n, const QString&, const QString&) {
      asked.push_back(n);
      return grant;
    };
    return r;
  };
  TLineEditFacts line;
  line.GoodsName = QStringLiteral(u"足浴");
  line.IsSaved = true;
  // The limit is inclusive: 10000 passes and 10000.0001 is refused. A negative amount passes at
  // once with right 295; without it Grant is asked, and its answer decides between acceptance and
  // refusal.
  struct {
    TLineEditFacts facts;
    Currency value;
    std::vector<int> held;
    bool grant;
    QString refusal;
  } amounts[] = {
      {line, Currency(2), {163}, false, QString()},
      {line, Currency(10000), {163}, false, QString()},
      {line, Currency::parse(QStringLiteral("10000.0001")), {163}, false, QStringLiteral(u"数量不能大于一万!")},
      {line, Currency(2), {}, false, QStringLiteral(u"您无权限修改消费项目的数量！")},
      {line, Currency(-1), {163}, false, QStringLiteral(u"您没有权限进行改负数量操作!")},
      {line, Currency(-1), {163}, true, QString()},
      {line, Currency(-1), {163, 295}, false, QString()},
  };
  for (const auto& c : amounts) EXPECT_EQ(CheckAmountEdit(c.facts, c.value, rights(c.held, c.grant)), c.refusal);
  // Only the two -1 cases without right 295 asked for a grant. A missing right 163 is refused
  // without asking. This must stay ahead of the checks below, which share the same list.
  EXPECT_EQ(asked, (std::vector<int>{295, 295}));
  TLineEditFacts prior = line;
  prior.IsPrior = true;
  // Right 163 and a willing Grant do not help once the line is in a prior checkout.
  EXPECT_EQ(CheckAmountEdit(prior, Currency(1), rights({163}, true)), QStringLiteral(u"【项目:足浴】已经预结！不能进行修改。"));
  EXPECT_EQ(CheckGoodsEdit(prior), QStringLiteral(u"【项目:足浴】已经预结！不能进行修改。"));
  TLineEditFacts online = line;
  online.IsOnlineDestine = true;
  EXPECT_EQ(CheckAmountEdit(online, Currency(1), rights({163}, true)), QStringLiteral(u"在线预约项目不能进行修改"));
  TLineEditFacts package = line;
  package.IsPackage = true;
  // Holding 295 does not open negative amounts for a package line.
  EXPECT_EQ(CheckAmountEdit(package, Currency(-1), rights({163, 295}, true)), QStringLiteral(u"套票项目不允许进行改负数量操作!"));

  TLineEditFacts timed = line;
  timed.IsTimedGoods = true;
  // The missing right for prices is final: Grant would say yes here and the edit is still refused.
  EXPECT_EQ(CheckPriceEdit(line, rights({}, true)), QStringLiteral(u"您无权限修改消费项目的单价！"));
  EXPECT_EQ(CheckPriceEdit(timed, rights({67}, true)), QStringLiteral(u"您不能修改计时消费项目单价！"));
  TLineEditFacts minimum = timed;
  // A timed line's price is closed even with right 67, except for a minimum line while
  // HandBrandIsLeast is 1.
  minimum.IsMinimumLine = true;
  minimum.HandBrandIsLeast = 1;
  EXPECT_EQ(CheckPriceEdit(minimum, rights({67}, true)), QString());
}

TEST(CashFormRules, BillGridColours) {
  TLineColourFacts plain;
  plain.ID = QStringLiteral("001-000123");
  struct {
    const char* what;
    std::function<void(TLineColourFacts&)> set;
    int background, text;
  } cases[] = {
      {"saved line", [](TLineColourFacts&) {}, -1, -1},
      {"new line", [](TLineColourFacts& l) { l.ID = QStringLiteral("-10000"); }, 0xC0DCC0, -1},
      {"never started free class",
       [](TLineColourFacts& l) {
         // The class is looked up inside a comma-separated list, here as its second entry.
         l.NotStartIsFreedGoodType = QStringLiteral("D11,D12");
         l.GoodsType1ID = QStringLiteral("D12");
       },
       0x0080FF, -1},
      {"started free class",
       [](TLineColourFacts& l) {
         l.NotStartIsFreedGoodType = QStringLiteral("D11");
         l.GoodsType1ID = QStringLiteral("D11");
         l.HasStart = true;
       },
       -1, -1},
      {"merge current", [](TLineColourFacts& l) { l.MergeShowing = l.OfCurrentReceive = true; }, 0xD78E61, -1},
      {"merge current ticket",
       [](TLineColourFacts& l) {
         // The ticket cell's colours win over the merge background that the case above expects for
         // the same line.
         l.MergeShowing = l.OfCurrentReceive = l.IsTicketColumn = true;
         l.TicketMoney = Currency(5);
       },
       0x0000FF, 0xFFFFFF},
      {"prior", [](TLineColourFacts& l) { l.IsPrior = true; }, 0x808080, -1},
      {"return", [](TLineColourFacts& l) { l.IsReturn = true; }, 0xE1E4FF, 0xFF0000},
      {"counted use return ticket",
       [](TLineColourFacts& l) {
         // Counted use suppresses both the return colours and the ticket colours, though each
         // would apply without IsTime.
         l.IsTime = l.IsReturn = l.IsTicketColumn = true;
         l.TicketMoney = Currency(5);
       },
       -1, -1},
      {"ticket rebate", [](TLineColourFacts& l) { l.IsTicketColumn = true; l.TicketRebate = Currency(90); }, 0x800080, 0xFFFFFF},
      {"ticket money", [](TLineColourFacts& l) { l.IsTicketColumn = true; l.TicketMoney = Currency(1); }, 0x0000FF, 0xFFFFFF},
      {"class not on card",
       [](TLineColourFacts& l) {
         l.CardTypeCanGoodsType = QStringLiteral("2");
         l.GoodsTypeName = QStringLiteral(u"服务项目");
       },
       0x00008B, -1},
      {"class on card",
       [](TLineColourFacts& l) {
         // Differs from the case above only by the 1 in the list, which is what lets this class
         // pass.
         l.CardTypeCanGoodsType = QStringLiteral("1,2");
         l.GoodsTypeName = QStringLiteral(u"服务项目");
       },
       -1, -1},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so flags set by one do not leak into the next.
    TLineColourFacts l = plain;
    c.set(l);
    const TCellColours got = LineCellColours(l);
    EXPECT_EQ(got.Background, c.background) << c.what;
    EXPECT_EQ(got.Text, c.text) << c.what;
  }
}

TEST(CashFormRules, CommandStateByBill) {
  auto all = [](int) { return true; };
  auto without = [](std::vector<int> missing) {
    return [missing](int n) { return std::find(missing.begin(), missing.end(), n) == missing.end(); };
  };
  // The flags are positional. In the bills below the second is set only for the new bill, the
  // third only for the checked-out one and the fourth only for the prior-checked-out one.
  TBillRightsFacts fresh{true, true, false, false, false};
  TCommandState s = CommandState(fresh, all);
  EXPECT_TRUE(s.Save && s.CheckOut && s.LineMenu && s.JoinCheckOut && !s.PriorPanel);
  // Right 34 governs the checkouts and leaves saving alone.
  s = CommandState(fresh, without({34}));
  EXPECT_TRUE(s.Save);
  EXPECT_FALSE(s.CheckOut || s.JoinCheckOut || s.Credit || s.CheckOutOther);
  // A saved bill may be saved with right 33 alone.
  TBillRightsFacts saved{true, false, false, false, false};
  s = CommandState(saved, without({4}));
  EXPECT_TRUE(s.Save && s.CheckOut);
  // A new bill, unlike a saved one, needs right 4, and without it can be neither saved nor checked
  // out.
  s = CommandState(fresh, without({4}));
  EXPECT_FALSE(s.Save || s.CheckOut);
  // A checked-out bill: only right 119 saves; nothing else is editable.
  TBillRightsFacts done{true, false, true, false, false};
  s = CommandState(done, without({119}));
  EXPECT_FALSE(s.Save || s.Goods || s.CheckOut || s.LineMenu || s.PriceEdit || s.AmountEdit || s.GoodsEdit || s.ReadCard);
  EXPECT_TRUE(CommandState(done, all).Save);
  // The bill grid follows right 33 alone, on a checked-out bill too.
  EXPECT_TRUE(CommandState(done, all).Grid);
  EXPECT_FALSE(CommandState(done, without({33})).Grid);
  // A prior-checked-out bill shows its notice and refuses the checkouts.
  TBillRightsFacts prior{true, false, false, true, false};
  s = CommandState(prior, all);
  // CheckoutByBank stays enabled although the other checkouts are off.
  EXPECT_TRUE(s.PriorPanel && s.Save && s.CheckoutByBank);
  EXPECT_FALSE(s.CheckOut || s.CheckOutByVIPCard || s.Credit || s.JoinCheckOut || s.MemberPanel || s.PrintCardBox);
}

TEST(CashFormRules, HangCaptionFromOpenHangRows) {
  TClientDataSet hang;
  hang.AddField(QStringLiteral("F_ISCANCELED"), ftInteger);
  hang.AddField(QStringLiteral("F_WORKER"), ftString, 20);
  hang.AddField(QStringLiteral("F_REASON"), ftString, 20);
  hang.CreateDataSet();
  hang.AppendRecord({Variant(1), Variant(QStringLiteral(u"张三")), Variant(QStringLiteral(u"等人"))});
  // The only row is cancelled, so there is no hang text, and the caption passed in comes back
  // unchanged.
  EXPECT_EQ(HangText(&hang), QString());
  EXPECT_EQ(HangCaption(QString(), QStringLiteral("x")), QStringLiteral("x"));
  hang.AppendRecord({Variant(0), Variant(QStringLiteral(u"李四")), Variant(QStringLiteral(u"外出"))});
  hang.AppendRecord({Variant(0), Variant(QStringLiteral(u"王五")), Variant(QStringLiteral(u"未付"))});
  // Open rows are appended in record order, each with its own leading bar; the cancelled first row
  // is skipped.
  EXPECT_EQ(HangText(&hang), QStringLiteral(u"|挂-李四-外出|挂-王五-未付"));
  // With hang text the caption is rebuilt from the fixed title, so the "x" passed in disappears.
  const QString hung = HangCaption(HangText(&hang), QStringLiteral("x"));
  EXPECT_EQ(hung, QStringLiteral(u"开单收银 双击项目或在项目上按回车键可增加消费项目  |挂-李四-外出|挂-王五-未付"));
  // The next bill without hang rows does not keep the earlier bill's text.
  EXPECT_EQ(HangCaption(QString(), hung), CashFormCaption);
}
