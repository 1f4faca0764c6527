/*
 * Builds a complete in-memory bill for checkout tests, with no server behind the datasets.
 * Construction swaps the process-wide modules, parameters and login values for fresh ones, gives
 * the datasets empty tables and stops the clock at a fixed time; destruction puts the globals
 * back. A test then seeds rows through the builder methods, goods and receptions before the lines
 * that refer to them, runs Recalc, and reads the results with the lookup methods at the end. The
 * builders and the lookups share the bill's datasets, including their cursors and filters, so a
 * lookup can move the row another piece of code was standing on.
 */
#include "tests/checkout/bill_fixture.h"

#include <stdexcept>

#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

// Amounts are written as decimal text, so a test value such as "0.1" does not pass through a
// double on its way to Currency.
Currency Money(const char* text) { return Currency::parse(QString::fromUtf8(text)); }
// Expects date and time in one string, in the form the fixture itself uses: "2024-05-01 12:00:00".
TDateTime At(const char* text) { return TDateTime::StrToDateTime(QString::fromUtf8(text)); }

namespace {

// One column of a test table. The name is a plain literal, so the tables below can be written as
// brace lists; Define turns it into a QString.
struct TFixtureCol {
  const char* Name;
  TFieldType Type;
};

// One-letter aliases keep the tables below compact. S does a second job: Define compares against
// it to decide which columns need a width.
constexpr TFieldType S = ftWideString, I = ftInteger, M = ftCurrency, D = ftDateTime;

// The line layout of the cashier window.
const std::vector<TFixtureCol> ConsumeColumns = {
    {"F_ID", S},           {"F_RECEIVEID", S},       {"F_GOODSID", S},          {"F_PRICE", M},
    {"F_OLDPRICE", M},     {"F_AMOUNT", M},          {"F_REBATE", M},           {"F_CLIENTREBATE", M},
    {"F_GATHERINGSUM", M}, {"F_RECEIVABLESUM", M},   {"F_OLDSUM", M},           {"F_TICKETMONEY", M},
    {"F_COST", M},         {"F_ISPRESENT", I},       {"F_STARTDATETIME", D},    {"F_ENDDATETIME", D},
    {"F_ENTERDATETIME", D}, {"F_ISPRIOR", I},        {"F_USERID", S},           {"F_STATE", S},
    {"F_ISTOGO", I},       {"F_ISTIME", I},          {"F_ISADDCLOCK", I},       {"F_ISROOMCOST", I},
    {"F_TIMEMEMBERID", S}, {"F_CANREBATE", I},       {"F_ISSTORAGE", I},        {"F_REMARK", S},
    {"F_TURNREMARK", S},   {"F_BACKCONSUMEID", S},   {"F_MINISTERID", S},       {"F_GOODSPLUSPARENTID", S},
    {"F_WORKERDEDUCT", S}, {"F_HEADSHIPLEVEL", I},   {"F_ISONLINEDESTINE", I},  {"F_DESTINEPRICE", M},
    {"F_DESTINEGOODSID", S}, {"F_ISPROMOTION", I},   {"F_CLIENTGOODSREBATE", M}, {"F_PROMOTIONREBATE", M},
    {"F_TICKETREBATE", M}, {"F_CHECKOUTREBATE", M},  {"F_DELAY", I},            {"F_TRANSMITGROUP", S},
    {"F_PACKETID", S},     {"F_PACKETPREFERENTIAL", M}, {"F_GoodsName", S},     {"F_GoodsTypeName", S},
    {"F_GoodsType1Name", S}, {"F_NOTSTARTISFREEAMOUNT", I}, {"F_MINISTERGOODSID", S}, {"F_SATISFYCOMSUMEWORKERID", S},
    {"F_GOODSTYPE1ID", S},
};

// F_AMOUNT is an integer here but a currency in the consume lines, so the same column name does
// not imply the same type across tables.
const std::vector<TFixtureCol> ReceiveColumns = {
    {"F_ID", S}, {"F_SHOPID", S}, {"F_ROOMID", S}, {"F_CLIENTID", S}, {"F_DATETIME", D}, {"F_FEMALEAMOUNT", I},
    {"F_HANDBRANDID", S}, {"F_HANDBRANDSHOWID", S}, {"F_ContinuousId", S}, {"F_PRIORCHECKOUTID", S}, {"F_ROOMSHOWID", S},
    {"F_CHECKOUTID", S},  {"F_AMOUNT", I},    {"F_MALEAMOUNT", I},  {"F_PersonAmount", I},    {"F_REMARK", S},
};

// CheckOut fills six of these columns; the others start without a value.
const std::vector<TFixtureCol> CheckOutColumns = {
    {"F_ID", S},       {"F_DATETIME", D},   {"F_TYPE", S},        {"F_REBATE", M},      {"F_TICKET", M},
    {"F_CLIENTID", S}, {"F_CLIENTREBATE", M}, {"F_LastDATE", D},  {"F_CONSUME", M},     {"F_REBATEMONEY", M},
    {"F_RECEIVEID", S}, {"F_ROOMID", S},    {"F_HANDBRANDID", S}, {"F_EARNEST", M},     {"F_GATHERING", M},
    {"F_ODDMENT", M},  {"F_INTEGRAL", M},   {"F_INTRODUCERID", S}, {"F_INTRODUCERINTEGRAL", M},
    {"F_GATHERINGSUM", M}, {"F_USERID", S}, {"F_SHOPID", S}, {"F_ISDATAUPLOAD", I}, {"F_REMARK", S},
};

// Member fills this table. F_LASTDATE is left without a value there, and F_FIRSTDATE is set only
// when the test gives one.
const std::vector<TFixtureCol> ClientColumns = {
    {"F_ID", S},          {"F_NAME", S},           {"F_CARDTYPEID", S},      {"F_REBATE", M},
    {"F_GOODSREBATE", M}, {"F_GOODSREBATE1", M},   {"F_SERVEREBATE", M},     {"F_SERVEREBATE1", M},
    {"F_SERVEREBATE2", M}, {"F_SERVEREBATE3", M},  {"F_IsGrantCheckOutNoRebate", I}, {"F_CANCOSTMONEY", M},
    {"F_IsVIPPrice", I},  {"F_ISVIPPRICEBYNOCASH", I}, {"F_IsGrantCheckOutClientPrice", I}, {"F_LASTDATE", D},
    {"F_INTRODUCERID", S}, {"F_FIRSTDATE", D},     {"F_INTEGRAL", M},        {"F_CardTypeCANGOODSTYPE", S},
};

const std::vector<TFixtureCol> TicketColumns = {
    {"F_ID", S},       {"F_CONSUMEID", S},      {"F_RECEIVEID", S},  {"F_FACTORTYPE", I},      {"F_MONEY", M},
    {"F_OLDMONEY", M}, {"F_ISMONEYCANREBATE", I}, {"F_CONSUMETYPE", I}, {"F_MONEYREBATETYPE", I}, {"F_TYPE", S},
};

// Used for both cdsVGoods and cdsVGoodsFilter, so a column added here appears in both, although
// Goods writes just three columns into the second.
const std::vector<TFixtureCol> GoodsColumns = {
    {"F_ID", S},           {"F_Name", S},           {"F_PRICE", M},      {"F_VIPPRICE", M},    {"F_CANREBATE", I},
    {"F_STARTTIMES", I},   {"F_STARTTIMESPRICE", M}, {"F_TIMES", I},     {"F_TIMESPRICE", M},  {"F_TIMINGTYPE", I},
    {"F_TIMEKEEPING", I},  {"F_GOODSTYPENAME", S},  {"F_GOODSTYPE1ID", S}, {"F_COSTTYPE", S},  {"F_COST", M},
    {"F_ISSTORAGE", I},    {"F_ISSMALL", I},        {"F_ISINPUTDEDUCT", I}, {"F_State", S},    {"F_ShowID", S},
};

// Shared by cdsVPromotion and the cash form's own promotion list. The start and end times are
// date-times, while the daily period bounds are strings.
const std::vector<TFixtureCol> PromotionColumns = {
    {"F_CARDTYPEID", S},       {"F_STARTTIME", D},         {"F_ENDTIME", D},          {"F_STARTPERIODTIME", S},
    {"F_ENDPERIODTIME", S},    {"F_ISMONDAYTOUSE", I},     {"F_ISTUESDAYTOUSE", I},   {"F_ISWEDNESDAYTOUSE", I},
    {"F_ISTHURSDAYTOUSE", I},  {"F_ISFRIDAYTOUSE", I},     {"F_ISSATURDAYTOUSE", I},  {"F_ISSUNDAYTOUSE", I},
    {"F_REBATEMODE", S},       {"F_VIPMODE", S},           {"F_ISUSECLIENTREBATE", I}, {"F_CLIENTREBATE", M},
    {"F_IsUseGOODSREBATE", I}, {"F_GOODSREBATE", M},       {"F_IsUseGOODSREBATE1", I}, {"F_GOODSREBATE1", M},
    {"F_IsUseSERVEREBATE", I}, {"F_SERVEREBATE", M},       {"F_IsUseSERVEREBATE1", I}, {"F_SERVEREBATE1", M},
    {"F_IsUseSERVEREBATE2", I}, {"F_SERVEREBATE2", M},     {"F_IsUseSERVEREBATE3", I}, {"F_SERVEREBATE3", M},
};

// Layout of cdsConsumeWorker, which the cash form also points to, so rows added by Worker are
// visible from both sides.
const std::vector<TFixtureCol> WorkerRowColumns = {
    {"F_ID", S},           {"F_CONSUMEID", S},  {"F_WORKERID", S},    {"F_HEADSHIPID", S},   {"F_GOODSDEDUCTAUTOID", I},
    {"F_ISNAMED", I},      {"F_ISADDCLOCK", I}, {"F_SelClock", I},    {"F_MONEYFACTOR", M},  {"F_DEDUCTFACTOR", M},
    {"F_DEDUCTTYPE", S},   {"F_MONEY", M},      {"F_DEDUCT", M},      {"F_RECEIVEID", S},    {"F_WALKTHROUGHINDEX", I},
    {"F_ISSTOPWALKTHROUGH", I}, {"F_ENTERDATETIME", D}, {"F_SHOWWORKERID", S}, {"F_BACKDATETIME", D},
};

// Ties a column list to a dataset by name. The constructor looks the name up at run time, so a
// misspelled one is not caught by the compiler.
struct TLayout {
  const char* Set;  // a dataset of the shared module or of the bill
  std::vector<TFixtureCol> Columns;
};

// Rebuilds a dataset as an empty table with the given columns. It also works on a dataset that is
// already open, since it closes it first; rows it held are not carried over.
void Define(TClientDataSet* ds, const std::vector<TFixtureCol>& columns) {
  ds->Close();
  // Without this the new columns would be added to definitions left from before, and names present
  // in both would be there twice.
  ds->FieldDefs().Clear();
  // Strings get a width of 200 characters; the other types take 0 because their size follows from
  // the type. A test value longer than 200 does not fit the declared width.
  for (const TFixtureCol& c : columns) ds->FieldDefs().Add(QString::fromLatin1(c.Name), c.Type, c.Type == S ? 200 : 0);
  ds->CreateDataSet();
}

// Tables that need more than the fixture's standard columns are extended here. Every name listed
// must exist on the bill or on the shared module, because the constructor passes whatever the
// lookup returns straight to Define.
const std::vector<TLayout>& Layouts() {
  // Built on the first call and reused by later fixtures. The entries hold copies of the column
  // lists, so they are constant data shared between tests, unlike the datasets made from them.
  static const std::vector<TLayout> layouts = {
      {"cdsConsume", ConsumeColumns},
      {"cdsReceive", ReceiveColumns},
      {"cdsCheckOut", CheckOutColumns},
      {"cdsClient", ClientColumns},
      {"cdsTicketEdit", TicketColumns},
      {"cdsVGoods", GoodsColumns},
      {"cdsVGoodsFilter", GoodsColumns},
      {"cdsVPromotion", PromotionColumns},
      {"cdsConsumeWorker", WorkerRowColumns},
      {"cdsRoom", {{"F_ID", S}, {"F_SHOPID", S}, {"F_ISCHARGE", I}, {"F_ROOMTYPEID", S}, {"F_ISLEAST", I},
                            {"F_LEAST", M}, {"F_SHOWID", S}}},
      {"cdsRoomCostType", {{"F_ROOMTYPEID", S}, {"F_STARTMINUTE", I}, {"F_ENDMINUTE", I}, {"F_GOODSID", S}}},
      {"cdsVCardType", {{"F_ID", S}, {"F_ISROOMCOSTFREE", I}, {"F_NAME", S}}},
      {"cdsGoodsTime", {{"F_GOODSID", S}, {"F_STARPERIODTTIME", S}, {"F_ENDPERIODTIME", S}, {"F_STARTTIMES", I},
                                 {"F_STARTTIMESPRICE", M}, {"F_CLIENTSTARTTIMESPRICE", M}, {"F_TIMESPRICE", M}}},
      {"cdsVClientPrice", {{"F_GOODSID", S}, {"F_CARDTYPEID", S}, {"F_STARTTIME", S}, {"F_ENDTIME", S},
                                    {"F_VIPPRICE", M}}},
      {"cdsVGoodsPacket", {{"F_ID", S}, {"F_PACKETID", S}, {"F_GOODSID", S}, {"F_PREFERENTIAL", M},
                                    {"F_TOTALPREFERENTIAL", M}}},
      {"cdsHandBrand", {{"F_ID", S}, {"F_HANDBRANDTYPEID", S}, {"F_SHOWID", S}, {"F_CARDID", S}}},
      {"cdsHandBrandType", {{"F_ID", S}, {"F_MONEY", M}}},
      {"cdsBathAmount", {{"F_ID", S}, {"F_CONSUMEID", S}, {"F_Amount", M}, {"F_ManJianAmount", I},
                                  {"F_GiveAmount", M}}},
      {"cdsOverNightAmount", {{"F_ID", S}, {"F_CONSUMEID", S}, {"F_TIMEPOINT", S}, {"F_TIMEQUANTUM", S},
                                       {"F_CANCEL", I}, {"F_AMOUNT", I}}},
      {"cdsVGoodsDeductDetailIsSale",
       {{"F_AUTOID", I}, {"F_GOODSID", S}, {"F_HEADSHIPID", S}, {"F_MONEYFACTOR", M}, {"F_DEDUCT", M},
        {"F_DEDUCTTYPE", S}, {"F_NAMEDEDUCT", M}, {"F_NAMEDEDUCTTYPE", S}, {"F_ADDDEDUCT", M}, {"F_ADDDEDUCTTYPE", S},
        {"F_SelDeduct", M}, {"F_SelDeductType", S}}},
      {"cdsWorker", {{"F_ARCHIVESID", S}, {"F_STARTWORKINGDATE", D}, {"F_ISDEDUCTENABLE", I},
                              {"F_DEDUCTQUOTIETY", M}, {"F_DEDUCTQUOTIETYTYPE", S}, {"F_NAMEDEDUCTQUOTIETY", M},
                              {"F_NAMEDEDUCTQUOTIETYTYPE", S}}},
      {"cdsVLeave", {{"F_WORKERID", S}, {"F_DAYCONT", M}}},
      {"cdsGoodsPlus", {{"F_GOODSID", S}, {"F_HEADSHIPID", S}, {"F_LEVELID", I}, {"F_GOODSPLUSID", S}}},
      {"cdsWorkerNameList", {{"F_ARCHIVESID", S}, {"F_ID", S}, {"F_HEADSHIPTRAIT", I}, {"F_HEADSHIPID", S},
                                      {"F_SHOPID", S}}},
      {"cdsHeadShip", {{"F_ID", S}, {"F_NAME", S}}},
      {"cdsReceivePrepay", {{"F_GATHERING", M}, {"F_PAYMENTTYPE", S}}},
      {"cdsGoodsType1", {{"F_ID", S}, {"F_Name", S}, {"F_ISPACKAGE", I}}},
      {"cdsTeaBill", {{"F_ID", S}, {"F_RECEIVEID", S}, {"F_STARTDATETIME", D}, {"F_ENDDATETIME", D}}},
      {"cdsVGoodsDetail", {{"F_GOODSID", S}, {"F_GOODSDETAILID", S}, {"F_ISSTORAGE", I}, {"F_PRICE", M},
                                    {"F_GOODUNITAUTOID", I}, {"F_GOODUNITAMOUNT", M}, {"F_GOODUNITRATE", M}}},
  };
  return layouts;
}

}  // namespace

// The old globals are read in the initializer list, before the body overwrites them; reading them
// later would save the fixture's own values and the destructor would restore those.
TBillFixture::TBillFixture()
    : FModule(std::make_unique<TCdsDSSM>()),
      FBill(std::make_unique<TBillSession>()),
      FBase(std::make_unique<TBaseDSSM>()),
      FOldModule(CdsDSSM),
      FOldBase(BaseDSSM),
      FOldSystem(SystemParameter),
      FOldShop(ShopParameter),
      FOldShopID(CurrentShopID),
      FOldUser(LoginUserName),
      FOldMonth(CurrentMonth) {
  CdsDSSM = FModule.get();
  BaseDSSM = FBase.get();
  // Default-constructed parameters keep settings made by an earlier test from reaching this one. A
  // test that needs a setting changes the global after the fixture exists.
  SystemParameter = TSystemParameter();
  ShopParameter = TShopWorkerQueueParameter();
  CurrentShopID = QStringLiteral("001");
  LoginUserName = QStringLiteral("cashier");
  // Matches the default clock below, May 2024. SetNow does not touch this value, so a test that
  // moves to another month and depends on CurrentMonth has to set both.
  CurrentMonth = QStringLiteral("202405");
  for (const TLayout& l : Layouts()) {
    const QString name = QString::fromLatin1(l.Set);
    // The bill is asked first and the shared module is the fallback, so if both knew a name, the
    // bill's dataset would get the layout and the module's would stay undefined.
    TClientDataSet* ds = FBill->FindDataSet(name);
    Define(ds ? ds : FModule->FindDataSet(name), l.Columns);
  }
  Define(FBase->cdsT_HEADSHIP, {});  // its own persistent fields
  // This list is separate from cdsVPromotion despite the same columns: a row added to one does not
  // show up in the other.
  Define(&FPromotionList, PromotionColumns);
  Define(&FGoodUnit, {{"F_AUTOID", I}, {"F_GOODID", S}, {"F_UNITID", S}, {"F_RATE", M}});
  // The form holds raw pointers to members of this fixture and to a dataset owned by the bill.
  // They must be set, and the tables defined, before the form is registered with the context.
  FForm.vPromotion = &FPromotionList;
  FForm.vGoodUnit = &FGoodUnit;
  FForm.consumeWorker = FBill->cdsConsumeWorker;
  FBill->Context().RegisterCashForm(FForm, 0);
  SetNow("2024-05-01 12:00:00");  // a Wednesday
}

// The body runs before the members are destroyed, so by the time the two modules are freed the
// globals no longer point at them.
TBillFixture::~TBillFixture() {
  // The context is reset first, while the datasets behind the registered form still exist.
  FBill->Context().Reset();
  // The clock is process-wide like the globals, so a leftover fixed time would carry over into the
  // next test.
  SetRoutineClock(nullptr);
  CdsDSSM = FOldModule;
  BaseDSSM = FOldBase;
  SystemParameter = FOldSystem;
  ShopParameter = FOldShop;
  CurrentShopID = FOldShopID;
  LoginUserName = FOldUser;
  CurrentMonth = FOldMonth;
}

// Stops time at the given moment until the next call. Rows already written keep the dates they
// got.
void TBillFixture::SetNow(const char* text) {
  const TDateTime now = At(text);
  // The parsed time is captured by value, so the clock depends neither on the text nor on this
  // fixture staying alive.
  SetRoutineClock([now] { return now; });
}

// Common path of the row builders: append, set the named fields, post. Fields that are not named
// get no value here, which is how the builders tell "not given" from zero or an empty string.
void TBillFixture::Row(TClientDataSet* ds, const std::vector<std::pair<const char*, Variant>>& values) {
  ds->Append();
  for (const auto& [name, value] : values) ds->FieldByName(QString::fromLatin1(name))->SetAsVariant(value);
  ds->Post();
}

// Puts one article into two datasets. The id doubles as the name, so tests can recognise it in
// either column. Call this before Line, which copies price and flags from here at that moment; a
// later change to the article does not reach existing lines.
void TBillFixture::Goods(const TGoodsSpec& g) {
  Row(FModule->cdsVGoods(), {{"F_ID", g.Id},
                           {"F_Name", g.Id},
                           {"F_PRICE", Money(g.Price)},
                           {"F_VIPPRICE", Money(g.VipPrice)},
                           {"F_CANREBATE", g.CanRebate},
                           {"F_STARTTIMES", g.StartTimes},
                           {"F_STARTTIMESPRICE", Money(g.StartTimesPrice)},
                           {"F_TIMES", g.Times},
                           {"F_TIMESPRICE", Money(g.TimesPrice)},
                           {"F_TIMINGTYPE", g.TimingType},
                           {"F_TIMEKEEPING", g.TimeKeeping},
                           {"F_GOODSTYPENAME", QString::fromUtf8(g.TypeName)},
                           {"F_GOODSTYPE1ID", g.Type1Id},
                           {"F_COSTTYPE", QString::fromUtf8(g.CostType)},
                           {"F_COST", Money(g.Cost)},
                           {"F_ISSTORAGE", g.IsStorage},
                           {"F_ISSMALL", g.IsSmall},
                           {"F_ISINPUTDEDUCT", g.IsInputDeduct},
                           {"F_State", QStringLiteral(u"正常")}});
  // Only id, small flag and type go into the filter set. Code that reads a price from it finds no
  // value, even though the column exists.
  Row(FModule->cdsVGoodsFilter(), {{"F_ID", g.Id}, {"F_ISSMALL", g.IsSmall}, {"F_GOODSTYPE1ID", g.Type1Id}});
}

void TBillFixture::Reception(const TReceptionSpec& r) {
  // Remembers the first reception as the default for lines. With receptions R1 and R2, a line
  // without a ReceiveId goes to R1, whatever was added last.
  if (FFirstReception.isEmpty()) FFirstReception = QString::fromUtf8(r.Id);
  std::vector<std::pair<const char*, Variant>> v = {{"F_ID", r.Id},
                                                    {"F_SHOPID", r.ShopId},
                                                    {"F_ROOMID", r.RoomId},
                                                    {"F_DATETIME", At(r.Start)},
                                                    {"F_HANDBRANDID", r.HandBrandId},
                                                    {"F_HANDBRANDSHOWID", r.HandBrandId},
                                                    {"F_CLIENTID", r.ClientId}};
  Row(FBill->cdsReceive, v);
}

// Adds a consume line, taking what the test leaves out from the article. An unknown article is
// allowed: the price falls to zero unless given, F_CANREBATE becomes 1 and the type columns are
// empty. A line without a ReceiveId needs an earlier Reception call, otherwise its reception is an
// empty string.
void TBillFixture::Line(const TLineSpec& l) {
  TClientDataSet* goods = FModule->cdsVGoods();
  const bool found = goods->Locate(QStringLiteral("F_ID"), Variant(QString::fromUtf8(l.GoodsId)));
  // The test is on the pointer, not on the amount: "0" is a given price and makes the line free,
  // while a null pointer takes the article's price. With an article at 50, Price "45" gives 45 and
  // no Price gives 50.
  const Currency price = l.Price ? Money(l.Price) : found ? goods->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency() : Currency();
  const Currency amount = Money(l.Amount);
  // The three sums start undiscounted as price times amount: 50 and "2" give 100 in each. OldPrice
  // affects F_OLDPRICE alone, so with OldPrice "60" F_OLDSUM still starts at 100. The fixed entry
  // time lies two hours before the default clock.
  std::vector<std::pair<const char*, Variant>> v = {
      {"F_ID", l.Id},
      {"F_RECEIVEID", l.ReceiveId ? QString::fromUtf8(l.ReceiveId) : FFirstReception},
      {"F_GOODSID", l.GoodsId},
      {"F_PRICE", price},
      {"F_OLDPRICE", l.OldPrice ? Money(l.OldPrice) : price},
      {"F_AMOUNT", amount},
      {"F_REBATE", Currency(100)},
      {"F_CLIENTREBATE", Currency(100)},
      {"F_GATHERINGSUM", price * amount},
      {"F_RECEIVABLESUM", price * amount},
      {"F_OLDSUM", price * amount},
      {"F_TICKETMONEY", Currency()},
      {"F_ISPRESENT", l.IsPresent},
      {"F_ISPRIOR", l.IsPrior},
      {"F_ISTIME", l.IsTime},
      {"F_ISTOGO", 0},
      {"F_ISROOMCOST", 0},
      {"F_CANREBATE", found ? goods->FieldByName(QStringLiteral("F_CANREBATE"))->AsInteger() : 1},
      {"F_STATE", QStringLiteral(u"正常")},
      {"F_ENTERDATETIME", At("2024-05-01 10:00:00")},
      {"F_GoodsName", QString::fromUtf8(l.GoodsId)},
      {"F_GoodsType1Name", found ? goods->FieldByName(QStringLiteral("F_GOODSTYPE1ID"))->AsString() : QString()},
      {"F_GOODSTYPE1ID", found ? goods->FieldByName(QStringLiteral("F_GOODSTYPE1ID"))->AsString() : QString()},
  };
  // The optional columns are added only when there is something to write, so an open line has no
  // F_ENDDATETIME at all instead of a zero date. Likewise, F_ISSTORAGE stays without a value for
  // an unknown article.
  if (found) v.push_back({"F_ISSTORAGE", goods->FieldByName(QStringLiteral("F_ISSTORAGE"))->AsInteger()});
  if (l.Start) v.push_back({"F_STARTDATETIME", At(l.Start)});
  if (l.End) v.push_back({"F_ENDDATETIME", At(l.End)});
  if (l.BackConsumeId) v.push_back({"F_BACKCONSUMEID", l.BackConsumeId});
  if (l.MinisterId) v.push_back({"F_MINISTERID", l.MinisterId});
  Row(FBill->cdsConsume, v);
}

void TBillFixture::Member(const TMemberSpec& m) {
  TClientDataSet* ds = FBill->cdsClient;
  // A bill has one member at a time here: a second call replaces the first instead of adding a
  // row.
  ds->EmptyDataSet();
  // The test chooses three of the rebates; the remaining ones are fixed at 100. The id also serves
  // as the name, and CardType should match an id passed to the CardType method when card settings
  // matter.
  std::vector<std::pair<const char*, Variant>> v = {{"F_ID", m.Id},
                                                    {"F_NAME", m.Id},
                                                    {"F_CARDTYPEID", m.CardType},
                                                    {"F_REBATE", Money(m.Rebate)},
                                                    {"F_SERVEREBATE", Money(m.ServeRebate)},
                                                    {"F_GOODSREBATE", Money(m.GoodsRebate)},
                                                    {"F_GOODSREBATE1", Currency(100)},
                                                    {"F_SERVEREBATE1", Currency(100)},
                                                    {"F_SERVEREBATE2", Currency(100)},
                                                    {"F_SERVEREBATE3", Currency(100)},
                                                    {"F_IsGrantCheckOutNoRebate", 0},
                                                    {"F_CANCOSTMONEY", Money(m.CanCostMoney)},
                                                    {"F_IsVIPPrice", m.IsVipPrice},
                                                    {"F_ISVIPPRICEBYNOCASH", m.IsVipPriceByNoCash},
                                                    {"F_IsGrantCheckOutClientPrice", 0},
                                                    {"F_INTRODUCERID", m.IntroducerId},
                                                    {"F_INTEGRAL", Money(m.Integral)},
                                                    {"F_CardTypeCANGOODSTYPE", m.CanGoodsTypes}};
  if (m.FirstDate) v.push_back({"F_FIRSTDATE", At(m.FirstDate)});
  Row(ds, v);
}

// Adds a row per call, so several card types can exist side by side, unlike the single member.
void TBillFixture::CardType(const char* id, int roomCostFree) {
  Row(FModule->cdsVCardType(), {{"F_ID", id}, {"F_ISROOMCOSTFREE", roomCostFree}, {"F_NAME", id}});
}

// ReceiveId is written as given; the first-reception default that Line applies is not used here.
void TBillFixture::Ticket(const TTicketSpec& t) {
  std::vector<std::pair<const char*, Variant>> v = {{"F_ID", t.Id},
                                                    {"F_RECEIVEID", t.ReceiveId},
                                                    {"F_FACTORTYPE", t.FactorType},
                                                    {"F_MONEY", Money(t.Money)},
                                                    {"F_OLDMONEY", Money(t.OldMoney)},
                                                    {"F_ISMONEYCANREBATE", t.IsMoneyCanRebate},
                                                    {"F_CONSUMETYPE", t.ConsumeType}};
  // A ticket without a line keeps F_CONSUMEID without a value, which differs from holding an empty
  // string.
  if (t.ConsumeId) v.push_back({"F_CONSUMEID", t.ConsumeId});
  Row(FBill->cdsTicketEdit, v);
}

// Assigns a worker to a line through ConsumeId. Neither the line nor the worker is checked to
// exist, so the ids have to match those used elsewhere in the test.
void TBillFixture::Worker(const TWorkerSpec& w) {
  std::vector<std::pair<const char*, Variant>> v = {{"F_ID", w.Id},           {"F_CONSUMEID", w.ConsumeId},
                                                    {"F_WORKERID", w.WorkerId}, {"F_HEADSHIPID", w.HeadshipId},
                                                    {"F_ISNAMED", w.IsNamed},  {"F_ISADDCLOCK", w.IsAddClock},
                                                    {"F_SelClock", 0}};
  if (w.GoodsDeductAutoId) v.push_back({"F_GOODSDEDUCTAUTOID", w.GoodsDeductAutoId});
  Row(FBill->cdsConsumeWorker, v);
}

// Replaces the checkout row, so exactly one is present afterwards. Its date comes from RoutineNow,
// so call SetNow first when the time of checkout matters. Ticket and odd money start at zero,
// while the other sums have no value yet.
void TBillFixture::CheckOut(const char* type, const char* rebate) {
  TClientDataSet* ds = FBill->cdsCheckOut;
  ds->EmptyDataSet();
  Row(ds, {{"F_ID", "C1"},
           {"F_DATETIME", RoutineNow()},
           {"F_TYPE", QString::fromUtf8(type)},
           {"F_REBATE", Money(rebate)},
           {"F_TICKET", Currency()},
           {"F_ODDMENT", Currency()}});
}

// Each call adds a payment row: "100" followed by "50" leaves two rows, not one of 150.
// F_PAYMENTTYPE is not set.
void TBillFixture::Prepay(const char* amount) { Row(FBill->cdsReceivePrepay, {{"F_GATHERING", Money(amount)}}); }

// Runs the three calculations in a fixed order: room charge, rebates, then sums. The builders do
// not call them, so after seeding, a test has to call this before it checks calculated amounts;
// until then a line shows the values Line gave it.
void TBillFixture::Recalc() {
  FBill->Calc().CalcRoomCharge(QString());
  FBill->Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill->Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
}

// Moves the consume cursor to a line or throws with its id, so a wrong id in a test fails with a
// clear message instead of reading a neighbouring row.
void TBillFixture::LocateLine(const char* lineId) {
  TClientDataSet* ds = FBill->cdsConsume;
  // A calculation may leave a filter on that hides the wanted line. The filter is not switched on
  // again afterwards.
  ds->SetFiltered(false);
  if (!ds->Locate(QStringLiteral("F_ID"), Variant(QString::fromUtf8(lineId))))
    throw std::runtime_error(std::string("no line ") + lineId);
}

// Reads from the row LocateLine has just made current, so the cursor stays on that line after the
// call.
Currency TBillFixture::LineMoney(const char* lineId, const char* field) {
  LocateLine(lineId);
  return FBill->cdsConsume->FieldByName(QString::fromLatin1(field))->AsCurrency();
}

QString TBillFixture::LineText(const char* lineId, const char* field) {
  LocateLine(lineId);
  return FBill->cdsConsume->FieldByName(QString::fromLatin1(field))->AsString();
}

// Same search as LocateLine, but a missing line is an answer here, not an error. On success the
// cursor moves to the line found.
bool TBillFixture::HasLine(const char* lineId) {
  TClientDataSet* ds = FBill->cdsConsume;
  ds->SetFiltered(false);
  return ds->Locate(QStringLiteral("F_ID"), Variant(QString::fromUtf8(lineId)));
}

// Counts rows, not quantities: one line with amount 3 counts as 1. The walk ends past the last
// row, so locate a line again before reading the current one.
int TBillFixture::LinesOf(const char* goodsId) {
  TClientDataSet* ds = FBill->cdsConsume;
  ds->SetFiltered(false);
  int n = 0;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("F_GOODSID"))->AsString() == QString::fromUtf8(goodsId)) ++n;
  return n;
}

// Reads the current row without a search, which works because CheckOut keeps a single row; call
// that first.
Currency TBillFixture::CheckOutMoney(const char* field) {
  return FBill->cdsCheckOut->FieldByName(QString::fromLatin1(field))->AsCurrency();
}

// Returns the ticket's present F_MONEY, which a calculation may have changed from the seeded
// amount. An unknown id throws, so it cannot be mistaken for a ticket worth zero.
Currency TBillFixture::TicketMoney(const char* ticketId) {
  TClientDataSet* ds = FBill->cdsTicketEdit;
  if (!ds->Locate(QStringLiteral("F_ID"), Variant(QString::fromUtf8(ticketId))))
    throw std::runtime_error(std::string("no ticket ") + ticketId);
  return ds->FieldByName(QStringLiteral("F_MONEY"))->AsCurrency();
}
