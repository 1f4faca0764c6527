// The goods records' text rules, table by table.
#include <gtest/gtest.h>

#include "goods/goods_texts.h"

namespace {

using namespace Goods;

// The stored form is a leading ";" and then, for each name, its length, a colon and the name
// itself. "2号厅" has three characters, so it becomes "3:2号厅" and the next name starts right behind
// it. Since no separator follows a name, only the length tells where it ends.
TEST(GoodsTextsTest, AreaTextsReadBackAndDisplay) {
  const struct {
    QStringList names;
    QString text, display;
  } cases[] = {
      {{}, QString(), QString()},
      {{QStringLiteral(u"浴场大厅"), QStringLiteral(u"浴场房间")}, QStringLiteral(u";4:浴场大厅4:浴场房间"), QStringLiteral(u"浴场大厅,浴场房间")},
      {{QStringLiteral(u"贵宾包厢")}, QStringLiteral(u";4:贵宾包厢"), QStringLiteral(u"贵宾包厢")},
      // Digits of a name are lost in the display only.
      {{QStringLiteral(u"2号厅"), QStringLiteral(u"大厅")}, QStringLiteral(u";3:2号厅2:大厅"), QStringLiteral(u"号厅,大厅")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaText(c.names), c.text);
    // Reads the expected text rather than the writer's result, so a fault shared by both
    // directions cannot hide itself.
    EXPECT_EQ(AreaNames(c.text), c.names) << c.text.toStdString();
    EXPECT_EQ(AreaDisplay(c.text), c.display) << c.text.toStdString();
  }
}

TEST(GoodsTextsTest, JobTitleMarksAreBitsAndNames) {
  const QStringList names{QStringLiteral(u"金牌"), QStringLiteral(u"银牌"), QStringLiteral(u"新人")};
  // Position i in the list sets bit i: true, false, true gives 1 + 4 = 5. Read back below, 5 picks
  // names 0 and 2, joined without a separator.
  EXPECT_EQ(HeadShipTraitBits({true, false, true}), 5);
  EXPECT_EQ(HeadShipFlagText(names, 5), QStringLiteral(u"金牌新人"));
  EXPECT_TRUE(HeadShipFlagText(names, 0).isNull());
  std::vector<bool> all(64, false);
  // Index 63 is the top bit of a 64-bit value, so the mask has to be built with a 64-bit shift; a
  // 32-bit one would not reach it.
  all[63] = true;
  EXPECT_TRUE(HasHeadShipTrait(HeadShipTraitBits(all), 63));
  EXPECT_FALSE(HasHeadShipTrait(HeadShipTraitBits(all), 62));
}

TEST(GoodsTextsTest, CompositionAmountsKeepTwoDecimals) {
  // The last three rows pin the rounding: 0.9999 becomes 1, 0.125 becomes 0.13 and 0.005 becomes
  // 0.01. Rounding halves to the even digit would give 0.12 and 0.
  const struct {
    const char *unitAmount, *rate, *amount;
  } cases[] = {{"1", "1", "1"}, {"2", "24", "48"}, {"3", "0.3333", "1"}, {"1", "0.125", "0.13"}, {"0.5", "0.01", "0.01"}};
  for (const auto& c : cases)
    EXPECT_EQ(CompositionAmount(Currency::parse(QString::fromLatin1(c.unitAmount)), Currency::parse(QString::fromLatin1(c.rate))),
              Currency::parse(QString::fromLatin1(c.amount)))
        << c.unitAmount << " x " << c.rate;
}

// Names holding ";" or a double quote come back whole.
TEST(GoodsTextsTest, TastesWithSeparatorsAndQuotesReadBack) {
  const QStringList names{QStringLiteral(u"少糖"), QStringLiteral(u"加冰;去柠檬"), QStringLiteral(u"\"特调\""),
                          QStringLiteral(u"热饮")};
  const QString text = TasteText(names);
  // A plain name stays bare. One with ";" is wrapped in quotes, and a quote inside a name is
  // doubled, so "特调" with its own quotes ends up with three on each side.
  EXPECT_EQ(text, QStringLiteral(u"少糖;\"加冰;去柠檬\";\"\"\"特调\"\"\";热饮"));
  EXPECT_EQ(TasteNames(text), names);
  EXPECT_EQ(TasteNames(QStringLiteral(u"热饮;少糖")), (QStringList{QStringLiteral(u"热饮"), QStringLiteral(u"少糖")}));
  // Empty text must give no names at all, where a bare split on ";" would give one empty name.
  EXPECT_TRUE(TasteNames(QString()).isEmpty());
  EXPECT_TRUE(TasteText({}).isEmpty());
}

TEST(GoodsTextsTest, TabFiltersAndDefaultListValues) {
  // The lists arrive already quoted and comma-separated, so they fit straight into an SQL "in
  // (...)". An empty list cannot, as "in ()" is not valid everywhere: Normal then leaves it out,
  // down to "1=1", while the other tabs compare F_ID with ''.
  const QString d = QStringLiteral("'A','B'"), s = QStringLiteral("'S'");
  const struct {
    TGoodsTab tab;
    QString d, s, filter;
  } goods[] = {
      {TGoodsTab::Normal, d, s, QStringLiteral("not F_ID in ('A','B','S')")},
      {TGoodsTab::Normal, QString(), s, QStringLiteral("not F_ID in ('S')")},
      {TGoodsTab::Normal, d, QString(), QStringLiteral("not F_ID in ('A','B')")},
      {TGoodsTab::Normal, QString(), QString(), QStringLiteral("1=1")},
      {TGoodsTab::Default, d, s, QStringLiteral("F_ID in ('A','B')")},
      {TGoodsTab::Default, QString(), s, QStringLiteral("F_ID = ''")},
      {TGoodsTab::Satisfaction, d, s, QStringLiteral("F_ID in ('S')")},
      {TGoodsTab::Satisfaction, d, QString(), QStringLiteral("F_ID = ''")},
  };
  for (const auto& c : goods) EXPECT_EQ(GoodsTabFilter(c.tab, c.d, c.s), c.filter);
  EXPECT_EQ(Type1TabFilter(TType1Tab::All, QStringLiteral("'T'"), QString()), QStringLiteral("not F_ID in ('T')"));
  EXPECT_EQ(Type1TabFilter(TType1Tab::DefaultSpice, QStringLiteral("'T'"), QString()), QStringLiteral("F_ID = ''"));
  // With both lists filled the tea tab uses the first one, 'T'; the spice tab above ignores it and
  // finds its own list empty.
  EXPECT_EQ(Type1TabFilter(TType1Tab::DefaultTea, QStringLiteral("'T'"), QStringLiteral("'P'")), QStringLiteral("F_ID in ('T')"));

  // Takes the quoted list but returns bare ids: 'A','B' plus C gives A,B,C. Removing the only id
  // leaves empty text.
  EXPECT_EQ(DefaultListValue(d, QStringLiteral("C"), true), QStringLiteral("A,B,C"));
  EXPECT_EQ(DefaultListValue(QString(), QStringLiteral("C"), true), QStringLiteral("C"));
  EXPECT_EQ(DefaultListValue(d, QStringLiteral("A"), false), QStringLiteral("B"));
  EXPECT_EQ(DefaultListValue(QStringLiteral("'A'"), QStringLiteral("A"), false), QString());
}

TEST(GoodsTextsTest, TheGoodsTypesNamesAreReserved) {
  EXPECT_TRUE(IsReservedType1Name(QStringLiteral(u"服务")));
  EXPECT_TRUE(IsReservedType1Name(QStringLiteral(u"产品")));
  // Only the whole name is reserved, so a longer name that starts with a reserved word is allowed.
  EXPECT_FALSE(IsReservedType1Name(QStringLiteral(u"服务项目")));
  EXPECT_EQ(ReservedType1NameText(QStringLiteral(u"产品")), QStringLiteral(u"[产品] 是系统关键字！请您换个名称。"));
}

}  // namespace
