// The query records and their query strings.
#include <gtest/gtest.h>

#include "tests/online/qstring_print.h"

#include "foundation/app_info.h"
#include "online/clients_query.h"

namespace {

// Checks how query records become query strings and how a JSON page reply becomes a record. The
// BuildQuery overloads fill a ClientsQuery, which GetInquiryStr renders as plain text and
// EncodedInquiryStr renders percent-encoded. Some overloads put the global CurrentShopID into the
// text, so the fixture pins it to 009 for each test and restores the former value afterwards.
class ClientsQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = CurrentShopID;
    CurrentShopID = QStringLiteral("009");
  }
  void TearDown() override { CurrentShopID = FSaved; }
  QString FSaved;
};


TEST_F(ClientsQueryTest, TheSevenFormsRenderEveryPropertyInOrder) {
  struct TCase {
    const char* name;
    ClientsQuery query;
    const char* text;
  };
  // Each case spells out the whole string because properties a call leaves unset still appear:
  // texts empty, flags False, numbers 0. In case 1 the arguments 1, 50, true, false come out as
  // page=1, size=50, ifSeeAll=True and ifStopped=False. Cases 6 and 7 expect an empty
  // currentShopId although the global holds 009.
  const std::vector<TCase> cases = {
      {"1", ClientsQuery::BuildQuery(QStringList{"001", "002"}, 1, 50, true, false),
       "?state=&ifSeeAll=True&currentShopId=009&shopIds=001,002&clientId=&startDate=&endDate=&userId=&typeString="
       "&ifStopped=False&page=1&sortExpression=&sortDirection=&size=50"},
      {"2", ClientsQuery::BuildQuery(QStringList{}, false, true),
       "?state=&ifSeeAll=False&currentShopId=009&shopIds=&clientId=&startDate=&endDate=&userId=&typeString="
       "&ifStopped=True&page=0&sortExpression=&sortDirection=&size=0"},
      {"3", ClientsQuery::BuildQuery(QStringLiteral("C1"), TWexoList{"001"}, "2024-03-01", "2024-03-31", true, true),
       "?state=&ifSeeAll=True&currentShopId=009&shopIds=001&clientId=C1&startDate=2024-03-01&endDate=2024-03-31"
       "&userId=&typeString=&ifStopped=True&page=0&sortExpression=&sortDirection=&size=0"},
      {"4", ClientsQuery::BuildQuery(QStringList{"001"}, QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("2024-03-02")),
       "?state=&ifSeeAll=False&currentShopId=009&shopIds=001&clientId=&startDate=2024-03-01 08:00:00"
       "&endDate=2024-03-02&userId=&typeString=&ifStopped=False&page=0&sortExpression=&sortDirection=&size=0"},
      {"5", ClientsQuery::BuildQuery(QStringList{"001"}, "a", "b", "C2", false, true),
       "?state=&ifSeeAll=False&currentShopId=009&shopIds=001&clientId=C2&startDate=a&endDate=b&userId=&typeString="
       "&ifStopped=True&page=0&sortExpression=&sortDirection=&size=0"},
      {"6", ClientsQuery::BuildQuery(QStringList{"001"}, "a", "b", QStringLiteral("admin")),
       "?state=&ifSeeAll=False&currentShopId=&shopIds=001&clientId=&startDate=a&endDate=b&userId=admin&typeString="
       "&ifStopped=False&page=0&sortExpression=&sortDirection=&size=0"},
      {"7", ClientsQuery::BuildQuery(QStringList{"001"}, "a", "b", QStringLiteral("C3"), QStringLiteral(u"欠款")),
       "?state=&ifSeeAll=False&currentShopId=&shopIds=001&clientId=C3&startDate=a&endDate=b&userId="
       "&typeString=欠款&ifStopped=False&page=0&sortExpression=&sortDirection=&size=0"},
  };
  for (const TCase& c : cases) {
    // All cases share one EXPECT, so the trace is what names the failing case.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.query.GetInquiryStr(), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(TWexoList({"a", "b", "c"}).ToStringA(), "a,b,c");
  EXPECT_EQ(TWexoList().ToStringA(), "");
}

TEST_F(ClientsQueryTest, TheSentFormEncodesEachValueAlone) {
  ClientsQuery q = ClientsQuery::BuildQuery(QStringList{"001"}, "2024-03-01 08:00", "b&size=9", "a/b?c", false,
                                            false);
  const QString sent = q.EncodedInquiryStr();
  // The pattern includes the & on both sides, which shows that separators stay raw while the space
  // and colon inside the value are encoded.
  EXPECT_TRUE(sent.contains("&startDate=2024-03-01%2008%3A00&"));
  // Left raw, the end date b&size=9 would read as a second size pair. Encoded, it stays one value,
  // and the string still closes with the record's own size=0.
  EXPECT_TRUE(sent.contains("&endDate=b%26size%3D9&"));
  EXPECT_TRUE(sent.contains("&clientId=a%2Fb%3Fc&"));
  EXPECT_TRUE(sent.endsWith("&size=0"));
}

TEST_F(ClientsQueryTest, APageRecordTakesItsPairsAndRows) {
  const auto reply = TJsonValue::Parse(
      R"({"content":[{"id":"1"},{"id":"2"}],"totalElements":12,"totalPages":6,"last":false,"number":2,)"
      R"("size":2,"sort":"id","numberOfElements":2,"first":false})");
  const PageableDTO page = PageableDTO::FromJson(*reply);
  EXPECT_EQ(page.constent.Count(), 2);
  EXPECT_EQ(page.totalElements, 12);
  EXPECT_EQ(page.totalPages, 6);
  EXPECT_FALSE(page.last);
  EXPECT_EQ(page.number, 2);
  EXPECT_EQ(page.sort, "id");
  EXPECT_EQ(page.numberOfElements, 2);
  // An object without keys is accepted: the row list is empty and the total is 0.
  const PageableDTO empty = PageableDTO::FromJson(TJsonValue::MakeObject());
  EXPECT_EQ(empty.constent.Count(), 0);
  EXPECT_EQ(empty.totalElements, 0);
}

}  // namespace
