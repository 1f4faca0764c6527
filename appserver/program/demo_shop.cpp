/*
 * Fills an empty database with a complete demonstration shop: settings, staff, rooms, members,
 * stock and bills in progress. InitDemoShopFromSettings reads the passwords and opens the
 * database, then InitDemoShop runs the Add functions, which write through one small writer class.
 * The base rows are committed first, then the generated history is made and its attendance
 * trimmed, and the member rows and later logs follow in a transaction of their own. The functions
 * share no objects but the writer and a single "now"; they meet through literal keys such as D001,
 * 001-DA01 or M101, so a key changed in one function must be changed in the others. Many steps
 * update rows that an earlier step inserted, so the order of the calls matters.
 */
#include "appserver/program/demo_shop.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "appserver/app_server.h"
#include "appserver/database.h"
#include "appserver/program/demo_history.h"
#include "appserver/rules/foundation/parameter_rules.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "appserver/rules/reports/deleted_data.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/server_now.h"
#include "platform/computer_identity.h"
#include "platform/finger_cipher.h"
#include "platform/ini_file.h"
#include "platform/zarn_des.h"

namespace {

// The first shop's key, bound wherever a row names its shop. Many other keys spell the same digits
// out as a prefix (001-R101, 001-DA01, 001-H025), so changing this constant alone would leave
// those rows with keys of the old number. The main depot also takes this value as its own id.
const QString ShopID = QStringLiteral("001");
// InitDemoShop looks for this name together with ShopID to tell an existing demo shop from another
// shop's data. After a change here, a database made with the old name is answered with the message
// for a foreign shop.
const QString ShopName = QStringLiteral("岚舟足道 (演示店)");
// Rights strings are at least this long, so that every right of the
// workstation has its character.
constexpr int MinRightsLength = 400;
// The cashier's front-desk rights: reservations, bills, quick opening,
// daily takings, members, the room board (27), the cashier's goods pages and
// bill grid (33), checkout (34), ending services (217) and the board's
// counters (231); the hand-over with the cashier's own reports (141), the
// day's journals: takings (60), consumption (61) and unpaid lines (62); and
// the member's card read at the bill (255) and the vouchers taken at checkout (294).
constexpr int CashierRights[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 33, 34, 60, 61, 62, 141, 217, 231, 255, 294};

using TValues = std::vector<std::pair<const char*, QVariant>>;

// Rows of fixed tables and columns; the values are bound.
class TDemoWriter {
 public:
  // The writer keeps a reference, so the database must live longer than the writer. It opens and
  // commits no transaction itself; whoever creates it holds a TWriteTransaction around its calls.
  explicit TDemoWriter(TDatabase& db) : FDb(db) {}

  // Builds one INSERT from pairs of column name and value. Names and marks are collected in the
  // same loop, so two pairs give "INSERT INTO T (A, B) VALUES (?, ?)". The table and the column
  // names become part of the SQL text and must be literals of the program. A column left out is
  // left to the database's default.
  void Row(const char* table, const TValues& values) {
    QStringList cols, marks;
    for (const auto& v : values) {
      cols << QString::fromLatin1(v.first);
      marks << QStringLiteral("?");
    }
    // The three texts are put in by one call of arg, which replaces all the places in a single
    // pass, so a percent sign inside one of them could not be taken for a later place.
    QSqlQuery q = FDb.Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QString::fromLatin1(table), cols.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", "))));
    // The marks carry no names: the values go in by position and therefore run over the same list,
    // in the same order, as the columns above.
    for (const auto& v : values) q.addBindValue(v.second);
    TDatabase::Exec(q);
  }
  // Turns a time into the form the database keeps in date and time columns. The same form is used
  // for inserting and for the bounds of a WHERE, so that stored and compared times match.
  QVariant Time(TDateTime t) const { return FDb.ToDb(Variant(t), TColumnKind::DateTime); }
  // Runs any other statement. The values fill the question marks from left to right; a statement
  // without marks takes an empty list. An UPDATE that finds no row passes silently, which is why
  // steps that change rows must come after the step that inserts them.
  void Exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q = FDb.Prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    TDatabase::Exec(q);
  }
  // The first column of the first row as a whole number, and 0 when there is no row. It binds
  // nothing, so the statement must not hold question marks.
  int Count(const QString& sql) {
    QSqlQuery q = FDb.Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : 0;
  }
  // Like Count, but with bound values and a fractional result. No row and a NULL both come out as
  // 0, so a caller who needs another fallback puts it into the SQL, as AddReversedRecharge does
  // with COALESCE.
  double Number(const QString& sql, const QVariantList& values) {
    QSqlQuery q = FDb.Prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toDouble() : 0;
  }

 private:
  TDatabase& FDb;
};

// Makes a key from a prefix and a number padded with zeros: Id("001-DA", 7, 2) is 001-DA07 and
// Id("001-9", 3, 5) is 001-900003. The width is a minimum, so a longer number is not cut but makes
// a longer key. The padding also lets keys of one kind sort as text in number order.
QString Id(const char* prefix, int n, int width) {
  return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Writes the shop itself, its group and its main depot. The row in T_SHOP is also what a second
// run looks for, since InitDemoShop refuses to write once that table holds anything.
void AddShop(TDemoWriter& w) {
  w.Row("T_SHOP", {{"F_ID", ShopID}, {"F_NAME", ShopName}, {"F_CANVIP", 1}, {"F_CANREBATE", 1},
                   {"F_GENERALCARDTYPE", 1}, {"F_GENERALGOODS", 1}, {"F_ALLOWRECHARGED", 1},
                   {"F_ADDRESS", QStringLiteral("演示路 1 号")}, {"F_PHONE", QStringLiteral("000-00000000")},
                   {"F_TITLE", QStringLiteral("岚舟足道")}});
  // The group's key is given here by hand and used again by AddPlaceSetup, which puts the second
  // shop into the same group. Many of the hand-given keys in this file start at 900001.
  w.Row("T_SHOPGROUP", {{"F_AUTOID", 900001}, {"F_NAME", QStringLiteral("演示店组")}, {"F_UNIVERSALLYTYPE", 0}});
  w.Row("T_SHOPGROUPDETAIL", {{"F_AUTOID", 900001}, {"F_SHOPGROUPAUTOID", 900001}, {"F_SHOPID", ShopID}});
  // The main depot has the shop's own id. AddStock relies on this when it binds ShopID as
  // F_DEPOTID of its stock notes.
  w.Row("T_DEPOT", {{"F_ID", ShopID}, {"F_NAME", QStringLiteral("总仓")}, {"F_SHOPID", ShopID}, {"F_ORDERINDEX", 1}});
}

// One article of the price list. Its place in DemoGoods is its identity: no id is kept in the row,
// AddGoods derives the id from the position.
struct TGoods {
  const char16_t* name;
  const char* type;   // subcategory
  const char* unit;
  // Written as the ordinary and as the member price, and taken again by AddOpenBills and
  // AddPriorCheckout for the sums of their bill lines, so those follow a change made here.
  int price;
  int minutes;  // service time; 0 for goods
  const char* abc;  // spell code, as the goods editor makes it
};

// Row n gets the id D followed by n in three digits, so the first is D001 and the thirteenth D013.
// Other functions spell these ids out or go back from an id to the row (D006 is DemoGoods[5]), so
// a new article belongs at the end; one put in the middle would move the commissions, prices,
// vouchers and bills onto other goods.
const TGoods DemoGoods[] = {
    {u"足浴", "D11", "D02", 98, 60, "ZY"},        {u"中药足浴", "D11", "D02", 128, 60, "ZYZY"},
    {u"泡脚修脚", "D11", "D02", 68, 40, "PJXJ"},     {u"全身按摩", "D12", "D02", 158, 60, "QSAM"},
    {u"肩颈按摩", "D12", "D02", 88, 40, "JJAM"},     {u"泰式按摩", "D12", "D02", 198, 90, "TSAM"},
    {u"采耳", "D12", "D02", 48, 30, "CE"},        {u"绿茶", "D21", "D03", 20, 0, "LC"},
    {u"菊花茶", "D21", "D03", 18, 0, "JHC"},       {u"普洱茶", "D21", "D03", 38, 0, "PEC"},
    {u"矿泉水", "D22", "D04", 5, 0, "KQS"},        {u"可乐", "D22", "D04", 8, 0, "KL"},
    {u"VIP房费", "D13", "D02", 50, 60, "VIPFF"},
};
// The thirteenth row of DemoGoods. AddRooms charges it for the VIP rooms, so it has to follow that
// row if the list is ever reordered.
const QString RoomFeeGoods = QStringLiteral("D013");

// Writes the units, the names of the goods types, the sub-categories and then each article with
// its shop and unit rows. The article rows name units and sub-categories by id, so these are
// written first. AddStock and AddGoodsSettings later point at the unit rows made here.
void AddGoods(TDemoWriter& w) {
  const struct {
    const char* id;
    const char16_t* name;
  } units[] = {{"D01", u"位"}, {"D02", u"钟"}, {"D03", u"杯"}, {"D04", u"瓶"}, {"D05", u"箱"}};
  int order = 0;
  for (const auto& u : units)
    w.Row("T_UNIT", {{"F_ID", QString::fromLatin1(u.id)}, {"F_NAME", QString::fromUtf16(u.name)}, {"F_ORDERINDEX", ++order}});
  // The six goods types come with the schema: "1" services, "2" products;
  // the shop names both and uses services.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '服务' WHERE F_ID = 'GTServe'"), {});
  // These three settings are updated, not inserted: the rows must already be in the database, and
  // a missing one stays missing.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '产品' WHERE F_ID = 'GTGoods'"), {});
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'ShowGTServe'"), {});
  // The two flags divide the sub-categories: tea (D21) is stock and tea, drinks (D22) are stock
  // only, and the services have neither. AddOpenBills follows the same division when it marks a
  // line as stock by a sub-category that begins with D2.
  const struct {
    const char* id;
    const char16_t* name;
    int storage, tea;
  } subs[] = {{"D11", u"足浴", 0, 0}, {"D12", u"按摩", 0, 0}, {"D13", u"房费", 0, 0},
              {"D21", u"茶水", 1, 1}, {"D22", u"饮料", 1, 0}};
  // The counter is used again for the next table, so that the sub-categories are also numbered
  // from 1.
  order = 0;
  for (const auto& s : subs)
    w.Row("T_GOODSTYPE1", {{"F_ID", QString::fromLatin1(s.id)}, {"F_NAME", QString::fromUtf16(s.name)},
                           {"F_ISSALE", 1}, {"F_ISSTORAGE", s.storage}, {"F_ISTEA", s.tea}, {"F_ORDERINDEX", ++order}});
  int n = 0;
  // The running number gives all the keys of an article. The eighth, 绿茶, becomes D008 with the
  // show id 008, the shop row 001-DG008, the unit row 900008 and the barcode 69000000008. The
  // water's main unit is therefore row 900011, which the Thai massage's composition names.
  for (const TGoods& g : DemoGoods) {
    ++n;
    const QString id = Id("D", n, 3);
    // Service time alone decides between service and product: an article with minutes gets goods
    // type 1 and needs one technician. The VIP room fee has 60 minutes and so counts as a service
    // as well.
    const bool service = g.minutes > 0;
    // Member and ordinary price start out equal. Prices that differ by card type come as separate
    // rows from AddGoodsSettings.
    w.Row("T_GOODS", {{"F_ID", id}, {"F_ShowID", Id("", n, 3)}, {"F_NAME", QString::fromUtf16(g.name)},
                      {"F_NAMEABC", QString::fromLatin1(g.abc)}, {"F_UNITID", QString::fromLatin1(g.unit)},
                      {"F_GOODSTYPEID", service ? QStringLiteral("1") : QStringLiteral("2")},
                      {"F_GOODSTYPE1ID", QString::fromLatin1(g.type)}, {"F_PRICE", g.price}, {"F_VIPPRICE", g.price},
                      {"F_CANREBATE", 1}, {"F_TIMEKEEPING", g.minutes}, {"F_STARTTIMES", g.minutes},
                      {"F_HUMANAMOUNT", service ? 1 : 0},
                      {"F_HEADSHIPTRAIT", 0}, {"F_SHOPID", ShopID}, {"F_AVAILABLE", 1}, {"F_ISSHOW", 1}});
    // Ties the article to the shop. The goods added later by hand, the free tea and the package,
    // write the same kind of row for themselves.
    w.Row("T_SHOPGOODS", {{"F_ID", Id("001-DG", n, 3)}, {"F_SHOPID", ShopID}, {"F_GOODSID", id}});
    // The main unit's row (its rate stays empty).
    w.Row("T_GOODUNIT", {{"F_AUTOID", 900000 + n}, {"F_GOODID", id}, {"F_UNITID", QString::fromLatin1(g.unit)},
                         {"F_BARCODE", QStringLiteral("69000000%1").arg(n, 3, 10, QLatin1Char('0'))}});
  }
  // The bottled drinks also sell by the box of 24 bottles.
  w.Row("T_GOODUNIT", {{"F_AUTOID", 900101}, {"F_GOODID", QStringLiteral("D011")}, {"F_UNITID", QStringLiteral("D05")},
                       {"F_BARCODE", QStringLiteral("69100000011")}, {"F_RATE", 24}});
  // The box row of the cola. Its key 900102 and rate 24 are what the stock-in line in AddStock
  // counts with: one box at 60 is 24 bottles at 2.5 each.
  w.Row("T_GOODUNIT", {{"F_AUTOID", 900102}, {"F_GOODID", QStringLiteral("D012")}, {"F_UNITID", QStringLiteral("D05")},
                       {"F_BARCODE", QStringLiteral("69100000012")}, {"F_RATE", 24}});
}

// The goods settings around the items: a default commission template,
// time slots with member prices, a composition, an add-on, tastes and the
// touch console's layout.
void AddGoodsSettings(TDemoWriter& w, TDateTime now) {
  // F_DEFINE marks the default template, so just one of the two has it set. The detail rows below
  // refer to both by these keys.
  w.Row("T_DUCTMODEL", {{"f_autoId", 900001}, {"f_name", QStringLiteral("标准提成")}, {"F_DEFINE", 1}});
  w.Row("T_DUCTMODEL", {{"f_autoId", 900002}, {"f_name", QStringLiteral("高级提成")}, {"F_DEFINE", 0}});
  // Each row sets the commission in 元 for one job title under one template. A named clock pays 5
  // more than the figure and an added clock the same: title D2 under the first template gets 30,
  // 35 when named and 30 for an added clock.
  const struct {
    int model;
    const char* title;
    int deduct;
  } rows[] = {{900001, "D1", 20}, {900001, "D2", 30}, {900001, "D3", 15}, {900002, "D1", 30}, {900002, "D2", 45}};
  // Starts one below the first key, because the loop raises it before use; the first detail row is
  // 900001.
  int n = 900000;
  for (const auto& r : rows)
    w.Row("T_DUCTMODELDETIAL", {{"F_AUTOID", ++n}, {"F_DUCTMODELAUTOID", r.model}, {"F_HEADSHIPID", QString::fromLatin1(r.title)},
                                {"F_MONEYFACTOR", 100}, {"F_DEDUCT", r.deduct}, {"F_DEDUCTTYPE", QStringLiteral("元")},
                                {"F_NAMEDEDUCT", r.deduct + 5}, {"F_NAMEDEDUCTTYPE", QStringLiteral("元")},
                                {"F_ADDDEDUCT", r.deduct}, {"F_ADDDEDUCTTYPE", QStringLiteral("元")}});
  // Day zero at midnight. The time slots are times of day without a date, so they are built by
  // adding hours to it: 09:00 is 0.375.
  const TDateTime day(0.0);
  w.Row("T_TIMEQUANTUM", {{"F_AUTOID", 900001}, {"F_NAME", QStringLiteral("白天")}, {"F_STARTTIME", w.Time(day.IncHour(9))},
                          {"F_ENDTIME", w.Time(day.IncHour(18))}, {"F_SHOPID", ShopID}});
  // The night slot ends at 02:00, which on day zero is smaller than its start of 18:00; the slot
  // runs over midnight, and its end is not moved to the next day.
  w.Row("T_TIMEQUANTUM", {{"F_AUTOID", 900002}, {"F_NAME", QStringLiteral("夜场")}, {"F_STARTTIME", w.Time(day.IncHour(18))},
                          {"F_ENDTIME", w.Time(day.IncHour(2))}, {"F_SHOPID", ShopID}});
  // 金卡 members: the foot bath all day and cheaper at night, the body massage all day.
  w.Row("T_CLIENTPRICE", {{"F_AUTOID", 900001}, {"F_GOODSID", QStringLiteral("D001")}, {"F_CARDTYPEID", QStringLiteral("D2")},
                          {"F_VIPPRICE", 88}, {"F_SHOPID", ShopID}});
  // The slot key 900002 is the night slot inserted above. The other price for the same article and
  // card leaves the slot empty, so the two rows differ by that column and both can stand.
  w.Row("T_CLIENTPRICE", {{"F_AUTOID", 900002}, {"F_GOODSID", QStringLiteral("D001")}, {"F_CARDTYPEID", QStringLiteral("D2")},
                          {"F_TIMEQUANTUMAUTOID", 900002}, {"F_VIPPRICE", 78}, {"F_SHOPID", ShopID}});
  w.Row("T_CLIENTPRICE", {{"F_AUTOID", 900003}, {"F_GOODSID", QStringLiteral("D004")}, {"F_CARDTYPEID", QStringLiteral("D2")},
                          {"F_VIPPRICE", 138}, {"F_SHOPID", ShopID}});
  // The Thai massage serves a bottle of water.
  w.Row("T_GOODSDETAIL", {{"F_AUTOID", 900001}, {"F_GOODSID", QStringLiteral("D006")}, {"F_GOODSDetailID", QStringLiteral("D011")},
                          {"F_GOODUNITAUTOID", 900011}, {"F_UNITAMOUNT", 1}, {"F_AMOUNT", 1}});
  // A gold-marked senior technician's body massage comes with ear cleaning.
  w.Row("T_HEADSHIPTRAIT", {{"F_ID", 1}, {"F_NAME", QStringLiteral("金牌")}, {"F_VALUE", 1}});
  // Level 1 refers to the trait 金牌 inserted just before, D2 is the senior technician, and the two
  // goods are the body massage and the ear cleaning that is added to it.
  w.Row("T_GOODSPLUS", {{"F_ID", QStringLiteral("001-900001")}, {"F_GOODSID", QStringLiteral("D004")},
                        {"F_HEADSHIPID", QStringLiteral("D2")}, {"F_LEVELID", 1}, {"F_GOODSPLUSID", QStringLiteral("D007")},
                        {"F_SHOPID", ShopID}});
  // The keys come out as 001-900001 to 001-900003, since the 9 belongs to the prefix and the
  // number is padded to five digits.
  const char16_t* tastes[] = {u"热饮", u"少糖", u"去冰"};
  n = 0;
  for (const char16_t* t : tastes)
    w.Row("T_TASTE", {{"F_ID", Id("001-9", ++n, 5)}, {"F_NAME", QString::fromUtf16(t)}, {"F_SHOPID", ShopID}});
  w.Row("T_GOODSTASTE", {{"F_ID", QStringLiteral("001-900001")}, {"F_GOODSID", QStringLiteral("D008")},
                         {"F_TASTE", QStringLiteral("热饮;少糖")}, {"F_SHOPID", ShopID}});
  // Custom categories the goods sales reports group by.
  w.Row("T_GOODSCUSTOMTYPE", {{"F_ID", QStringLiteral("001-900001")}, {"F_NAME", QStringLiteral("主推项目")},
                              {"F_SHOPID", ShopID}, {"F_REMARK", QStringLiteral("本月主推")}});
  // Restarted for another table. Keys have to be unique only within their own table, so 001-900001
  // may appear in several.
  n = 0;
  for (const char* g : {"D001", "D004", "D006"})
    w.Row("T_GOODSCUSTOMTYPEDETAIL", {{"F_ID", Id("001-9", ++n, 5)}, {"F_CUSTOMTYPEID", QStringLiteral("001-900001")},
                                      {"F_GOODSID", QString::fromLatin1(g)}});
  // Bound once and shared by categories and goods, so that the whole layout carries one time of
  // adding.
  const QVariant at = w.Time(now);
  // A category lists up to three goods; a nullptr closes a shorter list. 按摩 has two goods and an
  // empty third place.
  const struct {
    const char* id;
    const char* type;
    const char16_t* name;
    const char* goods[3];
  } categories[] = {{"001-900001", "0", u"名茶", {"D008", "D010", nullptr}},
                    {"001-900002", "2", u"足疗", {"D001", "D002", "D003"}},
                    {"001-900003", "2", u"按摩", {"D004", "D005", nullptr}}};
  // F_INDEX counts separately for each type: 名茶 is number 0 of type 0, while 足疗 and 按摩 are 0 and 1
  // of type 2. The array has three places, so a type number above 2 would need a larger one. The
  // second counter runs through all categories, because it makes the keys of the goods rows.
  int index[3] = {0, 0, 0}, member = 0;
  for (const auto& c : categories) {
    const int type = QString::fromLatin1(c.type).toInt();
    w.Row("T_GLANCEGOODSCATEGORY", {{"F_ID", QString::fromLatin1(c.id)}, {"F_TYPEID", QString::fromLatin1(c.type)},
                                    {"F_CATEGORYNAME", QString::fromUtf16(c.name)}, {"F_INDEX", index[type]++},
                                    {"F_SHOPID", ShopID}, {"F_ADDDATETIME", at}});
    int i = 0;
    for (const char* g : c.goods) {
      // The first empty place ends the list, so goods must be filled in from the front.
      if (!g) break;
      // Goes back from an id to its row in DemoGoods: D008 without the letter is 8, less one is
      // position 7, 绿茶. This holds only for goods from that list, not for the free tea or the
      // package, which are added outside it.
      const int pos = QString::fromLatin1(g).mid(1).toInt() - 1;
      // The goods name is copied into the row from the list, so that the layout and the price list
      // agree.
      w.Row("T_GLANCEGOODSDETAIL", {{"F_ID", Id("001-9", ++member, 5)}, {"F_CATEGORYID", QString::fromLatin1(c.id)},
                                    {"F_GOODSID", QString::fromLatin1(g)}, {"F_GOODSNAME", QString::fromUtf16(DemoGoods[pos].name)},
                                    {"F_INDEX", i++}, {"F_SHOPID", ShopID}, {"F_ADDDATETIME", at}});
    }
  }
}

// The commission of each service for the technician who does it (元 per
// clock; named clocks a little more); the Thai massage is the senior
// technicians'. Row n of the list has the key 900000 + n.
const struct {
  const char* goods;
  const char* title;
  // The amount for a clock from the rotation. The named clock is this plus 5, and that 5 is
  // written in two places, AddCommissions and the bill lines in AddOpenBills, which must stay
  // equal or the open bills would disagree with their commission rows.
  int deduct;
} DemoCommissions[] = {{"D001", "D1", 20}, {"D002", "D1", 25}, {"D003", "D1", 15}, {"D004", "D1", 30},
                       {"D005", "D1", 18}, {"D006", "D2", 40}, {"D007", "D1", 10}};

// The commission row of a service done by a job title, or Null.
QVariant CommissionOf(const QString& goods, const QString& title) {
  // Counts along with the list exactly as AddCommissions does when it inserts the rows; the number
  // returned is the key F_AUTOID there. D006 with D2 is the sixth row and gives 900006.
  int n = 900000;
  for (const auto& r : DemoCommissions) {
    ++n;
    if (goods == QLatin1String(r.goods) && title == QLatin1String(r.title)) return n;
  }
  // No row for this pair, for example D001 with D2. Null is what a line without a technician
  // stores. A line with a technician, however, uses the key to find its rate in the list, so each
  // such line in AddOpenBills needs its pair of goods and title in DemoCommissions.
  return QVariant();
}

// Writes DemoCommissions into the table, one row per pair of goods and title. The order of the
// list is the order of the keys, which CommissionOf depends on.
void AddCommissions(TDemoWriter& w) {
  // The service of a bill opened by completing a reservation: the foot bath.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = 'D001' WHERE F_ID = 'DefaultGoodsId'"), {});
  // Must start at the same number as in CommissionOf; otherwise the bill lines would point at
  // another article's commission.
  int n = 900000;
  for (const auto& r : DemoCommissions)
    w.Row("T_GOODSDEDUCTDETAIL", {{"F_AUTOID", ++n}, {"F_GOODSID", QString::fromLatin1(r.goods)},
                                  {"F_HEADSHIPID", QString::fromLatin1(r.title)}, {"F_MONEYFACTOR", 100},
                                  {"F_DEDUCT", r.deduct}, {"F_DEDUCTTYPE", QStringLiteral("元")},
                                  {"F_NAMEDEDUCT", r.deduct + 5}, {"F_NAMEDEDUCTTYPE", QStringLiteral("元")},
                                  {"F_ADDDEDUCT", r.deduct}, {"F_ADDDEDUCTTYPE", QStringLiteral("元")}});
}

// The ladder commission (on) and the hand-over SMS of the demo shop, with
// the parameter rows linked to the commission report's columns of the first
// sold sub-category (足浴|业绩, 足浴|N|业绩 ...) and the special rows.
const char16_t* const DemoLadderScript =
    u"{ 阶梯提成: 业绩 10000 以内 8%, 20000 以内 10%, 以上 12%, 不超过最大提成;\n"
    u"  点钟业绩另加 2%。 }\n"
    u"var yj, dz, tc, cap: Currency;\n"
    u"function Val(const aName: String): Currency;\n"
    u"begin\n"
    u"  if cds.Locate('F_FIELDDISPLAYNAME', aName, []) then\n"
    u"    Result := cds.FieldByName('F_VALUEDEC').AsCurrency\n"
    u"  else\n"
    u"    Result := 0;\n"
    u"end;\n"
    u"procedure Put(const aName: String; aValue: Currency);\n"
    u"begin\n"
    u"  if cds.Locate('F_FIELDDISPLAYNAME', aName, []) then begin\n"
    u"    cds.Edit;\n"
    u"    cds.FieldByName('F_VALUEDEC').AsCurrency := aValue;\n"
    u"    cds.Post;\n"
    u"  end;\n"
    u"end;\n"
    u"begin\n"
    u"  yj := Val('业绩');\n"
    u"  dz := Val('点钟业绩');\n"
    u"  cap := Val('最大提成');\n"
    u"  if yj > 20000 then tc := yj * 0.12\n"
    u"  else if yj > 10000 then tc := yj * 0.1\n"
    u"  else tc := yj * 0.08;\n"
    u"  if (cap > 0) and (tc > cap) then tc := cap;\n"
    u"  Put('阶梯点钟提成', dz * 0.02);\n"
    u"  Put('阶梯总提成', tc + dz * 0.02);\n"
    u"end.\n";

// The script kept for the hand-over message. Each data set is tested before use, so a missing one
// simply leaves out its part. With 3 hand-over rows and amounts adding up to 120 the result is
// 今日交班记录3条,消费120元. When the consumption data has no F_MONEY field, the sum stays 0 and the text
// ends with 消费0元.
const char16_t* const DemoSmsScript =
    u"{ 交班短信: 交班记录条数与消费合计。 }\n"
    u"var s: String; sum: Currency;\n"
    u"begin\n"
    u"  s := '';\n"
    u"  if Assigned(cdsMainData) then s := '交班记录' + IntToStr(cdsMainData.RecordCount) + '条';\n"
    u"  if Assigned(cdsConsume) then begin\n"
    u"    sum := 0;\n"
    u"    if Assigned(cdsConsume.FindField('F_MONEY')) then begin\n"
    u"      cdsConsume.First;\n"
    u"      while not cdsConsume.Eof do begin\n"
    u"        sum := sum + cdsConsume.FieldByName('F_MONEY').AsCurrency;\n"
    u"        cdsConsume.Next;\n"
    u"      end;\n"
    u"    end;\n"
    u"    s := s + ',消费' + CurrToStr(sum) + '元';\n"
    u"  end;\n"
    u"  FResult := '今日' + s;\n"
    u"end.\n";

// Stores both scripts in one row and describes the values the ladder script works with. The script
// finds a value by its display name, so the names below must match those in its text; an unknown
// name reads as 0 and writing to it does nothing. Sales of 15000 with 2000 from named clocks give
// 15000 * 0.1 = 1500 plus 40, together 1540. The cap is applied before the 2 percent for named
// clocks, so with a cap of 3000 the total can still exceed 3000 by that part.
void AddCalculationScripts(TDemoWriter& w) {
  w.Row("T_CALMONEYFUNCTION", {{"F_AUTOID", 900001}, {"F_SHOPID", ShopID}, {"F_TYPE", QStringLiteral("自定义")},
                               {"F_FUNCTION", QString::fromUtf16(DemoLadderScript)},
                               {"F_MSGFUNCTION", QString::fromUtf16(DemoSmsScript)}, {"F_ISLADDERDEDUCT", 1},
                               {"F_LADDERMAXDEDUCT", 3000}, {"F_DEFAULTSERVERTYPE", 0}});
  // A result of 1 marks the two values the script writes back, 阶梯点钟提成 and 阶梯总提成; the others are
  // its input. The type 数值 or 文字 tells numbers from texts. An empty link, as for 工龄, names no
  // report column.
  const struct {
    const char16_t* name;
    const char* var;
    const char16_t* type;
    const char16_t* link;
    int result;
    const char16_t* remark;
  } params[] = {
      {u"业绩", "yj", u"数值", u"|业绩", 0, u"小类业绩"},
      {u"点钟业绩", "dz", u"数值", u"|点钟|业绩", 0, u"小类点钟业绩"},
      {u"阶梯点钟提成", "djtc", u"数值", u"|阶梯点钟", 1, u"写入点钟|阶梯提成"},
      {u"阶梯总提成", "zjtc", u"数值", u"|阶梯提成", 1, u"写入阶梯总提成"},
      {u"性别", "xb", u"文字", u"性别", 0, u"技师性别"},
      {u"工龄", "gl", u"数值", u"", 0, u"技师工龄(月)"},
      {u"小类名称", "xl", u"文字", u"小类名称", 0, u"消费小类"},
      {u"最大提成", "max", u"数值", u"最大提成", 0, u"提成上限"},
  };
  int n = 900000;
  for (const auto& p : params)
    w.Row("T_CALMONEYPARAMETER", {{"F_AUTOID", ++n}, {"F_FIELDDISPLAYNAME", QString::fromUtf16(p.name)},
                                  {"F_FIELDVARNAME", QString::fromLatin1(p.var)}, {"F_VARTYPE", QString::fromUtf16(p.type)},
                                  {"F_LINKFIELDNAME", QString::fromUtf16(p.link)}, {"F_ISRESULT", p.result},
                                  {"F_ISVIEW", 1}, {"F_REMARK", QString::fromUtf16(p.remark)}});
  // Switches the ladder commission on, after the script and its parameters are in place.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsLadderDeduct'"), {});
}

// Two floors with ten rooms each, the room fee and thirty hand tags. Everything starts as free
// (空闲); AddOpenBills later marks what its bills occupy.
void AddRooms(TDemoWriter& w) {
  w.Row("T_FLOOR", {{"F_AUTOID", 900001}, {"F_NAME", QStringLiteral("一楼")}, {"F_SHOPID", ShopID}, {"F_IndependentVoice", 0}});
  w.Row("T_FLOOR", {{"F_AUTOID", 900002}, {"F_NAME", QStringLiteral("二楼")}, {"F_SHOPID", ShopID}, {"F_IndependentVoice", 0}});
  const struct {
    const char* id;
    const char16_t* name;
  } types[] = {{"001-DT1", u"普通房"}, {"001-DT2", u"双人房"}, {"001-DT3", u"VIP房"}};
  int order = 0;
  for (const auto& t : types)
    w.Row("T_ROOMTYPE", {{"F_ID", QString::fromLatin1(t.id)}, {"F_NAME", QString::fromUtf16(t.name)},
                         {"F_SHOPID", ShopID}, {"F_ORDERINDEX", ++order}});
  // The VIP rooms charge a room fee per hour.
  w.Row("T_ROOMCOSTTYPE", {{"F_AUTOID", 900001}, {"F_GOODSID", RoomFeeGoods}, {"F_ROOMTYPEID", QStringLiteral("001-DT3")},
                           {"F_STARTMINUTE", 0}, {"F_ENDMINUTE", 60}, {"F_SHOPID", ShopID}});
  // The show number is the floor times 100 plus the place, so the seventh room upstairs is 207
  // with the key 001-R207. Floor keys are 900001 and 900002, matching the two rows above.
  for (int floor = 1; floor <= 2; ++floor)
    for (int i = 1; i <= 10; ++i) {
      const QString show = QString::number(floor * 100 + i);
      // Rooms 101 to 106 are ordinary, 107 to 110 and 201 to 206 double, 207 to 210 VIP.
      const char* type = floor == 1 ? (i <= 6 ? "001-DT1" : "001-DT2") : (i <= 6 ? "001-DT2" : "001-DT3");
      // The same condition that picks the VIP type in the line above. The two must stay together:
      // the fee in T_ROOMCOSTTYPE hangs on the type, while the room itself carries the charge flag
      // and the fee's article.
      const bool vip = floor == 2 && i > 6;
      // Ordinary rooms take one guest, the others two. Rooms without a fee store an empty text as
      // their article.
      w.Row("T_ROOM", {{"F_ID", QStringLiteral("001-R") + show}, {"F_SHOWID", show},
                       {"F_ROOMTYPEID", QString::fromLatin1(type)}, {"F_STATE", QStringLiteral("空闲")},
                       {"F_AMOUNT", floor == 1 && i <= 6 ? 1 : 2}, {"F_CHECKINAMOUNT", 0}, {"F_SHOPID", ShopID},
                       {"F_FLOORAUTOID", 900000 + floor}, {"F_ISCHARGE", vip ? 1 : 0},
                       {"F_GOODSID", vip ? RoomFeeGoods : QString()}, {"F_ISTAKE", 0}, {"F_ISAUDIOMUTING", 0},
                       {"F_ISAUTOTEAREMIND", 0}, {"F_ISSEAT", 0}});
    }
  w.Row("T_HANDBRANDTYPE", {{"F_ID", QStringLiteral("001-DH1")}, {"F_NAME", QStringLiteral("普通手牌")}, {"F_MONEY", 0},
                            {"F_SHOPID", ShopID}});
  // Tags 001-H001 to 001-H030, shown as 001 to 030. The leading zeros matter: AddPlaceSetup picks
  // the first ten tags with a text comparison up to 010. The tags on the open bills and the bound
  // tag 025 come from this range.
  for (int i = 1; i <= 30; ++i)
    w.Row("T_HANDBRAND", {{"F_ID", Id("001-H", i, 3)}, {"F_SHOWID", Id("", i, 3)}, {"F_SHOPID", ShopID},
                          {"F_STATE", QStringLiteral("空闲")}, {"F_HANDBRANDTYPEID", QStringLiteral("001-DH1")},
                          {"F_ISHIDE", 0}, {"F_ACTIVATED", 1}});
}

// The places an administrator edits: a second shop in the group, the rooms'
// areas, a room divided into seats, hand tags with card ids and a locker
// card, and two lockers.
const QString SecondShopID = QStringLiteral("002");

// Sets up the second shop and then refines rooms and tags of the first. The second part works by
// UPDATE, so AddRooms must have run. The second shop's default parameters are added by
// InitDemoShop right after its rows exist.
void AddPlaceSetup(TDemoWriter& w, TDateTime now) {
  w.Row("T_SHOP", {{"F_ID", SecondShopID}, {"F_NAME", QStringLiteral("岚舟足道 (二店)")}, {"F_CANVIP", 1},
                   {"F_CANREBATE", 1}, {"F_GENERALCARDTYPE", 1}, {"F_GENERALGOODS", 1}, {"F_ALLOWRECHARGED", 1},
                   {"F_ADDRESS", QStringLiteral("演示路 2 号")}, {"F_TITLE", QStringLiteral("岚舟足道")}});
  // Joins the group 900001 that AddShop made. The third shop of the chain, written much later,
  // gets no such row and stays outside the group.
  w.Row("T_SHOPGROUPDETAIL", {{"F_AUTOID", 900002}, {"F_SHOPGROUPAUTOID", 900001}, {"F_SHOPID", SecondShopID}});
  // The second shop's own floor of six rooms, so that its workstations
  // have a board of their own.
  w.Row("T_FLOOR", {{"F_AUTOID", 900003},
                    {"F_NAME", QStringLiteral("一楼")},
                    {"F_SHOPID", SecondShopID},
                    {"F_IndependentVoice", 0}});
  w.Row("T_ROOMTYPE", {{"F_ID", QStringLiteral("002-DT1")},
                       {"F_NAME", QStringLiteral("普通房")},
                       {"F_SHOPID", SecondShopID},
                       {"F_ORDERINDEX", 1}});
  // These rooms show 101 to 106 like rooms of the first shop, and only the shop prefix of the key
  // keeps 002-R101 apart from 001-R101. A search by show number therefore also needs the shop.
  for (int i = 1; i <= 6; ++i) {
    const QString show = QString::number(100 + i);
    w.Row("T_ROOM", {{"F_ID", QStringLiteral("002-R") + show},
                     {"F_SHOWID", show},
                     {"F_ROOMTYPEID", QStringLiteral("002-DT1")},
                     {"F_STATE", QStringLiteral("空闲")},
                     {"F_AMOUNT", 1},
                     {"F_CHECKINAMOUNT", 0},
                     {"F_SHOPID", SecondShopID},
                     {"F_FLOORAUTOID", 900003},
                     {"F_ISCHARGE", 0},
                     {"F_ISTAKE", 0},
                     {"F_ISAUDIOMUTING", 0},
                     {"F_ISAUTOTEAREMIND", 0},
                     {"F_ISSEAT", 0}});
  }
  // Its two technicians in its queue, numbered apart from the first shop's.
  const char16_t* technicians[] = {u"何静", u"林涛"};
  // The two get the archive ids 002-DA01 and 002-DA02 and the work numbers 21 and 22, above the
  // first shop's 01 to 12.
  for (int n = 1; n <= 2; ++n) {
    const QString archives = Id("002-DA", n, 2);
    const TDateTime joined = now.IncMonth(-6);
    // Salary and commission coefficients are given here in full. The first shop's staff get them
    // from a common UPDATE in AddStaffRecords, but that has already run when these two are
    // inserted.
    w.Row("T_WORKER", {{"F_ARCHIVESID", archives},
                       {"F_ID", Id("", 20 + n, 2)},
                       {"F_NAME", QString::fromUtf16(technicians[n - 1])},
                       {"F_SEX", n == 1 ? QStringLiteral("女") : QStringLiteral("男")},
                       {"F_HEADSHIPID", QStringLiteral("D1")},
                       {"F_STATE", QStringLiteral("正常")},
                       {"F_SHOPID", SecondShopID},
                       {"F_JOINDATE", w.Time(joined)},
                       {"F_STARTWORKINGDATE", w.Time(joined)},
                       {"F_INDEX", n},
                       {"F_HEADSHIPTRAIT", 0},
                       {"F_ISDEDUCTENABLE", 1},
                       {"F_SALARY", 3000},
                       {"F_DEDUCTQUOTIETY", 100},
                       {"F_DEDUCTQUOTIETYTYPE", QStringLiteral("%")},
                       {"F_NAMEDEDUCTQUOTIETY", 100},
                       {"F_NAMEDEDUCTQUOTIETYTYPE", QStringLiteral("%")}});
    // Current, original and next place all start equal to the index: an untouched queue.
    // InitDemoShop settles working states for the first shop only, so the state given here is the
    // one that stays.
    w.Row("T_WORKERQUEUE", {{"F_ID", Id("002-DQ", n, 2)},
                            {"F_SHOPID", SecondShopID},
                            {"F_WORKERID", archives},
                            {"F_HEADSHIPID", QStringLiteral("D1")},
                            {"F_INDEX", n},
                            {"F_STATE", 0},
                            {"F_ISOVERTIME", 0},
                            {"F_CURRENTINDEX", n},
                            {"F_ORIGINALINDEX", n},
                            {"F_NEXTINDEX", n},
                            {"F_WORKERSTATE", 1},
                            {"F_QUEUESTATE", 2}});
  }
  w.Row("T_ROOMAREA", {{"F_ID", QStringLiteral("001-A1")}, {"F_NAME", QStringLiteral("大厅区")}, {"F_SHOPID", ShopID}});
  w.Row("T_ROOMAREA", {{"F_ID", QStringLiteral("001-A2")}, {"F_NAME", QStringLiteral("包房区")}, {"F_SHOPID", ShopID}});
  // Compares the show numbers as text, which works because all have three digits: 107 is below 200
  // and goes to the hall area, 207 to the private rooms. The condition on the shop leaves the
  // second shop's rooms without an area.
  w.Exec(QStringLiteral("UPDATE T_ROOM SET F_ROOMAREANAME = CASE WHEN F_SHOWID < '200' THEN '大厅区' ELSE '包房区' END "
                        "WHERE F_SHOPID = ?"),
         {ShopID});
  // Room 107 (two guests) is divided into two seats.
  w.Exec(QStringLiteral("UPDATE T_ROOM SET F_ISSEAT = 1 WHERE F_ID = '001-R107'"), {});
  // Two seats to match the room's two guests, with the keys 001-S107-1 and 001-S107-2, shown as
  // 1号座 and 2号座.
  for (int i = 1; i <= 2; ++i)
    w.Row("T_ROOMSEAT", {{"F_ID", Id("001-S107-", i, 1)}, {"F_SHOPID", ShopID}, {"F_SEATID", Id("107-", i, 1)},
                         {"F_SEATSHOWID", QStringLiteral("%1号座").arg(i)}, {"F_ROOMID", QStringLiteral("001-R107")}});
  // The first ten tags answer a card; tag 001 opens its locker with a card too,
  // of the 16 hexadecimal digits the locker issuer reads.
  w.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_CARDID = '8800000' || F_SHOWID WHERE F_SHOPID = ? AND F_SHOWID <= '010'"),
         {ShopID});
  w.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = '0000000007700001' WHERE F_ID = '001-H001'"), {});
  // The lockers repeat the names and sexes of two members in their own row, so these texts have to
  // be kept equal to the entries in AddMembers.
  w.Row("T_CABINET", {{"F_ID", QStringLiteral("G01")}, {"F_CLIENTID", QStringLiteral("M001")},
                      {"F_NAME", QStringLiteral("张三")}, {"F_SEX", QStringLiteral("男")}, {"F_DATE", w.Time(now)},
                      {"F_SHOPID", ShopID}, {"F_USERNAME", QStringLiteral("admin")}, {"F_STATE", QStringLiteral("使用")}});
  w.Row("T_CABINET", {{"F_ID", QStringLiteral("G02")}, {"F_CLIENTID", QStringLiteral("M002")},
                      {"F_NAME", QStringLiteral("李四")}, {"F_SEX", QStringLiteral("女")}, {"F_DATE", w.Time(now)},
                      {"F_SHOPID", ShopID}, {"F_USERNAME", QStringLiteral("admin")}, {"F_STATE", QStringLiteral("使用")}});
}

// The parameter lists' categories and a few rows kept out of the ordinary
// view (F12 shows them).
void AddParameterCategories(TDemoWriter& w) {
  // Sorts parameters into categories by a pattern on their name. Each update touches only rows
  // whose category is still empty, so the first matching pattern wins and the order of the list
  // counts: AworkClientNotComeDays, if it has no category yet, matches Awork% and goes to 提醒.
  const struct {
    const char* pattern;
    const char16_t* category;
  } shop[] = {{"%HandBrand%", u"手牌"}, {"%Destine%", u"预约"}, {"%WorkerQueue%", u"排钟"},
              {"%SatisfyCard%", u"满意卡"}, {"Awork%", u"提醒"}},
    system[] = {{"%Oddment%", u"抹零"}, {"%Card%", u"会员卡"}, {"Business%Time", u"营业时间"}};
  // No condition on the shop: the parameters of both shops are sorted in one pass. That is why
  // InitDemoShop calls this after the defaults of the second shop have been added.
  for (const auto& c : shop)
    w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_TYPE = ? WHERE F_ID LIKE ? AND COALESCE(F_TYPE, '') = ''"),
           {QString::fromUtf16(c.category), QString::fromLatin1(c.pattern)});
  for (const auto& c : system)
    w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_TYPE = ? WHERE F_ID LIKE ? AND COALESCE(F_TYPE, '') = ''"),
           {QString::fromUtf16(c.category), QString::fromLatin1(c.pattern)});
  // Unlike the patterns above, this sets the category without looking at an earlier one, so these
  // three rows end up as system in any case.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_TYPE = 'system' WHERE F_ID IN ('Version', 'sVersionFileName', "
                        "'CurMonth')"),
         {});
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_ISHIDE = 1 WHERE F_ID IN ('sVersionFileName', "
                        "'BangWeiDoorLockManagerHost', 'WEXOShortURL')"),
         {});
}

// The room devices of the first floor: one device per room on two CAN
// adapters, the switches with their patterns and states, the call types and
// one bell per room; the consoles' built-in scenes and one of the shop's,
// and a stored state for room 101.
void AddRoomConsoles(TDemoWriter& w, TDateTime now) {
  // Rooms 101 to 110 each get a device whose address is the room's number. The adapter comes from
  // a whole-number division: (i - 1) / 5 is 0 for rooms 101 to 105 and 1 for 106 to 110, so they
  // point at the rows 900001 and 900002 inserted next.
  for (int i = 1; i <= 10; ++i) {
    const QString show = QString::number(100 + i);
    w.Row("T_SMARTLIST", {{"F_ID", Id("001-SM", i, 3)}, {"F_ADDRESS", show}, {"F_ROOMID", QStringLiteral("001-R") + show},
                          {"F_TYPE", QStringLiteral("13")}, {"F_State", QStringLiteral("1")}, {"F_SHOPID", ShopID},
                          {"F_COMID", 1}, {"F_SMARTTYPE", QStringLiteral("CLK")}, {"F_CANListID", 900001 + (i - 1) / 5}});
  }
  // Two adapters, five rooms' devices on each.
  w.Row("T_CANLIST", {{"F_AutoID", 900001}, {"F_CANID", 0}, {"F_TYPE", 4}, {"F_CANADDRESS", QStringLiteral("0")},
                      {"F_CHANNEL", 0}, {"F_SHOPID", ShopID}});
  w.Row("T_CANLIST", {{"F_AutoID", 900002}, {"F_CANID", 1}, {"F_TYPE", 17}, {"F_CANADDRESS", QStringLiteral("192.168.1.30")},
                      {"F_CHANNEL", 1}, {"F_SHOPID", ShopID}});
  // The switches of every room, what opening a bill and cleaning switch on.
  const struct {
    int position;
    const char16_t* name;
    const char* delay;
  } switches[] = {{1, u"灯带", "00"}, {2, u"排气扇", "00"}, {3, u"雾化玻璃", "55"}, {4, u"热水器", "FF"}};
  // The position serves both as switch index and as the end of the key, so switch 3 is row 900003.
  for (const auto& sw : switches)
    w.Row("T_SWITCH", {{"F_AUTOID", 900000 + sw.position}, {"F_SwitchIndex", sw.position},
                       {"F_NAME", QString::fromUtf16(sw.name)}, {"F_DelayType", QString::fromLatin1(sw.delay)},
                       {"F_SHOPID", ShopID}});
  // F_SWITCHS lists switch positions from the table above: opening a bill concerns 1, 3 and 4
  // (light strip, misted glass and water heater), cleaning concerns 1 and 2. If switches are
  // renumbered, these lists have to follow.
  w.Row("T_PLAYSWITCH", {{"F_AUTOID", 900001}, {"F_TYPE", QStringLiteral("开单")}, {"F_SWITCHS", QStringLiteral("1,3,4")},
                         {"F_SWITCHBITSTR", QStringLiteral("11111101")}, {"F_SHOPID", ShopID}});
  w.Row("T_PLAYSWITCH", {{"F_AUTOID", 900002}, {"F_TYPE", QStringLiteral("清扫")}, {"F_SWITCHS", QStringLiteral("1,2")},
                         {"F_SWITCHBITSTR", QStringLiteral("11110011")}, {"F_SHOPID", ShopID}});
  // One state per device address. Every third room, 103, 106 and 109, gets the other text, so that
  // the list does not look the same everywhere. The time lies five minutes back.
  for (int i = 1; i <= 10; ++i)
    w.Row("T_SWITCHSTATE", {{"F_ADDRESS", QString::number(100 + i)}, {"F_STATE", i % 3 == 0 ? QStringLiteral("1010") : QStringLiteral("1000")},
                            {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(now.IncMinute(-5))}});
  // Call types and the bells that ring for them.
  const struct {
    int id;
    const char16_t* name;
    const char* code;
    const char16_t* sound;
  } calls[] = {{900001, u"呼叫服务", "01", u"[房间号]房间呼叫服务"}, {900002, u"催单", "02", u"[房间号]房间催单"},
               {900003, u"加钟", "03", u"[房间号]房间需要加钟"}, {900004, u"结账", "04", u"[房间号]房间请求结账"}};
  // The spoken text carries the mark [房间号] where the room number belongs; it is stored as it
  // stands and not filled in here.
  for (const auto& c : calls)
    w.Row("T_CALL", {{"F_AUTOID", c.id}, {"F_SHOWNAME", QString::fromUtf16(c.name)}, {"F_TYPE", QString::fromLatin1(c.code)},
                     {"F_SOUNDMSG", QString::fromUtf16(c.sound)}, {"F_CALLBELLADRESS", QStringLiteral("001")},
                     {"F_SHOPID", ShopID}});
  // The touch consoles' pages: service and queries, with the shop's codes.
  const struct {
    const char* id;
    const char16_t* name;
    int index;
    const char* enable;
  } pages[] = {{"001-000901", u"服务", 0, "000000000000000000011111"}, {"001-000902", u"查询", 1, "000000000000000000000111"}};
  // The two pages must exist under these ids, since the cards below name their page by it.
  for (const auto& p : pages)
    w.Row("T_GDCARDCATEGORY", {{"F_ID", QString::fromLatin1(p.id)}, {"F_CATEGORYNAME", QString::fromUtf16(p.name)},
                               {"F_INDEX", p.index}, {"F_SHOPID", ShopID}, {"F_ADDDATETIME", w.Time(now.IncDay(-30))},
                               {"F_CARDENABLE", QString::fromLatin1(p.enable)}});
  // Positions count from 0 on each page, so they start again with the first card of the second
  // page.
  const struct {
    const char* id;
    const char* page;
    const char16_t* name;
    int position, code;
    const char16_t* remark;
  } cards[] = {{"001-000911", "001-000901", u"茶水", 0, 1, u"进入茶水界面"}, {"001-000912", "001-000901", u"药水", 1, 2, u"进入药水界面"},
               {"001-000913", "001-000901", u"加钟", 2, 3, u"进入加钟界面"}, {"001-000914", "001-000901", u"排钟", 3, 4, u"排钟界面"},
               {"001-000915", "001-000901", u"呼叫", 4, 101, u"自定义"},    {"001-000916", "001-000902", u"推荐", 0, 5, u"推荐"},
               {"001-000917", "001-000902", u"房态", 1, 7, u"房态"},        {"001-000918", "001-000902", u"预约", 2, 9, u"预约"}};
  // The card 呼叫 has code 101, which is the shop's own code described in T_GDCUSTOMCODE below; the
  // built-in pages use the small numbers.
  for (const auto& c : cards)
    w.Row("T_GDCARDDETAIL", {{"F_ID", QString::fromLatin1(c.id)}, {"F_CATEGORYID", QString::fromLatin1(c.page)},
                             {"F_NAME", QString::fromUtf16(c.name)}, {"F_POSITION", c.position}, {"F_CODE", c.code},
                             {"F_REMARK", QString::fromUtf16(c.remark)}, {"F_SHOPID", ShopID}});
  w.Row("T_GDCUSTOMCODE", {{"F_ID", QStringLiteral("001-000921")}, {"F_CODE", 101}, {"F_REMARK", QStringLiteral("呼叫服务")},
                           {"F_SHOPID", ShopID}});
  w.Row("T_GDCUSTOMCODE", {{"F_ID", QStringLiteral("001-000922")}, {"F_CODE", 102}, {"F_REMARK", QStringLiteral("结账")},
                           {"F_SHOPID", ShopID}});
  // The consoles' QR codes of the first three rooms.
  for (int i = 1; i <= 3; ++i) {
    const QString show = QString::number(100 + i);
    w.Row("T_GDQRCODE", {{"F_ADDRESS", 100 + i}, {"F_QRCODETYPE", 0}, {"F_ROOMSHOWID", show}, {"F_TITLE", QStringLiteral("请扫二维码")},
                         {"F_CONTENT", QStringLiteral("https://book.example/k5?room=") + show},
                         {"F_SHORTURL", QStringLiteral("https://s.example/k5") + show}, {"F_SHOPID", ShopID}});
  }
  // The smart voice unit: background music, and clock start and end with the lamp relay.
  const struct {
    int id;
    const char16_t* flow;
    int index, cyclic, sendSwitch;
    const char* dir;
    const char16_t* file;
  } voices[] = {{900001, u"背景音乐", 1, 1, 0, "00", u"轻音乐.mp3"},
                {900002, u"起钟", 2, 0, 1, "01", u"服务开始.mp3"},
                {900003, u"下钟", 3, 0, 1, "01", u"服务结束.mp3"}};
  // Only the background music repeats. The announcements of clock start and end play once and also
  // send the switch signal.
  for (const auto& v : voices)
    w.Row("T_SMARTEXTERNALVOICE", {{"F_AUTOID", v.id}, {"F_FLOWNAME", QString::fromUtf16(v.flow)}, {"F_FILEINDEX", v.index},
                                   {"F_SHOPID", ShopID}, {"F_REMARK", QString::fromUtf16(v.file)}, {"F_ISEXTERNAL", 1},
                                   {"F_ISPRIORITY", 0}, {"F_ISCYCLICPLAY", v.cyclic}, {"F_INTERVAL", 0}, {"F_VOICELENGTH", 0},
                                   {"F_DIR", QString::fromLatin1(v.dir)}, {"F_ISSENDVOICE", 1}, {"F_ISSENDSWITCH", v.sendSwitch},
                                   {"F_SwitchBit", QStringLiteral("01")}, {"F_ControlBit", QStringLiteral("0001")},
                                   {"F_SwitchDelay", 0}});
  // Voice broadcast: the front-desk card speaks calls and clock reports,
  // the hall card tea service too.
  w.Row("T_SOUND", {{"F_AUTOID", 900001}, {"F_NAME", QStringLiteral("前台")}, {"F_SOUNDNAME", QStringLiteral("扬声器")},
                    {"F_SHOPID", ShopID}, {"F_COMPUTERNAME", QStringLiteral("FRONTDESK")}});
  // The two sound cards differ by the computer they belong to, although the device has the same
  // name on both. The broadcasts below refer to them by key.
  w.Row("T_SOUND", {{"F_AUTOID", 900002}, {"F_NAME", QStringLiteral("大厅")}, {"F_SOUNDNAME", QStringLiteral("扬声器")},
                    {"F_SHOPID", ShopID}, {"F_COMPUTERNAME", QStringLiteral("HALL")}});
  const struct {
    int id;
    const char16_t* type;
    const char* sounds;
    int time, playType;
  } broadcasts[] = {{900001, u"呼叫-服务", "900001", 2, 3}, {900002, u"报钟", "900001", 1, 2},
                    {900003, u"茶水", "900001,900002", 1, 3}};
  // A broadcast names its cards as a list of keys divided by commas: tea goes to both the front
  // desk and the hall, calls and clock reports to the front desk alone.
  for (const auto& b : broadcasts)
    w.Row("T_PLAYSOUND", {{"F_AUTOID", b.id}, {"F_TYPE", QString::fromUtf16(b.type)},
                          {"F_SOUNDS", QString::fromLatin1(b.sounds)}, {"F_SHOPID", ShopID}, {"F_REMARK", QString()},
                          {"F_TIME", b.time}, {"F_PALYTYPE", b.playType}});
  // The bell's device address equals the address the room's entry in T_SMARTLIST has, so bell 003,
  // device 103 and room 103 belong together.
  for (int i = 1; i <= 10; ++i) {
    const QString show = QString::number(100 + i);
    w.Row("T_XUNLING", {{"F_AUTOID", 900000 + i}, {"F_LINGID", Id("", i, 3)}, {"F_ROOMID", QStringLiteral("001-R") + show},
                        {"F_SMARTADDRESS", 100 + i}, {"F_SHOPID", ShopID}});
  }
  const struct {
    int index;
    const char16_t* name;
    int enable[3], status[3], bright, temperature;
  } scenes[] = {{0, u"默认", {255, 255, 255}, {0x11, 0x01, 0x03}, 100, 26},
                {1, u"安静", {255, 255, 255}, {0x41, 0x01, 0x01}, 40, 25},
                {2, u"睡眠", {255, 255, 255}, {0x43, 0x04, 0x00}, 0, 27},
                {3, u"迎宾", {255, 255, 255}, {0x29, 0x01, 0x3F}, 100, 24}};
  // Scenes are numbered from 0 as their F_INDEX, and the stored state below refers to a scene by
  // that number. The three enable and status values go into separate columns in the order of the
  // arrays.
  for (const auto& c : scenes)
    w.Row("T_GDCMODE", {{"F_INDEX", c.index}, {"F_NAME", QString::fromUtf16(c.name)}, {"F_ENABLEONE", c.enable[0]},
                        {"F_ENABLETWO", c.enable[1]}, {"F_ENABLETHREE", c.enable[2]}, {"F_STATUSONE", c.status[0]},
                        {"F_STATUSTWO", c.status[1]}, {"F_STATUSTHREE", c.status[2]}, {"F_BRIGHT", c.bright},
                        {"F_TEMPERATURE", c.temperature}, {"F_SHOPID", ShopID}});
  // Room 101 stands in scene 3, 迎宾: status values and temperature are copied from that scene,
  // while the brightness is 80 instead of 100, as if a guest had turned it down. If the scene
  // changes, this row has to be changed too.
  w.Row("T_GDCSTATE", {{"F_ADDRESS", QStringLiteral("101")}, {"F_MODEINDEX", 3}, {"F_STATUSONE", 0x29},
                       {"F_STATUSTWO", 0x01}, {"F_STATUSTHREE", 0x3F}, {"F_ENABLEONE", 255}, {"F_ENABLETWO", 255},
                       {"F_ENABLETHREE", 255}, {"F_BRIGHT", 80}, {"F_TEMPERATURE", 24}, {"F_SHOPID", ShopID},
                       {"F_WRITEDATETIME", w.Time(now.IncMinute(-30))}});
}

// Writes job titles, twelve workers, the rotation queue and the three placeholders. Nearly all
// that follows names these workers by archive id, so the order of the list must stay: 01 to 06 are
// technicians, 07 to 10 senior technicians, 11 the foot care specialist and 12 the waitress.
void AddStaff(TDemoWriter& w, TDateTime now) {
  // The queue flag tells which titles take part in the rotation. The loop over the workers has its
  // own test on D4 for the same purpose, and the two must agree.
  const struct {
    const char* id;
    const char16_t* name;
    int queue;
  } titles[] = {{"D1", u"技师", 1}, {"D2", u"高级技师", 1}, {"D3", u"修脚师", 1}, {"D4", u"服务员", 0}};
  int order = 0;
  for (const auto& t : titles)
    w.Row("T_HEADSHIP", {{"F_ID", QString::fromLatin1(t.id)}, {"F_NAME", QString::fromUtf16(t.name)}, {"F_TYPE", 0},
                         {"F_ISQUEUE", t.queue}, {"F_ORDERINDEX", ++order}});
  const struct {
    const char16_t* name;
    const char16_t* sex;
    const char* title;
  } workers[] = {{u"李娜", u"女", "D1"},  {u"王芳", u"女", "D1"},  {u"张伟", u"男", "D1"},  {u"刘洋", u"男", "D1"},
                 {u"陈静", u"女", "D1"},  {u"杨敏", u"女", "D1"},  {u"赵磊", u"男", "D2"},  {u"黄丽", u"女", "D2"},
                 {u"周强", u"男", "D2"},  {u"吴霞", u"女", "D2"},  {u"徐刚", u"男", "D3"},  {u"孙梅", u"女", "D4"}};
  int n = 0;
  // The last place given out for each title. A title not seen yet starts at 0 in the map, so its
  // first worker gets place 1.
  std::map<QString, int> places;
  const TDateTime joined = now.IncMonth(-6);
  for (const auto& wk : workers) {
    ++n;
    // A worker has two numbers: the archive id 001-DA07, which other tables refer to, and the
    // short work number 07, which staff see.
    const QString archives = Id("001-DA", n, 2);
    const QString title = QString::fromLatin1(wk.title);
    w.Row("T_WORKER", {{"F_ARCHIVESID", archives}, {"F_ID", Id("", n, 2)}, {"F_NAME", QString::fromUtf16(wk.name)},
                       {"F_SEX", QString::fromUtf16(wk.sex)}, {"F_HEADSHIPID", title}, {"F_STATE", QStringLiteral("正常")},
                       {"F_SHOPID", ShopID}, {"F_JOINDATE", w.Time(joined)}, {"F_STARTWORKINGDATE", w.Time(joined)},
                       {"F_INDEX", n}, {"F_HEADSHIPTRAIT", 0}, {"F_ISDEDUCTENABLE", 1},
                       // The first technician has her birthday today (the wall screens greet her).
                       {"F_BORNDATE", n == 1 ? w.Time(now.IncYear(-28)) : QVariant()}});
    // Waiting staff have no place in the rotation, so worker 12 gets no queue row. This is also
    // why the roster and the attendance loops stop at 11.
    if (title == u"D4") continue;
    // Places count within a title: workers 01 to 06 take places 1 to 6 of D1, and 07 starts again
    // with place 1 of D2.
    const int place = ++places[title];
    // All four position columns start with the same place, the state of a queue nobody has moved
    // in yet.
    w.Row("T_WORKERQUEUE", {{"F_ID", Id("001-DQ", n, 2)}, {"F_SHOPID", ShopID}, {"F_WORKERID", archives},
                            {"F_HEADSHIPID", title}, {"F_INDEX", place}, {"F_STATE", 0},
                            {"F_ISOVERTIME", 0}, {"F_CURRENTINDEX", place}, {"F_ORIGINALINDEX", place},
                            {"F_NEXTINDEX", place}, {"F_WORKERSTATE", 1}, {"F_QUEUESTATE", 2}});
  }
  // The placeholders a guest's wish is dispatched as (any man, any woman,
  // anyone: the cashier's 男, 女 and 随意); lists of real people leave them out.
  for (const char16_t* word : {u"男", u"女", u"随意"}) {
    // The word itself is archive id, work number and name at once, so a bill line can carry it in
    // place of a technician. No job title is given, and that matters: later updates that turn the
    // work number into an integer choose their rows by title and so pass these three by.
    const QString w16 = QString::fromUtf16(word);
    w.Row("T_WORKER", {{"F_ARCHIVESID", w16}, {"F_ID", w16}, {"F_NAME", w16},
                       {"F_SEX", w16 == u"随意" ? QVariant() : w16}, {"F_STATE", QStringLiteral("正常")},
                       {"F_SHOPID", ShopID}, {"F_JOINDATE", w.Time(joined)}, {"F_INDEX", 0}, {"F_HEADSHIPTRAIT", 0},
                       {"F_ISDEDUCTENABLE", 0}});
  }
}

// The demo roster's day of technician n: 01 the full-day shift every day,
// 07 to 09 their own templates, the rest the default (5 early days, 2 rest),
// each starting the rotation on another day of the first rostered month;
// with where the day stands in the template.
struct TDemoRosterDay {
  // The shift is a key of T_SCHEDULE and empty on a rest day. The continuation reads shift, day
  // within the block and number of the block, so 001-01:3:1 is the third early day in the first
  // block; a -1 stands where the template goes by weekday or date and no days are counted.
  QString shift, continuation, remark;
};

// Works out a day from its arguments alone and stores nothing. AddRoster, AddAttendance and the
// trimming of the history in InitDemoShop all ask it and must get the same answer, so they have to
// pass the same "now", whose month fixes where the count begins.
TDemoRosterDay DemoRosterDay(int aWorker, TDateTime aDay, TDateTime aNow) {
  // The first day of last month is day 0 of each rotation. The callers start their loops there, so
  // the index does not become negative, which the remainders below rely on.
  const TDateTime first = TDateTime::EncodeDate(aNow.Year(), aNow.Month(), 1).IncMonth(-1);
  // Days are kept as fractions of a floating-point number; rounding gives a whole count even if
  // the difference comes out a hair below it.
  const int index = int(std::lround(aDay.DatePart().value() - first.value()));
  const QString early = QStringLiteral("001-01"), late = QStringLiteral("001-02");
  TDemoRosterDay r;
  switch (aWorker) {
    case 1:
      // The shift 001-04 is written later, by AddClockInSetup; until then the roster names a key
      // that has no row yet. There is no continuation, because this technician follows no
      // template.
      r.shift = QStringLiteral("001-04");
      r.remark = QStringLiteral(u"手工排班:全天班");
      break;
    case 7: {  // 两班倒: two early days, two late
      // A cycle of four days, with the technician's number as offset. Technician 07 on day 0 has
      // (6 + 0) % 4 + 1 = 3, the first late day, noted as 001-02:1:2; on day 2 the count is back
      // at 1 and the early days begin.
      const int c = (aWorker - 1 + index) % 4 + 1;
      r.shift = c <= 2 ? early : late;
      r.continuation = c <= 2 ? QStringLiteral("001-01:%1:1").arg(c) : QStringLiteral("001-02:%1:2").arg(c - 2);
      r.remark = QStringLiteral(u"自动排班:按天数排");
      break;
    }
    case 8: {  // 周末休息
      // Days 1 to 5 are Monday to Friday. This repeats the template 周末休息, whose blocks start on
      // weekday 1 and weekday 6.
      const bool weekday = aDay.DayOfTheWeek() <= 5;
      r.shift = weekday ? early : QString();
      r.continuation = weekday ? QStringLiteral("001-01:-1:1") : QStringLiteral("001-03:-1:2");
      r.remark = QStringLiteral(u"自动排班:按周几排");
      break;
    }
    case 9:  // 月中换班
      // Matches the template 月中换班, where the late shift starts on the 16th.
      r.shift = aDay.Day() <= 15 ? early : late;
      // The late block for any day of the month. That is enough because AddRoster keeps only the
      // continuation of the month's last day, which lies after the 15th.
      r.continuation = QStringLiteral("001-02:-1:2");
      r.remark = QStringLiteral(u"自动排班:固定日期");
      break;
    default: {
      // A cycle of seven days, five early and two off. Technician 04 has (3 + 0) % 7 + 1 = 4 on
      // day 0, the fourth early day; two days later the count is 6, the first rest day, with an
      // empty shift and the continuation 001-03:1:2.
      const int c = (aWorker - 1 + index) % 7 + 1;
      r.shift = c <= 5 ? early : QString();
      r.continuation = c <= 5 ? QStringLiteral("001-01:%1:1").arg(c) : QStringLiteral("001-03:%1:2").arg(c - 5);
      r.remark = QStringLiteral(u"自动排班:按天数排");
    }
  }
  return r;
}

// The roster: shifts (on and off duty), a template of each kind and the default, the job
// titles that take part in attendance, the technicians' rows from last month
// to the next, whose continuation the workstation's automatic roster takes
// up, and a worker's contacts.
void AddRoster(TDemoWriter& w, TDateTime now) {
  // The rest entry has no times and is stored with NULL in both. The late shift ends at 02:00,
  // earlier on the clock than it begins, because it runs past midnight.
  const struct {
    const char* id;
    const char16_t* name;
    const char* on;
    const char* off;
  } shifts[] = {{"001-01", u"早班", "09:00:00", "17:00:00"},
                {"001-02", u"晚班", "17:00:00", "02:00:00"},
                {"001-03", u"休息", nullptr, nullptr}};
  // The three shifts take places 1 to 3; AddClockInSetup goes on from 3 with the four it adds.
  int index = 0;
  for (const auto& s : shifts)
    w.Row("T_SCHEDULE", {{"F_ID", QString::fromLatin1(s.id)}, {"F_NAME", QString::fromUtf16(s.name)}, {"F_TYPE", QStringLiteral(u"上下班")},
                         {"F_TIME", s.on ? w.Time(TDateTime::StrToTime(QString::fromLatin1(s.on))) : QVariant()},
                         {"F_TIMEOFF", s.off ? w.Time(TDateTime::StrToTime(QString::fromLatin1(s.off))) : QVariant()},
                         {"F_QUEUEINDEX", ++index}, {"F_SHOPID", ShopID}});
  // Items are written as shift, number and block. For 按天排班 the number is how many days the block
  // lasts, for the weekday kind the weekday it starts on, and for the date kind the day of the
  // month. DemoRosterDay computes the same patterns in code, so a template changed here has to be
  // changed there too.
  const struct {
    const char* id;
    const char16_t* name;
    const char16_t* kind;
    const char* items;
  } templates[] = {{"001-0001", u"默认", u"按天排班", "001-01:5:1,001-03:2:2"},
                   {"001-0002", u"两班倒", u"按天排班", "001-01:2:1,001-02:2:2"},
                   {"001-0003", u"周末休息", u"按固定周几排班", "001-01:1:1,001-03:6:2"},
                   {"001-0004", u"月中换班", u"按固定日期排班", "001-01:1:1,001-02:16:2"}};
  for (const auto& t : templates)
    w.Row("T_BATCHDISPOSEOPTION", {{"F_ID", QString::fromLatin1(t.id)}, {"F_SHOPID", ShopID},
                                   {"F_NAME", QString::fromUtf16(t.name)}, {"F_DISPOSETYPE", QString::fromUtf16(t.kind)},
                                   {"F_SCHEDULE", QString::fromLatin1(t.items)}});
  // These are the three titles that stand in the rotation queue; the waitress takes no part in
  // attendance. The rows come from AddStaff.
  w.Exec(QStringLiteral(u"UPDATE T_HEADSHIP SET F_ATTENDANCE = 1 WHERE F_ID IN ('D1', 'D2', 'D3')"), {});
  // Technicians 07 to 09 keep a template of their own; the rest the default.
  for (const auto& [worker, option] : {std::pair{"001-DA07", "001-0002"}, std::pair{"001-DA08", "001-0003"},
                                       std::pair{"001-DA09", "001-0004"}})
    w.Exec(QStringLiteral(u"UPDATE T_WORKER SET F_DISPOSEOPTIONID = ? WHERE F_ARCHIVESID = ?"),
           {QString::fromLatin1(option), QString::fromLatin1(worker)});
  // Three months of rows around the day the demo is made (last month, this
  // one and the next), each continuing the one before, for every technician
  // of the queue.
  static const char* dayFields[] = {"F_1",  "F_2",  "F_3",  "F_4",  "F_5",  "F_6",  "F_7",  "F_8",
                                    "F_9",  "F_10", "F_11", "F_12", "F_13", "F_14", "F_15", "F_16",
                                    "F_17", "F_18", "F_19", "F_20", "F_21", "F_22", "F_23", "F_24",
                                    "F_25", "F_26", "F_27", "F_28", "F_29", "F_30", "F_31"};
  // The first of the current month. The month before and the month after are reached from it,
  // which avoids trouble with days such as the 31st.
  const TDateTime thisMonth = TDateTime::EncodeDate(now.Year(), now.Month(), 1);
  // Runs on over technicians and months: 11 technicians with 3 months each give 001-PB0001 to
  // 001-PB0033.
  int row = 0;
  for (int n = 1; n <= 11; ++n) {
    // Begins empty for each technician, so that no one inherits the last shift of the person
    // before.
    QString lastShift;
    // The months must go in time order, since each row takes over the last shift of the one before
    // it.
    for (const TDateTime month : {thisMonth.IncMonth(-1), thisMonth, thisMonth.IncMonth(1)}) {
      const int days = TDateTime::DaysInAMonth(month.Year(), month.Month());
      // The columns that each row has; the days, the remark and the continuation are appended as
      // they apply.
      TValues values{{"F_ID", Id("001-PB", ++row, 4)}, {"F_SHOPID", ShopID}, {"F_WORKID", Id("001-DA", n, 2)},
                     {"F_WORKERID", Id("", n, 2)}, {"F_MONTH", w.Time(month)}, {"F_USER", QStringLiteral(u"admin")},
                     {"F_LASTPROCESSDATE", w.Time(now)}};
      // Left out for the first month, and also when the month before ended on a rest day, since
      // the shift is empty then.
      if (!lastShift.isEmpty()) values.push_back({"F_LASTSCHEDULEID", lastShift});
      TDemoRosterDay day;
      for (int d = 1; d <= days; ++d) {
        day = DemoRosterDay(n, month.IncDay(d - 1), now);
        // A rest day stays NULL in its column, as do the columns beyond the end of a short month.
        // Day 1 belongs to F_1, hence the index less one.
        if (!day.shift.isEmpty()) values.push_back({dayFields[d - 1], day.shift});
      }
      // After the loop the variable still holds the month's last day. Its shift goes into the next
      // row, and its remark and continuation into this one, because the next roster carries on
      // from the last day. Technician 01 has no continuation and leaves that column out.
      lastShift = day.shift;
      values.push_back({"F_REMARK", day.remark});
      if (!day.continuation.isEmpty()) values.push_back({"F_LASTDISPOSEOPTION", day.continuation});
      w.Row("T_DISPOSE", values);
    }
  }
  // The contact has key 1. AddStaffRecords, which runs later, sets the number counter for contact
  // persons to 1 so that the next contact gets a free key.
  w.Row("T_WORKERCONTACTPERSON", {{"F_AUTOID", 1}, {"F_NAME", QStringLiteral(u"李强")}, {"F_WORKERID", QStringLiteral(u"001-DA01")},
                                  {"F_RELATIONTYPE", QStringLiteral(u"家人")}, {"F_TELEPHONE", QStringLiteral(u"13800000001")},
                                  {"F_WORKINGPLACE", QStringLiteral(u"岚舟贸易")}});
}

// The staff records: the first technician's photo (kept on the server by
// archives id), card and trait; a worker who left, with his leave record;
// an important date and a birthday due in the next days.
void AddStaffRecords(TDemoWriter& w, TDateTime now) {
  // The picture as Base64 text; it is turned back into bytes where it is bound, because the column
  // holds the file itself.
  static const char face[] = "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAA0JCgsKCA0LCgsODg0PEyAVExISEyccHhcgLikxMC4pLSwzOko+MzZGNywtQFdBRkxOUlNSMj5aYVpQYEpRUk//2wBDAQ4ODhMREyYVFSZPNS01T09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT0//wAARCAAgABgDASIAAhEBAxEB/8QAFgABAQEAAAAAAAAAAAAAAAAAAAQF/8QAFRABAQAAAAAAAAAAAAAAAAAAABP/xAAYAQEAAwEAAAAAAAAAAAAAAAAAAQIEBf/EABURAQEAAAAAAAAAAAAAAAAAAAAR/9oADAMBAAIRAxEAPwDRqVQ1KujWNdUQ1CiGpVFUqpUraiKoUf/Z";
  // F_ATTID 1 is the number under which the clock machine knows this technician; the records in
  // T_ATTLOG that AddAttendance writes carry the same number. The file name in F_PHOTOPATH is a
  // label, the picture is kept in T_WORKERIMAGE.
  w.Exec(QStringLiteral(u"UPDATE T_WORKER SET F_PHOTOPATH = ?, F_CARDID = ?, F_CARDTYPE = 2, F_HEADSHIPTRAIT = 1, "
                        "F_HEADSHIPFLAG = ?, F_ATTID = 1, F_TELEPHONE = ? WHERE F_ARCHIVESID = '001-DA01'"),
         {QStringLiteral(u"01李娜.jpg"), QStringLiteral("S001"), QStringLiteral(u"金牌"), QStringLiteral("13800000011")});
  w.Row("T_WORKERIMAGE", {{"F_WORKERID", QStringLiteral("001-DA01")}, {"F_IMAGE", QByteArray::fromBase64(face)}});
  // Two days ahead and 25 years back, so the birthday falls within the coming days whenever the
  // demo is made.
  w.Exec(QStringLiteral(u"UPDATE T_WORKER SET F_BORNDATE = ?, F_TELEPHONE = ? WHERE F_ARCHIVESID = '001-DA02'"),
         {w.Time(now.IncDay(2).IncYear(-25)), QStringLiteral("13800000012")});
  // The one who left has a work number with a letter, so the numbers of the active staff stay
  // unbroken. She joined a year ago and left 20 days ago; the leave record below gives the same
  // day, and the two should be kept equal.
  w.Row("T_WORKER", {{"F_ARCHIVESID", QStringLiteral("001-DA13")}, {"F_ID", QStringLiteral("L13")},
                     {"F_NAME", QStringLiteral(u"郑洁")}, {"F_SEX", QStringLiteral(u"女")}, {"F_HEADSHIPID", QStringLiteral("D4")},
                     {"F_STATE", QStringLiteral(u"离职")}, {"F_SHOPID", ShopID}, {"F_JOINDATE", w.Time(now.IncYear(-1))},
                     {"F_DIMISSIONDATE", w.Time(now.IncDay(-20))}, {"F_INDEX", 13}, {"F_HEADSHIPTRAIT", 0},
                     {"F_ISDEDUCTENABLE", 1}});
  // The leaving types the leave editor offers.
  w.Row("T_DIMISSIONTYPE", {{"F_ID", QStringLiteral("L1")}, {"F_NAME", QStringLiteral(u"辞职")}, {"F_ORDERINDEX", 1}, {"F_AVAILABLE", 1}});
  w.Row("T_DIMISSIONTYPE", {{"F_ID", QStringLiteral("L2")}, {"F_NAME", QStringLiteral(u"辞退")}, {"F_ORDERINDEX", 2}, {"F_AVAILABLE", 1}});
  w.Row("T_WORKERDIMISSION", {{"F_AUTOID", 1}, {"F_WORKERID", QStringLiteral("001-DA13")}, {"F_DIMISSIONTYPE", QStringLiteral("L1")},
                              {"F_DATE", w.Time(now.IncDay(-20))}, {"F_REASON", QStringLiteral(u"回老家发展")},
                              {"F_USERID", QStringLiteral("admin")}});
  // Placed three days ahead so that a list of coming dates has something to show; the worker is
  // the third technician.
  w.Row("T_WORKERCOMMEMORATE", {{"F_AUTOID", 1}, {"F_WORKERID", QStringLiteral("001-DA03")},
                                {"F_NAME", QStringLiteral(u"合同到期")}, {"F_DATE", w.Time(now.IncDay(3))},
                                {"F_MESSAGE", QStringLiteral(u"续签劳动合同")}, {"F_SHOPID", ShopID}});
  // Every worker's basic wage by job title (技师, 高级技师, 修脚师, 服务员)
  // and the full commission coefficients a new worker gets.
  w.Exec(QStringLiteral("UPDATE T_WORKER SET F_SALARY = CASE F_HEADSHIPID WHEN 'D2' THEN 3500 WHEN 'D3' THEN 3200 "
                        "WHEN 'D4' THEN 2800 ELSE 3000 END, F_DEDUCTQUOTIETY = 100, F_DEDUCTQUOTIETYTYPE = '%', "
                        "F_NAMEDEDUCTQUOTIETY = 100, F_NAMEDEDUCTQUOTIETYTYPE = '%'"),
         {});
  // The numbering goes on after the demo's keys: leave records, important
  // dates, contact persons.
  for (const char* counter : {"31", "99", "93"})
    w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES (?, '', 1)"), {QString::fromLatin1(counter)});
}

// The titles' flags, a second trait, a surcharge and a recommending title
// mapped to two staff titles; a training record, two expense items, one
// due in two days, a reward and a penalty.
void AddStaffTitlesAndEvents(TDemoWriter& w, TDateTime now) {
  // The flags sit on rows that AddStaff inserted: being named matters for senior technicians,
  // overtime for foot care.
  w.Exec(QStringLiteral("UPDATE T_HEADSHIP SET F_ISNAMEDSTOP = 1, F_ISNAMEDPRIOR = 1 WHERE F_ID = 'D2'"), {});
  w.Exec(QStringLiteral("UPDATE T_HEADSHIP SET F_ISOVERTIMESTOP = 1 WHERE F_ID = 'D3'"), {});
  w.Row("T_HEADSHIPTRAIT", {{"F_ID", 2}, {"F_NAME", QStringLiteral(u"可做推拿")}, {"F_VALUE", 2}});
  w.Row("T_HEADSHIPPLUS", {{"F_AUTOID", 1}, {"F_HEADSHIPID", QStringLiteral("D2")}, {"F_GOODSID", QStringLiteral("D001")},
                           {"F_SHOPID", ShopID}, {"F_TYPE", 1}, {"F_REMARK", QStringLiteral(u"高级技师附加费")}});
  // A title of the recommending kind, type 1. It is not in the rotation, and the order number 999
  // puts it behind the staff titles.
  w.Row("T_HEADSHIP", {{"F_ID", QStringLiteral("M1")}, {"F_NAME", QStringLiteral(u"推荐技师")}, {"F_TYPE", 1},
                       {"F_ISQUEUE", 0}, {"F_ORDERINDEX", 999}, {"F_AVAILABLE", 1}});
  // Counts the mapping rows. Its final value, 2, is then stored as the last number used of the
  // mappings' counter, so adding a title to the list moves the counter along.
  int n = 0;
  for (const char* title : {"D1", "D2"})
    w.Row("T_MINISTERHEADSHIP", {{"F_AUTOID", ++n}, {"F_MINISTERHEADSHIPID", QStringLiteral("M1")},
                                 {"F_HEADSHIPID", QString::fromLatin1(title)}, {"F_SHOPID", ShopID}});
  // The surcharges' and the mappings' numbering goes on after these keys.
  w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES ('64', '', 1), ('92', '', ?)"), {n});
  // The time of day is cut off, so the record stands on the date alone.
  w.Row("T_WORKERSTUDY", {{"F_AUTOID", 1}, {"F_DATE", w.Time(now.IncDay(-5).DatePart())},
                          {"F_WORKERID", QStringLiteral("001-DA01")}, {"F_CONTENT", QStringLiteral(u"足部反射区进阶")},
                          {"F_USERNAME", QStringLiteral("admin")}, {"F_ISTRANSMIT", 0}});
  w.Row("T_EXPENSESTYPE", {{"F_ID", QStringLiteral("E1")}, {"F_NAME", QStringLiteral(u"工服费")}, {"F_ORDERINDEX", 1}});
  // The talk types the talk dialog offers.
  w.Row("T_TALKTYPE", {{"F_ID", QStringLiteral("T1")}, {"F_NAME", QStringLiteral(u"入职谈话")}, {"F_ORDERINDEX", 1}, {"F_AVAILABLE", 1}});
  w.Row("T_TALKTYPE", {{"F_ID", QStringLiteral("T2")}, {"F_NAME", QStringLiteral(u"绩效谈话")}, {"F_ORDERINDEX", 2}, {"F_AVAILABLE", 1}});
  // Still open and due in two days, for the list of coming items. The amount is positive;
  // F_ISINCOME tells that it is taken from the worker.
  w.Row("T_EXPENSES", {{"F_AUTOID", 1}, {"F_SHOPID", ShopID}, {"F_EXPENSESTYPEID", QStringLiteral("E1")},
                       {"F_USERNAME", QStringLiteral("admin")}, {"F_DATE", w.Time(now.IncDay(-3))},
                       {"F_WORKERID", QStringLiteral("001-DA02")}, {"F_TRANSACTDATE", w.Time(now.IncDay(2).DatePart())},
                       {"F_ISINCOME", 0}, {"F_MONEY", 120}, {"F_ISCOMPLETE", 0}, {"F_REMARK", QStringLiteral(u"扣工服费")}});
  // The opposite case: money for the worker, already settled eight days ago.
  w.Row("T_EXPENSES", {{"F_AUTOID", 2}, {"F_SHOPID", ShopID}, {"F_EXPENSESTYPEID", QStringLiteral("E1")},
                       {"F_USERNAME", QStringLiteral("admin")}, {"F_DATE", w.Time(now.IncDay(-10))},
                       {"F_WORKERID", QStringLiteral("001-DA03")}, {"F_TRANSACTDATE", w.Time(now.IncDay(-8).DatePart())},
                       {"F_ISINCOME", 1}, {"F_MONEY", 200}, {"F_ISCOMPLETE", 1}, {"F_REMARK", QStringLiteral(u"全勤奖")}});
  // A reward and a penalty.
  w.Row("T_HORTATIVETYPE", {{"F_ID", QStringLiteral("J1")}, {"F_NAME", QStringLiteral(u"奖励")}, {"F_ORDERINDEX", 1}, {"F_AVAILABLE", 1}});
  w.Row("T_HORTATIVETYPE", {{"F_ID", QStringLiteral("J2")}, {"F_NAME", QStringLiteral(u"处罚")}, {"F_ORDERINDEX", 2}, {"F_AVAILABLE", 1}});
  // A reward has positive money and points; the penalty below has both negative, -50 and -5, so
  // that the two kinds can simply be added up.
  w.Row("T_HORTATIVE", {{"F_ID", QStringLiteral("1")}, {"F_WORKERID", QStringLiteral("001-DA01")},
                        {"F_HORTATIVETYPEID", QStringLiteral("J1")}, {"F_MONEY", 100}, {"F_INTEGRAL", 10},
                        {"F_DATETIME", w.Time(now.IncDay(-4))}, {"F_SHOPID", ShopID}, {"F_USERID", QStringLiteral("admin")},
                        {"F_REASON", QStringLiteral(u"客人表扬")}});
  w.Row("T_HORTATIVE", {{"F_ID", QStringLiteral("2")}, {"F_WORKERID", QStringLiteral("001-DA03")},
                        {"F_HORTATIVETYPEID", QStringLiteral("J2")}, {"F_MONEY", -50}, {"F_INTEGRAL", -5},
                        {"F_DATETIME", w.Time(now.IncDay(-2))}, {"F_SHOPID", ShopID}, {"F_USERID", QStringLiteral("admin")},
                        {"F_REASON", QStringLiteral(u"迟到")}});
  // The numbering goes on after the demo's keys: rewards, training, items.
  for (const char* counter : {"25", "12", "76"})
    w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES (?, '', 2)"), {QString::fromLatin1(counter)});
}

// Two PK teams over the technicians, item score rules by clock kind and a
// recharge score rule.
void AddPkRules(TDemoWriter& w) {
  w.Row("T_TEAM", {{"F_ID", QStringLiteral("DT1")}, {"F_NAME", QStringLiteral(u"飞鹰队")}, {"F_ORDERINDEX", 1}, {"F_AVAILABLE", 1}});
  w.Row("T_TEAM", {{"F_ID", QStringLiteral("DT2")}, {"F_NAME", QStringLiteral(u"猛虎队")}, {"F_ORDERINDEX", 2}, {"F_AVAILABLE", 1}});
  // Odd work numbers go to the first team, even ones to the second. The condition on the title
  // keeps out the placeholders, whose work numbers are words. The second shop's technicians are
  // inserted later and remain without a team.
  w.Exec(QStringLiteral("UPDATE T_WORKER SET F_TEAMID = CASE WHEN CAST(F_ID AS INTEGER) % 2 = 1 THEN 'DT1' ELSE 'DT2' END "
                        "WHERE F_HEADSHIPID IN ('D1', 'D2', 'D3')"),
         {});
  // A score belongs to an article together with a kind of clock: a foot bath scores 1 from the
  // rotation, 2 as an added clock and 3 when the technician was named.
  const struct {
    const char* id;
    const char* goods;
    const char16_t* clock;
    int score;
  } rules[] = {{"001-000001", "D001", u"排钟", 1}, {"001-000002", "D001", u"点钟", 3}, {"001-000003", "D002", u"点钟", 3},
               {"001-000004", "D001", u"加钟", 2}};
  for (const auto& r : rules)
    w.Row("T_GOODSSCORERULE", {{"F_ID", QString::fromLatin1(r.id)}, {"F_SHOPID", ShopID}, {"F_GoodsID", QString::fromLatin1(r.goods)},
                               {"F_ClockType", QString::fromUtf16(r.clock)}, {"F_Score", r.score}});
  // Ten points for a recharge of the gold card D2. The recharge of M113 in AddStoredValue, dated
  // 30 hours back, is there to earn them.
  w.Row("T_SUPPLEMENTSCORERULE", {{"F_ID", QStringLiteral("001-000001")}, {"F_SHOPID", ShopID},
                                  {"F_CardTypeID", QStringLiteral("D2")}, {"F_Score", 10}});
  // The numbering of both kinds goes on after the demo's keys.
  for (const char* counter : {"122", "123"})
    w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES (?, ?, 10)"), {QString::fromLatin1(counter), ShopID});
}

// A month of clocks for technicians 04 to 06 (on at 09:00, off at 17:00 on
// their roster days; some late, some early, an outing), a leave of two days
// and the clock machine's records of the first technician.
void AddAttendance(TDemoWriter& w, TDateTime now) {
  // Clocks for technicians 04 to 06 from the first of last month up to yesterday. InitDemoShop
  // later deletes the generated history's clocks of the same three, so that each of their days
  // keeps the rows written here.
  const TDateTime thisMonth = TDateTime::EncodeDate(now.Year(), now.Month(), 1);
  int n = 0;
  // Writes one clock: the real time, the time it was due and the result. For onDuty, 1 is coming,
  // 0 is leaving and -1 an outing, which also sets F_ISOUT to 1. The counter is shared by all
  // calls, so the keys 001-KQ00001 and on do not repeat.
  auto clock = [&](const QString& worker, TDateTime at, TDateTime onTime, const char16_t* state, int onDuty,
                   const char16_t* remark) {
    w.Row("T_ATTENDANCE", {{"F_ID", Id("001-KQ", ++n, 5)}, {"F_STATE", QString::fromUtf16(state)}, {"F_SCHEDULEID", QStringLiteral("001-01")},
                           {"F_WORKERID", worker}, {"F_DATETIME", w.Time(at)}, {"F_ONTIME", w.Time(onTime)},
                           {"F_REMARK", QString::fromUtf16(remark)}, {"F_SHOPID", ShopID}, {"F_ISONDUTY", onDuty},
                           {"F_ISHANDCRAFT", 0}, {"F_ISOUT", onDuty >= 0 ? 0 : 1}});
  };
  // Technician 05 takes the leave, the same one who is late now and then.
  const QString leaver = Id("001-DA", 5, 2);
  const TDateTime leaveDay = thisMonth.IncMonth(-1).IncDay(9);  // the 10th of last month
  // Stops before today, since a full day of clocks for today could lie ahead of the present time.
  for (TDateTime day = thisMonth.IncMonth(-1); day.value() < now.DatePart().value(); day = day.IncDay(1)) {
    for (int t = 4; t <= 6; ++t) {
      if (DemoRosterDay(t, day, now).shift.isEmpty()) continue;  // a rest day of the roster
      const QString worker = Id("001-DA", t, 2);
      // No clocks on the two days of leave; otherwise the leave request below would contradict
      // them.
      if (worker == leaver && (day.value() == leaveDay.value() || day.value() == leaveDay.IncDay(1).value())) continue;
      // The early shift's times, which is right for these three because their roster knows only
      // the early shift and rest days.
      const TDateTime on = day.IncHour(9), off = day.IncHour(17);
      // Technician 05 is late on days of the month divisible by 5, technician 06 leaves early on
      // days divisible by 7. A day that is off in the roster, or on leave, has already been
      // skipped.
      const bool late = t == 5 && day.Day() % 5 == 0, early = t == 6 && day.Day() % 7 == 0;
      // A late clock is at 09:15 with the state 迟到, an ordinary one at 08:55; the due time stays
      // 09:00 in both.
      clock(worker, late ? on.IncMinute(15) : on.IncMinute(-5), on, late ? u"迟到" : u"正常", 1, u"上班");
      // Technician 04 goes out at 14:00 on the 12th and is back at 15:00, in each month where the
      // 12th is a working day. The two rows lie between coming and leaving, so the clocks stay in
      // time order.
      if (t == 4 && day.Day() == 12) {
        clock(worker, day.IncHour(14), day.IncHour(14), u"正常", -1, u"外出");
        clock(worker, day.IncHour(15), day.IncHour(15), u"正常", -1, u"外出");
      }
      // Leaving early is 16:40 with the state 早退, ordinary leaving 17:03, measured against 17:00.
      clock(worker, early ? off.IncMinute(-20) : off.IncMinute(3), off, early ? u"早退" : u"正常", 0, u"下班");
    }
  }
  // From 09:00 on the 10th to 17:00 on the 11th of last month, hence two days. The bounds use the
  // same leaveDay by which the loop above skipped the clocks.
  w.Row("T_WORKERLEAVE", {{"F_AUTOID", 9001}, {"F_WORKERID", leaver}, {"F_SHOPID", ShopID}, {"F_BEGINTIME", w.Time(leaveDay.IncHour(9))},
                          {"F_ENDTIME", w.Time(leaveDay.IncDay(1).IncHour(17))}, {"F_DAYCOUNT", 2}, {"F_STATE", QStringLiteral(u"请假")},
                          {"F_REASON", QStringLiteral(u"家中有事")}, {"F_USERID", QStringLiteral("admin")}, {"F_ISLEAVE", 1}});
  // The leave numbering goes on after the demo's request.
  w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES ('29', '', 9001)"), {});
  // Numbers the machine's raw records: three days with one at 09:00 and one at 17:00 give 1 to 6.
  // They are all of machine number 1, the first technician.
  int record = 0;
  for (int d = 3; d >= 1; --d)
    for (int hour : {9, 17})
      w.Row("T_ATTLOG", {{"F_ID", QString::number(++record)}, {"F_NO", QStringLiteral("1")}, {"F_ATTID", 1},
                         {"F_DATETIME", w.Time(now.DatePart().IncDay(-d).IncHour(hour))}, {"F_SHOPID", ShopID},
                         {"F_STATE", hour == 17 && d == 2 ? 0 : 1}});
  // The other technicians have their numbers on the clock machine too.
  for (int t = 2; t <= 12; ++t)
    w.Exec(QStringLiteral("UPDATE T_WORKER SET F_ATTID = ? WHERE F_ARCHIVESID = ?"), {t, Id("001-DA", t, 2)});
}

// The clock-in's set-up: a time window, shifts of each type (the full-day
// shift with its out window and time window, an out-type, an on-only and an
// off-only shift), a shift rule per job title, a clock-in and an outing of
// technician 01 (card S001) yesterday, a defer, and attendance joined to the
// rotation queue in roster mode.
void AddClockInSetup(TDemoWriter& w, TDateTime now) {
  // Like the time slots of the goods, shift times are kept on day zero.
  const TDateTime t0(0.0);
  auto time = [&](int h, int m = 0) { return w.Time(t0.IncHour(h).IncMinute(m)); };
  // The times within which a clock counts for the full-day shift: coming between 07:00 and 13:00,
  // leaving between 19:00 and 02:00 past midnight. The shift 001-04 below refers to it by key 1.
  w.Row("T_SCHEDULETIME", {{"F_AUTOID", 1}, {"F_NAME", QStringLiteral(u"全天班时段")}, {"F_ONSTARTTIME", time(7)},
                           {"F_ONENDTIME", time(13)}, {"F_OFFSTARTTIME", time(19)}, {"F_OFFENDTIME", time(2)},
                           {"F_ONCOSTMINUTE", 5}, {"F_OFFCOSTMINUTE", 5}, {"F_SHOPID", ShopID}});
  const struct {
    const char* id;
    const char16_t* name;
    const char16_t* type;
    int on, off;
  } shifts[] = {{"001-04", u"全天班", u"上下班", 9, 21}, {"001-05", u"外出登记", u"外出", 0, 0},
                {"001-06", u"签到班", u"上班", 10, 10}, {"001-07", u"签退班", u"下班", 22, 22}};
  // Continues the order after the three shifts of AddRoster, so these stand at 4 to 7.
  int index = 3;
  for (const auto& s : shifts) {
    // Only the full-day shift has an out window, 14:00 to 16:00, and a time window; for the others
    // these columns stay NULL.
    const bool full = QString::fromLatin1(s.id) == u"001-04";
    // An on hour of 0 means none was given, and the time 00:30 is stored instead; this happens for
    // the out type 001-05. The single-sided shifts have the same hour for on and off.
    w.Row("T_SCHEDULE", {{"F_ID", QString::fromLatin1(s.id)}, {"F_NAME", QString::fromUtf16(s.name)},
                         {"F_TYPE", QString::fromUtf16(s.type)},
                         {"F_TIME", full || s.on ? time(s.on) : time(0, 30)}, {"F_TIMEOFF", time(s.off)},
                         {"F_DISTANCEMINUTE", 60}, {"F_OUTDISTANCEMINUTE", 10},
                         {"F_OUTTIME", full ? time(14) : QVariant()}, {"F_OUTTIMEOFF", full ? time(16) : QVariant()},
                         {"F_SCHEDULETIMEAUTOID", full ? QVariant(1) : QVariant()}, {"F_QUEUEINDEX", ++index},
                         {"F_SHOPID", ShopID}});
  }
  w.Row("T_HEADSHIPSCHEDULE", {{"F_ID", QStringLiteral("001-000001")}, {"F_SHOPID", ShopID}, {"F_HEADSHIPID", QStringLiteral("D1")},
                               {"F_SCHEDULEID", QStringLiteral("001-04")}, {"F_CONDITION", 3}, {"F_PLUSTURN", 1},
                               {"F_ACTIVETIME", QStringLiteral("18:00:00")}});
  // The time windows' and the title shift rules' numbering goes on after
  // the demo's keys.
  w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES ('115', '', 1), ('128', ?, 1)"), {ShopID});
  // The day of the sample clocks. The trimming in InitDemoShop leaves out technician 01 on exactly
  // this date, because these rows stand for the generated ones.
  const TDateTime yesterday = now.DatePart().IncDay(-1);
  int n = 0;
  // Here outing and direction are separate values, since an outing has both a going and a coming
  // back. The prefix 001-KD keeps the keys apart from those of AddAttendance, which start with
  // 001-KQ in the same table.
  auto clock = [&](TDateTime at, TDateTime due, int onDuty, int isOut, const char16_t* remark, const char16_t* state) {
    w.Row("T_ATTENDANCE", {{"F_ID", Id("001-KD", ++n, 5)}, {"F_STATE", QString::fromUtf16(state)},
                           {"F_SCHEDULEID", QStringLiteral("001-04")}, {"F_WORKERID", QStringLiteral("001-DA01")},
                           {"F_DATETIME", w.Time(at)}, {"F_ONTIME", w.Time(due)}, {"F_REMARK", QString::fromUtf16(remark)},
                           {"F_SHOPID", ShopID}, {"F_ISONDUTY", onDuty}, {"F_ISHANDCRAFT", 0}, {"F_ISOUT", isOut}});
  };
  // A whole day in time order: in at 08:50, out at 14:05, back at 16:10 and off at 21:15. The
  // return was due at 16:00 and is therefore marked late.
  clock(yesterday.IncHour(8).IncMinute(50), yesterday.IncHour(9), 1, 0, u"上班 上班考勤 钟态:待钟", u"正常");
  clock(yesterday.IncHour(14).IncMinute(5), yesterday.IncHour(14), 0, 1, u"外出考勤-出去 外出考勤 钟态:挂牌", u"正常");
  clock(yesterday.IncHour(16).IncMinute(10), yesterday.IncHour(16), 1, 1, u"外出考勤-回来 回来考勤 钟态:待钟", u"迟到");
  clock(yesterday.IncHour(21).IncMinute(15), yesterday.IncHour(21), 0, 0, u"下班 下班考勤 钟态:挂牌", u"正常");
  // The 15 minutes are the overtime of the last clock, from 21:00 to 21:15, and are granted for
  // the next morning. The three dates and the minutes have to fit the clocks above.
  w.Row("T_ATTENDANCEDEFER", {{"F_ID", QStringLiteral("001-YS0001")}, {"F_WORKERID", QStringLiteral("001-DA01")},
                              {"F_USERNAME", QStringLiteral("admin")}, {"F_MINUTE", 15},
                              {"F_PREDATETIME", w.Time(yesterday.IncHour(21))},
                              {"F_PREWORKERDATATIME", w.Time(yesterday.IncHour(21).IncMinute(15))},
                              {"F_NEXTWROKERDATE", w.Time(now.DatePart())},
                              {"F_CAUSE", QStringLiteral(u"考勤加班，自动上班考勤延时")}});
  // One statement for four parameters: the CASE gives the minutes 10 and the other three 1. These
  // rows exist only after AddDefaultShopParameters, which is why InitDemoShop calls this function
  // after it.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = CASE F_ID WHEN 'AttendanceDeferMinutes' THEN '10' "
                        "ELSE '1' END WHERE F_ID IN ('IsAttendanceJoinWorkerQueue', 'AttendanceMode', 'IsChangedStopState', "
                        "'AttendanceDeferMinutes') AND F_SHOPID = ?"),
         {ShopID});
  // The shop uses its clock machine: the menu shows the machine's log.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsUseATT' AND F_SHOPID = ?"), {ShopID});
}

// Reservations on every page of the list (open with two technicians, due,
// overdue, done, cancelled) and a pending online reservation with its
// prepayment, discount and goods.
void AddReservations(TDemoWriter& w, TDateTime now) {
  // Times are minutes from now, negative for the past. The hold ends 30 minutes after the start in
  // each row, so D-Y0003, planned for two hours ago, has been overdue for 90 minutes while its
  // state is still 正常.
  const struct {
    const char* id;
    const char16_t* name;
    const char* tel;
    const char* room;
    int startMinutes, holdMinutes;
    const char16_t* state;
    const char* bill;
  } rows[] = {{"D-Y0001", u"王先生", "13800000000", "001-R202", 120, 150, u"正常", ""},
              {"D-Y0002", u"赵女士", "13800000002", "", 20, 50, u"正常", ""},
              {"D-Y0003", u"钱先生", "13800000003", "001-R203", -120, -90, u"正常", ""},
              {"D-Y0004", u"孙女士", "13800000004", "", -60, -30, u"完成", "D-R0003"},
              {"D-Y0005", u"李先生", "13800000005", "", 240, 270, u"取消", ""}};
  for (const auto& r : rows) {
    TValues v{
        {"F_ID", QString::fromLatin1(r.id)},         {"F_SHOPID", ShopID},
        {"F_NAME", QString::fromUtf16(r.name)},      {"F_TELEPHONE", QString::fromLatin1(r.tel)},
        {"F_SURETEL", QString::fromLatin1(r.tel)},   {"F_DATETIME", w.Time(now.IncHour(-3))},
        {"F_USERID", QStringLiteral("管理员")},       {"F_STATE", QString::fromUtf16(r.state)},
        {"F_STARTDATETIME", w.Time(now.IncMinute(r.startMinutes))},
        {"F_ENDDATETIME", w.Time(now.IncMinute(r.holdMinutes))}, {"F_ISCHECKED", 0}};
    // Room and bill are appended only when given, so the column stays NULL and does not hold an
    // empty text. The finished reservation D-Y0004 points to bill D-R0003, which AddOpenBills has
    // already written when it calls this function.
    if (*r.room) v.push_back({"F_ROOMID", QString::fromLatin1(r.room)});
    if (*r.bill) v.push_back({"F_RECEIVEID", QString::fromLatin1(r.bill)});
    w.Row("T_DESTINE", v);
  }
  // Technicians wanted for a reservation. D-Y0001 has two of them, D-Y0003 none.
  const struct {
    int id;
    const char *destine, *worker;
  } workers[] = {{1, "D-Y0001", "001-DA09"}, {2, "D-Y0001", "001-DA10"}, {3, "D-Y0002", "001-DA11"},
                 {4, "D-Y0004", "001-DA11"}, {5, "D-Y0005", "001-DA09"}};
  for (const auto& x : workers)
    w.Row("T_DESTINEWORKER", {{"F_AUTOID", x.id}, {"F_DESTINEID", QString::fromLatin1(x.destine)},
                              {"F_WORKERID", QString::fromLatin1(x.worker)}});
  // The last number used is 5, the key of the last row above; a further row there needs a higher
  // number here.
  w.Exec(QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES ('104', '', 5)"), {});
  // An order that came in online. Its goods row below is joined by the trade number and not by a
  // key, so the two texts must be equal.
  w.Row("T_HTTPDESTINE", {{"TRADENO", QStringLiteral("WX20260001")}, {"CODE", QStringLiteral("886201")},
                          {"SHOPID", ShopID}, {"ORDERDATETIME", w.Time(now.IncHour(-5))},
                          {"DESTINETIME", w.Time(now.IncHour(3))}, {"CLIENTNAME", QStringLiteral("周小姐")},
                          {"MOVETEL", QStringLiteral("13900000009")}, {"STATE", 0}, {"AMOUNT", 1},
                          {"PAYMENTTYPE", QStringLiteral("微信支付")}, {"PAYMONEY", 50}, {"REDUCEMONEY", 10},
                          {"REMARK", QStringLiteral("线上预约")}});
  w.Row("T_HTTPDESTINEGOODS", {{"TRADENO", QStringLiteral("WX20260001")}, {"GOODSID", QStringLiteral("D001")},
                               {"GOODSNAME", QStringLiteral("足浴")}, {"GOODSAMOUNT", 1}});
}

// Card types and ways to pay. Members and recharges refer to the card types by id, while payments
// carry the name of the way to pay as text, such as 现金 or 储值卡.
void AddCardAndPayTypes(TDemoWriter& w) {
  const struct {
    const char* id;
    const char16_t* name;
    int price, credit, isTime;
  } cards[] = {{"D1", u"储值卡", 1000, 1000, 0}, {"D2", u"金卡", 2000, 2500, 0}, {"D3", u"足浴次卡", 880, 1000, 1}};
  // The discount is the price paid for 100 of credit: the gold card costs 2000 for 2500, so 2000 *
  // 100 / 2500 = 80; the timed card comes to 88. The price is made a double first, so that the
  // division keeps fractions.
  for (const auto& c : cards)
    w.Row("T_CARDTYPE", {{"F_ID", QString::fromLatin1(c.id)}, {"F_NAME", QString::fromUtf16(c.name)},
                         {"F_PRICE", c.price}, {"F_CANCOSTMONEY", c.credit},
                         {"F_REBATE", double(c.price) * 100.0 / c.credit}, {"F_SERVEREBATE", 100},
                         {"F_SERVEREBATE1", 100}, {"F_SERVEREBATE2", 100}, {"F_SERVEREBATE3", 100},
                         {"F_GOODSREBATE", 100}, {"F_GOODSREBATE1", 100}, {"F_ISTIME", c.isTime}, {"F_ISGENERAL", 1}, {"F_STATE", 0},
                         // As 卡类型编辑 saves a new type: every goods kind, the whole day, no limits.
                         {"F_CANGOODSTYPE", QStringLiteral("134526")}, {"F_DEDUCT", 0}, {"F_ISVIPPRICE", 0},
                         {"F_ISVIPPRICEBYNOCASH", 0}, {"F_ISFIXED", 0}, {"F_CANCHANGEMONEY", 0}, {"F_ISLEASTMONEY", 0},
                         {"F_LEASTMONEY", 0}, {"F_FIRSTLIMITMONEY", 0}, {"F_INTEGRAL", 0}, {"F_INTEGRALTYPE", 0},
                         {"F_CREDITMONEY", 0}, {"F_STARTPERIODTIME", w.Time(TDateTime::EncodeTime(0, 0, 0))},
                         {"F_ENDPERIODTIME", w.Time(TDateTime::EncodeTime(23, 59, 59))}});
  // Ten foot baths at 88 make up the 880 that the timed card costs.
  w.Row("T_CARDTYPEBYTIME", {{"F_AUTOID", 900001}, {"F_CARDTYPEID", QStringLiteral("D3")},
                             {"F_GOODSID", QStringLiteral("D001")}, {"F_AMOUNT", 10}, {"F_PRICE", 88}});
  const struct {
    const char* id;
    const char16_t* name;
    int recharge;
  } pays[] = {{"D1", u"现金", 1}, {"D2", u"储值卡", 0}, {"D3", u"银行卡", 1}, {"D4", u"微信", 1}, {"D5", u"支付宝", 1}};
  int order = 0;
  // The stored-value card is the only way to pay that is not offered for a recharge; the others
  // can be used for bills and for recharges alike.
  for (const auto& p : pays)
    w.Row("T_CHECKOUTTYPE", {{"F_ID", QString::fromLatin1(p.id)}, {"F_NAME", QString::fromUtf16(p.name)},
                             {"F_IsStop", 0}, {"F_IsCheckout", 1}, {"F_IsSupplent", p.recharge}, {"F_ORDERINDEX", ++order}});
}

// The checkout types' order texts, "000" for the first.
void AddCheckoutTypeOrder(TDemoWriter& w) {
  // Takes the last three characters of 000 followed by the order less one: order 1 gives 0000 and
  // so 000, order 3 gives 002. It reads F_ORDERINDEX, so the types must have been inserted before.
  w.Exec(QStringLiteral("UPDATE T_CHECKOUTTYPE SET F_OrderID = substr('000' || (F_ORDERINDEX - 1), -3, 3)"), {});
}

// Three guests who named their card through WeChat today and yesterday.
void AddWeChatClientCodes(TDemoWriter& w, TDateTime now) {
  const struct {
    const char *id, *client, *source;
    int days;
  } rows[] = {{"WX0001", "M101", "扫码", 0}, {"WX0002", "M102", "公众号", 0}, {"WX0003", "M103", "扫码", -1}};
  // The members M101 to M103 named here are added by AddMemberBase only after the history. The
  // source is read as UTF-8 because it is a narrow text with Chinese characters, while ids can be
  // read as Latin-1. F_ENDTIME is stored as text, one hour after the request.
  for (const auto& r : rows)
    w.Row("T_WEIXINGETCLIENTID",
          {{"F_ID", QString::fromLatin1(r.id)}, {"F_SHOPID", ShopID}, {"F_OPENID", QStringLiteral("oDemo") + r.id},
           {"F_CLIENTID", QString::fromLatin1(r.client)}, {"F_SOURCE", QString::fromUtf8(r.source)},
           {"F_NONCESTR", QStringLiteral("N") + r.id}, {"F_DATETIME", w.Time(now.IncDay(r.days))},
           {"F_ENDTIME", w.Time(now.IncDay(r.days).IncHour(1)).toString()}, {"F_USER", QStringLiteral(u"管理员")}});
}

// What the member and chart analyses group by: sources and areas of the
// members and birth dates (the member base, without visits, lies dormant),
// the bills' feedback, and the shop's windows of the dormant-card and frequent-visitor analyses.
void AddMemberAnalysis(TDemoWriter& w) {
  const struct {
    const char* id;
    const char16_t* source;
    const char16_t* area;
  } groups[] = {{"DS1", u"朋友介绍", u"本区"}, {"DS2", u"路过进店", u"邻区"}, {"DS3", u"网络团购", u"外区"}};
  int n = 0;
  // Source and area of a row share its number, so the ids DS1 to DS3 and DA1 to DA3 fit the texts
  // that the update below builds from a member's number.
  for (const auto& g : groups) {
    ++n;
    w.Row("T_SOURCE", {{"F_ID", QString::fromLatin1(g.id)}, {"F_NAME", QString::fromUtf16(g.source)}, {"F_ORDERINDEX", n}});
    w.Row("T_AREA", {{"F_ID", QStringLiteral("DA%1").arg(n)}, {"F_NAME", QString::fromUtf16(g.area)}, {"F_ORDERINDEX", n}});
  }
  // By the member's place in the list: source, area and a birth year from 1965 on.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_SOURCEID = 'DS' || CAST((F_AUTOID % 3) + 1 AS VARCHAR(2)), "
                        "F_AREAID = 'DA' || CAST(((F_AUTOID / 3) % 3) + 1 AS VARCHAR(2)) WHERE F_AUTOID IS NOT NULL"),
         {});
  // Spreads the birth dates over members 900001 to 900030. Years run from 1965 in steps of 7 up to
  // 1993, and the day is at most 28, so that it exists in every month. Member 1 gets 2 February
  // 1972. A date that is already there is kept. AddMemberBase must have run, since it gives these
  // keys.
  for (int i = 1; i <= 30; ++i)
    w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_BORNDATE = ? WHERE F_AUTOID = ? AND F_BORNDATE IS NULL"),
           {w.Time(TDateTime::EncodeDate(1965 + (i * 7) % 35, 1 + i % 12, 1 + i % 28)), 900000 + i});
  // The feedback names the cashier chooses from, and a feedback on about
  // four bills in ten, by the last digit of their number.
  const char16_t* effects[] = {u"满意", u"一般", u"不满意"};
  // The names must be the very texts that the update of the bills below writes, because F_EFFECT
  // holds the name and not the id.
  for (int i = 0; i < 3; ++i)
    w.Row("T_EFFECT", {{"F_ID", QStringLiteral("E%1").arg(i + 1)}, {"F_NAME", QString::fromUtf16(effects[i])},
                       {"F_ORDERINDEX", i + 1}});
  // The last character of the bill number decides: 1 and 4 give 满意, 7 gives 一般 and 9 gives 不满意;
  // bills with other endings are not touched. It reaches the bills that exist at this point, which
  // includes the generated history but not the sample bills that later steps add.
  w.Exec(QStringLiteral("UPDATE T_CHECKOUT SET F_EFFECT = CASE SUBSTR(F_ID, LENGTH(F_ID), 1) WHEN '1' THEN '满意' "
                        "WHEN '4' THEN '满意' WHEN '7' THEN '一般' ELSE '不满意' END WHERE F_SHOPID = ? AND "
                        "SUBSTR(F_ID, LENGTH(F_ID), 1) IN ('1', '4', '7', '9')"),
         {ShopID});
  // The three periods are set to 30 days and the number of visits to 3 by the ELSE branch.
  // AddMemberPoints later puts the last visit of M105 45 days back, beyond the 30 of
  // AworkClientNotComeDays.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = CASE F_ID WHEN 'AworkClientControlLogDayCount' THEN '30' "
                        "WHEN 'AworkClientVisitorsAnalysisDayCount' THEN '30' WHEN 'AworkClientNotComeDays' THEN '30' "
                        "ELSE '3' END WHERE F_ID IN ('AworkClientControlLogDayCount', "
                        "'AworkClientVisitorsAnalysisDayCount', 'AworkClientVisitorsAnalysisConsumeCount', "
                        "'AworkClientNotComeDays') AND F_SHOPID = ?"),
         {ShopID});
}

// Members with stored-value cards; the workstation's demo cards (wexo
// --demo-cards) carry their numbers, and the card of M004 holds 800 where
// the shop holds 100.
void AddMembers(TDemoWriter& w, TDateTime now) {
  // The four members that the open bills, lockers and phone calls refer to. They are written
  // before the history, unlike those of AddMemberBase.
  const struct {
    const char* id;
    const char16_t* name;
    const char* card;
    int balance;
  } members[] = {{"M001", u"张三", "D1", 500}, {"M002", u"李四", "D2", 300}, {"M003", u"王五", "D1", 200},
                 {"M004", u"赵六", "D1", 100}};
  for (const auto& m : members)
    w.Row("T_CLIENT", {{"F_ID", QString::fromLatin1(m.id)}, {"F_NAME", QString::fromUtf16(m.name)},
                       {"F_CARDTYPEID", QString::fromLatin1(m.card)}, {"F_CANCOSTMONEY", m.balance},
                       {"F_SHOPID", ShopID}, {"F_STATE", QStringLiteral(u"正常")}, {"F_STARTDATE", w.Time(now)}});
  // Two members with a card password (kept through the settings cipher), a
  // mobile for SMS notices and an enrolled fingerprint (the simulated
  // reader's templates "DEMO-M001", "DEMO-M002", stored enciphered).
  const struct {
    const char* id;
    const char* password;
    const char* mobile;
  } checked[] = {{"M001", "1111", "13800000001"}, {"M002", "2222", "13800000002"}};
  int print = 0;
  // The member's id forms the end of the sample print as well, so the print of a member can be
  // told from its text. The prints get the keys C1 and C2.
  for (const auto& m : checked) {
    const QString id = QString::fromLatin1(m.id);
    // The card password goes in enciphered with the server's key, so it can be read again only
    // with that same key.
    w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_PASSWORD = ?, F_MOVETEL = ?, F_ISSMSAWOKE = 1 WHERE F_ID = ?"),
           {ZarnEncryText(QString::fromLatin1(m.password), ServerCipherKey()), QString::fromLatin1(m.mobile), id});
    w.Row("T_CLIENTFINGERPLATE", {{"F_ID", QStringLiteral("C%1").arg(++print)}, {"F_CLIENTID", id},
                                  {"F_FINGER", QStringLiteral(u"右手食指")}, {"F_FINGERPRINT", TFingerHasher().Encrypt(QStringLiteral("DEMO-") + id)},
                                  {"F_ADDTIME", w.Time(now)}});
  }
}

// The member base the member windows show, beside the members of the history
// (added after it, so the history stays as it is): members over the card
// types with balances, points, gift money and credit, timed items on the
// timed card, follow-up visits, stopped and cancelled cards with their log
// rows, and the card stock.
void AddMemberBase(TDemoWriter& w, TDateTime now) {
  // Names are put together from both lists by remainders: member 1 takes the second entry of each
  // and is called 钱强. AddMemberPoints and AddComplaints repeat that name for M101, so a change to
  // the lists must be carried over.
  static const char16_t* surnames[] = {u"孙", u"钱", u"郑", u"冯", u"何", u"郭", u"马", u"罗", u"梁", u"宋"};
  static const char16_t* given[] = {u"丽", u"强", u"敏", u"伟", u"芳", u"磊"};
  // The remainder of i by 3 selects the card: M101 has the gold card D2, M102 the timed card D3
  // and M103 the plain card D1, and so on in turn.
  const char* types[] = {"D1", "D2", "D3"};
  // Separate counters for log rows, visits and timed items, because only some members get them and
  // the keys should still run without gaps.
  int log = 0, visit = 0, timed = 0;
  for (int i = 1; i <= 30; ++i) {
    const QString id = QStringLiteral("M%1").arg(100 + i, 3, 10, QLatin1Char('0'));
    const QString type = QString::fromLatin1(types[i % 3]);
    // Three stopped cards; two cancelled ones moved to the prefix "L".
    const bool cancelled = i == 29 || i == 30;
    // The ones ending in 7, M107, M117 and M127, are stopped. A cancelled card also counts as
    // stopped, so the last two get the state 停用 and a log row too.
    const bool stopped = cancelled || i % 10 == 7;
    // The rows of a cancelled member all use this changed id: M129 is stored as LM129. The rows
    // below must therefore bind key and not id.
    const QString key = cancelled ? QStringLiteral("L") + id : id;
    // F_AUTOID is 900000 plus the place in the list, by which AddMemberAnalysis finds these
    // members again. The balance is 50 times the place, so M113 has 650, the figure AddStoredValue
    // starts its recharge from.
    w.Row("T_CLIENT",
          {{"F_ID", key}, {"F_AUTOID", 900000 + i},
           {"F_NAME", QString::fromUtf16(surnames[i % 10]) + QString::fromUtf16(given[i % 6])},
           {"F_SEX", i % 2 ? QStringLiteral(u"男") : QStringLiteral(u"女")},
           {"F_MOVETEL", QStringLiteral("1370000%1").arg(i, 4, 10, QLatin1Char('0'))}, {"F_CARDTYPEID", type},
           {"F_CANCOSTMONEY", i * 50}, {"F_INTEGRAL", i * 7}, {"F_PRESENTMONEY", i % 4 == 0 ? 100 : 0},
           {"F_CANDEBTMONEY", i % 5 == 0 ? 500 : 0}, {"F_REBATE", type == u"D2" ? 80 : 100},
           {"F_SHOPID", ShopID}, {"F_STATE", stopped ? QStringLiteral(u"停用") : QStringLiteral(u"正常")},
           {"F_ISSMSAWOKE", 1}, {"F_ISSMSMONTHFEE", i % 6 == 0 ? 1 : 0}, {"F_DATE", w.Time(now)},
           {"F_STARTDATE", w.Time(now)}, {"F_REMARK", cancelled ? QStringLiteral(u" 卡已注销") : QString()}});
    // Only holders of the timed card have timed items. What is left varies with the place: M102
    // has 10 - 2 = 8 foot baths, M120 the full 10.
    if (type == u"D3")
      w.Row("T_MEMBERBYTIME", {{"F_ID", QStringLiteral("DMT%1").arg(++timed)}, {"F_MEMBERID", key},
                               {"F_GOODSID", QStringLiteral("D001")}, {"F_AMOUNT", 10 - i % 10}, {"F_PRICE", 88},
                               {"F_STATE", QStringLiteral(u"正常")}});
    // A log row for each card that was stopped or cancelled, five in all, with a text that tells
    // the two cases apart.
    if (stopped)
      w.Row("T_CLIENTSTATECHANGELOG",
            {{"F_AUTOID", 900000 + ++log}, {"F_CLIENTID", key}, {"F_USERID", QStringLiteral(u"管理员")},
             {"F_CONTENT", cancelled ? QStringLiteral(u"卡注销 [卡内码: ]被清空!") : QStringLiteral(u"停卡")},
             {"F_DATETIME", w.Time(now)}, {"F_SHOPID", ShopID}});
    // A follow-up visit for every third member, which are the holders of the gold card, with the
    // next contact 30 days from now.
    if (i % 3 == 1)
      w.Row("T_CLIENTVISIT", {{"F_AUTOID", 900000 + ++visit}, {"F_CLIENTID", key}, {"F_DATE", w.Time(now)},
                              {"F_CONTENT", QStringLiteral(u"回访服务满意度: 满意")},
                              {"F_NEXTCONTECTDATE", w.Time(TDateTime(now.value() + 30))},
                              {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_SHOPID", ShopID}});
  }
  // Treatment plans: the points, two case-history templates, and plans on
  // a few members (the plan page shows with IsShowCaseHistory).
  const struct {
    const char* id;
    const char16_t* name;
    const char* minutes;
  } points[] = {{"901", u"足三里", "10"}, {"902", u"涌泉", "8"}, {"903", u"太冲", "6"},
                {"904", u"三阴交", "10"}, {"905", u"合谷", "5"},  {"906", u"肩井", "8"}};
  // The case histories below name these points in free text joined by commas, not by key.
  for (const auto& p : points)
    w.Row("T_POINT", {{"F_ID", QString::fromLatin1(p.id)}, {"F_NAME", QString::fromUtf16(p.name)},
                      {"F_MINUTES", QString::fromLatin1(p.minutes)}});
  w.Row("T_CASEHISTORY", {{"F_ID", QStringLiteral("01")}, {"F_NAME", QStringLiteral(u"失眠调理")},
                          {"F_MASTERPOINT", QStringLiteral(u"涌泉,三阴交")}, {"F_COSTARPOINT", QStringLiteral(u"太冲")},
                          {"F_ADJUSTPOINT", QStringLiteral(u"足三里")}, {"F_BODYPARTS", QStringLiteral(u"足部")},
                          {"F_MERIDIAN", QStringLiteral(u"肾经")}});
  w.Row("T_CASEHISTORY", {{"F_ID", QStringLiteral("02")}, {"F_NAME", QStringLiteral(u"肩颈调理")},
                          {"F_MASTERPOINT", QStringLiteral(u"肩井")}, {"F_COSTARPOINT", QStringLiteral(u"合谷")},
                          {"F_BODYPARTS", QStringLiteral(u"肩颈")}, {"F_MERIDIAN", QStringLiteral(u"胆经")}});
  // Gives three members the plan of the first template. Its texts are copied, so they have to be
  // changed in both places.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_ANAPHYLAXIS = ?, F_MASTERPOINT = ?, F_COSTARPOINT = ?, "
                        "F_ADJUSTPOINT = ?, F_BODYPARTS = ? WHERE F_ID IN ('M101', 'M104', 'M108')"),
         {QStringLiteral(u"失眠调理"), QStringLiteral(u"涌泉,三阴交"), QStringLiteral(u"太冲"), QStringLiteral(u"足三里"),
          QStringLiteral(u"足部")});
  // Blank cards M201 to M210 in the stock, above the numbers that members already have.
  for (int i = 1; i <= 10; ++i)
    w.Row("T_CARDMANGER", {{"F_ID", QStringLiteral("M%1").arg(200 + i)}, {"F_INTERNALCARDID", QStringLiteral("5A2000%1").arg(i, 2, 10, QLatin1Char('0'))},
                           {"F_DATETIME", w.Time(now)}, {"F_TYPE", QStringLiteral(u"M1卡")},
                           {"F_STATE", QStringLiteral(u"正常")}, {"F_SHOPID", ShopID}, {"F_USERID", QStringLiteral("admin")}});
  // The members with the SMS fee are due at once, but M106, charged ten
  // days ago.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_LASTMonthFeeDateTime = ? WHERE F_ID = 'M106'"), {w.Time(now.IncDay(-10))});
  // The fee belongs to the date set on M106 just above; both lie ten days back, and 5 is the
  // monthly fee that InitDemoShop sets as parameter.
  w.Row("T_SMSMONTHFEE", {{"F_AUTOID", 900001}, {"F_DATETIME", w.Time(now.IncDay(-10))}, {"F_FEE", 5},
                          {"F_CLIENTID", QStringLiteral("M106")}, {"F_SHOPID", ShopID}, {"F_USERID", QStringLiteral(u"管理员")},
                          {"F_REMARK", QStringLiteral(u"自动扣除")}});
}

// Points exchanges of both kinds with their balance rows, a balance row of
// each kind of action on M101 after its first recharge (AddStoredValue),
// a birthday this week and an absence.
void AddMemberPoints(TDemoWriter& w, TDateTime now) {
  // Clears the table first, so that the exchange rule below is the only one and its key 1 is free.
  w.Exec(QStringLiteral("DELETE FROM T_INTEGRALPROJECT"), {});
  w.Row("T_INTEGRALPROJECT", {{"F_ID", 1}, {"F_INTEGRALTYPE", QStringLiteral("0")}, {"F_INTEGRALMONEY", 10},
                              {"F_INTEGRALMOD", 1}, {"F_INTEGRALTOMONEY", 10}});
  // Gifts for points (the consumption-card mode's gift exchange): the teas
  // at 30 points a cup, the drinks at 20 a bottle.
  w.Exec(QStringLiteral("UPDATE T_GOODSTYPE1 SET F_INTEGRAL = 30 WHERE F_ID = 'D21'"), {});
  w.Exec(QStringLiteral("UPDATE T_GOODSTYPE1 SET F_INTEGRAL = 20 WHERE F_ID = 'D22'"), {});
  // Fifty points exchanged for 5 of balance, which is the rule above of ten points for one.
  w.Row("T_INTEGRALCHANGE", {{"F_AUTOID", 900001}, {"F_DATE", w.Time(now.IncDay(-3))}, {"F_CLIENTID", QStringLiteral("M110")},
                             {"F_CHANGEMODE", QStringLiteral(u"兑换充值")}, {"F_INTEGRAL", 50}, {"F_CHANGEMONEY", 5},
                             {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_SHOPID", ShopID}, {"F_ISSTORAGE", 0}});
  w.Row("T_INTEGRALCHANGE", {{"F_AUTOID", 900002}, {"F_DATE", w.Time(now.IncDay(-1))}, {"F_CLIENTID", QStringLiteral("M112")},
                             {"F_CHANGEMODE", QStringLiteral(u"兑换礼品")}, {"F_INTEGRAL", 30}, {"F_CHANGEMONEY", 0},
                             {"F_REMARK", QStringLiteral(u"毛巾一条")}, {"F_USERNAME", QStringLiteral(u"管理员")},
                             {"F_SHOPID", ShopID}, {"F_ISSTORAGE", 0}});
  // The moves form a chain: each begins with the balance the one before left, 300, 212, 217, 117,
  // 167 and finally 50. The first 300 is what the recharge of M101 in AddStoredValue stored 60
  // days ago. Days grow towards today in the same order.
  const struct {
    const char16_t* action;
    int before, after, day;
    const char* key;
  } moves[] = {{u"刷卡消费", 300, 212, -40, "C900001"},
               {u"兑换充值", 212, 217, -30, "900001"},  {u"反充值", 217, 117, -20, "S900002"},
               {u"转卡转入", 117, 167, -10, "900003"},  {u"储值卡还账", 167, 50, -5, "R900004"}};
  int n = 0;
  for (const auto& m : moves) {
    const QString action = QString::fromUtf16(m.action);
    // The key is ML9 with five more digits, and the remark repeats action and both balances in
    // words, so it follows the numbers by itself.
    w.Row("T_MONEYLOG", {{"F_ID", QStringLiteral("ML9%1").arg(++n, 5, 10, QLatin1Char('0'))},
                         {"F_DATETIME", w.Time(now.IncDay(m.day))}, {"F_ACTION", action}, {"F_USERID", QStringLiteral(u"管理员")},
                         {"F_OLDMONEY", m.before}, {"F_CURMONEY", m.after}, {"F_KEYID", QString::fromLatin1(m.key)},
                         {"F_SHOPID", ShopID}, {"F_MEMBERID", QStringLiteral("M101")}, {"F_MEMBERNAME", QStringLiteral(u"钱强")},
                         {"F_REMARK", QStringLiteral(u"通过[%1]余额从[%2]变化到[%3]").arg(action).arg(m.before).arg(m.after)}});
  }
  // The balance after the last move above. The member and the log have to end at the same figure.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_CANCOSTMONEY = 50 WHERE F_ID = 'M101'"), {});
  // Replaces the date AddMemberAnalysis gave M102, so that her birthday falls in two days; this
  // step must therefore come after it.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_BORNDATE = ? WHERE F_ID = 'M102'"),
         {w.Time(TDateTime::fromQDate(now.toQDateTime().date().addDays(2).addYears(-28)))});
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_LASTDATE = ? WHERE F_ID = 'M105'"), {w.Time(now.IncDay(-45))});
}

// The card payment's cases among the member base, with chip cards among the
// workstation's demo cards: M120 with gift money and credit, M103 in
// arrears, M111 a member of another shop; and consumption cards: E001 the
// master of E002, E003 free to bind with its balance of 30.
// Stored value: recharges of three members with their pay, seller and
// balance rows, each agreeing with the member's balance (M101's first one
// starts the log AddMemberPoints goes on with; M113's top-up of yesterday
// earns the seller's team its PK score), the gold card's timed item, a
// credit from a checkout, and arrears: one still due (M103's), one paid off.
void AddStoredValue(TDemoWriter& w, TDateTime now) {
  // Changes the two card types after the members exist: commission on recharges, a lowest recharge
  // of 500 and a limit of 200 at the first one, and the amount may be altered. The figure 5
  // reappears in the sellers' rows below.
  w.Exec(QStringLiteral("UPDATE T_CARDTYPE SET F_DEDUCT = 5, F_ISLEASTMONEY = 1, F_LEASTMONEY = 500, "
                        "F_FIRSTLIMITMONEY = 200, F_CANCHANGEMONEY = 1 WHERE F_ID IN ('D1', 'D2')"),
         {});
  w.Row("T_CARDTYPEBYTIME", {{"F_AUTOID", 900002}, {"F_CARDTYPEID", QStringLiteral("D2")},
                             {"F_GOODSID", QStringLiteral("D001")}, {"F_AMOUNT", 2}, {"F_PRICE", 88}});
  // Each row holds what was paid, what was stored and the balance before. M101 paid 240 for 300,
  // the gold card's rate of 80 for 100. Hours count back from now, so -60 * 24 is sixty days ago.
  const struct {
    const char* id;
    const char* client;
    const char* card;
    int money, stored, before, hours;
    const char16_t* kind;
    bool last;  // the member's last move: the balance is what it left
  } recharges[] = {{"001-SV000001", "M101", "D2", 240, 300, 0, -60 * 24, u"新增", false},
                   {"001-SV000003", "M113", "D2", 2000, 2500, 650, -30, u"续充", true},
                   {"001-SV000002", "M102", "D1", 1000, 1000, 0, -54, u"新增", true}};
  int row = 0;
  for (const auto& r : recharges) {
    const QString id = QString::fromLatin1(r.id), client = QString::fromLatin1(r.client);
    const TDateTime at = now.IncHour(r.hours);
    // F_CLIENTCANCOSTMONEY is the balance after the recharge: 650 + 2500 = 3150 for M113. The
    // seller's share is one twentieth of the money, 5 percent, so 240 gives 12.
    w.Row("T_SUPPLEMENT", {{"F_ID", id}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(at)}, {"F_CLIENTID", client},
                           {"F_USERID", QStringLiteral(u"管理员")}, {"F_MONEY", r.money}, {"F_FACTMONEY", r.money},
                           {"F_CANCOSTMONEY", r.stored}, {"F_SUPPLEMENTTYPE", QString::fromUtf16(r.kind)},
                           {"F_TYPE", QStringLiteral(u"现金")}, {"F_CARDTYPEID", QString::fromLatin1(r.card)},
                           {"F_DEDUCT", r.money / 20}, {"F_CLIENTCANCOSTMONEY", r.before + r.stored}});
    // The counter is raised in this insert, and the rows after it use the same number for their
    // keys. Moving this row below them would give them the number of the recharge before.
    w.Row("T_SUPPLEMENTPAYMENT", {{"F_ID", QStringLiteral("001-SP%1").arg(++row)}, {"F_SupplementID", id},
                                  {"F_TYPE", QStringLiteral(u"现金")}, {"F_Money", r.money}});
    if (row == 1)  // the gold card's timed items come with its first recharge
      w.Row("T_SUPPLEMENTBYTIME", {{"F_ID", QStringLiteral("001-ST%1").arg(row)}, {"F_SUPPLEMENTID", id},
                                   {"F_GOODSID", QStringLiteral("D001")}, {"F_PRICE", 88}, {"F_AMOUNT", 2}});
    // The same recharge id is stored in both link columns, F_SUPPLEMENTID and F_SUPPLEMENTIID.
    w.Row("T_SUPPLEMENTWORKER", {{"F_ID", QStringLiteral("001-SW%1").arg(row)}, {"F_SUPPLEMENTID", id},
                                 {"F_SUPPLEMENTIID", id}, {"F_WORKERID", QStringLiteral("001-DA01")},
                                 {"F_MONEYFACTOR", 100}, {"F_DEDUCTFACTOR", 5}, {"F_DEDUCT", r.money / 20}});
    // Old and new balance are computed from the same two figures as the recharge itself, so the
    // log and the journal cannot drift apart.
    w.Row("T_MONEYLOG", {{"F_ID", QStringLiteral("001-SL%1").arg(row)}, {"F_DATETIME", w.Time(at)},
                         {"F_ACTION", QStringLiteral(u"会员充值")}, {"F_USERID", QStringLiteral(u"管理员")},
                         {"F_OLDMONEY", r.before}, {"F_CURMONEY", r.before + r.stored}, {"F_KEYID", id},
                         {"F_SHOPID", ShopID}, {"F_MEMBERID", client}});
    // Sets the member to the balance of the recharge when nothing follows it. For M101 it must
    // not, because AddMemberPoints goes on with five more moves and fixes the final balance.
    if (r.last)
      w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_CANCOSTMONEY = ? WHERE F_ID = ?"), {r.before + r.stored, client});
  }
  // The member's total of 120 and the single open credit row below have to be equal.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_CREDITMONEY = 120 WHERE F_ID = 'M104'"), {});
  w.Row("T_CREDIT", {{"F_ID", QStringLiteral("001-SC1")}, {"F_CLIENTID", QStringLiteral("M104")},
                     {"F_CREDITDATE", w.Time(now.IncHour(-5))}, {"F_USERID", QStringLiteral(u"管理员")},
                     {"F_TYPE", QStringLiteral(u"储值卡")}, {"F_CREDITMONEY", 120}, {"F_SHOPID", ShopID}});
  // A credit taken at the second shop: the credit list's shop box finds it.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_CREDITMONEY = 60 WHERE F_ID = 'DM0005'"), {});
  w.Row("T_CREDIT", {{"F_ID", QStringLiteral("002-SC1")}, {"F_CLIENTID", QStringLiteral("DM0005")},
                     {"F_CREDITDATE", w.Time(now.IncHour(-3))}, {"F_USERID", QStringLiteral(u"管理员")},
                     {"F_TYPE", QStringLiteral(u"储值卡")}, {"F_CREDITMONEY", 60}, {"F_SHOPID", QStringLiteral("002")}});
  // The 80 that M103 still owes; AddCardPaymentRows puts the same amount on the member's own row.
  w.Row("T_ARREARAGE", {{"F_ID", QStringLiteral("001-SA1")}, {"F_TYPE", QStringLiteral(u"欠款")},
                        {"F_CLIENTID", QStringLiteral("M103")}, {"F_MONEY", 80}, {"F_ARREARAGEMONEY", 80},
                        {"F_State", QStringLiteral(u"未还清")}, {"F_DATE", w.Time(now.IncHour(-72))},
                        {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_SHOPID", ShopID}});
  w.Row("T_ARREARAGE", {{"F_ID", QStringLiteral("001-SA2")}, {"F_TYPE", QStringLiteral(u"欠款")},
                        {"F_CLIENTID", QStringLiteral("M105")}, {"F_MONEY", 50}, {"F_ARREARAGEMONEY", 50},
                        {"F_State", QStringLiteral(u"已还清")}, {"F_DATE", w.Time(now.IncHour(-96))},
                        {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_SHOPID", ShopID}});
  // The repayment is a row of its own that points through F_BACKID to the debt it settles, two
  // days after it was made. The debt itself keeps its amount and is marked 已还清.
  w.Row("T_ARREARAGE", {{"F_ID", QStringLiteral("001-SA3")}, {"F_TYPE", QStringLiteral(u"还款")},
                        {"F_CLIENTID", QStringLiteral("M105")}, {"F_MONEY", 50}, {"F_ARREARAGEMONEY", 0},
                        {"F_State", QStringLiteral(u"已还清")}, {"F_DATE", w.Time(now.IncHour(-48))},
                        {"F_BACKDATE", w.Time(now.IncHour(-48))}, {"F_BACKID", QStringLiteral("001-SA2")},
                        {"F_PAYTYPE", QStringLiteral(u"现金")}, {"F_USERNAME", QStringLiteral(u"管理员")},
                        {"F_SHOPID", ShopID}});
}

// The recharge journal: a recharge of M003 paid in cash and by bank card,
// reversed an hour later (both rows red in the journal; the balance is as
// before).
void AddReversedRecharge(TDemoWriter& w, TDateTime now) {
  // Both ids are fixed before anything is written, because the recharge and its reversal name each
  // other.
  const QString member = QStringLiteral("M003"), id = QStringLiteral("001-SV000010"),
                reversal = QStringLiteral("001-SV000011");
  const TDateTime at = now.IncHour(-50), back = now.IncHour(-49);
  // The member pays 500 and gets 600 stored. The payment rows split the 500 into 300 and 200, and
  // the text in F_TYPE repeats the split, so the three must be changed together.
  const int money = 500, stored = 600;
  // The balance M003 had then, as its balance log has it.
  const double before = w.Number(QStringLiteral("SELECT COALESCE((SELECT F_CURMONEY FROM T_MONEYLOG WHERE F_MEMBERID = ? AND "
                                                "F_DATETIME < ? ORDER BY F_DATETIME DESC LIMIT 1), (SELECT F_CANCOSTMONEY "
                                                "FROM T_CLIENT WHERE F_ID = ?))"),
                                 {member, w.Time(at), member});
  // Writes one recharge with its payments and its balance row. The sign of 1 or -1 turns the
  // amounts, so the reversal is the same set of rows with negative money. aLink is the id of the
  // opposite row, and aAfter the balance once this step is done.
  const auto recharge = [&](const QString& aID, TDateTime aAt, int aSign, const QString& aType,
                            const QString& aLink, double aAfter) {
    w.Row("T_SUPPLEMENT", {{"F_ID", aID}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(aAt)}, {"F_CLIENTID", member},
                           {"F_USERID", QStringLiteral(u"管理员")}, {"F_MONEY", aSign * money},
                           {"F_FACTMONEY", aSign * money}, {"F_CANCOSTMONEY", aSign * stored},
                           {"F_SUPPLEMENTTYPE", aType}, {"F_TYPE", QStringLiteral(u"现金:300|银行卡:200")},
                           {"F_CARDTYPEID", QStringLiteral("D1")}, {"F_CLIENTCANCOSTMONEY", aAfter},
                           {"F_UNSUPPLEMENTID", aLink}});
    w.Row("T_SUPPLEMENTPAYMENT", {{"F_ID", aID + QStringLiteral("-1")}, {"F_SupplementID", aID},
                                  {"F_TYPE", QStringLiteral(u"现金")}, {"F_Money", aSign * 300}});
    w.Row("T_SUPPLEMENTPAYMENT", {{"F_ID", aID + QStringLiteral("-2")}, {"F_SupplementID", aID},
                                  {"F_TYPE", QStringLiteral(u"银行卡")}, {"F_Money", aSign * 200}});
    // Both log rows have the original recharge as their key and differ in action and balances. The
    // reversal starts from the balance including the 600 and also carries its own id.
    w.Row("T_MONEYLOG", {{"F_ID", aID + QStringLiteral("-L")}, {"F_DATETIME", w.Time(aAt)},
                         {"F_ACTION", aSign > 0 ? QStringLiteral(u"会员充值") : QStringLiteral(u"反充值")},
                         {"F_USERID", QStringLiteral(u"管理员")}, {"F_OLDMONEY", aSign > 0 ? before : before + stored},
                         {"F_CURMONEY", aAfter}, {"F_KEYID", id}, {"F_SHOPID", ShopID}, {"F_MEMBERID", member},
                         {"F_UNSUPPLEMENTID", aSign > 0 ? QString() : reversal}});
  };
  // With a balance of 200 before, the first call leaves 800 and the second leads from 800 back to
  // 200. The member's own row needs no update, since the two cancel out.
  recharge(id, at, 1, QStringLiteral(u"续充"), reversal, before + stored);
  recharge(reversal, back, -1, QStringLiteral(u"反充值"), id, before);
}

// Prepares members and consumption cards for paying by card. The members changed here come from
// AddMemberBase, so this must run after it.
void AddCardPaymentRows(TDemoWriter& w, TDateTime now) {
  // The workstation's demo cards are read in the card dialog (F12) and
  // rewritten after the checkout they paid.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '3' WHERE F_ID = 'IsMoneySaveCard'"), {});
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_ARREARAGEMONEY = 80 WHERE F_ID = 'M103'"), {});
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_SHOPID = '002' WHERE F_ID = 'M111'"), {});
  // E001 and E002 share the code UE001, the sign that they belong together as master and slave;
  // E003 has its own. The internal numbers are those under which the cards are read.
  const struct {
    const char* id;
    const char* internal;
    int balance;
    const char* unique;
  } cards[] = {{"E001", "5A300001", 200, "UE001"}, {"E002", "5A300002", 0, "UE001"}, {"E003", "5A300003", 30, "UE003"}};
  for (const auto& c : cards)
    w.Row("T_ExpenseCard", {{"F_ID", QString::fromLatin1(c.id)}, {"F_CARDID", QString::fromLatin1(c.id)},
                            {"F_INTERNALCARDID", QString::fromLatin1(c.internal)},
                            {"F_UniqueCode", QString::fromLatin1(c.unique)}, {"F_TYPE", QStringLiteral(u"散客")},
                            {"F_STATE", QStringLiteral(u"可用")}, {"F_CANCOSTMONEY", c.balance},
                            {"F_MoneyIn", c.balance}, {"F_SHOPID", ShopID}});
  // The relation allows practically any amount. It ends at noon on the thirtieth day from today:
  // the whole part of now is midnight, and 30.5 days are added.
  w.Row("T_MASTERSLAVERELATION", {{"F_ID", QStringLiteral("DMS1")}, {"F_MasterCARDID", QStringLiteral("E001")},
                                  {"F_SlaveCARDID", QStringLiteral("E002")}, {"F_LimitMoney", 999999},
                                  {"F_LimitDateTime", w.Time(TDateTime(std::floor(now.value()) + 30.5))},
                                  {"F_SHOPID", ShopID}, {"F_UserID", QStringLiteral(u"管理员")},
                                  {"F_DATETIME", w.Time(now)}});
}

// Consumption cards of walk-in guests: a blank card, an issued one with its
// recharge, a master with a slave; each with its hidden hand tag.
void AddExpenseCards(TDemoWriter& w, TDateTime now) {
  // An empty unique code or a missing name becomes NULL, so the blank card E010 has neither. E012
  // and E013 share UE012 because they are master and slave.
  const struct {
    const char *id, *internal, *state, *unique;
    int balance;
    const char16_t* name;
  } cards[] = {{"E010", "5A300010", "禁用", "", 0, nullptr},
               {"E011", "5A300011", "可用", "UE011", 150, u"赵敏"},
               {"E012", "5A300012", "可用", "UE012", 300, u"钱进"},
               {"E013", "5A300013", "可用", "UE012", 0, nullptr}};
  int tag = 0;
  for (const auto& c : cards) {
    // The key has the prefix 001-EC, while F_CARDID holds the short number that other tables refer
    // to.
    w.Row("T_ExpenseCard", {{"F_ID", QStringLiteral("001-EC") + QString::fromLatin1(c.id)},
                            {"F_CARDID", QString::fromLatin1(c.id)}, {"F_INTERNALCARDID", QString::fromLatin1(c.internal)},
                            {"F_UniqueCode", *c.unique ? QVariant(QString::fromLatin1(c.unique)) : QVariant()},
                            {"F_TYPE", QStringLiteral(u"散客")}, {"F_STATE", QString::fromUtf8(c.state)},
                            {"F_NAME", c.name ? QVariant(QString::fromUtf16(c.name)) : QVariant()},
                            {"F_CANCOSTMONEY", c.balance}, {"F_SUPPLEMENTTOTALMONEY", c.balance},
                            {"F_CURRENTUSEDMONEY", 0}, {"F_MoneyIn", 0}, {"F_MoneyOut", 0}, {"F_IsAvaliable", 1},
                            {"F_Version", 0}, {"F_SHOPID", ShopID}});
    // Each card also gets a hidden hand tag that shows the card's number and answers to the same
    // internal number.
    w.Row("T_HANDBRAND", {{"F_ID", Id("001-EH", ++tag, 3)}, {"F_SHOWID", QString::fromLatin1(c.id)},
                          {"F_CARDID", QString::fromLatin1(c.internal)}, {"F_STATE", QStringLiteral(u"空闲")},
                          {"F_SHOPID", ShopID}, {"F_TYPE", QStringLiteral(u"随意")}, {"F_ISHIDE", 1}});
  }
  // The text of payments repeats the split that the payment rows below make; both have to add up
  // to the money.
  const struct {
    const char *id, *card, *payType;
    int money;
  } records[] = {{"001-ES001", "E011", "[现金]:100[银行卡]:50", 150}, {"001-ES002", "E012", "[现金]:300", 300}};
  int payment = 0;
  for (const auto& r : records) {
    w.Row("T_EXPENSESUPPLEMENT", {{"F_ID", QString::fromLatin1(r.id)}, {"F_ExpenseCardID", QString::fromLatin1(r.card)},
                                  {"F_Money", r.money}, {"F_PayType", QString::fromUtf8(r.payType)},
                                  {"F_DATETIME", w.Time(now.IncDay(-2))}, {"F_USERID", QStringLiteral(u"管理员")},
                                  {"F_SHOPID", ShopID}, {"F_TYPE", QStringLiteral(u"充值")}});
    // The only recharge of 150 is the one paid in two ways, 100 in cash and 50 by bank card; the
    // other is cash alone. The amount serves as the sign, so a changed figure in the list needs
    // this line changed as well.
    const bool split = r.money == 150;
    w.Row("T_EXPENSESUPPLEMENTPAYMENT", {{"F_ID", Id("001-EP", ++payment, 3)}, {"F_ExpenseSupplementID", QString::fromLatin1(r.id)},
                                         {"F_TYPE", QStringLiteral(u"现金")}, {"F_MONEY", split ? 100 : r.money}});
    if (split)
      w.Row("T_EXPENSESUPPLEMENTPAYMENT", {{"F_ID", Id("001-EP", ++payment, 3)},
                                           {"F_ExpenseSupplementID", QString::fromLatin1(r.id)},
                                           {"F_TYPE", QStringLiteral(u"银行卡")}, {"F_MONEY", 50}});
    // Takes the last three characters of the recharge id, so 001-ES002 leads to 001-EL002. The
    // code is U and the card number, which fits the codes of E011 and E012.
    w.Row("T_EXPENSECARDLOG", {{"F_ID", QStringLiteral("001-EL") + QString::fromLatin1(r.id).right(3)},
                               {"F_UserID", QStringLiteral(u"管理员")},
                               {"F_UniqueCode", QStringLiteral("U") + QString::fromLatin1(r.card)},
                               {"F_ExpenseCardID", QString::fromLatin1(r.card)},
                               {"F_Content", QStringLiteral(u"消费卡[") + QString::fromLatin1(r.card) + QStringLiteral(u"]充值") +
                                                 QString::number(r.money)},
                               {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(now.IncDay(-2))}});
  }
  // The slave E013 has no balance of its own and may spend up to 100 through E012 during the next
  // seven days.
  w.Row("T_MASTERSLAVERELATION", {{"F_ID", QStringLiteral("001-EMS1")}, {"F_MasterCARDID", QStringLiteral("E012")},
                                  {"F_SlaveCARDID", QStringLiteral("E013")}, {"F_LimitMoney", 100},
                                  {"F_LimitDateTime", w.Time(now.IncDay(7))}, {"F_SHOPID", ShopID},
                                  {"F_UserID", QStringLiteral(u"管理员")}, {"F_DATETIME", w.Time(now.IncDay(-1))}});
}

// The demo consumption cards' hidden tags, so that they can be swiped for a
// quick sale, and a guest's tag (025) bound to E001, its bill paid already.
void AddBoundHandTag(TDemoWriter& w) {
  // These tags have keys with the prefix 001-K and no internal number; the cards themselves follow
  // later, with AddCardPaymentRows in the second group of inserts.
  for (const char* card : {"E001", "E002", "E003"})
    w.Row("T_HANDBRAND", {{"F_ID", QStringLiteral("001-K") + QString::fromLatin1(card)}, {"F_SHOWID", QString::fromLatin1(card)},
                          {"F_SHOPID", ShopID}, {"F_STATE", QStringLiteral("空闲")}, {"F_TYPE", QStringLiteral("随意")},
                          {"F_ISHIDE", 1}, {"F_ACTIVATED", 1}});
  // Tag 025 exists since AddRooms and is used by none of the open bills, so it is free to be
  // bound.
  w.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = 'E001', F_BindDateTime = ? WHERE F_ID = '001-H025'"),
         {w.Time(TDateTime::Now().IncHour(-1))});
}

// The lendable positions (an approver's grant rights).
constexpr int LendableRights[] = {17,  19,  32,  35,  67,  68,  73,  74,  80,  89,  117, 118, 120, 163,
                                  166, 194, 209, 216, 217, 228, 235, 260, 270, 291, 292, 295, 303};

// aRebateMax: the lowest checkout discount the operator may give (100 none).
void AddOperator(TDemoWriter& w, const char* id, const QString& name, const QString& passwordHash,
                 const QString& own, const QString& grant, int state, const QString& role, const QString& shop,
                 int aRebateMax = 100) {
  // Rights are passed as plain text with one character per right and stored through StoredRights
  // together with the operator's name; an empty text stays empty. F_ISOBSOLETE is derived from the
  // state, so the two columns agree.
  w.Row("T_USER", {{"F_ID", QString::fromLatin1(id)}, {"F_USERNAME", name}, {"F_PASSWORD", passwordHash},
                   {"F_POPEDOMVALUE", own.isEmpty() ? QString() : StoredRights(own, name)},
                   {"F_AccreditValue", grant.isEmpty() ? QString() : StoredRights(grant, name)},
                   {"F_TYPE", name}, {"F_SHOPID", shop}, {"F_CHECKOUTREBATEMAX", aRebateMax},
                   {"F_ISOBSOLETE", state == UsefulStopped ? 1 : 0}, {"F_USEFULSTATE", state}, {"F_ROLENAME", role}});
}

// The administrator and the cashier; a front-desk role with two users, an
// approver who may lend the lendable rights and gives discounts down to 70,
// and a disabled operator (the extra operators have the cashier's password).
void AddOperators(TDemoWriter& w, const TDemoPasswords& passwords) {
  // Right number r sits at character r - 1, so the text must reach the highest id and not just the
  // number of rights; the largest of the three figures is taken. With ids up to 303 the minimum of
  // 400 decides.
  const int rights = std::max({MinRightsLength, w.Count(QStringLiteral("SELECT COUNT(*) FROM T_POPEDOM")),
                               w.Count(QStringLiteral("SELECT COALESCE(MAX(F_ID), 0) FROM T_POPEDOM"))});
  // The text starts as 5 throughout, meaning not granted, and the listed rights become 6. Right 27
  // is changed at index 26.
  QString cashier(rights, u'5');
  for (int r : CashierRights) cashier[r - 1] = u'6';
  // Built the same way for the rights a person may lend to others, which are kept apart from his
  // own.
  QString grant(rights, u'5');
  for (int r : LendableRights) grant[r - 1] = u'6';
  // Hashed once and given to the cashier and the extra operators, who all share this password.
  const QString cashierHash = HashPassword(passwords.cashier);
  // The administrator has every right of his own but may lend only the listed ones. Role and shop
  // stay empty, so the account is bound to no shop.
  AddOperator(w, "D01", QStringLiteral("管理员"), HashPassword(passwords.admin), QString(rights, u'6'), grant,
              UsefulNormal, QString(), QString());
  AddOperator(w, "D02", QStringLiteral("收银员"), cashierHash, cashier, QString(), UsefulNormal, QString(), ShopID);
  // The role's name links users to it through F_ROLENAME, so the row of the role and those of its
  // users take it from this one variable.
  const QString role = QStringLiteral("前台角色");
  AddOperator(w, "D03", role, QStringLiteral("role"), cashier, QString(), UsefulRole, QString(), QString());
  // Users of the role have no rights text of their own; they carry the name of the role, whose row
  // holds the cashier's rights.
  AddOperator(w, "D04", QStringLiteral("前台小王"), cashierHash, QString(), QString(), UsefulNormal, role, ShopID);
  AddOperator(w, "D05", QStringLiteral("前台小李"), cashierHash, QString(), QString(), UsefulNormal, role, ShopID);
  // The approver's discount floor is what an approved checkout discount goes down to.
  AddOperator(w, "D06", QStringLiteral("值班经理"), cashierHash, cashier, grant, UsefulNormal, QString(), ShopID, 70);
  // Stopped with the same rights and password as the cashier, so the state is what sets this
  // account apart.
  AddOperator(w, "D07", QStringLiteral("离职收银"), cashierHash, cashier, QString(), UsefulStopped, QString(), ShopID);
  // The approver's fingerprint, and a floor manager (staff) who approves by
  // card "M0001" or fingerprint: the demo's simulated readers give these
  // templates (stored enciphered, as an enrolment stores them).
  w.Row("T_FINGERPLATE", {{"F_ID", QStringLiteral("D01")}, {"F_TYPE", QStringLiteral("用户授权")},
                          {"F_IDENTITYID", QStringLiteral("值班经理")}, {"F_FINGER", QStringLiteral("右手食指")},
                          {"F_FINGERPRINT", TFingerHasher().Encrypt(QStringLiteral("DEMO-APPROVER"))}, {"F_SHOPID", ShopID}});
  // A worker, not an operator, becomes an approver: technician 07 gets a card and a rights text.
  // The row must already exist from AddStaff.
  w.Exec(QStringLiteral("UPDATE T_WORKER SET F_CARDID = 'M0001', F_POPEDOMVALUE = '66666666' WHERE F_ARCHIVESID = ?"),
         {QStringLiteral("001-DA07")});
  // The identity is the archive id here, while prints of the kind 用户授权 name the operator by user
  // name.
  w.Row("T_FINGERPLATE", {{"F_ID", QStringLiteral("D02")}, {"F_TYPE", QStringLiteral("管理授权")},
                          {"F_IDENTITYID", QStringLiteral("001-DA07")}, {"F_FINGER", QStringLiteral("右手食指")},
                          {"F_FINGERPRINT", TFingerHasher().Encrypt(QStringLiteral("DEMO-MANAGER"))}, {"F_SHOPID", ShopID}});
}

// Staff settings: the foot bath counts in the senior technicians' queue too,
// satisfaction rules without and with the guest's feedback, technician
// rooms of both shops (codes per shop) and prints of the ZK engine (its
// template texts, kept as the engine gives them) of an operator and a
// technician.
void AddStaffSettings(TDemoWriter& w) {
  // Lists the titles whose queues the foot bath counts in, joined by a comma, D1 being its
  // ordinary technicians.
  w.Row("T_HEADSHIPMIXED", {{"F_AUTOID", 900001}, {"F_GOODSID", QStringLiteral("D001")}, {"F_SHOPID", ShopID},
                            {"F_CASCADEHEADSHIP", QStringLiteral("D1,D2")}});
  // Changes the card rule that AddOpenBills inserted, so this function has to be called after it.
  w.Exec(QStringLiteral("UPDATE T_SATISFYCARD SET F_CONTACTITEM = 'D001' WHERE F_ID = 'D-S01'"), {});
  // Several articles are joined by &, here the two massages D004 and D005. This rule also asks for
  // the feedback 满意, which the foot bath rule leaves open.
  w.Row("T_SATISFYCARD", {{"F_ID", QStringLiteral("D-S02")}, {"F_NAME", QStringLiteral(u"按摩满意卡")},
                          {"F_CONTACTITEM", QStringLiteral("D004&D005")}, {"F_EFFECT", QStringLiteral(u"满意")},
                          {"F_ORDERINDEX", 2}, {"F_SHOPID", ShopID}, {"F_MONEY", 8}});
  // Room codes are counted within each shop, so code 1 occurs twice and shop and code together
  // tell the rooms apart. The shop is held by reference to the constants, which outlive the list.
  const struct {
    const QString& shop;
    const char* id;
    const char16_t* name;
  } rooms[] = {{ShopID, "1", u"一号技师房"}, {ShopID, "2", u"二号技师房"}, {SecondShopID, "1", u"技师休息室"}};
  for (const auto& r : rooms)
    w.Row("T_WORKERROOM", {{"F_ID", QString::fromLatin1(r.id)}, {"F_SHOPID", r.shop}, {"F_NAME", QString::fromUtf16(r.name)}});
  // Technicians 01 to 06 rest in room 1, 07 to 11 in room 2. The title condition keeps out the
  // placeholders, whose work numbers cannot be read as integers.
  w.Exec(QStringLiteral("UPDATE T_WORKER SET F_WORKERROOMID = CASE WHEN CAST(F_ID AS INTEGER) <= 6 THEN '1' ELSE '2' END "
                        "WHERE F_SHOPID = ? AND F_HEADSHIPID IN ('D1', 'D2', 'D3')"),
         {ShopID});
  // These prints are stored as they stand, unlike the ones in AddOperators, which go through
  // TFingerHasher first.
  w.Row("T_FINGERPLATE", {{"F_ID", QStringLiteral("D03")}, {"F_TYPE", QStringLiteral("用户授权")},
                          {"F_IDENTITYID", QStringLiteral("管理员")}, {"F_FINGER", QStringLiteral("左手拇指")},
                          {"F_FINGERPRINT", QStringLiteral("DEMO-ZK-ADMIN")}, {"F_SHOPID", ShopID}});
  w.Row("T_FINGERPLATE", {{"F_ID", QStringLiteral("D04")}, {"F_TYPE", QStringLiteral("管理授权")},
                          {"F_IDENTITYID", QStringLiteral("001-DA01")}, {"F_FINGER", QStringLiteral("左手拇指")},
                          {"F_FINGERPRINT", QStringLiteral("DEMO-ZK-WORKER")}, {"F_SHOPID", ShopID}});
}

// The devices' trail: two calls of the day (a member's and a stranger's)
// and the reading points of hand tag 001.
void AddDeviceTrail(TDemoWriter& w, TDateTime now) {
  const struct {
    const char* id;
    int minutes;
    const char* client;
    const char16_t* name;
    const char* phone;
  } calls[] = {{"DEMO-CALL-1", -90, "M001", u"张三", "13800000001"}, {"DEMO-CALL-2", -20, "", u"", "02588886666"}};
  // The date is cut from the time of the call and not from now: shortly after midnight a call of
  // 90 minutes ago still belongs to the day before. An unknown caller has an empty member and
  // name.
  for (const auto& c : calls)
    w.Row("T_PHONELOG", {{"F_ID", QString::fromLatin1(c.id)}, {"F_DATE", w.Time(TDateTime(std::floor(now.IncMinute(c.minutes).value())))},
                         {"F_TIME", w.Time(now.IncMinute(c.minutes))}, {"F_CLIENTID", QString::fromLatin1(c.client)},
                         {"F_NAME", QString::fromUtf16(c.name)}, {"F_PHONE", QString::fromLatin1(c.phone)}, {"F_SHOPID", ShopID}});
  const char* points[] = {"V01", "V02", "V05"};
  // Raised by 20 inside the list of values, before each insert, so the tag passes the three points
  // 40 and 20 minutes ago and just now.
  int minutes = -60;
  for (const char* point : points)
    w.Exec(QStringLiteral("INSERT INTO T_RFIDLOG (F_SHOPID, F_HANDBRANDID, F_POINT, F_DATETIME) VALUES (?, ?, ?, ?)"),
           {ShopID, QStringLiteral("001-H001"), QString::fromLatin1(point), w.Time(now.IncMinute(minutes += 20))});
}

// This computer, every workstation operation shown.
void AddComputer(TDemoWriter& w) {
  // One character 1 for each row of T_OPERATIONS, so the text is exactly as long as the list of
  // operations.
  const int operations = w.Count(QStringLiteral("SELECT COUNT(*) FROM T_OPERATIONS"));
  // ComputerIdentity also addresses the report template in AddWaitingTemplate, so both rows mean
  // the machine on which the demo was made.
  w.Row("T_COMPUTERLIST", {{"F_SERIALNUMBER", ComputerIdentity()}, {"F_NAME", QStringLiteral("演示收银台")},
                           {"F_SHOPID", ShopID}, {"F_OPERATIONSVALUE", QString(operations, u'1')}});
}

// Three members of the history belong to the second shop, so that their
// bills and recharges in this shop are cross-shop.
void AddChainShop(TDemoWriter& w) {
  // Takes the first three members by id among those with bills of the generated history, told by
  // the prefixes DHC and DM. Without the history it finds none, so it runs after it.
  w.Exec(QStringLiteral("UPDATE T_CLIENT SET F_SHOPID = '002' WHERE F_ID IN (SELECT DISTINCT F_CLIENTID FROM T_CHECKOUT "
                        "WHERE F_SHOPID = ? AND F_ID LIKE 'DHC%' AND F_CLIENTID LIKE 'DM%' ORDER BY F_CLIENTID LIMIT 3)"),
         {ShopID});
}

// Member care: a recharge promotion of the gold card due today (its
// voucher type of this shop), important dates, treatment notes on a bill
// line and a member's fingerprints (templates of the engine kind).
void AddMemberCare(TDemoWriter& w, TDateTime now) {
  const QDate today = now.toQDateTime().date();
  w.Row("T_TICKETTYPE", {{"F_ID", QStringLiteral("Q01")}, {"F_NAME", QStringLiteral(u"充值返券20元")}, {"F_MONEY", 20},
                         {"F_ShopID", ShopID}});
  // Runs from two months ago to a month ahead, with three vouchers for each recharge. The reminder
  // day is set to today's day of the month, which makes the promotion due on the day the demo is
  // made.
  w.Row("T_CLIENTPROMOTION", {{"F_ID", QStringLiteral("P01")}, {"F_NAME", QStringLiteral(u"金卡充值月月返券")},
                              {"F_SHOPID", ShopID}, {"F_STARTDATE", w.Time(TDateTime::fromQDate(today.addMonths(-2)))},
                              {"F_ENDDATE", w.Time(TDateTime::fromQDate(today.addMonths(1)))},
                              {"F_CARDTYPEID", QStringLiteral("D2")}, {"F_TicketTypeID", QStringLiteral("Q01")},
                              {"F_TicketUseTiming", QStringLiteral(u"限发券当月")},
                              {"F_RemittalTiming", QStringLiteral(u"充值当月开始")}, {"F_RemittalCount", 3},
                              {"F_RemindDay", today.day()}, {"F_REMARK", QStringLiteral(u"充值金卡每月返一张券")}});
  // Days are counted from today and years taken back, so the wedding day lies six years ago and
  // returns in three days.
  const struct {
    int id;
    const char* client;
    const char16_t* name;
    int days, years;
    const char16_t* message;
  } dates[] = {{900001, "M102", u"结婚纪念日", 3, -6, u"送花"}, {900002, "M101", u"孩子生日", 20, -8, u"准备小礼物"}};
  for (const auto& d : dates)
    w.Row("T_CLIENTCOMMEMORATE", {{"F_AUTOID", d.id}, {"F_CLIENTID", QString::fromLatin1(d.client)},
                                  {"F_NAME", QString::fromUtf16(d.name)},
                                  {"F_DATE", w.Time(TDateTime::fromQDate(today.addDays(d.days).addYears(d.years)))},
                                  {"F_MESSAGE", QString::fromUtf16(d.message)}});
  // The note is attached to the first bill line by id, read in the same statement, so no line
  // number has to be known here. With no bill line in the table, nothing is inserted.
  w.Exec(QStringLiteral("INSERT INTO T_CONSUMECASEHISTORY (F_ID, F_CONSUMEID, F_CLIENTID, F_HEALTHSOUPS, F_MASTERPOINT, "
                        "F_COSTARPOINT, F_REMARK, F_DATETIME, F_USERNAME) SELECT '001-CH0001', c.F_ID, 'M101', ?, ?, ?, ?, ?, ? "
                        "FROM T_CONSUME c ORDER BY c.F_ID LIMIT 1"),
         {QStringLiteral(u"红枣汤"), QStringLiteral(u"涌泉,足三里"), QStringLiteral(u"太冲"), QStringLiteral(u"睡眠改善"),
          w.Time(now.IncDay(-2)), QStringLiteral(u"管理员")});
  // Two prints of one member, with fixed keys that differ from the C1 and C2 of AddMembers in the
  // same table.
  for (const auto& [id, finger, print] : {std::tuple{"001-F00001", u"右手食指", "DEMO-M101-RI"},
                                          std::tuple{"001-F00002", u"左手拇指", "DEMO-M101-LT"}})
    w.Row("T_CLIENTFINGERPLATE", {{"F_ID", QString::fromLatin1(id)}, {"F_CLIENTID", QStringLiteral("M101")},
                                  {"F_FINGER", QString::fromUtf16(finger)}, {"F_FINGERPRINT", QString::fromLatin1(print)},
                                  {"F_ADDTIME", w.Time(now.IncDay(-7))}});
}

// Voucher types of each use kind and their vouchers: two usable, one used
// on an old bill, one expired.
void AddVouchers(TDemoWriter& w, TDateTime now) {
  // For kind 0 the money is an amount in 元, for kinds 1 and 2 a percentage to pay: 90 is the
  // voucher for 10 percent off. The goods type limits a voucher to one sub-category; the
  // whole-bill voucher has none.
  const struct {
    const char* id;
    const char16_t* name;
    int kind, money, costType;
    const char* goodsType;
  } types[] = {{"Q10", u"足浴抵金券50元", 0, 50, 2, "D11"},
               {"Q11", u"整单九折券", 1, 90, 1, nullptr},
               {"Q12", u"单品八折券", 2, 80, 1, "D12"}};
  for (const auto& t : types)
    w.Row("T_TICKETTYPE", {{"F_ID", QString::fromLatin1(t.id)}, {"F_NAME", QString::fromUtf16(t.name)},
                           {"F_FACTORTYPE", t.kind}, {"F_MONEY", t.money}, {"F_COSTTYPE", QString::number(t.costType)},
                           {"F_GoodsType1ID", t.goodsType ? QVariant(QString::fromLatin1(t.goodsType)) : QVariant()},
                           {"F_ShopID", ShopID}});
  // The state is 1 for a used voucher, and the end is counted in days from now. QJ0003 is used and
  // QJ0004 expired yesterday, so two remain usable.
  const struct {
    const char* id;
    const char* sn;
    const char* type;
    int money, state, endDays;
    const char16_t* holder;
    const char* phone;
  } tickets[] = {{"001-TK0001", "QJ0001", "Q10", 50, 0, 30, u"王芳", "13900001111"},
                 {"001-TK0002", "QJ0002", "Q11", 90, 0, 30, nullptr, nullptr},
                 {"001-TK0003", "QJ0003", "Q10", 50, 1, 30, nullptr, nullptr},
                 {"001-TK0004", "QJ0004", "Q10", 50, 0, -1, nullptr, nullptr}};
  // Time and shop of use are filled only for the used voucher. F_OLDMONEY repeats the value it was
  // issued with.
  for (const auto& t : tickets)
    w.Row("T_TICKET", {{"F_ID", QString::fromLatin1(t.id)}, {"F_SNID", QString::fromLatin1(t.sn)},
                       {"F_TYPE", QString::fromLatin1(t.type)}, {"F_MONEY", t.money}, {"F_OLDMONEY", t.money},
                       {"F_STATE", t.state}, {"F_STARTDATE", w.Time(now.IncDay(-40))},
                       {"F_ENDDATE", w.Time(now.IncDay(t.endDays))}, {"F_SENDUSER", QStringLiteral(u"管理员")},
                       {"F_SENDDATE", w.Time(now.IncDay(-40))}, {"F_SENDSHOPID", ShopID},
                       {"F_NAME", t.holder ? QVariant(QString::fromUtf16(t.holder)) : QVariant()},
                       {"F_PHONE", t.phone ? QVariant(QString::fromLatin1(t.phone)) : QVariant()},
                       {"F_CHECKOUTTIME", t.state == 1 ? w.Time(now.IncDay(-3)) : QVariant()},
                       {"F_CHECKOUTSHOPID", t.state == 1 ? QVariant(ShopID) : QVariant()}});
}

// A tea served free of charge (priced 0), the goods of the free-item window
// (免费项目 on the board).
void AddFreeTea(TDemoWriter& w) {
  // This number lies outside DemoGoods, so the helpers that go from an id to a row of the list
  // must not be used with it. The row gives the same columns as AddGoods does, with price and
  // service time 0.
  const QString goods = QStringLiteral("D091");
  w.Row("T_GOODS", {{"F_ID", goods}, {"F_ShowID", QStringLiteral("091")}, {"F_NAME", QStringLiteral(u"免费茶水")},
                    {"F_NAMEABC", QStringLiteral("MFCS")}, {"F_UNITID", QStringLiteral("D03")}, {"F_GOODSTYPEID", QStringLiteral("2")},
                    {"F_GOODSTYPE1ID", QStringLiteral("D21")}, {"F_PRICE", 0}, {"F_VIPPRICE", 0}, {"F_CANREBATE", 0},
                    {"F_TIMEKEEPING", 0}, {"F_STARTTIMES", 0}, {"F_HUMANAMOUNT", 0}, {"F_HEADSHIPTRAIT", 0},
                    {"F_SHOPID", ShopID}, {"F_AVAILABLE", 1}, {"F_ISSHOW", 1}});
  w.Row("T_SHOPGOODS", {{"F_ID", QStringLiteral("001-DG091")}, {"F_SHOPID", ShopID}, {"F_GOODSID", goods}});
}

// A package goods (two foot-bath vouchers and a whole-bill discount for 30
// days), the goods the foot-bath voucher covers, and one package issued to
// M001 a week ago, one of its vouchers used.
void AddPackageTickets(TDemoWriter& w, TDateTime now) {
  // Must follow AddVouchers, because the package is made of its voucher types Q10 and Q11, and the
  // last update copies the use kind into the vouchers of both functions.
  const QString goods = QStringLiteral("D090");
  w.Row("T_GOODS", {{"F_ID", goods}, {"F_ShowID", QStringLiteral("090")}, {"F_NAME", QStringLiteral(u"足浴套票")},
                    {"F_NAMEABC", QStringLiteral("ZYTP")}, {"F_UNITID", QStringLiteral("D01")}, {"F_GOODSTYPEID", QStringLiteral("2")},
                    {"F_GOODSTYPE1ID", QStringLiteral("D11")}, {"F_PRICE", 168}, {"F_VIPPRICE", 168}, {"F_CANREBATE", 0},
                    {"F_TIMEKEEPING", 0}, {"F_STARTTIMES", 0}, {"F_HUMANAMOUNT", 0}, {"F_HEADSHIPTRAIT", 0},
                    {"F_SHOPID", ShopID}, {"F_AVAILABLE", 1}, {"F_ISSHOW", 1}});
  w.Row("T_SHOPGOODS", {{"F_ID", QStringLiteral("001-DG090")}, {"F_SHOPID", ShopID}, {"F_GOODSID", goods}});
  // The package itself: valid for 30 days from issue. Its contents are the rows below, two of Q10
  // and one of Q11.
  w.Row("T_PACKAGETICKET", {{"F_ID", QStringLiteral("TP01")}, {"F_GOODSID", goods}, {"F_ValidityDay", 30}, {"F_AVAILABLE", 1},
                            {"F_SHOPID", ShopID}, {"F_CREATEUSERID", QStringLiteral(u"管理员")},
                            {"F_CREATETIME", w.Time(now.IncDay(-30))}});
  w.Row("T_PACKAGETICKETTYPE", {{"F_ID", QStringLiteral("001-PL0001")}, {"F_PackageTicketID", QStringLiteral("TP01")},
                                {"F_TicketTypeID", QStringLiteral("Q10")}, {"F_Amount", 2}});
  w.Row("T_PACKAGETICKETTYPE", {{"F_ID", QStringLiteral("001-PL0002")}, {"F_PackageTicketID", QStringLiteral("TP01")},
                                {"F_TicketTypeID", QStringLiteral("Q11")}, {"F_Amount", 1}});
  for (const char* g : {"D001", "D002"})
    w.Row("T_TICKETTYPEGOODS", {{"F_ID", QStringLiteral("001-TG") + QString::fromLatin1(g)}, {"F_TicketTypeID", QStringLiteral("Q10")},
                                {"F_GOODSID", QString::fromLatin1(g)}});
  const QString issued = QStringLiteral("001-PK0001");
  // Issued seven days ago with 30 days to run, so it ends in 23 days; the vouchers below carry the
  // same period.
  w.Row("T_PACKAGETICKETISSUING", {{"F_ID", issued}, {"F_PackageTicketID", QStringLiteral("TP01")}, {"F_ClientID", QStringLiteral("M001")},
                                   {"F_STATE", QStringLiteral(u"正常")}, {"F_SendDateTime", w.Time(now.IncDay(-7))},
                                   {"F_UserID", QStringLiteral(u"管理员")}, {"F_ValidityDay", 30},
                                   {"F_EndDateTime", w.Time(now.IncDay(23))}, {"F_SHOPID", ShopID}});
  const struct {
    const char* type;
    int money, state;
  } vouchers[] = {{"Q10", 50, 1}, {"Q10", 50, 0}, {"Q11", 90, 0}};
  int n = 0;
  // Three vouchers, as the package's contents ask for, numbered 001-PK0001-1 to 001-PK0001-3. The
  // first was used two days ago and has the time and shop of its use.
  for (const auto& v : vouchers) {
    const QString id = issued + u'-' + QString::number(++n);
    w.Row("T_TICKET", {{"F_ID", id}, {"F_SNID", id}, {"F_TYPE", QString::fromLatin1(v.type)}, {"F_MONEY", v.money},
                       {"F_OLDMONEY", v.money}, {"F_STATE", v.state}, {"F_STARTDATE", w.Time(now.IncDay(-7))},
                       {"F_ENDDATE", w.Time(now.IncDay(23))}, {"F_SENDDATE", w.Time(now.IncDay(-7))},
                       {"F_SENDSHOPID", ShopID}, {"F_CLIENTID", QStringLiteral("M001")}, {"F_PackageTicketIssuingID", issued},
                       {"F_CHECKOUTTIME", v.state == 1 ? w.Time(now.IncDay(-2)) : QVariant()},
                       {"F_CHECKOUTSHOPID", v.state == 1 ? QVariant(ShopID) : QVariant()}});
  }
  // Each voucher acts by its type's use kind: 90 of the 整单九折券 is a percentage.
  w.Exec(QStringLiteral("UPDATE T_TICKET SET F_FACTORTYPE = (SELECT y.F_FACTORTYPE FROM T_TICKETTYPE y WHERE y.F_ID = "
                        "T_TICKET.F_TYPE) WHERE F_TYPE IN (SELECT F_ID FROM T_TICKETTYPE)"),
         {});
}

// A month of lost guests with their reasons, spread over the day.
// Blank cards in the stock of both shops, of each kind, and card keys for
// some of them and for cards not in the stock yet. The keys are the digest
// of "123456" under the demo's salt (tools/run.ini [CardPassWord]).
void AddCardStockAndKeys(TDemoWriter& w, TDateTime now) {
  const struct {
    const char* id;
    const char16_t* kind;
    const char* serial;
    const QString& shop;
  } cards[] = {{"C8001", u"ID卡", "ID-8001", ShopID},  {"C8002", u"ID卡", "ID-8002", ShopID},
               {"C8003", u"IC卡", nullptr, ShopID},     {"C8004", u"M1卡", "5A3000A1", ShopID},
               {"C8005", u"M1卡", "5A3000A2", ShopID},  {"C9001", u"ID卡", "ID-9001", SecondShopID}};
  // A card without a serial number, such as the IC card C8003, stores NULL there. The stock
  // belongs to the shop in the row, so C9001 lies with the second shop.
  for (const auto& c : cards)
    w.Row("T_CARDMANGER", {{"F_ID", QString::fromLatin1(c.id)},
                           {"F_INTERNALCARDID", c.serial ? QVariant(QString::fromLatin1(c.serial)) : QVariant()},
                           {"F_DATETIME", w.Time(now.IncDay(-3))}, {"F_TYPE", QString::fromUtf16(c.kind)},
                           {"F_STATE", QStringLiteral(u"正常")}, {"F_SHOPID", c.shop}, {"F_USERID", QStringLiteral("admin")}});
  const QString digest = QStringLiteral("5D187B46F96AA1319A8375F43A863486");
  for (const char* id : {"C8001", "C8003", "C8004", "C8101", "C8102"})
    w.Row("T_CARDPASSWORD", {{"F_CARDID", QString::fromLatin1(id)}, {"F_PASSWORD", digest}, {"F_SHOPID", ShopID},
                             {"F_DATETIME", w.Time(now.IncDay(-2))}, {"F_CARDTYPEID", QStringLiteral("D1")},
                             {"F_REMARK", QStringLiteral(u"首批卡密钥")}});
}

// Thirty rows of guests who left, one for each day back from today. All values come from the day's
// number by remainders, so each run spreads them in the same way.
void AddChurn(TDemoWriter& w, TDateTime now) {
  const char16_t* reasons[] = {u"等候时间过长", u"没有空房", u"价格偏高"};
  for (int i = 0; i < 3; ++i)
    w.Row("T_FLOWAWAYTYPE", {{"F_ID", QStringLiteral("L%1").arg(i + 1)}, {"F_NAME", QString::fromUtf16(reasons[i])},
                             {"F_ORDERINDEX", i}, {"F_AVAILABLE", 1}});
  const QDate today = now.toQDateTime().date();
  for (int day = 0; day < 30; ++day) {
    const QDate d = today.addDays(-day);
    // The hour lies between 12 and 22 and the minute below 60, so the time is valid for any day.
    // Day 3 gives 12 + 15 % 11 = 16 and 51 % 60 = 51, that is 16:51, with four guests and the
    // first reason.
    const QTime at(12 + (day * 5) % 11, (day * 17) % 60);
    w.Row("T_FLOWAWAY", {{"F_ID", Id("001-L", day + 1, 6)}, {"F_SHOPID", ShopID}, {"F_DATE", w.Time(TDateTime::fromQDate(d))},
                         {"F_TIME", w.Time(TDateTime::fromQDateTime(QDateTime(d, at)))}, {"F_AMOUNT", 1 + day % 4},
                         {"F_FLOWAWAYTYPEID", QStringLiteral("L%1").arg(day % 3 + 1)}});
  }
}

// A plan that moves 储值卡 members who spent 800 to the 金卡, and two members
// (M001, M003) whose checkouts, paid in cash, reached it.
void AddUpgradePlans(TDemoWriter& w, TDateTime now) {
  // Moves members from D1 to D2 once their spending in total reaches 800.
  w.Row("T_PROMOTEPLAN", {{"F_ID", QStringLiteral("001-PP01")}, {"F_SHOPID", ShopID}, {"F_CARDTYPEID", QStringLiteral("D1")},
                          {"F_TOCARDTYPEID", QStringLiteral("D2")}, {"F_CALWAY", QStringLiteral(u"累计消费")}, {"F_MONEY", 800}});
  int n = 0;
  // Each member appears twice with a bill of 450, which makes 900 and passes the 800 of the plan;
  // one bill alone would not.
  for (const char* member : {"M001", "M001", "M003", "M003"}) {
    const QString id = Id("001-PC", ++n, 4);
    // The number was raised in the line above, so the bills lie 10, 20, 30 and 40 days back.
    const QVariant at = w.Time(now.IncDay(-10 * n));
    w.Row("T_CHECKOUT", {{"F_ID", id}, {"F_SHOPID", ShopID}, {"F_CHECKOUTDATETIME", at}, {"F_DATETIME", at},
                         {"F_CLIENTID", QString::fromLatin1(member)}, {"F_TYPE", QStringLiteral("现金")}, {"F_CONSUME", 450},
                         {"F_REBATEMONEY", 0}, {"F_TICKET", 0}, {"F_EARNEST", 0}, {"F_ODDMENT", 0}, {"F_GATHERING", 450},
                         {"F_GATHERINGSUM", 450}, {"F_USERID", QStringLiteral(u"管理员")}});
    // There is one payment for each bill, so it can use the bill's id as its own key.
    w.Row("T_CHECKOUTPAYMENT", {{"F_ID", id}, {"F_CHECKOUTID", id}, {"F_TYPE", QStringLiteral("现金")}, {"F_GATHERING", 450}});
  }
}

// Complaints of this week, one replied and made good with a voucher.
void AddComplaints(TDemoWriter& w, TDateTime now) {
  const struct {
    int id, days, state;
    const char* client;
    const char16_t *name, *idea, *reply;
  } ideas[] = {{900002, -2, 1, "M101", u"钱强", u"技师手法太轻", u"已安排资深技师,欢迎再来"},
               {900003, -4, 0, "M102", u"孙丽", u"包间空调太冷", nullptr},
               {900004, -5, 0, nullptr, u"周先生", u"停车位不够", nullptr}};
  // A complaint without a member stores NULL, and one without an answer has neither reply nor
  // reply date. The answer came a day after the complaint.
  for (const auto& i : ideas)
    w.Row("T_MEMBERIDEA", {{"F_AUTOID", i.id}, {"F_SHOPID", ShopID},
                           {"F_CLIENTID", i.client ? QVariant(QString::fromLatin1(i.client)) : QVariant()},
                           {"F_NAME", QString::fromUtf16(i.name)}, {"F_MOVETEL", QStringLiteral("13900000%1").arg(i.id % 1000)},
                           {"F_IDEA", QString::fromUtf16(i.idea)}, {"F_DATE", w.Time(now.IncDay(i.days))},
                           {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_STATE", i.state}, {"F_ISTRANSMIT", 0},
                           {"F_REPLYMSG", i.reply ? QVariant(QString::fromUtf16(i.reply)) : QVariant()},
                           {"F_REPLYDATE", i.reply ? w.Time(now.IncDay(i.days + 1)) : QVariant()},
                           {"F_ISIDEAUSERSEND", 1}, {"F_ISHANDLEUSERSEND", 1}});
  // The voucher that goes with the answer to M101. Its type Q01 is made by AddMemberCare, which
  // therefore has to come first.
  w.Row("T_TICKET", {{"F_ID", QStringLiteral("001-000900")}, {"F_SNID", QStringLiteral("Z0900002")},
                     {"F_TYPE", QStringLiteral("Q01")}, {"F_MONEY", 20}, {"F_OLDMONEY", 20}, {"F_STATE", 0},
                     {"F_STARTDATE", w.Time(now.IncDay(-1))}, {"F_ENDDATE", w.Time(now.IncDay(29))},
                     {"F_SENDUSER", QStringLiteral(u"管理员")}, {"F_SENDDATE", w.Time(now.IncDay(-1))},
                     {"F_SENDSHOPID", ShopID}, {"F_CLIENTID", QStringLiteral("M101")}, {"F_NAME", QStringLiteral(u"钱强")},
                     {"F_PHONE", QStringLiteral("13900000002")}, {"F_REMARK", QStringLiteral(u"投诉致歉")}});
}

// Data cards of this week, three of them with a birthday in the coming
// days; and a third shop of the chain (outside the demo shop group) whose
// members, like those of the other two, recharge and spend in each other's
// shops (the settlement between shops).
void AddDataCardsAndShopMoney(TDemoWriter& w, TDateTime now) {
  const QDate today = now.toQDateTime().date();
  const struct {
    int id, days, birthday;
    const char16_t *name, *style;
    const char* mobile;
    int money;
  } cards[] = {{900001, -1, 2, u"林小姐", u"染发 栗棕色", "13600000001", 268},
               {900002, -3, 5, u"陈女士", u"烫发 水波纹", "13600000002", 398},
               {900003, -4, 0, u"黄先生", u"剪发 短寸", "13600000003", 68},
               {900004, -6, 40, u"吴小姐", u"护发 深层修护", "", 158}};
  // The birthday is set by days from today: 2, 5 and 0 fall in the coming days, 40 lies outside
  // them. The customer without a mobile number stores NULL.
  for (const auto& c : cards)
    w.Row("T_DYEBURN", {{"F_AUTOID", c.id}, {"F_DATE", w.Time(TDateTime::fromQDate(today.addDays(c.days)))},
                        {"F_NAME", QString::fromUtf16(c.name)},
                        {"F_MOVETEL", *c.mobile ? QVariant(QString::fromLatin1(c.mobile)) : QVariant()},
                        {"F_BORNDATE", w.Time(TDateTime::fromQDate(today.addDays(c.birthday).addYears(-28)))},
                        {"F_GOODS", QStringLiteral(u"欧莱雅")}, {"F_DYEBURN", QString::fromUtf16(c.style)},
                        {"F_MONEY", c.money}, {"F_TYPE", QStringLiteral(u"美发")},
                        {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_SHOPID", ShopID}});
  const QString third = QStringLiteral("003");
  w.Row("T_SHOP", {{"F_ID", third}, {"F_NAME", QStringLiteral("岚舟足道 (三店)")}, {"F_CANVIP", 1}, {"F_CANREBATE", 1},
                   {"F_GENERALCARDTYPE", 1}, {"F_GENERALGOODS", 1}, {"F_ALLOWRECHARGED", 1},
                   {"F_ADDRESS", QStringLiteral("演示路 3 号")}, {"F_TITLE", QStringLiteral("岚舟足道")}});
  // One member for each of the three shops. All hold 500 at the end, the figure the rows below
  // lead up to.
  const struct {
    const char *id, *shop;
    const char16_t* name;
  } members[] = {{"DX101", "001", u"许一鸣"}, {"DX201", "002", u"韩二丽"}, {"DX301", "003", u"曹三强"}};
  for (const auto& m : members)
    w.Row("T_CLIENT", {{"F_ID", QString::fromLatin1(m.id)}, {"F_NAME", QString::fromUtf16(m.name)},
                       {"F_CARDTYPEID", QStringLiteral("D1")}, {"F_CANCOSTMONEY", 500}, {"F_INTEGRAL", 0},
                       {"F_SHOPID", QString::fromLatin1(m.shop)}, {"F_STATE", QStringLiteral(u"正常")},
                       {"F_DATE", w.Time(now.IncDay(-20))}, {"F_STARTDATE", w.Time(now.IncDay(-20))}});
  // Where each recharged and spent: the second shop takes no other shop's
  // members (its reads stay its own members'). Each row keeps the balance
  // after it, ending at the 500 the card holds.
  const char* rechargedIn[] = {"003", "001", "001"};
  // The columns of these arrays belong together: the first member, of shop 001, recharged and
  // spent in 003; the second, of 002, recharged in 001 and spent in 003; the third, of 003, did
  // both in 001.
  const char* spentIn[] = {"003", "003", "001"};
  const int recharge[] = {600, 300, 200}, spent[] = {198, 128, 88};
  for (int i = 0; i < 3; ++i) {
    const QString client = QString::fromLatin1(members[i].id), n = QString::number(i + 1);
    // Two days ago, an hour apart from member to member. The bill follows five hours after the
    // recharge, so the balance goes up before it goes down.
    const TDateTime at = now.IncDay(-2).IncHour(i);
    // The balance after the recharge is computed backwards from the end: 500 plus what will be
    // spent. The first member has 698 after the 600 and 500 after a bill of 198.
    w.Row("T_SUPPLEMENT", {{"F_ID", QStringLiteral("DXS") + n}, {"F_SHOPID", QString::fromLatin1(rechargedIn[i])},
                           {"F_DATETIME", w.Time(at)}, {"F_CLIENTID", client}, {"F_USERID", QStringLiteral(u"管理员")},
                           {"F_MONEY", recharge[i]}, {"F_FACTMONEY", recharge[i]}, {"F_CANCOSTMONEY", recharge[i]},
                           {"F_SUPPLEMENTTYPE", QStringLiteral(u"续充")}, {"F_TYPE", QStringLiteral(u"现金")},
                           {"F_DEDUCT", recharge[i] / 20}, {"F_CLIENTCANCOSTMONEY", 500 + spent[i]}});
    const QString bill = QStringLiteral("DXC") + n;
    w.Row("T_CHECKOUT", {{"F_ID", bill}, {"F_SHOPID", QString::fromLatin1(spentIn[i])},
                         {"F_CHECKOUTDATETIME", w.Time(at.IncHour(5))}, {"F_DATETIME", w.Time(at.IncHour(5))},
                         {"F_CLIENTID", client}, {"F_CONSUME", spent[i]}, {"F_GATHERING", spent[i]},
                         {"F_GATHERINGSUM", spent[i]}, {"F_CLIENTREBATE", 100},
                         {"F_TYPE", QStringLiteral(u"储值卡")}, {"F_USERID", QStringLiteral(u"管理员")},
                         {"F_CLIENTCANCOSTMONEY", 500}});
    w.Row("T_CHECKOUTPAYMENT", {{"F_ID", QStringLiteral("DXP") + n}, {"F_CHECKOUTID", bill},
                                {"F_TYPE", QStringLiteral(u"储值卡")}, {"F_GATHERING", spent[i]}});
  }
}

// A report template published for this workstation, installed at its next
// start.
void AddWaitingTemplate(TDemoWriter& w, TDateTime now) {
  // Encoded as UTF-8 to agree with the declaration in the first line of the XML, since the title
  // and the text are Chinese.
  const QByteArray file = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WexoReport version=\"1\" title=\"演示通知\">\n"
      " <Page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\">\n"
      "  <Band kind=\"PageHeader\" name=\"PageHeader1\" height=\"10\">\n"
      "   <Text name=\"mmTitle\" left=\"0\" top=\"0\" width=\"190\" height=\"8\" font=\"宋体\" size=\"14\">"
      "报表升级演示</Text>\n  </Band>\n </Page>\n</WexoReport>\n").toUtf8();
  w.Row("T_UPDATEREPORTFILE", {{"F_ID", QStringLiteral("001-DRF1")}, {"F_FILENAME", QStringLiteral("DemoNotice.frf")},
                               {"F_FILEPATH", QStringLiteral("Report\\")}, {"F_INDEX", 1}, {"F_FILE", file},
                               {"F_DATETIME", w.Time(now)}, {"F_USERID", QStringLiteral("管理员")}});
  // Assigns the file to one computer, linked through F_PID, and marks it as not fetched yet.
  w.Row("T_UPDATEREPORTFILECOMPUTE", {{"F_ID", QStringLiteral("001-DRT1")}, {"F_PID", QStringLiteral("001-DRF1")},
                                      {"F_COMPUTEID", ComputerIdentity()}, {"F_COMPUTENAME", QStringLiteral("演示收银台")},
                                      {"F_SHOPID", ShopID}, {"F_ISDOWNLOADED", 0}});
}

// The business day in progress (from 08:00) and the month.
void AddDayAndMonth(TDemoWriter& w, TDateTime now) {
  // The business day begins at 08:00. Before that hour the day of yesterday is still running: at
  // 03:00 on the 5th the start is 08:00 on the 4th.
  TDateTime start = TDateTime(std::floor(now.value())).IncHour(8);
  if (now < start) start = start.IncDay(-1);
  w.Row("T_DAYLOCK", {{"F_AUTOID", 900001}, {"F_DAYSTARTDATETIME", w.Time(start)}, {"F_ISLOCKED", 0}, {"F_SHOPID", ShopID}});
  // The month before closed, this one current.
  const QString month = now.FormatDateTime(QStringLiteral("yyyymm")), last = now.IncMonth(-1).FormatDateTime(QStringLiteral("yyyymm")),
                before = now.IncMonth(-2).FormatDateTime(QStringLiteral("yyyymm"));
  // Months are texts of year and month such as 202405, which sort in time order. Each row also
  // names the month before it, so the months form a chain.
  w.Row("T_MONTHFINANCIAL", {{"F_NAME", last}, {"F_ISCURMONTH", 0}, {"F_LASTMONTH", before}, {"F_SHOPID", ShopID}});
  w.Row("T_MONTHFINANCIAL", {{"F_NAME", month}, {"F_ISCURMONTH", 1}, {"F_LASTMONTH", last}, {"F_SHOPID", ShopID}});
  w.Row("T_MONTH", {{"F_NAME", last}, {"F_ISCURMONTH", 1}, {"F_LASTMONTH", before}});
  w.Row("T_MONTH", {{"F_NAME", month}, {"F_ISCURMONTH", 1}, {"F_LASTMONTH", last}});
}

// Stock: a bar depot beside the main one and the second shop's depot,
// suppliers (one stopped), last month closed and this month's stock-in,
// take-out and adjustment notes and two transfers, each stock row its
// opening plus its month's lines; the bottled tea and the cola below their
// safety amounts.
void AddStock(TDemoWriter& w, TDateTime now) {
  // Relies on AddGoods for the goods, the box units and their rates, and on AddShop for the main
  // depot.
  w.Row("T_DEPOT", {{"F_ID", QStringLiteral("002")}, {"F_NAME", QStringLiteral("吧台")}, {"F_SHOPID", ShopID}, {"F_ORDERINDEX", 2}});
  // Depot numbers count within a shop, so 001 exists in both; a stock row needs shop and depot
  // together to be clear.
  w.Row("T_DEPOT", {{"F_ID", QStringLiteral("001")}, {"F_NAME", QStringLiteral("分店仓")}, {"F_SHOPID", SecondShopID},
                    {"F_ORDERINDEX", 1}});
  const struct {
    int id;
    const char16_t* name;
    const char16_t* man;
    int stopped;
  } suppliers[] = {{900001, u"清泉饮品批发", u"周经理", 0}, {900002, u"老茶坊茶叶", u"吴老板", 0}, {900003, u"旧货源", u"郑先生", 1}};
  for (const auto& p : suppliers)
    w.Row("T_SUPPLIER", {{"F_AUTOID", p.id}, {"F_NAME", QString::fromUtf16(p.name)}, {"F_LINKMAN", QString::fromUtf16(p.man)},
                         {"F_TELEPHONE", QStringLiteral("000-11112222")}, {"F_ISSTOP", p.stopped}, {"F_SHOPID", ShopID}});
  // Chosen against the stock rows at the end of the function: D009 has 2 left with a limit of 5,
  // and D012 has 18 with a limit of 20, so these two are short. D008 with 35 and D011 with 40 stay
  // above their limit of 10.
  w.Exec(QStringLiteral("UPDATE T_GOODS SET F_SAFEAMOUNT = CASE F_ID WHEN 'D009' THEN 5 WHEN 'D012' THEN 20 ELSE 10 END "
                        "WHERE F_ID IN ('D008', 'D009', 'D010', 'D011', 'D012')"),
         {});
  const QString month = now.FormatDateTime(QStringLiteral("yyyymm")), last = now.IncMonth(-1).FormatDateTime(QStringLiteral("yyyymm"));
  // AddDayAndMonth gave the current month only to the first shop. The second needs its own, since
  // a transfer puts goods into its depot this month.
  w.Row("T_MONTHFINANCIAL", {{"F_NAME", month}, {"F_ISCURMONTH", 1}, {"F_LASTMONTH", last}, {"F_SHOPID", SecondShopID}});
  // The same day a month ago, at 10:00.
  const TDateTime lastDay = TDateTime(std::floor(now.IncMonth(-1).value())).IncHour(10);
  // Today less the days already gone in the month is the first, also at 10:00.
  const TDateTime firstDay = TDateTime(std::floor(now.value()) - (now.Day() - 1)).IncHour(10);
  // One line of a stock note. Lines with the same sn belong to one note, and the table name
  // decides whether it is a stock-in, a take-out or an adjustment.
  struct TLine {
    const char* table;
    int id;
    const char* sn;
    bool thisMonth;
    const char* goods;
    int unit;  // the goods unit row, 0 for the main unit
    // For a box the unit amount counts boxes and the amount bottles, so the second is 24 times the
    // first; for the main unit they are equal. The price is for the unit entered.
    int unitAmount, amount, unitPrice;
    int supplier;
  };
  // These lines and the figures of the stock rows further down state the same movements. Taking
  // out or changing a line means changing the in, out or adjust of its article and month as well.
  const TLine lines[] = {
      {"T_STOCKINDETAIL", 900001, "900001", false, "D011", 0, 40, 40, 2, 900001},
      {"T_STOCKINDETAIL", 900002, "900001", false, "D008", 0, 20, 20, 3, 900001},
      {"T_STOCKINDETAIL", 900003, "900001", false, "D009", 0, 10, 10, 3, 900002},
      {"T_TAKEOUTDETAIL", 900001, "900002", false, "D011", 0, 30, 30, 5, 0},
      {"T_TAKEOUTDETAIL", 900002, "900002", false, "D008", 0, 15, 15, 20, 0},
      {"T_TAKEOUTDETAIL", 900003, "900002", false, "D009", 0, 8, 8, 18, 0},
      {"T_STOCKINDETAIL", 900004, "900003", true, "D011", 900101, 2, 48, 40, 900001},
      {"T_STOCKINDETAIL", 900005, "900003", true, "D012", 900102, 1, 24, 60, 900001},
      {"T_STOCKINDETAIL", 900006, "900003", true, "D008", 0, 30, 30, 3, 900002},
      {"T_TAKEOUTDETAIL", 900004, "900004", true, "D011", 0, 6, 6, 5, 0},
      {"T_ADJUSTDETAIL", 900001, "900005", true, "D012", 0, -2, -2, 8, 0},
  };
  for (const TLine& l : lines) {
    // F_PRICE is the price of the main unit: a box of water at 40 comes to 40 / 24, about 1.67 a
    // bottle. Lines in the main unit keep their price as entered.
    TValues v{{"F_AUTOID", l.id}, {"F_SNID", QString::fromLatin1(l.sn)}, {"F_ID", QStringLiteral("P%1").arg(l.sn)},
              {"F_MONTH", l.thisMonth ? month : last}, {"F_DATE", w.Time(l.thisMonth ? firstDay : lastDay)},
              {"F_GOODSID", QString::fromLatin1(l.goods)}, {"F_UNITAMOUNT", l.unitAmount}, {"F_AMOUNT", l.amount},
              {"F_GOODUNITPRICE", l.unitPrice}, {"F_PRICE", l.unit ? l.unitPrice / 24.0 : double(l.unitPrice)},
              {"F_DEPOTID", ShopID}, {"F_SHOPID", ShopID}, {"F_USERNAME", QStringLiteral("管理员")}, {"F_TYPE", QVariant()}};
    // A line in the main unit leaves the column NULL on purpose; the update after the loop fills
    // it with the article's unit row that has no rate.
    if (l.unit) v.push_back({"F_GOODUNITAUTOID", l.unit});
    if (l.supplier) v.push_back({"F_SUPPLIERID", l.supplier});
    w.Row(l.table, v);
  }
  // The other lines are in the goods' main unit, as the note editor enters them.
  for (const char* table : {"T_STOCKINDETAIL", "T_TAKEOUTDETAIL", "T_ADJUSTDETAIL"})
    w.Exec(QStringLiteral("UPDATE %1 SET F_GOODUNITAUTOID = (SELECT MIN(u.F_AUTOID) FROM T_GOODUNIT u WHERE "
                          "u.F_GOODID = %1.F_GOODSID AND u.F_RATE IS NULL) WHERE F_GOODUNITAUTOID IS NULL")
               .arg(QString::fromLatin1(table)),
           {});
  // Twelve bottles of water go to the bar of the same shop and four colas to the second shop's
  // depot.
  const struct {
    int id;
    const char* goods;
    int amount;
    const QString& shopTo;
    const char* depotTo;
  } transfers[] = {{900001, "D011", 12, ShopID, "002"}, {900002, "D012", 4, SecondShopID, "001"}};
  for (const auto& t : transfers)
    w.Row("T_ATTEMPER", {{"F_AUTOID", t.id}, {"F_SNID", QStringLiteral("900006")}, {"F_ID", QStringLiteral("P900006")},
                         {"F_MONTH", month}, {"F_DATE", w.Time(firstDay.IncDay(1))}, {"F_GOODSID", QString::fromLatin1(t.goods)},
                         {"F_UNITAMOUNT", t.amount}, {"F_AMOUNT", t.amount}, {"F_GOODUNITPRICE", 0}, {"F_PRICE", 0},
                         {"F_SHOPID", ShopID}, {"F_DEPOTIDFROM", ShopID}, {"F_SHOPIDTO", t.shopTo},
                         {"F_DEPOTIDTO", QString::fromLatin1(t.depotTo)}, {"F_USERNAME", QStringLiteral("管理员")}});
  // goods, shop, depot, month, initial, in, out, adjust, transfer
  const struct {
    const char* goods;
    const QString& shop;
    const char* depot;
    bool thisMonth;
    int initial, in, out, adjust, attemper;
  } rows[] = {
      {"D011", ShopID, "001", false, 0, 40, 30, 0, 0},   {"D008", ShopID, "001", false, 0, 20, 15, 0, 0},
      {"D009", ShopID, "001", false, 0, 10, 8, 0, 0},    {"D011", ShopID, "001", true, 10, 48, 6, 0, -12},
      {"D011", ShopID, "002", true, 0, 0, 0, 0, 12},     {"D012", ShopID, "001", true, 0, 24, 0, -2, -4},
      {"D012", SecondShopID, "001", true, 0, 0, 0, 0, 4}, {"D008", ShopID, "001", true, 5, 30, 0, 0, 0},
      {"D009", ShopID, "001", true, 2, 0, 0, 0, 0},
  };
  int key = 900001;
  for (const auto& r : rows)
    w.Row("T_STORAGE", {{"F_AUTOID", key++}, {"F_GOODSID", QString::fromLatin1(r.goods)}, {"F_SHOPID", r.shop},
                        {"F_MONTH", r.thisMonth ? month : last}, {"F_DEPOTID", QString::fromLatin1(r.depot)},
                        {"F_INITIAL", r.initial}, {"F_IN", r.in}, {"F_OUT", r.out}, {"F_ADJUST", r.adjust},
                        {"F_ATTEMPER", r.attemper}});
}

// A few open bills, so that the room board shows every kind of tile:
// running, waiting for an order, finished, a named technician not started,
// pre-checked-out, a group of two rooms with a technician still missing,
// a checked-out room to clean, a reservation, an extra room state, a room
// call, hand tags on bills and a locked one.
// The money a guest's evaluation on the second screen gives the technicians
// of the foot baths and massages, by the demo's evaluation names.
void AddEvaluationMoney(TDemoWriter& w) {
  const struct {
    const char* id;
    const char16_t* effect;
    int money;
  } rows[] = {{"D-S11", u"满意", 5}, {"D-S12", u"一般", 2}, {"D-S13", u"不满意", 0}};
  // Starts at 10, so these rules take places 11 to 13, behind the satisfaction cards with 1 and 2.
  int order = 10;
  // One rule per feedback name for the four services. The names must be equal to those in
  // T_EFFECT, since the rule is found by text.
  for (const auto& r : rows)
    w.Row("T_SATISFYCARD", {{"F_ID", QString::fromLatin1(r.id)}, {"F_NAME", QStringLiteral(u"评价提成")},
                            {"F_CONTACTITEM", QStringLiteral("D001&D002&D003&D004")},
                            {"F_EFFECT", QString::fromUtf16(r.effect)}, {"F_ORDERINDEX", ++order},
                            {"F_SHOPID", ShopID}, {"F_MONEY", r.money}});
}

// The mobile payment journal: one payment by each carrier, a scanned code
// through the shop's gateway and a QR code through the aggregator.
void AddMobilePayments(TDemoWriter& w, TDateTime now) {
  struct {
    const char *id, *company, *payType, *receive, *carrier, *serverId, *buyer, *buyOrder;
    int money;
  } rows[] = {
      {"001-MP0001", "WECHAT", "扫描枪", "001-R0001_250102030405006", "WEXO", "WX7001", "收银", "", 88},
      {"001-MP0002", "ALIPAY", "客户刷码", "001-M0001_250102031005001", "ShouQianBa", "SQB7002", "payer-2088",
       "TN20250102", 200},
  };
  int minutes = 90;
  for (const auto& r : rows) {
    // The first payment lies 90 minutes back and the second 60, since the counter goes down by 30
    // after each. The product is made in 64 bits.
    const TDateTime at = now.IncSecond(-60 * int64_t(minutes));
    minutes -= 30;
    // The payment is completed 20 seconds after it was asked for. The state is 支付成功 for both rows
    // here; AddMicroPayJournal adds the other states.
    w.Row("T_MICROPAY", {{"F_ID", QString::fromUtf8(r.id)},
                         {"F_SHOPID", ShopID},
                         {"F_MONEY", r.money},
                         {"F_DATETIME", w.Time(at)},
                         {"F_PAYCOMPANY", QString::fromUtf8(r.company)},
                         {"F_PAYTYPE", QString::fromUtf8(r.payType)},
                         {"F_RECEIVEID", QString::fromUtf8(r.receive)},
                         {"F_STATE", QStringLiteral(u"支付成功")},
                         {"F_SHOUQIANBAID", QString::fromUtf8(r.serverId)},
                         {"F_PAYTIME", w.Time(at.IncSecond(20))},
                         {"F_BUYER", QString::fromUtf8(r.buyer)},
                         {"F_BUYORDERID", QString::fromUtf8(r.buyOrder)},
                         {"F_UpdateState", 0},
                         {"F_CarrierOperator", QString::fromUtf8(r.carrier)}});
  }
}

// Recharges members paid from the official account: a paid one of
// yesterday, one of today waiting for the payment and a failed one.
void AddWeChatRechargeOrders(TDemoWriter& w, TDateTime now) {
  // The three states an order can show here: paid, waiting and failed. Only the first is finished.
  const struct {
    int id;
    const char *card, *openId, *state;
    int money, hoursAgo;
    bool finished;
  } orders[] = {{1, "M001", "oDEMO-M001", "支付成功", 500, 26, true},
                {2, "M002", "oDEMO-M002", "待支付", 300, 2, false},
                {3, "M001", "oDEMO-M001", "支付失败", 200, 1, false}};
  for (const auto& o : orders) {
    const TDateTime at = now.IncSecond(-3600 * int64_t(o.hoursAgo));
    // The order number is made of the time and the row's id, so two orders in the same second
    // would still differ.
    TValues row = {
        {"id", o.id},
        {"openid", QString::fromLatin1(o.openId)},
        {"outtradeno", QStringLiteral("WXCZ%1%2").arg(at.FormatDateTime(QStringLiteral("yyyymmddhhnnss"))).arg(o.id)},
        {"cardid", QString::fromLatin1(o.card)},
        {"maketime", w.Time(at)},
        {"money", o.money},
        {"state", QString::fromUtf8(o.state)},
        {"paytype", QStringLiteral(u"微信支付")},
        {"remark", QStringLiteral(u"公众号充值")}};
    // The paid order was completed 30 seconds later; the other two have no end time, and the
    // column stays out of their insert.
    if (o.finished) row.push_back({"endtime", w.Time(at.IncSecond(30))});
    w.Row("T_TRADENO", row);
  }
}

// The journal's other states: a payment refunded at the aggregator, one the
// guest cancelled at the gateway, and yesterday's paid bill.
void AddMicroPayJournal(TDemoWriter& w, TDateTime now) {
  // Continues the journal of AddMobilePayments with the numbers 0003 to 0005, so the ids do not
  // meet.
  struct {
    const char *id, *company, *carrier, *serverId, *state;
    int money, hoursAgo;
  } rows[] = {{"001-MP0003", "WECHAT", "ShouQianBa", "SQB7003", "退款成功", 58, 3},
              {"001-MP0004", "ALIPAY", "WEXO", "WX7004", "支付取消", 120, 4},
              {"001-MP0005", "WECHAT", "WEXO", "WX7005", "支付成功", 376, 26}};
  for (const auto& r : rows) {
    const TDateTime at = now.IncSecond(-3600 * int64_t(r.hoursAgo));
    // The state's text decides whether the refund columns are filled; for the other rows the
    // refund time and sum are NULL. A refund comes ten minutes after the payment and returns the
    // whole sum.
    const bool refunded = QString::fromUtf8(r.state) == QStringLiteral(u"退款成功");
    w.Row("T_MICROPAY", {{"F_ID", QString::fromUtf8(r.id)},
                         {"F_SHOPID", ShopID},
                         {"F_MONEY", r.money},
                         {"F_DATETIME", w.Time(at)},
                         {"F_PAYCOMPANY", QString::fromUtf8(r.company)},
                         {"F_PAYTYPE", QStringLiteral(u"扫描枪")},
                         {"F_RECEIVEID", QStringLiteral("001-R%1").arg(QString::fromUtf8(r.id).right(4))},
                         {"F_STATE", QString::fromUtf8(r.state)},
                         {"F_SHOUQIANBAID", QString::fromUtf8(r.serverId)},
                         {"F_PAYTIME", w.Time(at.IncSecond(15))},
                         {"F_REFUNDID", refunded ? QStringLiteral("SQB7003") : QString()},
                         {"F_REFUNDDATETIME", refunded ? w.Time(at.IncSecond(600)) : QVariant()},
                         {"F_REFUNDMONEY", refunded ? QVariant(r.money) : QVariant()},
                         {"F_UpdateState", refunded ? 2 : 0},
                         {"F_CarrierOperator", QString::fromUtf8(r.carrier)}});
  }
}

// Writes the bills first, then their lines and technicians, then what hangs on them, and at the
// end marks rooms and tags as taken. The marking reads T_RECEIVE, so it must stay after the bills.
// AddPriorCheckout, AddStaffSettings and the settling of the workers' states build on these rows.
void AddOpenBills(TDemoWriter& w, TDateTime now) {
  // A bill stands on a room, a hand tag or both. An empty room and a tag of 0 mean that there is
  // none.
  struct TBill {
    const char* id;
    const char* room;  // show id, or empty
    int tag;           // hand-tag number, or 0
    int persons, men;
    int openedAgo;     // minutes
    // Bills with the same text form a group: rooms 106 and 107 share D-J001.
    const char* join;
    int prior, locking;
  };
  // Each bill stands for one look of a tile: 102 has no line yet, 105 is pre-checked-out, 106 and
  // 107 are joined, D-R0008 has just a tag, and D-R0009 is locked.
  const TBill bills[] = {
      {"D-R0001", "101", 1, 2, 1, 25, "", 0, 0},  {"D-R0002", "102", 2, 1, 1, 12, "", 0, 0},
      {"D-R0003", "103", 0, 1, 0, 80, "", 0, 0},  {"D-R0004", "104", 0, 1, 0, 6, "", 0, 0},
      {"D-R0005", "105", 5, 2, 2, 95, "", 1, 0},  {"D-R0006", "106", 6, 1, 1, 30, "D-J001", 0, 0},
      {"D-R0007", "107", 7, 1, 0, 30, "D-J001", 0, 0}, {"D-R0008", "", 10, 1, 1, 8, "", 0, 0},
      {"D-R0009", "", 11, 1, 0, 200, "", 0, 1},
  };
  for (const TBill& b : bills) {
    const QString room = *b.room ? QStringLiteral("001-R") + QString::fromLatin1(b.room) : QString();
    const QString tag = b.tag ? Id("001-H", b.tag, 3) : QString();
    // A missing room or tag must be NULL and not an empty text, since the updates at the end pick
    // the bills where the column is not NULL. The update time equals the opening, as nothing has
    // changed since.
    w.Row("T_RECEIVE", {{"F_ID", QString::fromLatin1(b.id)}, {"F_SHOPID", ShopID}, {"F_ROOMID", room.isEmpty() ? QVariant() : room},
                        {"F_HANDBRANDID", tag.isEmpty() ? QVariant() : tag},
                        {"F_DATETIME", w.Time(now.IncMinute(-b.openedAgo))}, {"F_UPDATETIME", w.Time(now.IncMinute(-b.openedAgo))},
                        {"F_JOINID", *b.join ? QString::fromLatin1(b.join) : QVariant()},
                        {"F_AMOUNT", b.persons}, {"F_PERSONAMOUNT", b.persons}, {"F_MALEAMOUNT", b.men}, {"F_ISPRIORCHECKOUT", b.prior},
                        {"F_PRIORCHECKOUTID", b.prior ? QStringLiteral("D-P0001") : QVariant()}, {"F_ISLOCKING", b.locking},
                        {"F_USERID", QStringLiteral("收银员")}});
  }
  struct TLine {
    const char* id;
    const char* bill;
    const char* goods;
    // Minutes back from now, where -1 stands for an event that has not happened. A line with a
    // start and no end is running.
    int startedAgo;  // minutes; -1 not started
    int endedAgo;    // minutes; -1 running
    const char* worker;  // archive id or 男/女/随意
    const char* title;
    int named;
  };
  // D-C0002 ended ten minutes ago, D-C0003 waits for a technician asked for by name, and D-C0006
  // has the placeholder 男 because nobody is assigned yet. The tea in D-C0008 has neither
  // technician nor title.
  const TLine lines[] = {
      {"D-C0001", "D-R0001", "D001", 20, -1, "001-DA01", "D1", 0},
      {"D-C0002", "D-R0003", "D004", 70, 10, "001-DA02", "D1", 0},
      {"D-C0003", "D-R0004", "D005", -1, -1, "001-DA03", "D1", 1},
      {"D-C0004", "D-R0005", "D006", 85, -1, "001-DA07", "D2", 0},
      {"D-C0005", "D-R0006", "D001", 28, -1, "001-DA04", "D1", 0},
      {"D-C0006", "D-R0007", "D002", -1, -1, "男", "D1", 0},
      {"D-C0007", "D-R0009", "D003", 150, -1, "001-DA05", "D1", 0},
      {"D-C0008", "D-R0001", "D008", -1, -1, "", "", 0},
  };
  int n = 0;
  for (const TLine& l : lines) {
    // Counts every line, also those without a technician, so line D-C0004 has the technician row
    // D-W0004. The satisfaction card below refers to D-W0001 on that basis.
    ++n;
    const QString goods = QString::fromLatin1(l.goods);
    // From the id to the price list, which only covers the goods of DemoGoods: D005 is position 4.
    const TGoods& g = DemoGoods[goods.mid(1).toInt() - 1];
    const QVariant start = l.startedAgo >= 0 ? w.Time(now.IncMinute(-l.startedAgo)) : QVariant();
    const QVariant end = l.endedAgo >= 0 ? w.Time(now.IncMinute(-l.endedAgo)) : QVariant();
    // The bill found is used without a further test, so each line has to name a bill from the list
    // above.
    const TBill& bill = *std::find_if(std::begin(bills), std::end(bills), [&](const TBill& b) { return !qstrcmp(b.id, l.bill); });
    const QString worker = QString::fromUtf8(l.worker), title = QString::fromLatin1(l.title);
    const QVariant commission = CommissionOf(goods, title);
    // As the cashier's save leaves a line: the goods' state and stock flag,
    // the room it was entered for and its technicians as one text (number,
    // "+" when named, job title, money factor; a placeholder stands as itself).
    const QString technician = !*l.worker ? QString()
                               : (worker.startsWith(QLatin1String("001-DA")) ? worker.right(2) : worker) +
                                     (l.named ? QStringLiteral("+") : QString()) +
                                     (title == u"D2" ? QStringLiteral(u"高级技师") : QStringLiteral(u"技师")) + QStringLiteral("100%");
    // A line is entered five minutes before its start. A line not started counts as 0 minutes and
    // so was entered five minutes ago; the larger of both keeps the -1 from shifting the time. All
    // three sums are the price, because the amount is 1 and there is no discount yet.
    w.Row("T_CONSUME", {{"F_ID", QString::fromLatin1(l.id)}, {"F_RECEIVEID", QString::fromLatin1(l.bill)}, {"F_GOODSID", goods},
                        {"F_STATE", QStringLiteral("正常")}, {"F_STARTDATETIME", start}, {"F_ENDDATETIME", end},
                        {"F_ENTERDATETIME", w.Time(now.IncMinute(-std::max(l.startedAgo, 0) - 5))},
                        {"F_OLDPRICE", g.price}, {"F_PRICE", g.price}, {"F_AMOUNT", 1}, {"F_DELAY", 0},
                        {"F_CANREBATE", 1},  // as its goods, like a line the cashier adds
                        {"F_ISSTORAGE", QByteArray(g.type).startsWith("D2") ? 1 : 0},
                        {"F_OLDSUM", g.price}, {"F_RECEIVABLESUM", g.price}, {"F_GATHERINGSUM", g.price},
                        {"F_WORKERDEDUCT", technician.isEmpty() ? QVariant() : technician},
                        {"F_INPUTROOMID", *bill.room ? QString::fromLatin1(bill.room) : QVariant()},
                        {"F_USERID", QStringLiteral("收银员")}});
    // Goods without a technician end here and get no commission row.
    if (!*l.worker) continue;
    // The commission the save works out from the goods' row: per clock in
    // 元, the named one for a named technician, on the line's whole sum.
    const auto& rate = DemoCommissions[commission.toInt() - 900001];
    // A named technician gets the 5 on top: D-C0003 pays 18 + 5 = 23. This is the same surcharge
    // AddCommissions stores as F_NAMEDEDUCT.
    const int deduct = rate.deduct + (l.named ? 5 : 0);
    // Assigned two minutes after the line was entered and, for a started line, three minutes
    // before its start. The worker may be a placeholder, which has no archive id of its own kind
    // but does have a row in T_WORKER.
    w.Row("T_CONSUMEWORKER", {{"F_ID", Id("D-W", n, 4)}, {"F_CONSUMEID", QString::fromLatin1(l.id)},
                              {"F_RECEIVEID", QString::fromLatin1(l.bill)}, {"F_HEADSHIPID", title},
                              {"F_WORKERID", worker}, {"F_ISNAMED", l.named},
                              {"F_GOODSDEDUCTAUTOID", commission}, {"F_MONEYFACTOR", 100}, {"F_DEDUCTFACTOR", deduct},
                              {"F_DEDUCTTYPE", QStringLiteral("元")}, {"F_DEDUCT", deduct}, {"F_MONEY", g.price},
                              {"F_ENTERDATETIME", w.Time(now.IncMinute(-std::max(l.startedAgo, 0) - 3))}});
  }
  w.Row("T_TEABILL", {{"F_ID", QStringLiteral("D-T0001")}, {"F_SHOPID", ShopID}, {"F_RECEIVEID", QStringLiteral("D-R0002")},
                      {"F_HANDBRANDID", QStringLiteral("001-H002")}, {"F_STARTDATETIME", w.Time(now.IncMinute(-9))}, {"F_STATE", 0}});
  // Called from here and not from InitDemoShop, since the finished reservation names one of the
  // bills above.
  AddReservations(w, now);
  // Satisfaction cards: a foot bath earns 5 a card; the first line has one.
  w.Row("T_SATISFYCARD", {{"F_ID", QStringLiteral("D-S01")}, {"F_NAME", QStringLiteral("足浴满意卡")},
                          {"F_GOODSID", QStringLiteral("D001")}, {"F_ORDERINDEX", 1}, {"F_SHOPID", ShopID}, {"F_MONEY", 5}});
  // A card given for the first line, the running foot bath of technician 01; 5 is the value of the
  // rule just inserted.
  w.Row("T_WORKERSATISFIED", {{"F_CONSUMEWORKERID", QStringLiteral("D-W0001")}, {"F_MONEY", 5},
                              {"F_DATETIME", w.Time(now.IncMinute(-10))}});
  // A guest in room 101 asks to check out from the room.
  w.Row("T_AWOKECHECKOUT", {{"F_ID", QStringLiteral("D-AW0001")}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(now.IncMinute(-1))},
                            {"F_ROOMID", QStringLiteral("001-R101")}, {"F_RECEIVEID", QStringLiteral("D-R0001")},
                            {"F_REMARK", QStringLiteral(u"房间申请结帐")}, {"F_ISSHOWTOROOM", 0}});
  // A member's complaint waiting for its reply and its handler.
  w.Row("T_MEMBERIDEA", {{"F_AUTOID", 900001}, {"F_SHOPID", ShopID}, {"F_CLIENTID", QStringLiteral("M003")},
                         {"F_NAME", QStringLiteral(u"王五")}, {"F_MOVETEL", QStringLiteral("13900000001")},
                         {"F_IDEA", QStringLiteral(u"等钟时间太长")}, {"F_DATE", w.Time(now.IncMinute(-30))},
                         {"F_ISIDEAUSERSEND", 0}, {"F_ISHANDLEUSERSEND", 0}});
  // Room 101's guest calls the front desk (a call from the room, kind 0).
  w.Row("T_ROOMCALL", {{"F_AUTOID", 900001}, {"F_SHOPID", ShopID}, {"F_ROOMID", QStringLiteral("001-R101")},
                       {"F_TYPE", QStringLiteral("0")}, {"F_MSG", QStringLiteral("呼叫服务")}, {"F_STATE", 0},
                       {"F_DATETIME", w.Time(now.IncMinute(-2))}});
  // The notice and advertisement the wall screens scroll.
  w.Row("T_NOTICE", {{"F_AUTOID", 900001}, {"F_TITLE", QStringLiteral("店内通知")}, {"F_CONTENT", QStringLiteral("今晚八点全体技师开会。")},
                     {"F_BEGINTIME", w.Time(now.IncDay(-1))}, {"F_ENDTIME", w.Time(now.IncDay(30))}, {"F_ISSHOW", 1},
                     {"F_TYPE", 0}, {"F_SHOPID", ShopID}, {"F_USERNAME", QStringLiteral("管理员")}});
  w.Row("T_NOTICE", {{"F_AUTOID", 900002}, {"F_TITLE", QStringLiteral("客户广告")}, {"F_CONTENT", QStringLiteral("本周中药足浴八折优惠。")},
                     {"F_BEGINTIME", w.Time(now.IncDay(-1))}, {"F_ENDTIME", w.Time(now.IncDay(30))}, {"F_ISSHOW", 1},
                     {"F_TYPE", 1}, {"F_SHOPID", ShopID}, {"F_USERNAME", QStringLiteral("管理员")}});
  TDemoWriter& d = w;
  // Room 201 has no bill among those above, so the update below, which sets rooms with bills to
  // 使用中, leaves it waiting for cleaning.
  d.Exec(QStringLiteral("UPDATE T_ROOM SET F_STATE = '已结账', F_CHECKOUTTIME = ? WHERE F_ID = '001-R201'"), {w.Time(now.IncMinute(-15))});
  d.Exec(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = '维修' WHERE F_ID = '001-R203'"), {});
  // Derives the occupied rooms from the bills, so a new bill in the list marks its room by itself.
  d.Exec(QStringLiteral("UPDATE T_ROOM SET F_STATE = '使用中' WHERE F_ID IN (SELECT F_ROOMID FROM T_RECEIVE WHERE F_ROOMID IS NOT NULL)"), {});
  // The same for the hand tags; a tag without a bill stays 空闲.
  d.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_STATE = '占用' WHERE F_ID IN (SELECT F_HANDBRANDID FROM T_RECEIVE "
                        "WHERE F_HANDBRANDID IS NOT NULL)"),
         {});
}

// Room 105's bill as the cashier's prior checkout (预结账) leaves it: its
// Thai massage paid in cash as checkout D-P0001 while the technician works
// on, the line marked as settled by it, its sums and commission filled.
void AddPriorCheckout(TDemoWriter& w, TDateTime now) {
  // Works on bill, line and technician row that AddOpenBills wrote, and has to come after it and
  // after AddCommissions.
  const QString checkout = QStringLiteral("D-P0001"), bill = QStringLiteral("D-R0005"), line = QStringLiteral("D-C0004");
  // Position 5 is D006 with a price of 198. If the line D-C0004 is given another article, this
  // index must follow.
  const int price = DemoGoods[5].price;  // D006, one of it
  const QVariant at = w.Time(now.IncMinute(-10));
  // Room and tag are stored as the numbers shown, 105 and 005, and not as keys. No discount and no
  // rounding, so all sums are the price.
  w.Row("T_CHECKOUT", {{"F_ID", checkout}, {"F_SHOPID", ShopID}, {"F_CHECKOUTDATETIME", at}, {"F_DATETIME", at},
                       {"F_USERID", QStringLiteral("收银员")}, {"F_TYPE", QStringLiteral("现金")}, {"F_RECEIVEID", bill},
                       {"F_ROOMID", QStringLiteral("105")}, {"F_HANDBRANDID", QStringLiteral("005")}, {"F_CONSUME", price},
                       {"F_REBATE", 100}, {"F_REBATEMONEY", 0}, {"F_TICKET", 0}, {"F_EARNEST", 0}, {"F_ODDMENT", 0},
                       {"F_GATHERING", price}, {"F_GATHERINGSUM", price}, {"F_SupplementMoney", 0}, {"F_INTEGRAL", 0},
                       {"F_INTRODUCERINTEGRAL", 0}, {"F_ISDATAUPLOAD", 2}, {"F_ISSTROKECARD", 0}, {"F_ISPACKAGE", 0},
                       {"F_EFFECT", QStringLiteral("满意")}});
  w.Row("T_CHECKOUTPAYMENT", {{"F_ID", checkout}, {"F_CHECKOUTID", checkout}, {"F_TYPE", QStringLiteral("现金")},
                              {"F_GATHERING", price}});
  // The bill already carries the flag and the checkout id from its list; what this adds is the
  // time of the change, the same as that of the checkout.
  w.Exec(QStringLiteral("UPDATE T_RECEIVE SET F_ISPRIORCHECKOUT = 1, F_PRIORCHECKOUTID = ?, F_UPDATETIME = ? WHERE F_ID = ?"),
         {checkout, at, bill});
  // Sums come from the line's own price and amount, 198 * 1, and the discount flag from the
  // article, so they fit the stored line even if the list changes. The line stays without an end,
  // because the technician works on.
  w.Exec(QStringLiteral("UPDATE T_CONSUME SET F_ISPRIOR = 1, F_REMARK = '', F_CANREBATE = (SELECT g.F_CANREBATE FROM T_GOODS g "
                        "WHERE g.F_ID = T_CONSUME.F_GOODSID), F_OLDSUM = F_PRICE * F_AMOUNT, F_RECEIVABLESUM = F_PRICE * F_AMOUNT, "
                        "F_GATHERINGSUM = F_PRICE * F_AMOUNT WHERE F_ID = ?"),
         {line});
  // The commission the save computes from the line's commission row.
  w.Exec(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_MONEYFACTOR = 100, F_DEDUCTTYPE = '元', F_MONEY = ?, F_DEDUCTFACTOR = "
                        "(SELECT d.F_DEDUCT FROM T_GOODSDEDUCTDETAIL d WHERE d.F_AUTOID = T_CONSUMEWORKER.F_GOODSDEDUCTAUTOID), "
                        "F_DEDUCT = (SELECT d.F_DEDUCT FROM T_GOODSDEDUCTDETAIL d WHERE d.F_AUTOID = "
                        "T_CONSUMEWORKER.F_GOODSDEDUCTAUTOID) WHERE F_CONSUMEID = ?"),
         {price, line});
}

// The office lists: a reminder scheme of each kind (the cleaning one for
// two rooms), and a notice that has expired beside the valid ones.
void AddOfficeSetup(TDemoWriter& w, TDateTime now) {
  // Three kinds of reminder by type 0, 1 and 2. The first two are on and the third is off, kept
  // for busy hours. The text holds the mark [房间] for the room.
  w.Row("T_REMINDSCHEME", {{"F_AUTOID", 900001}, {"F_TYPE", 0}, {"F_INTERVALMINUTE", 30}, {"F_FIRSTMINUTE", 20},
                           {"F_MSGMASTERPLATE", QStringLiteral(u"[房间]房间需要加茶水")}, {"F_STATE", 1}, {"F_SHOPID", ShopID}});
  w.Row("T_REMINDSCHEME", {{"F_AUTOID", 900002}, {"F_TYPE", 1}, {"F_INTERVALMINUTE", 60}, {"F_FIRSTMINUTE", 0},
                           {"F_MSGMASTERPLATE", QStringLiteral(u"[房间]房间需要打扫")}, {"F_ROOMTRAIT", QStringLiteral("10,11")},
                           {"F_ROOMID", QStringLiteral("'001-R201','001-R202'")}, {"F_STATE", 1}, {"F_SHOPID", ShopID}});
  w.Row("T_REMINDSCHEME", {{"F_AUTOID", 900003}, {"F_TYPE", 2}, {"F_INTERVALMINUTE", 15}, {"F_FIRSTMINUTE", 10},
                           {"F_MSGMASTERPLATE", QStringLiteral(u"[房间]房间的项目请尽快上钟")}, {"F_STATE", 0}, {"F_SHOPID", ShopID},
                           {"F_REMARK", QStringLiteral(u"高峰时启用")}});
  // Ran from 40 to 10 days ago, so it is past although it is still marked as shown.
  w.Row("T_NOTICE", {{"F_AUTOID", 900003}, {"F_TITLE", QStringLiteral(u"国庆排班")}, {"F_CONTENT", QStringLiteral(u"国庆期间排班已公布。")},
                     {"F_BEGINTIME", w.Time(now.IncDay(-40))}, {"F_ENDTIME", w.Time(now.IncDay(-10))}, {"F_ISSHOW", 1},
                     {"F_TYPE", 1}, {"F_SHOPID", ShopID}, {"F_USERNAME", QStringLiteral(u"管理员")}});
  // The kinds of money outside the bills.
  w.Row("T_ACCOUNTTYPE", {{"F_ID", QStringLiteral("D01")}, {"F_NAME", QStringLiteral(u"房租")}, {"F_TYPE", QStringLiteral(u"支出")}});
  w.Row("T_ACCOUNTTYPE", {{"F_ID", QStringLiteral("D02")}, {"F_NAME", QStringLiteral(u"水电费")}, {"F_TYPE", QStringLiteral(u"支出")}});
  w.Row("T_ACCOUNTTYPE", {{"F_ID", QStringLiteral("D03")}, {"F_NAME", QStringLiteral(u"废品回收")}, {"F_TYPE", QStringLiteral(u"收入")}});
  // The book: a month's rent spread over its days, a bill and an income.
  w.Row("T_ACCOUNTDETAIL", {{"F_AUTOID", 900001}, {"F_ID", QStringLiteral("SZ0001")}, {"F_DATETIME", w.Time(now.IncDay(-20))},
                            {"F_ACCOUNTTYPEID", QStringLiteral("D01")}, {"F_AMOUNT", -3000}, {"F_Payment", QStringLiteral(u"银行卡")},
                            {"F_HANDLEID", QStringLiteral("01")}, {"F_USERNAME", QStringLiteral(u"管理员")}, {"F_SHOPID", ShopID},
                            {"F_STARTDATETIME", w.Time(now.IncDay(-20).DatePart())},
                            {"F_ENDDATETIME", w.Time(now.IncDay(9).DatePart())}, {"F_AVGAMOUNT", -100}});
  // Money going out is negative. The rent above covers the days from 20 days back to 9 days ahead,
  // 30 in all, and so has an average of -3000 / 30 = -100; this bill is for one day and leaves the
  // period empty.
  w.Row("T_ACCOUNTDETAIL", {{"F_AUTOID", 900002}, {"F_ID", QStringLiteral("SZ0002")}, {"F_DATETIME", w.Time(now.IncDay(-3))},
                            {"F_ACCOUNTTYPEID", QStringLiteral("D02")}, {"F_AMOUNT", -460}, {"F_Payment", QStringLiteral(u"现金")},
                            {"F_HANDLEID", QStringLiteral("01")}, {"F_USERNAME", QStringLiteral(u"收银员")}, {"F_SHOPID", ShopID}});
  w.Row("T_ACCOUNTDETAIL", {{"F_AUTOID", 900003}, {"F_ID", QStringLiteral("SZ0003")}, {"F_DATETIME", w.Time(now.IncHour(-5))},
                            {"F_ACCOUNTTYPEID", QStringLiteral("D03")}, {"F_AMOUNT", 35}, {"F_Payment", QStringLiteral(u"现金")},
                            {"F_HANDLEID", QStringLiteral("02")}, {"F_USERNAME", QStringLiteral(u"收银员")}, {"F_SHOPID", ShopID},
                            {"F_REMARK", QStringLiteral(u"纸箱")}});
  // The file store: the price list, files up to 2 MB.
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '2048' WHERE F_ID = 'FileManageSize'"), {});
  // The content is stored as bytes in UTF-8: a small table of three lines with commas between the
  // columns.
  w.Row("T_FILE", {{"F_AUTOID", 900001}, {"F_DATE", w.Time(now.IncDay(-2))}, {"F_USERID", QStringLiteral(u"管理员")},
                   {"F_FILE", QStringLiteral(u"项目,价格\n足疗,128\n推拿,168\n").toUtf8()},
                   {"F_FILENAME", QStringLiteral(u"价目表.csv")}, {"F_SHOPID", ShopID}, {"F_REMARK", QStringLiteral(u"前台打印用")}});
  // The showcases: two goods under the signature items, two technicians as stars.
  w.Row("T_SHOWGOODSTYPE", {{"F_ID", QStringLiteral("DS1")}, {"F_NAME", QStringLiteral(u"招牌项目")}});
  // The types come first and the entries below name them by id. The goods entries use the first
  // type, so this second one is still empty.
  w.Row("T_SHOWGOODSTYPE", {{"F_ID", QStringLiteral("DS2")}, {"F_NAME", QStringLiteral(u"新品推荐")}});
  w.Row("T_SHOWWORKERTYPE", {{"F_ID", QStringLiteral("DW1")}, {"F_NAME", QStringLiteral(u"明星技师")}});
  w.Row("T_SHOWGOODS", {{"F_AUTOID", 900001}, {"F_TYPEID", QStringLiteral("DS1")}, {"F_GOODSID", QStringLiteral("D001")}, {"F_SHOPID", ShopID}});
  w.Row("T_SHOWGOODS", {{"F_AUTOID", 900002}, {"F_TYPEID", QStringLiteral("DS1")}, {"F_GOODSID", QStringLiteral("D002")}, {"F_SHOPID", ShopID}});
  w.Row("T_SHOWWORKER", {{"F_AUTOID", 900001}, {"F_TYPEID", QStringLiteral("DW1")}, {"F_WORKERID", QStringLiteral("001-DA01")}, {"F_SHOPID", ShopID}});
  w.Row("T_SHOWWORKER", {{"F_AUTOID", 900002}, {"F_TYPEID", QStringLiteral("DW1")}, {"F_WORKERID", QStringLiteral("001-DA02")}, {"F_SHOPID", ShopID},
                         {"F_REMARK", QStringLiteral(u"十年经验")}});
}

// Timed cards: two members' uses of the foot bath bought in past months,
// one of them partly consumed, for the history clearing.
void AddTimedCards(TDemoWriter& w, TDateTime now) {
  // M101 paid 80 each for ten, M102 was given five, which is why the price is 0 and the present
  // flag is set.
  const struct {
    int id, days;
    const char* member;
    int price, amount, present;
  } purchases[] = {{900001, -60, "M101", 80, 10, 0}, {900002, -35, "M102", 0, 5, 1}};
  for (const auto& p : purchases)
    w.Row("T_SUPPLEMENTAMOUNT", {{"F_AUTOID", p.id}, {"F_DATE", w.Time(now.IncDay(p.days).DatePart())},
                                 {"F_MEMBERID", QLatin1String(p.member)}, {"F_GOODSID", QStringLiteral("D001")},
                                 {"F_PRICE", p.price}, {"F_AMOUNT", p.amount}, {"F_ISPRESENT", p.present}, {"F_DEDUCT", 0},
                                 {"F_USERNAME", QStringLiteral(u"收银员")}, {"F_SHOPID", ShopID}});
  // Two uses of one foot bath each, both by M101.
  const std::pair<int, int> costs[] = {{900001, -40}, {900002, -5}};
  for (const auto& [id, days] : costs)
    w.Row("T_MEMBERCOST", {{"F_AUTOID", id}, {"F_DATE", w.Time(now.IncDay(days).DatePart())}, {"F_MEMBERID", QStringLiteral("M101")},
                           {"F_GOODSID", QStringLiteral("D001")}, {"F_AMOUNT", 1}, {"F_USERNAME", QStringLiteral(u"收银员")},
                           {"F_SHOPID", ShopID}});
  // What is left must fit the rows above: M101 had 10 and used 2, so 8; M102 still has all 5.
  w.Row("T_MEMBERAMOUNT", {{"F_AUTOID", 900001}, {"F_MEMBERID", QStringLiteral("M101")}, {"F_GOODSID", QStringLiteral("D001")}, {"F_AMOUNT", 8}});
  w.Row("T_MEMBERAMOUNT", {{"F_AUTOID", 900002}, {"F_MEMBERID", QStringLiteral("M102")}, {"F_GOODSID", QStringLiteral("D001")}, {"F_AMOUNT", 5}});
}

// A technician's timed card half used: M103 bought six massages from
// 001-DA01 and has had three of them.
void AddTimedCardsOfTechnician(TDemoWriter& w, TDateTime now) {
  // This purchase is bound to technician 01, who also gets 30 as commission. The uses and the
  // remaining amount below carry the same technician.
  w.Row("T_SUPPLEMENTAMOUNT", {{"F_AUTOID", 900003}, {"F_DATE", w.Time(now.IncDay(-20).DatePart())},
                               {"F_MEMBERID", QStringLiteral("M103")}, {"F_GOODSID", QStringLiteral("D002")},
                               {"F_PRICE", 150}, {"F_AMOUNT", 6}, {"F_ISPRESENT", 0}, {"F_DEDUCT", 30},
                               {"F_USERNAME", QStringLiteral(u"收银员")}, {"F_SHOPID", ShopID},
                               {"F_WORKERID", QStringLiteral("001-DA01")}});
  // Uses 15, 10 and 5 days ago. The keys go on at 900003, since AddTimedCards took the two before
  // in the same table.
  for (int i = 0; i < 3; ++i)
    w.Row("T_MEMBERCOST", {{"F_AUTOID", 900003 + i}, {"F_DATE", w.Time(now.IncDay(-15 + 5 * i).DatePart())},
                           {"F_MEMBERID", QStringLiteral("M103")}, {"F_GOODSID", QStringLiteral("D002")}, {"F_AMOUNT", 1},
                           {"F_WORKERID", QStringLiteral("001-DA01")}, {"F_USERNAME", QStringLiteral(u"收银员")},
                           {"F_SHOPID", ShopID}});
  // Six bought less the three uses of the loop.
  w.Row("T_MEMBERAMOUNT", {{"F_AUTOID", 900003}, {"F_MEMBERID", QStringLiteral("M103")}, {"F_GOODSID", QStringLiteral("D002")},
                           {"F_AMOUNT", 3}, {"F_WORKERID", QStringLiteral("001-DA01")}});
}

// What the shop sells together and how its tickets print: a package, two
// combination schemes with a period, a promotion, a spend-and-save offer,
// and two ticket printers with a configuration for each print kind.
void AddSaleSetup(TDemoWriter& w, TDateTime now) {
  // The reduction of 20 for the package is the sum of the two parts below, 10 each, and has to be
  // kept equal to it.
  w.Row("T_GOODSPACKET", {{"F_ID", QStringLiteral("001-D1")}, {"F_NAME", QStringLiteral(u"足浴按摩套餐")},
                          {"F_TOTALPREFERENTIAL", 20}, {"F_ISNORMAL", 1}, {"F_ISDISABLE", 0}, {"F_SHOPID", ShopID}});
  w.Row("T_GOODSPACKETDETAIL", {{"F_ID", QStringLiteral("001-D1")}, {"F_PACKETID", QStringLiteral("001-D1")},
                                {"F_GOODSID", QStringLiteral("D001")}, {"F_PREFERENTIAL", 10}});
  w.Row("T_GOODSPACKETDETAIL", {{"F_ID", QStringLiteral("001-D2")}, {"F_PACKETID", QStringLiteral("001-D1")},
                                {"F_GOODSID", QStringLiteral("D004")}, {"F_PREFERENTIAL", 10}});
  const struct {
    const char* id;
    const char16_t* name;
    int value;
    const char* first;
    const char* second;
  } schemes[] = {{"001-D1", u"足浴+按摩", 90, "D001", "D004"}, {"001-D2", u"足浴+茶水", 95, "D001", "D008"}};
  // Runs through both schemes without a restart, so their goods rows have the keys 001-D1 to
  // 001-D4.
  int detail = 0;
  for (const auto& c : schemes) {
    w.Row("T_GOODSSCHEME", {{"F_ID", QString::fromLatin1(c.id)}, {"F_NAME", QString::fromUtf16(c.name)},
                            {"F_VALUE", c.value}, {"F_PRIORITY", 0}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(now)}});
    for (const char* goods : {c.first, c.second})
      w.Row("T_GOODSSCHEMEDETAIL", {{"F_ID", Id("001-D", ++detail, 1)}, {"F_SCHEMEID", QString::fromLatin1(c.id)},
                                    {"F_GOODSID", QString::fromLatin1(goods)}, {"F_SHOPID", ShopID}});
  }
  // F_WEEK has one bit for each day: 127 is the sum of all seven.
  w.Row("T_GOODSSCHEMEDATETIME", {{"F_ID", QStringLiteral("001-D1")}, {"F_NAME", QStringLiteral(u"全年")},
                                  {"F_SCHEMEID", QStringLiteral("001-D1")}, {"F_STARTDATETIME", w.Time(now.IncDay(-30))},
                                  {"F_ENDDATETIME", w.Time(now.IncDay(335))}, {"F_WEEK", 127}, {"F_SHOPID", ShopID}});
  // 32 and 64 are the last two of the seven bits, Saturday and Sunday, which fits the name 周末.
  w.Row("T_GOODSSCHEMEDATETIME", {{"F_ID", QStringLiteral("001-D2")}, {"F_NAME", QStringLiteral(u"周末")},
                                  {"F_SCHEMEID", QStringLiteral("001-D2")}, {"F_STARTDATETIME", w.Time(now.IncDay(-30))},
                                  {"F_ENDDATETIME", w.Time(now.IncDay(335))}, {"F_WEEK", 32 + 64}, {"F_SHOPID", ShopID}});
  // Kept as a list first, because the switches are appended to it in a loop before the row is
  // written.
  std::vector<std::pair<const char*, QVariant>> promotion = {
      {"F_ID", QStringLiteral("001-D1")}, {"F_NAME", QStringLiteral(u"下午茶时段")},
      {"F_STARTTIME", w.Time(now.IncDay(-7))}, {"F_ENDTIME", w.Time(now.IncDay(60))},
      {"F_STARTPERIODTIME", w.Time(TDateTime::EncodeTime(13, 0, 0))}, {"F_ENDPERIODTIME", w.Time(TDateTime::EncodeTime(17, 0, 0))},
      {"F_SERVEREBATE", 88}, {"F_GOODSREBATE", 90}, {"F_GOODSREBATE1", 100}, {"F_SERVEREBATE1", 100},
      {"F_SERVEREBATE2", 100}, {"F_SERVEREBATE3", 100}, {"F_CLIENTREBATE", 100}, {"F_REBATEMODE", 2}, {"F_VIPMODE", 1},
      {"F_CARDTYPEID", QStringLiteral(";D1;D2;")}, {"F_SHOPID", ShopID}, {"F_REMARK", QStringLiteral(u"工作日午后")}};
  // Sets every discount switch and the days from Monday to Friday to 1. The weekend follows with
  // 0, so the promotion holds on working days between 13:00 and 17:00.
  for (const char* flag : {"F_ISUSEGOODSREBATE", "F_ISUSEGOODSREBATE1", "F_ISUSESERVEREBATE", "F_ISUSESERVEREBATE1",
                           "F_ISUSESERVEREBATE2", "F_ISUSESERVEREBATE3", "F_ISUSECLIENTREBATE", "F_ISMONDAYTOUSE",
                           "F_ISTUESDAYTOUSE", "F_ISWEDNESDAYTOUSE", "F_ISTHURSDAYTOUSE", "F_ISFRIDAYTOUSE"})
    promotion.emplace_back(flag, 1);
  promotion.emplace_back("F_ISSATURDAYTOUSE", 0);
  promotion.emplace_back("F_ISSUNDAYTOUSE", 0);
  w.Row("T_PROMOTION", promotion);
  w.Row("T_MANJIAN", {{"F_ID", QStringLiteral("001-D1")}, {"F_NAME", QStringLiteral(u"满二百减二十")},
                      {"F_STARTTIME", w.Time(now.IncDay(-7))}, {"F_ENDTIME", w.Time(now.IncDay(60))}, {"F_ManJianMoney", 20},
                      {"F_ManJianGoodsId", QStringLiteral("D001")}, {"F_GoodsTypeIds", QStringLiteral(u"足浴;按摩")},
                      {"F_AVAILABLE", 1}, {"F_SHOPID", ShopID}});
  w.Row("T_PRINTER", {{"F_AUTOID", 900001}, {"F_NAME", QStringLiteral(u"吧台")}, {"F_PRINTERNAME", QStringLiteral("BarPrinter")},
                      {"F_SHOPID", ShopID}});
  w.Row("T_PRINTER", {{"F_AUTOID", 900002}, {"F_NAME", QStringLiteral(u"楼面")}, {"F_PRINTERNAME", QStringLiteral("FloorPrinter")},
                      {"F_SHOPID", ShopID}});
  int config = 900000;
  // A setting for each kind of print, with keys counting on from 900001.
  for (const char16_t* kind : {u"呼叫", u"茶水", u"满意卡", u"鞋吧结账单", u"项目核对单", u"提醒-加茶水", u"清水", u"清洁单", u"药水"}) {
    const QString k = QString::fromUtf16(kind);
    // Drinks, water and the shoe bar's bill print at the bar alone; the other kinds go to both
    // printers, named by their keys with a comma.
    const bool bar = k == QStringLiteral(u"茶水") || k == QStringLiteral(u"清水") || k == QStringLiteral(u"鞋吧结账单");
    w.Row("T_PRINTERSETUP", {{"F_AUTOID", ++config}, {"F_TYPE", k},
                             {"F_PRINTERS", bar ? QStringLiteral("900001") : QStringLiteral("900001,900002")},
                             {"F_AMOUNT", 1}, {"F_SHOPID", ShopID}});
  }
}

// Throws when either password is empty, so that no demo shop comes about with an empty password.
// It is called before anything is written, and once more inside InitDemoShop for callers who do
// not come through the settings file.
void RequirePasswords(const TDemoPasswords& passwords) {
  if (passwords.admin.isEmpty() || passwords.cashier.isEmpty())
    throw EServerSettingsError(QStringLiteral(
        "演示店需要操作员密码: 请在 wexo-appserver.ini 的 [Demo] 中设置 AdminPassword 和 CashierPassword "
        "(或环境变量 WEXO_DEMO_ADMIN_PASSWORD / WEXO_DEMO_CASHIER_PASSWORD)"));
}

}  // namespace

// The floor's service and the logs the later report windows read:
// cleanings, room calls, tea lines with their deliverer, room visits, logins,
// grants, prints, line moves, a room's day of changes and device
// operations, pay orders and the backup of a deleted checkout.
void AddServiceAndLogs(TDemoWriter& w, TDatabase& db, TDateTime now) {
  // The morning of the last day that the history covers, found by the same rule of three hours: at
  // 02:00 on the 10th, now less three hours is the 9th, and one day back gives the 8th at 10:00.
  const TDateTime day = TDateTime(std::floor(now.IncHour(-3).value())).IncDay(-1).IncHour(10);
  for (int i = 0; i < 6; ++i) {
    // Six rounds at 10:00, 12:00 and so on to 20:00. Waiting and working times grow with each
    // round: the third is asked for at 14:00, begins at 14:05 and ends at 14:21.
    const TDateTime at = day.IncHour(i * 2), start = at.IncMinute(3 + i), end = start.IncMinute(10 + 3 * i);
    // Rooms 205 to 210, cleaned in turn by workers 11 and 12.
    w.Row("T_DEPURATE", {{"F_ID", Id("001-DP", i + 1, 4)}, {"F_SHOPID", ShopID}, {"F_ROOMID", QStringLiteral("001-R%1").arg(205 + i)},
                         {"F_WORKERID", Id("001-DA", 11 + i % 2, 2)}, {"F_STATE", 1}, {"F_DATETIME", w.Time(at)},
                         {"F_STARTDATETIME", w.Time(start)}, {"F_ENDDATETIME", w.Time(end)},
                         {"F_RECEIVEAMOUNT", 2}, {"F_NAMEDAMOUNT", i % 2}, {"F_NORMALAMOUNT", 1}, {"F_ADDAMOUNT", 0}});
    // Answered calls only: the open ones are the room board's.
    w.Row("T_ROOMCALL", {{"F_AUTOID", 910001 + i}, {"F_SHOPID", ShopID}, {"F_ROOMID", QStringLiteral("001-R20%1").arg(i + 1)},
                         {"F_TYPE", i % 2 ? QStringLiteral("加水") : QStringLiteral("服务")}, {"F_STATE", 1},
                         {"F_DATETIME", w.Time(at.IncMinute(30))}, {"F_SUCCEEDTIME", w.Time(at.IncMinute(32 + i))},
                         {"F_WORKERID", Id("001-DA", 11 + i % 2, 2)}});
    // The last of the six has no end time, so one delivery is still without its finish.
    w.Row("T_GRATISCONSUME", {{"F_ID", Id("001-GC", i + 1, 4)}, {"F_RECEIVEID", QStringLiteral("DHR00000000")},
                              {"F_GOODSID", QStringLiteral("D011")}, {"F_PRICE", 0}, {"F_AMOUNT", 1}, {"F_STATE", QStringLiteral("已送")},
                              {"F_STARTDATETIME", w.Time(at.IncMinute(10))},
                              {"F_ENDDATETIME", i < 5 ? w.Time(at.IncMinute(15 + i)) : QVariant()}, {"F_SHOPID", ShopID},
                              {"F_USERID", QStringLiteral("收银员")}, {"F_WORKERID", Id("001-DA", 11 + i % 2, 2)}});
    w.Row("T_LOGINLOG", {{"F_USERNAME", i % 2 ? QStringLiteral("收银员") : QStringLiteral("admin")},
                         {"F_OPERATION", QStringLiteral("登录")}, {"F_DATETIME", w.Time(at)}, {"F_SHOPID", ShopID}});
    w.Row("T_CONSUMECHANGELOG", {{"F_ID", Id("001-CL", i + 1, 4)}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(at.IncMinute(40))},
                                 {"F_CONSUMEID", QStringLiteral("DHL00000000%1").arg(i % 3)},
                                 {"F_OLDRECEIVEID", QStringLiteral("DHR00000000")}, {"F_NEWRECEIVEID", QStringLiteral("DHR00000001")},
                                 {"F_TYPE", i % 2 ? QStringLiteral("拆单") : QStringLiteral("转单")},
                                 {"F_USERNAME", QStringLiteral("收银员")}});
    // The time goes in as formatted text here and not through Time, unlike in the tables around
    // it.
    w.Row("T_DATAUPLOADLOG", {{"F_ID", Id("001-UL", i + 1, 4)}, {"F_TABLENAME", QStringLiteral("T_RECEIVE")},
                              {"F_KEYID", QStringLiteral("DHR00000000")},
                              {"F_OPERATION", i == 0 ? QStringLiteral("开单") : QStringLiteral("加单")},
                              {"F_DATETIME", at.IncMinute(5).toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                              {"F_USERNAME", QStringLiteral("收银员")}, {"F_SHOPID", ShopID},
                              {"F_RECEIVEID", QStringLiteral("DHR00000000")}, {"F_ROOMID", QStringLiteral("001-R101")},
                              {"F_PLATFORMTYPE", QStringLiteral("收银台")}});
    w.Row("T_SMARTCONTROLLOG", {{"F_ID", Id("001-SC", i + 1, 4)}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(at.IncMinute(6))},
                                {"F_RECEIVEID", QStringLiteral("DHR00000000")}, {"F_ROOMID", QStringLiteral("001-R101")},
                                {"F_WORKERID", Id("001-DA", 1 + i, 2)}, {"F_TYPE", QStringLiteral("呼叫")},
                                {"F_REMARK", QStringLiteral("房间呼叫服务")}});
    w.Row("T_ROOMCHECKLOG", {{"F_ID", Id("001-RV", i + 1, 4)}, {"F_TYPE", i % 2 ? QStringLiteral("送水") : QStringLiteral("回访")},
                             {"F_ROOMID", QStringLiteral("001-R10%1").arg(i + 1)}, {"F_WORKERID", Id("001-DA", 11 + i % 2, 2)},
                             {"F_STARTDATETIME", w.Time(at.IncMinute(50))}, {"F_ENDDATETIME", w.Time(at.IncMinute(55))},
                             {"F_SHOPID", ShopID}});
    // The pay state runs through 0, 1 and 2; only orders in state 2 have a finish time, two
    // minutes after the order.
    w.Row("T_PAYORDER", {{"F_ID", Id("001-PO", i + 1, 4)}, {"F_SHOPID", ShopID}, {"F_DATETIME", w.Time(at)},
                         {"F_CLIENTID", QStringLiteral("M101")}, {"F_ORDERID", Id("WX", 90001 + i, 6)}, {"F_MONEY", 50 + 10 * i},
                         {"F_PAYTYPE", 1}, {"F_PAYSTATE", i % 3}, {"F_FINISHTIME", i % 3 == 2 ? w.Time(at.IncMinute(2)) : QVariant()}});
  }
  w.Row("T_TEMPACCREDIT", {{"F_ID", QStringLiteral("001-TA0001")}, {"F_DATETIME", w.Time(day.IncHour(3))}, {"F_SHOPID", ShopID},
                           {"F_USERID", QStringLiteral("收银员")}, {"F_USERNAME", QStringLiteral("admin")},
                           {"F_POPEDOMNAME", QStringLiteral("打折")}, {"F_FORM", QStringLiteral("收银")},
                           {"F_SUMMARY", QStringLiteral("帐单DHC00000000打九折")}, {"F_ACCREDITTYPE", QStringLiteral("密码")}});
  // The count of 2 and the date have to fit the two detail rows below: printed at three and at
  // four hours after the start, with the later one as the date.
  w.Row("T_PRINTLOG", {{"F_ID", QStringLiteral("001-PL0001")}, {"F_SHOPID", ShopID}, {"F_PRINTTYPE", QStringLiteral("CheckOutID")},
                       {"F_CONSUMEID", QStringLiteral("")}, {"F_KEYID", QStringLiteral("DHC00000000")}, {"F_COUNT", 2},
                       {"F_DATE", w.Time(day.IncHour(4))}});
  for (int i = 0; i < 2; ++i)
    w.Row("T_PRINTLOGDETAIL", {{"F_ID", Id("001-PD", i + 1, 4)}, {"F_PRINTLOGID", QStringLiteral("001-PL0001")},
                               {"F_DATETIME", w.Time(day.IncHour(3 + i))}, {"F_USERID", QStringLiteral("收银员")}, {"F_SHOPID", ShopID}});
  // A checkout of the history deleted from the takings journal, kept in its backup.
  WriteCheckoutBackup(db, ShopID, QStringLiteral("DHC00000000"), QStringLiteral("admin"), QStringLiteral("删除结帐单"));
}

// Creates the demo shop or explains why not. A database that holds any shop is left as it is, so
// calling it again does no harm to existing data; created stays at its initial value then and only
// the message is filled. The work is divided into several transactions because the generated
// history needs the base rows, and the member rows need the history.
TDemoShopResult InitDemoShop(TDatabase& db, const TDemoPasswords& passwords) {
  RequirePasswords(passwords);
  // Covers the base rows up to the first Commit. The early return below leaves without committing,
  // having written nothing.
  TWriteTransaction tx(db);
  TDemoWriter w(db);
  TDemoShopResult result;
  // Any row counts, also one of a real shop, so the demo is not mixed with real data.
  if (w.Count(QStringLiteral("SELECT COUNT(*) FROM T_SHOP")) > 0) {
    // Tells the two cases apart for the message: the demo shop from an earlier run, known by id
    // and name, or some other shop.
    QSqlQuery q = db.Prepare(QStringLiteral("SELECT COUNT(*) FROM T_SHOP WHERE F_ID = ? AND F_NAME = ?"));
    q.addBindValue(ShopID);
    q.addBindValue(ShopName);
    TDatabase::Exec(q);
    result.message = q.next() && q.value(0).toInt() > 0 ? QStringLiteral("演示店已存在, 数据保持不变。")
                                                        : QStringLiteral("数据库中已有门店, 未创建演示店。");
    return result;
  }
  // Read once and handed to all steps. Times that must fit each other are computed from it, and
  // the roster pattern depends on its month, so a second reading around midnight could split the
  // data.
  const TDateTime now = ServerNow();
  AddShop(w);
  AddGoods(w);
  AddCommissions(w);
  AddGoodsSettings(w, now);
  AddCalculationScripts(w);
  AddRooms(w);
  AddRoomConsoles(w, now);
  // Staff come before the roster, records, attendance and operators, all of which update or name
  // these workers.
  AddStaff(w, now);
  AddRoster(w, now);
  AddStaffRecords(w, now);
  AddStaffTitlesAndEvents(w, now);
  AddAttendance(w, now);
  AddCardAndPayTypes(w);
  // Reads the order numbers of the checkout types and so follows their insertion directly.
  AddCheckoutTypeOrder(w);
  AddWeChatClientCodes(w, now);
  AddPkRules(w);
  AddSaleSetup(w, now);
  AddMembers(w, now);
  AddOperators(w, passwords);
  AddComputer(w);
  AddDayAndMonth(w, now);
  AddStock(w, now);
  // After goods, rooms, staff and commissions, whose keys the bills use. The prior checkout next
  // completes one of its bills.
  AddOpenBills(w, now);
  AddPriorCheckout(w, now);
  AddBoundHandTag(w);
  AddMobilePayments(w, now);
  AddMicroPayJournal(w, now);
  AddWeChatRechargeOrders(w, now);
  AddEvaluationMoney(w);
  AddVouchers(w, now);
  AddPackageTickets(w, now);
  AddFreeTea(w);
  AddDeviceTrail(w, now);
  // Changes a satisfaction rule that AddOpenBills inserted, so it cannot move above it.
  AddStaffSettings(w);
  // Technicians on a running line are on a job, as a started clock leaves them.
  SettleWorkerStates(db, ShopID);
  // Gives the shop its parameter rows. The statements further down that set parameters for this
  // shop are updates and would find nothing if they ran before.
  AddDefaultShopParameters(db, ShopID);
  AddPlaceSetup(w, now);
  AddOfficeSetup(w, now);
  AddTimedCards(w, now);
  AddTimedCardsOfTechnician(w, now);
  // For the second shop, whose row AddPlaceSetup has just written.
  AddDefaultShopParameters(db, SecondShopID);
  // Only now do both shops have their parameters, which this sorts into categories in one pass.
  AddParameterCategories(w);
  // Guests of the demo's rooms get no hand tag: a bill on a room is enough;
  // and a guest at the door a hand tag without a room (快速开单 by tag).
  for (const QString& shop : {ShopID, SecondShopID})
    w.Exec(QStringLiteral(
               "UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '1' WHERE F_ID IN ('IsAllowSetHandBrandNull', "
               "'IsAllowSetRoomNull') AND F_SHOPID = ?"),
           {shop});
  // Satisfaction cards on: commissions, and the ear cleaning as the item of a statistic card.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = CASE F_ID WHEN 'IsUseSatisfyCard' THEN '1' "
                        "WHEN 'SatisfyCardGoodsID' THEN 'D007' ELSE '0' END WHERE F_ID IN ('IsUseSatisfyCard', "
                        "'SatisfyCardGoodsID', 'SatisfyCardType') AND F_SHOPID = ?"),
         {ShopID});
  // The reservations' due and overdue windows.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '30' WHERE F_ID IN ('DestineDelayMinutes', "
                        "'DestinePresetMinutes') AND F_SHOPID = ?"),
         {ShopID});
  // Hand tags locked and unlocked from the board (tag 011's bill is shown locked).
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsHandbrandLocking' AND F_SHOPID = ?"),
         {ShopID});
  // Sets attendance parameters of the shop, so it stands after the defaults. It also writes the
  // shift 001-04 that the roster already names.
  AddClockInSetup(w, now);
  // Vouchers entered at checkout from their list, and the card stock's 发卡管理
  // (a stock card is taken when found; another card still makes a member).
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsWithTicketBrowse'"), {});
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '2' WHERE F_ID = 'IsUseCardManger' AND F_SHOPID = ?"),
         {ShopID});
  // The day's close (日结) in the menu, and stock taken out as consumption is entered.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsUseDayReport' AND F_SHOPID = ?"),
         {ShopID});
  w.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'AutoUpdateStorageType'"), {});
  // The monthly SMS fee on: 5 a month, nothing charged at 20 or below.
  w.Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = CASE F_ID WHEN 'IsOpenSMSMonthFee' THEN '1' "
                        "WHEN 'SMSMonthFee' THEN '5' ELSE '20' END WHERE F_ID IN ('IsOpenSMSMonthFee', 'SMSMonthFee', "
                        "'SMSMonthFeeLimitMoney') AND F_SHOPID = ?"),
         {ShopID});
  // The history generator runs a transaction of its own and looks for technicians, goods and pay
  // types, so these are committed first.
  tx.Commit();
  // Three months of checked-out bills, recharges and attendance up to the
  // business day before the current one, for the reports. A day's last
  // bills close by 02:30 of the next morning, so before 03:00 the day
  // before yesterday is the last one, and no bill lies ahead of the clock.
  TDemoHistoryOptions history;
  history.shopId = ShopID;
  // Together with firstDay this fixes the last day of the history; the next line subtracts the
  // same number, so the period can be changed here alone.
  history.days = 90;
  // At 04:00 on the 10th the three hours do not matter: the period starts 90 days before the 10th
  // and ends with the 9th. At 02:00 the count starts from the 9th, and the 8th is the last day.
  history.firstDay = TDateTime(std::floor(now.IncHour(-3).value()) - history.days);
  // It adds members when the shop has fewer than 30. The large member base is therefore written
  // after it; written before, it would change which members the history uses.
  GenerateDemoHistory(db, history);
  {
    // Over the roster's months the history clocks in only the technicians
    // on a shift that day whose clocks the demo does not write itself, so
    // no one clocks more than the roster expects.
    TWriteTransaction clocks(db);
    TDemoWriter cw(db);
    const TDateTime yesterday = now.DatePart().IncDay(-1);
    // From the first of last month, where the demo roster begins, up to today. Earlier days of the
    // history have no roster and keep their clocks.
    for (TDateTime day = TDateTime::EncodeDate(now.Year(), now.Month(), 1).IncMonth(-1); day.value() <= now.value();
         day = day.IncDay(1)) {
      QStringList marks;
      // Both day bounds go in first, since their marks stand before the list of workers in the
      // statement.
      QVariantList values{cw.Time(day), cw.Time(day.IncDay(1))};
      for (int t = 1; t <= 11; ++t) {
        // Technicians 04 to 06 have their clocks from AddAttendance, and technician 01 has his for
        // yesterday from AddClockInSetup; the generated ones would double them.
        const bool ownClocks = (t >= 4 && t <= 6) || (t == 1 && day.value() == yesterday.value());
        // Whoever is skipped here is missing from the list of those who keep their clocks, and so
        // loses the generated ones of that day.
        if (ownClocks || DemoRosterDay(t, day, now).shift.isEmpty()) continue;
        marks << QStringLiteral("?");
        values << Id("001-DA", t, 2);
      }
      // Deletes the generated clocks, known by the key prefix DHA, of all who are not on the list;
      // the rows written by the demo itself have other prefixes and stay. With nobody on the list
      // the whole condition is left out, as an empty NOT IN () is not valid in common SQL
      // dialects, and all generated clocks of the day go.
      cw.Exec(QStringLiteral("DELETE FROM T_ATTENDANCE WHERE F_ID LIKE 'DHA%' AND F_DATETIME >= ? AND F_DATETIME < ?") +
                  (marks.isEmpty() ? QString() : QStringLiteral(" AND F_WORKERID NOT IN (%1)").arg(marks.join(u','))),
              values);
    }
    clocks.Commit();
  }
  {
    // The third group of writes: members and everything that refers to them or to the history.
    TWriteTransaction members(db);
    TDemoWriter mw(db);
    // First of this group, since the steps below give these members birth dates, points, debts,
    // recharges and complaints.
    AddMemberBase(mw, now);
    AddMemberAnalysis(mw);
    // After the analysis step, whose birth date for M102 it replaces.
    AddMemberPoints(mw, now);
    AddCardPaymentRows(mw, now);
    AddExpenseCards(mw, now);
    // Sets final balances of M102 and M113, so it comes after the members were inserted; its
    // recharge of M101 is the beginning of the chain in AddMemberPoints.
    AddStoredValue(mw, now);
    // Looks up the latest balance before its own date in T_MONEYLOG, and therefore runs once the
    // logs of the history and of the stored value exist.
    AddReversedRecharge(mw, now);
    AddMemberCare(mw, now);
    // Uses the voucher type Q01 from the member care step above.
    AddComplaints(mw, now);
    AddUpgradePlans(mw, now);
    AddChurn(mw, now);
    AddCardStockAndKeys(mw, now);
    // Picks its members from the bills of the generated history.
    AddChainShop(mw);
    AddDataCardsAndShopMoney(mw, now);
    AddWaitingTemplate(mw, now);
    // Last, because it also makes the backup of a checkout from the history, for which it needs
    // the database besides the writer.
    AddServiceAndLogs(mw, db, now);
    members.Commit();
  }
  // Only after all transactions are committed, so that the room board's snapshot of each shop is
  // made from the finished data.
  RegenerateRoomSnapshot(db, ShopID);
  RegenerateRoomSnapshot(db, SecondShopID);
  // Set at the very end; a caller who sees it knows that all the steps went through.
  result.created = true;
  result.message = QStringLiteral("演示店「%1」已创建 (店号 %2)。").arg(ShopName, ShopID);
  return result;
}

// Reads each password from its environment variable first and from the [Demo] section second. An
// empty variable counts as not set. If neither gives a value the result is empty, which is no
// error here; RequirePasswords refuses it later.
TDemoPasswords LoadDemoPasswords(const QString& iniPath) {
  const TIniFile ini(iniPath);
  auto read = [&](const char* env, const char* key) {
    const QString v = qEnvironmentVariable(env);
    return v.isEmpty() ? ini.ReadString(QStringLiteral("Demo"), QString::fromLatin1(key), QString()) : v;
  };
  return {read("WEXO_DEMO_ADMIN_PASSWORD", "AdminPassword"), read("WEXO_DEMO_CASHIER_PASSWORD", "CashierPassword")};
}

// The entry from a settings file. The passwords are checked before the database is opened, so a
// missing one is reported without touching any data.
TDemoShopResult InitDemoShopFromSettings(const QString& iniPath) {
  const TAppServerSettings settings = TAppServerSettings::Load(iniPath);
  const TDemoPasswords passwords = LoadDemoPasswords(iniPath);
  RequirePasswords(passwords);
  TDatabase db(settings.database);
  db.Open();
  const TDemoShopResult r = InitDemoShop(db, passwords);
  // The result is held in its own variable, so the thread's connection can be released before it
  // is returned.
  db.ReleaseThreadConnection();
  return r;
}
