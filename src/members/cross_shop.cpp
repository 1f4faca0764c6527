/*
 * Builds two reports on members who recharge or spend outside their home shop: a detail by member
 * and day, and a settlement by shop. For the detail, LoadDetail fills three source datasets in
 * parallel and BuildDetail books their rows into plain vectors, sorts them by precomputed ranks
 * and writes them out as one packet. For the settlement, LoadTotals fetches grouped sums and
 * BuildSettlement spreads them over the shops involved. In both, an amount never booked stays
 * empty instead of zero. The remaining functions supply the default period, column sums and print
 * order.
 */
#include "members/cross_shop.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "members/record_edits.h"
#include "platform/client_data_set.h"
#include "platform/data_stamp.h"
#include "platform/field.h"
#include "platform/packet_codec.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/supplement_rule_client.h"

namespace {

QString ShopQ(const char16_t* a) { return QString::fromUtf16(a); }

const TField* Find(TClientDataSet& d, const char* aName) { return d.FindField(QLatin1String(aName)); }

// A text column as long as its source field, at least aLeast characters.
int SizeOf(TClientDataSet& aSource, const char* aField, int aLeast) {
  // A source field of 64 characters with a least size of 20 gives 64; one of 10, or a missing one,
  // gives 20.
  const TField* f = Find(aSource, aField);
  return f && f->Size() > aLeast ? f->Size() : aLeast;
}

// A packet's rows read by position, each column looked up once; texts,
// money and days straight from the stored cells where they are such.
class TRows {
 public:
  explicit TRows(TClientDataSet& aData) : FData(aData) {}
  // A closed dataset counts as no rows, so the loops over it simply do nothing.
  int Count() const { return FData.Active() ? FData.RecordCount() : 0; }
  // A missing column is -1, which the readers below turn into null, so callers need not test for
  // it.
  int Column(const char* aName) const {
    const TField* f = FData.FindField(QLatin1String(aName));
    return f ? f->Index() : -1;
  }
  Variant Value(int aRow, int aColumn) {
    return aColumn < 0 ? Variant::Null() : FData.ValueAt(aRow, aColumn);
  }
  // A stored text without a copy, valid while the rows stay as they are.
  QString Kept(int aRow, int aColumn) {
    // The returned string points into the stored cell. BuildDetail keeps such strings in its
    // members and uses them as hash keys, so the member dataset must not change until the detail
    // is written.
    if (stored(aRow, aColumn) && FCell.kind == packet_codec::Cell::Text)
      return QString::fromRawData(reinterpret_cast<const QChar*>(FCell.text), FCell.textLen);
    return Text(aRow, aColumn).toString();
  }
  // Valid until the next call or until the rows change.
  QStringView Text(int aRow, int aColumn) {
    if (stored(aRow, aColumn)) {
      if (FCell.kind == packet_codec::Cell::Text) return QStringView(FCell.text, FCell.textLen);
      if (FCell.kind == packet_codec::Cell::Null) return QStringView();
    }
    // The converted text is parked in FScratch because the returned view needs something that
    // outlives this call.
    FScratch = Value(aRow, aColumn).toString();
    return FScratch;
  }
  Currency Money(int aRow, int aColumn) {
    if (stored(aRow, aColumn)) {
      // The raw integer is taken over as it is, which avoids a trip through Variant for the usual
      // case.
      if (FCell.kind == packet_codec::Cell::Money) return Currency::fromRaw(FCell.i);
      if (FCell.kind == packet_codec::Cell::Null) return Currency();
    }
    return Value(aRow, aColumn).toCurrency(true);
  }
  QDate Day(int aRow, int aColumn) {
    // The column type is tested as well, because a Double cell may also hold an ordinary number.
    // The time of day is dropped by toQDate.
    if (stored(aRow, aColumn) && FCell.kind == packet_codec::Cell::Double &&
        IsDateType(FData.Fields(aColumn)->DataType()))
      return TDateTime(FCell.d).toQDate();
    return Value(aRow, aColumn).toDateTime().toQDate();
  }

 private:
  static bool IsDateType(TFieldType aType) {
    return aType == ftDate || aType == ftTime || aType == ftDateTime;
  }
  // False for a missing column or a cell that cannot be read directly; callers then fall back to
  // Value. Each call overwrites FCell, so its content has to be used before the next one.
  bool stored(int aRow, int aColumn) {
    return aColumn >= 0 && TDataSetAccess::CellAt(FData, aRow, aColumn, FCell);
  }
  TClientDataSet& FData;
  packet_codec::Cell FCell;
  QString FScratch;
};

struct TMember {
  QString Card, Name, Worker, ShopName;
  // Places of the shop name and the card number in the detail's order
  // (equal when they compare equal as the detail's fields hold them).
  uint32_t ShopRank = 0, CardRank = 0;
};

// One line of the detail; its money by column (empty when never booked)
// is the detail's row of cells at FirstCell.
struct TLine {
  QDate Day;
  uint32_t Member = 0;
  // An index, not a pointer, since the vector of cells may move while it grows.
  size_t FirstCell = 0;
  QString OtherInfo;
  // Links the lines of one member from newest to oldest; UINT32_MAX ends the chain.
  uint32_t Before = UINT32_MAX;  // the member's line made before this one
};

// An empty cell counts as zero and becomes filled, even by an amount of zero. That keeps booked
// zeros apart from cells nothing was booked to.
void Add(std::optional<Currency>& aCell, Currency aAmount) { aCell = aCell.value_or(Currency()) + aAmount; }

}  // namespace

namespace CrossShop {

// Opening hours may cross midnight. With 10:00 to 02:00, a call at 15:00 gives today 10:00 to
// tomorrow 02:00, and a call at 01:00 gives yesterday 10:00 to today 02:00, the business day still
// running. Hours such as 09:00 to 21:00 stay within today.
TRange DefaultRange(const QString& aStartTime, const QString& aEndTime, const QDateTime& aNow) {
  const QTime s = QTime::fromString(aStartTime.trimmed(), QStringLiteral("HH:mm:ss"));
  const QTime e = QTime::fromString(aEndTime.trimmed(), QStringLiteral("HH:mm:ss"));
  const QDate today = aNow.date();
  if (s < e) return {QDateTime(today, s), QDateTime(today, e)};
  const QDate base = aNow.time() > e ? today : today.addDays(-1);
  return {QDateTime(base, s), QDateTime(base.addDays(1), e)};
}

// A consumption of 300 less earnest 100, rebate 20, oddment 1 and ticket 30 leaves 149.
// BuildDetail makes the same calculation from the stored cells, so the two have to change
// together.
Currency Gatheringed(TClientDataSet& aCheckOut) {
  return RecordMoney(aCheckOut, "F_CONSUME") - RecordMoney(aCheckOut, "F_EARNEST") -
         RecordMoney(aCheckOut, "F_REBATEMONEY") - RecordMoney(aCheckOut, "F_ODDMENT") -
         RecordMoney(aCheckOut, "F_TICKET");
}

TDetailSources::TDetailSources()
    : Members(new TClientDataSet(QStringLiteral("cdsVClient"))),
      Supplements(new TClientDataSet(QStringLiteral("cdsVSupplement"))),
      CheckOuts(new TClientDataSet(QStringLiteral("cdsCheckOut"))) {}

// The object owns the three datasets, so they must not be deleted elsewhere or used after it is
// gone.
TDetailSources::~TDetailSources() {
  delete Members;
  delete Supplements;
  delete CheckOuts;
}

void LoadDetail(TDetailSources& aSources, const QString& aStart, const QString& aEnd, const QString& aShops) {
  // The three reads side by side, each on a pooled connection of its own
  // and loaded into its dataset there; this thread waits for all three
  // before it touches the datasets again, and the first failure is raised.
  const auto load = [](TClientDataSet* aInto, std::function<Variant()> aRead) {
    // The async policy starts each read on its own thread at once. The read functions refer to
    // aStart and aEnd by reference, so both must finish before LoadDetail returns.
    return std::async(std::launch::async, [aInto, aRead = std::move(aRead)] {
      aInto->Close();
      aInto->SetData(aRead());
    });
  };
  std::future<void> checkOuts = load(
      aSources.CheckOuts, [&] { return TCheckOutRuleClient().GetVIPCardByDate(aStart, aEnd, QString()); });
  std::future<void> supplements =
      load(aSources.Supplements, [&] { return TSupplementRuleClient().GetVByDate(aStart, aEnd, QString()); });
  // The member read runs on the calling thread. Its exception is held back so that the other two
  // reads are still waited for.
  std::exception_ptr failure;
  try {
    aSources.Members->Close();
    aSources.Members->SetData(TClientRuleClient().GetVByShopID(aShops));
  } catch (...) {
    failure = std::current_exception();
  }
  // get is called on both reads even after a failure, as it waits for the thread as well as
  // passing on its exception. If several fail, the member read's error comes first, then the
  // recharges', then the checkouts'.
  for (std::future<void>* read : {&supplements, &checkOuts}) {
    try {
      read->get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// In card mode every recharge and checkout gets its own line with four money columns, the
// salesperson and other information. Otherwise a member has one line a day, with a recharge and a
// consumption column for each shop, into which the amounts are summed. Records whose card number
// is not among the members are left out in both modes. The previous content and structure of
// aDetail are discarded.
void BuildDetail(TClientDataSet& aDetail, TClientDataSet& aShops, const TDetailSources& aSources,
                 bool aCardMode) {
  TClientDataSet& members = *aSources.Members;
  // Shop ids and names in the shop list's order, the last row of an id
  // naming it.
  QStringList shopIds, shopNames;
  TRows shops(aShops);
  for (int r = 0, id = shops.Column("F_ID"), name = shops.Column("F_NAME"); r < shops.Count(); ++r) {
    shopIds << shops.Text(r, id).toString();
    shopNames << shops.Text(r, name).toString();
    // When an id comes up again, its earlier entries take the newest name, so a search that stops
    // at the first match still finds the last name given.
    for (qsizetype i = 0; i + 1 < shopIds.size(); ++i)
      if (shopIds[i] == shopIds.back()) shopNames[i] = shopNames.back();
  }
  // The position returned also serves as the shop's money column outside card mode; -1 means that
  // the shop is not listed.
  const auto shopOf = [&](QStringView aId) -> qsizetype {
    for (qsizetype i = 0; i < shopIds.size(); ++i)
      if (shopIds[i] == aId) return i;
    return -1;
  };

  aDetail.Close();
  // The index names columns of the old structure, so it is removed before the fields are
  // redefined.
  aDetail.SetIndexFieldNames(QString());
  aDetail.FieldDefs().Clear();
  aDetail.FieldDefs().Add(ShopQ(u"日期"), ftDate);
  // Sized to their sources: shorter columns cut names and merged the lines
  // of card numbers that differ only after their tenth character.
  aDetail.FieldDefs().Add(ShopQ(u"卡号"), ftWideString, SizeOf(members, "F_ID", 20));
  aDetail.FieldDefs().Add(ShopQ(u"姓名"), ftWideString, SizeOf(members, "F_NAME", 50));
  aDetail.FieldDefs().Add(ShopQ(u"店名"), ftWideString, SizeOf(aShops, "F_NAME", 20));
  QStringList moneyColumns;
  if (aCardMode) {
    aDetail.FieldDefs().Add(ShopQ(u"销售人员"), ftWideString, 20);
    // The order fixes the cell positions used when booking: 0 recharge, 1 commission, 2
    // consumption, 3 discount.
    moneyColumns = {ShopQ(u"充值"), ShopQ(u"充值提成"), ShopQ(u"消费"), ShopQ(u"实际折扣")};
  } else {
    // All recharge columns come first, then all consumption columns. With three shops, the second
    // one has its recharges in column 1 and its consumption in column 4.
    for (const QString& name : shopNames) moneyColumns << ShopQ(u"充值|") + name;
    for (const QString& name : shopNames) moneyColumns << ShopQ(u"消费|") + name;
  }
  for (const QString& c : moneyColumns) aDetail.FieldDefs().Add(c, ftCurrency);
  if (aCardMode) aDetail.FieldDefs().Add(ShopQ(u"其它信息"), ftWideString, 200);
  aDetail.CreateDataSet();
  // The packet's field list is derived from the definitions just made, so names, types and order
  // agree with the dataset it is loaded into.
  std::vector<TPacketField> fields;
  for (int i = 0; i < aDetail.FieldDefs().Count(); ++i) {
    const TFieldDef& def = aDetail.FieldDefs()[i];
    TPacketField& f = fields.emplace_back();
    f.Name = def.Name;
    f.DataType = def.DataType;
    if (def.DataType == ftWideString) f.Size = def.Size;
  }
  // Positions 1 and 3 are the card number and the shop name; reordering the definitions above
  // would break this.
  const qsizetype cardSize = fields[1].Size, shopSize = fields[3].Size;
  const auto cut = [](QStringView aText, qsizetype aSize) { return aText.left(aSize); };

  // The members by card number, the last of a number winning.
  std::vector<TMember> byRow;
  // The keys are views of the card texts held in byRow, so byRow has to live as long as this map.
  QHash<QStringView, uint32_t> byCard;
  TRows m(members);
  byRow.reserve(size_t(m.Count()));
  byCard.reserve(size_t(m.Count()));
  for (int r = 0, id = m.Column("F_ID"), name = m.Column("F_NAME"), worker = m.Column("F_WORKERNAME"),
           shop = m.Column("F_SHOPID");
       r < m.Count(); ++r) {
    TMember& member = byRow.emplace_back();
    member.Card = m.Kept(r, id);
    member.Name = m.Kept(r, name);
    member.Worker = m.Kept(r, worker);
    // A member whose shop is not listed keeps an empty shop name and still appears in the detail.
    if (const qsizetype s = shopOf(m.Text(r, shop)); s >= 0) member.ShopName = shopNames[s];
    // insert replaces the row number of a card seen before, so bookings go to the last member row
    // of that number.
    byCard.insert(member.Card, uint32_t(r));
  }
  // The detail's order of the members' shop names and card numbers, as its
  // index compares the cut texts.
  {
    std::vector<uint32_t> order(byRow.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts the members by one text and gives equal texts the same number: B, A, B become 1, 0, 1.
    // The final sort can then compare integers instead of repeating text comparisons for every
    // line.
    const auto rank = [&](auto aText, auto aRank) {
      const auto before = [&](uint32_t a, uint32_t b) { return aText(a).compare(aText(b)) < 0; };
      // Rows that already arrive in order, as a list by card number may, need no sort.
      if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
      uint32_t at = 0;
      for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && aText(order[i - 1]).compare(aText(order[i])) != 0) ++at;
        aRank(order[i]) = at;
      }
    };
    // Ranked on the cut text, because two values that differ only beyond the field's size are
    // equal once stored.
    rank([&](uint32_t i) { return cut(byRow[i].Card, cardSize); },
         [&](uint32_t i) -> uint32_t& { return byRow[i].CardRank; });
    rank([&](uint32_t i) { return cut(byRow[i].ShopName, shopSize); },
         [&](uint32_t i) -> uint32_t& { return byRow[i].ShopRank; });
  }

  std::vector<TLine> lines;
  const size_t width = size_t(moneyColumns.size());
  // One flat array holds the money of all lines, width cells to each. With a width of 4, the third
  // line starts at cell 8.
  std::vector<std::optional<Currency>> cells;
  std::vector<uint32_t> lastLine(byRow.size(), UINT32_MAX);  // of each member
  const int shopCount = int(shopIds.size());
  // aColumn: the money column of the booking. Outside the card mode a
  // member's day has one line.
  const auto book = [&](const QDate& aDay, uint32_t aMember, int aColumn, Currency aAmount) -> TLine* {
    if (!aCardMode)
      for (uint32_t at = lastLine[aMember]; at != UINT32_MAX; at = lines[at].Before)
        if (lines[at].Day == aDay) {
          Add(cells[lines[at].FirstCell + size_t(aColumn)], aAmount);
          return nullptr;
        }
    // cells.size() is read before the array grows, so it is the index of the first cell this line
    // will own.
    lines.push_back({aDay, aMember, cells.size(), QString(), lastLine[aMember]});
    lastLine[aMember] = uint32_t(lines.size() - 1);
    cells.resize(cells.size() + width);
    cells[lines.back().FirstCell + size_t(aColumn)] = aAmount;
    return &lines.back();
  };
  const auto memberOf = [&](QStringView aCard) -> std::optional<uint32_t> {
    const auto at = byCard.constFind(aCard);
    if (at == byCard.constEnd()) return std::nullopt;
    return *at;
  };
  TRows recharges(*aSources.Supplements);
  TRows checkOuts(*aSources.CheckOuts);
  // A record makes at most one line, so this room is enough for all bookings without moving the
  // arrays.
  lines.reserve(size_t(recharges.Count()) + size_t(checkOuts.Count()));
  cells.reserve(lines.capacity() * width);
  const int rClient = recharges.Column("F_CLIENTID"), rShop = recharges.Column("F_SHOPID"),
            rAt = recharges.Column("F_DATETIME"), rMoney = recharges.Column("F_MONEY"),
            rDeduct = recharges.Column("F_DEDUCT");
  for (int r = 0; r < recharges.Count(); ++r) {
    const std::optional<uint32_t> member = memberOf(recharges.Text(r, rClient));
    if (!member) continue;
    int column = 0;
    if (!aCardMode) {
      column = int(shopOf(recharges.Text(r, rShop)));
      // Outside card mode a recharge at an unlisted shop has no column and is skipped; card mode
      // does not look at the shop.
      if (column < 0) continue;
    }
    TLine* line = book(recharges.Day(r, rAt), *member, column, recharges.Money(r, rMoney));
    // The commission can be set instead of added because card mode opens a new line for each
    // recharge.
    if (line && aCardMode) cells[line->FirstCell + 1] = recharges.Money(r, rDeduct);
  }
  const int cClient = checkOuts.Column("F_CLIENTID"), cShop = checkOuts.Column("F_SHOPID"),
            cAt = checkOuts.Column("F_DATETIME"), cRebate = checkOuts.Column("F_CLIENTREBATE"),
            cOther = checkOuts.Column("F_OTHERINFO");
  const int cConsume = checkOuts.Column("F_CONSUME");
  const int cLess[] = {checkOuts.Column("F_EARNEST"), checkOuts.Column("F_REBATEMONEY"),
                       checkOuts.Column("F_ODDMENT"), checkOuts.Column("F_TICKET")};
  for (int r = 0; r < checkOuts.Count(); ++r) {
    const std::optional<uint32_t> member = memberOf(checkOuts.Text(r, cClient));
    if (!member) continue;
    int column = 2;
    if (!aCardMode) {
      column = int(shopOf(checkOuts.Text(r, cShop)));
      if (column < 0) continue;
      // Moves past the recharge columns to the same shop's consumption column.
      column += shopCount;
    }
    Currency receivable = checkOuts.Money(r, cConsume);
    for (int less : cLess) receivable -= checkOuts.Money(r, less);
    TLine* line = book(checkOuts.Day(r, cAt), *member, column, receivable);
    if (line && aCardMode) {
      const Variant rebate = checkOuts.Value(r, cRebate);
      // A checkout without a rebate value shows 100; the field being empty is not the same as a
      // discount of zero.
      cells[line->FirstCell + 3] =
          rebate.isEmptyOrNull() ? Currency::fromInt64(100) : rebate.toCurrency(true);
      line->OtherInfo = checkOuts.Text(r, cOther).toString();
    }
  }

  // Written in the detail's order ("店名;日期;卡号", lines of one place in
  // the order made), so that the index finds them in order.
  struct TPlace {
    uint32_t Shop;
    int64_t Day;
    uint32_t Card, Line;
    // The line number as the last key makes the order complete. std::sort does not keep equal
    // elements in place, so without it lines with the same shop, day and card could change their
    // booking order.
    bool operator<(const TPlace& b) const {
      if (Shop != b.Shop) return Shop < b.Shop;
      if (Day != b.Day) return Day < b.Day;
      if (Card != b.Card) return Card < b.Card;
      return Line < b.Line;
    }
  };
  std::vector<TPlace> order;
  order.reserve(lines.size());
  for (uint32_t i = 0; i < lines.size(); ++i) {
    const TMember& member = byRow[lines[i].Member];
    order.push_back({member.ShopRank, lines[i].Day.toJulianDay(), member.CardRank, i});
  }
  std::sort(order.begin(), order.end());
  // The lines go into the detail as the cells of its fields, each text cut
  // to its field's size as a field takes it.
  aDetail.DisableControls();
  aDetail.SetDataCells([&](packet_codec::Sink& aSink) {
    aSink.Fields(fields);
    packet_codec::Cell cell;
    int column = 0;
    // Writes the cell and moves to the next column. The cells of a row must therefore be written
    // in exactly the order of the field list.
    const auto value = [&] { aSink.Value(column++, cell); };
    const auto text = [&](const QString& aText) {
      cell.kind = packet_codec::Cell::Text;
      cell.text = QStringView(aText).utf16();
      // Read before value() advances the column, so it is the size of the field being written.
      const qsizetype size = fields[size_t(column)].Size;
      cell.textLen = size > 0 ? std::min(aText.size(), size) : aText.size();
      value();
    };
    for (const TPlace& place : order) {
      const TLine& l = lines[place.Line];
      const TMember& member = byRow[l.Member];
      aSink.BeginValues(false);
      column = 0;
      cell.kind = packet_codec::Cell::Double;
      cell.d = TDateTime::fromQDate(l.Day).value();
      // A day of the years a packet holds is its whole day.
      const bool plainDay = l.Day.isValid() && l.Day.year() >= 1 && l.Day.year() <= 9999;
      // Days outside the years 1 to 9999 and invalid days go through the codec's own check; if it
      // refuses them, the build ends with an exception.
      if (!plainDay && !packet_codec::DateAsWritten(ftDate, &cell.d))
        throw EDataPacketError(QStringLiteral("date out of range"));
      value();
      text(member.Card);
      text(member.Name);
      text(member.ShopName);
      if (aCardMode) text(member.Worker);
      for (size_t c = 0; c < width; ++c) {
        const std::optional<Currency>& money = cells[l.FirstCell + c];
        // A cell nothing was booked to is written as null and so differs from a booked zero in the
        // detail.
        cell.kind = money ? packet_codec::Cell::Money : packet_codec::Cell::Null;
        cell.i = money ? money->raw() : 0;
        value();
      }
      if (aCardMode) text(l.OtherInfo);
      // Rows enter as unmodified, so the finished detail has no pending changes.
      aSink.EndRow(TPacketRowState::Unmodified);
    }
  });
  // Set after the rows are in, when they already stand in this order.
  aDetail.SetIndexFieldNames(DetailOrder);
  aDetail.First();
  aDetail.EnableControls();
}

// Card mode has four fixed columns. Otherwise the shop columns are recognised by their prefix, in
// field order, so the list follows whatever shops the detail was built with.
QStringList SumColumns(TClientDataSet& aDetail, bool aCardMode) {
  if (aCardMode) return {ShopQ(u"充值"), ShopQ(u"充值提成"), ShopQ(u"消费"), ShopQ(u"实际折扣")};
  QStringList columns;
  for (int i = 0; i < aDetail.FieldCount(); ++i) {
    const QString name = aDetail.Fields(i)->FieldName();
    if (name.startsWith(ShopQ(u"充值|")) || name.startsWith(ShopQ(u"消费|"))) columns << name;
  }
  return columns;
}

// Reads by row number, so the cursor of a detail on display does not move. Null cells are passed
// over, and a missing column or closed dataset sums to zero.
Currency ColumnSum(TClientDataSet& aDetail, const QString& aColumn) {
  Currency sum;
  const TField* f = aDetail.FindField(aColumn);
  if (!f || !aDetail.Active()) return sum;
  const int column = f->Index();
  for (int row = 0; row < aDetail.RecordCount(); ++row) {
    const Variant v = aDetail.ValueAt(row, column);
    if (!v.isEmptyOrNull()) sum += v.toCurrency(true);
  }
  return sum;
}

// The salesperson is tested first, so a template containing both words is ordered by shop and
// salesperson. With neither word the result is empty.
QString PrintOrder(const QString& aTemplate) {
  if (aTemplate.contains(ShopQ(u"销售人员"))) return ShopQ(u"店名;销售人员");
  if (aTemplate.contains(ShopQ(u"其它信息"))) return ShopQ(u"店名;其它信息");
  return QString();
}

// Expects totals grouped by the shop of the transaction and the member's home shop. Each pair of
// different shops is booked twice, as incoming where it happened and as abroad at the home shop,
// and the due columns are the balance of the two. Every listed shop gets a row, even without any
// movement.
void BuildSettlement(TClientDataSet& aSettlement, TClientDataSet& aShops, TClientDataSet& aRecharges,
                     TClientDataSet& aConsumes) {
  // The order matches names and the settlement's money columns. A new entry needs its name at the
  // same place, and Count has to stay last because it sizes the arrays.
  enum {
    Home,
    Incoming,
    Abroad,
    RechargeDue,
    HomeUse,
    HomeActual,
    AbroadUse,
    AbroadActual,
    IncomingUse,
    IncomingActual,
    UseDue,
    ActualDue,
    Count
  };
  static const char16_t* const names[Count] = {
      u"本店充值", u"外来充值",     u"在外充值", u"应退充值金额", u"本店消费",     u"本店实际消费",
      u"在外消费", u"在外实际消费", u"外来消费", u"外来实际消费", u"应退消费金额", u"应退实际消费金额"};
  struct TShopRow {
    QString Id, Name;
    std::optional<Currency> Money[Count];
  };
  std::vector<TShopRow> rows;
  std::map<QString, size_t> rowOf;
  for (aShops.First(); !aShops.Eof(); aShops.Next()) {
    // emplace keeps the first entry, so if an id is listed twice the amounts go to its first row.
    rowOf.emplace(RecordText(aShops, "F_ID"), rows.size());
    rows.push_back({RecordText(aShops, "F_ID"), RecordText(aShops, "F_NAME"), {}});
  }
  aShops.First();
  // An unlisted shop gives null and its side of the booking is dropped, while the other shop's
  // side is still booked. The pointers hold because no rows are added after this point.
  const auto row = [&](const QString& aShop) -> TShopRow* {
    const auto at = rowOf.find(aShop);
    return at == rowOf.end() ? nullptr : &rows[at->second];
  };
  for (aRecharges.First(); !aRecharges.Eof(); aRecharges.Next()) {
    const QString here = RecordText(aRecharges, "F_SHOPID"), own = RecordText(aRecharges, "F_ClientSHOPID");
    const Currency money = RecordMoney(aRecharges, "F_MONEY");
    // If members of shop A recharge 500 at shop B, B gets 500 incoming and A gets 500 abroad.
    // Amounts are added because a shop can deal with several others.
    if (here != own) {
      if (TShopRow* r = row(here)) Add(r->Money[Incoming], money);
      if (TShopRow* r = row(own)) Add(r->Money[Abroad], money);
    } else if (TShopRow* r = row(here)) {
      // Set, not added: grouped totals hold one row for a shop with itself.
      r->Money[Home] = money;
    }
  }
  for (aConsumes.First(); !aConsumes.Eof(); aConsumes.Next()) {
    const QString here = RecordText(aConsumes, "F_SHOPID"), own = RecordText(aConsumes, "F_ClientSHOPID");
    const Currency use = RecordMoney(aConsumes, "F_Gatheringed"),
                   actual = RecordMoney(aConsumes, "F_Gatheringed1");
    if (here != own) {
      // The comma joins both additions into one statement, so the second also depends on the shop
      // being found.
      if (TShopRow* r = row(here)) Add(r->Money[IncomingUse], use), Add(r->Money[IncomingActual], actual);
      if (TShopRow* r = row(own)) Add(r->Money[AbroadUse], use), Add(r->Money[AbroadActual], actual);
    } else if (TShopRow* r = row(here)) {
      r->Money[HomeUse] = use;
      r->Money[HomeActual] = actual;
    }
  }
  aSettlement.Close();
  aSettlement.FieldDefs().Clear();
  aSettlement.FieldDefs().Add(ShopQ(u"店号"), ftWideString, 10);
  aSettlement.FieldDefs().Add(ShopQ(u"店名"), ftWideString, 20);
  for (const char16_t* name : names) aSettlement.FieldDefs().Add(QString::fromUtf16(name), ftCurrency);
  aSettlement.CreateDataSet();
  for (TShopRow& r : rows) {
    const auto zero = [&r](int i) { return r.Money[i].value_or(Currency()); };
    // The signs run in opposite directions. Recharges of 500 by members of A at B give A 500 and B
    // -500, while consumption of 300 by the same members at B gives B 300 and A -300.
    r.Money[RechargeDue] = zero(Abroad) - zero(Incoming);
    r.Money[UseDue] = zero(IncomingUse) - zero(AbroadUse);
    r.Money[ActualDue] = zero(IncomingActual) - zero(AbroadActual);
    std::vector<Variant> values{Variant(r.Id), Variant(r.Name)};
    // Amounts never booked stay null, whereas the three due columns were set above and show zero
    // when nothing is owed.
    for (const std::optional<Currency>& m : r.Money) values.push_back(m ? Variant(*m) : Variant::Null());
    aSettlement.AppendRecord(values);
  }
  // The settlement is a finished report, so its appended rows must not remain as pending inserts.
  aSettlement.MergeChangeLog();
  aSettlement.First();
}

// Fetches the two inputs of BuildSettlement one after the other on the calling thread. Both get
// the same period, passed on unchanged.
void LoadTotals(TClientDataSet& aRecharges, TClientDataSet& aConsumes, const QString& aStart,
                const QString& aEnd) {
  aRecharges.Close();
  aRecharges.SetData(TSupplementRuleClient().GetGroupByShopIDByDate(aStart, aEnd));
  aConsumes.Close();
  aConsumes.SetData(TCheckOutRuleClient().GetGroupByShopIDByDate(aStart, aEnd));
}

}  // namespace CrossShop
