// Whether the rows a server read answers hold what a delta sent: the
// delta's own kinds compared with the read's (money as money, moments to
// the millisecond), rows found by their key, and deltas that tell nothing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "serverlink/lost_answer.h"

namespace {

Variant Packet(const char* fields, const char* rows) {
  return Variant(QByteArray(R"({"format":"wexo-packet","version":1,"fields":[)") + fields + R"(],"rows":[)" + rows + "]}");
}

// The delta's fields: a key, money, a moment, a text and a field the table
// has not (the read leaves it out).
const char* SentFields = R"({"name":"F_ID","type":"string","size":20,"key":true},{"name":"F_AMOUNT","type":"bcd","precision":18,"scale":4},)"
                         R"({"name":"F_END","type":"datetime"},{"name":"F_NOTE","type":"string","size":20},)"
                         R"({"name":"F_GoodsName","type":"string","size":20})";
// The read's: money as a float, the same moment and text.
const char* HeldFields = R"({"name":"F_ID","type":"string","size":20},{"name":"F_AMOUNT","type":"float"},)"
                         R"({"name":"F_END","type":"datetime"},{"name":"F_NOTE","type":"string","size":20})";

TEST(LostAnswerHolds, ComparesTheSentRowsWithTheReadOnes) {
  const struct {
    const char *name, *sent, *held;
    bool holds;
  } cases[] = {
      {"changed money held", R"({"state":"modified","values":["L1","3",null,"x",null],"original":["L1","1",null,"x",null]})",
       R"(["L1",3.0,null,"x"])", true},
      {"changed money not held", R"({"state":"modified","values":["L1","3",null,"x",null],"original":["L1","1",null,"x",null]})",
       R"(["L1",1.0,null,"x"])", false},
      {"moment held", R"({"state":"modified","values":["L1","1","2024-05-01 11:00:00.250","x",null],"original":["L1","1",null,"x",null]})",
       R"(["L1",1.0,"2024-05-01 11:00:00.250","x"])", true},
      {"moment a quarter second off",
       R"({"state":"modified","values":["L1","1","2024-05-01 11:00:00.250","x",null],"original":["L1","1",null,"x",null]})",
       R"(["L1",1.0,"2024-05-01 11:00:00","x"])", false},
      {"text emptied, held as none", R"({"state":"modified","values":["L1","1",null,"",null],"original":["L1","1",null,"x",null]})",
       R"(["L1",1.0,null,null])", true},
      {"row gone", R"({"state":"modified","values":["L1","3",null,"x",null],"original":["L1","1",null,"x",null]})", "", false},
      {"only a field the table has not", R"({"state":"modified","values":["L1","1",null,"x","茶"],"original":["L1","1",null,"x","水"]})",
       R"(["L1",1.0,null,"x"])", false},
      {"deleted and gone", R"({"state":"deleted","original":["L1","1",null,"x",null]})", R"(["L2",1.0,null,"x"])", true},
      {"deleted but there", R"({"state":"deleted","original":["L1","1",null,"x",null]})", R"(["L1",1.0,null,"x"])", false},
      {"inserted and there", R"({"state":"inserted","values":["L3","1",null,"x",null]})", R"(["L3",1.0,null,"x"])", true},
      {"inserted but missing", R"({"state":"inserted","values":["L3","1",null,"x",null]})", R"(["L1",1.0,null,"x"])", false},
  };
  for (const auto& c : cases) {
    const Variant held = Packet(HeldFields, c.held);
    EXPECT_EQ(LostAnswer::Holds([&] { return held; }, Packet(SentFields, c.sent)), c.holds) << c.name;
  }
}

TEST(LostAnswerHolds, AServerThatCannotBeAskedHoldsNothing) {
  const Variant sent = Packet(SentFields, R"({"state":"deleted","original":["L1","1",null,"x",null]})");
  EXPECT_FALSE(LostAnswer::Holds([]() -> Variant { throw std::runtime_error("link down"); }, sent));
  EXPECT_FALSE(LostAnswer::Holds([] { return Packet(HeldFields, ""); }, Variant::Null()));
}

}  // namespace
