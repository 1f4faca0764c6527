/*
 * Turns the row changes of a saved bill into readable operation log entries. The setters load the
 * rows as they stood before the save, AnalyseLog parses the deltas, and TRun walks the changed
 * rows, using those old rows and four lookup lists to put shown numbers and names in place of ids.
 * The old rows must therefore be loaded before AnalyseLog is called. A checkout goes through
 * ScheduleCheckoutLog instead, which copies the packets and lists into a job that
 * RunCheckoutLogJob later analyses on the worker's thread.
 */
#include "checkout/wexo_log_analysis.h"

#include <exception>
#include <functional>

#include "foundation/app_info.h"
#include "foundation/shared/wexo_background_worker.h"
#include "online/wexo_log.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/delta_row.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

QString Q(const char16_t* s) { return QString::fromUtf16(s); }
// Null becomes an empty string, so callers need only one test for a missing value.
QString Text(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }
// A flag may arrive as a Boolean or as a value whose text is 1; null counts as off.
bool IsOne(const Variant& v) {
  if (v.isEmptyOrNull()) return false;
  if (v.type() == TVarType::Boolean) return v.toBool();
  return v.toString() == u"1";
}

constexpr TUpdateStatusSet AllRows = usfUnmodified | usfModified | usfInserted | usfDeleted;

// Loads a packet into an old-rows dataset that shows every row, the
// deleted ones too: they stood on the bill before the save.
void LoadOldRows(TClientDataSet& ds, const Variant& packet) {
  ds.Close();
  ds.SetData(packet);
  ds.SetStatusFilter(AllRows);
}

// The value of result in the first row of ds whose key equals value; empty
// when there is none or a field is missing.
QString Find(TClientDataSet* ds, const QString& key, const QString& value, const QString& result) {
  // An empty value is turned away before the lookup, so a bill without a room cannot match a list
  // row with a blank key.
  if (!ds || !ds->Active() || value.isEmpty() || !ds->FindField(key) || !ds->FindField(result)) return QString();
  return Text(ds->Lookup(key, Variant(value), result));
}

// Case is ignored because the spelling of field names varies, as with F_SHOWID and F_ShowID in
// this file.
bool Is(const QString& field, const char* name) { return field.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0; }
bool IsAny(const QString& field, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (Is(field, n)) return true;
  return false;
}

// "【F_X：old → new】" for each changed field that no record of its own
// covers, in field order.
struct TOthers {
  // Gathers the leftover changes of one row, so that they end up in a single entry with their
  // count instead of one entry per field.
  int Count = 0;
  QString Text;
  void Add(const TDeltaRow& row, int i) {
    ++Count;
    Text += Q(u"【") + row.FieldName(i) + Q(u"：") + row.Old(i) + Q(u" → ") + row.New(i) + Q(u"】");
  }
};

}  // namespace

// ---- the lists looked up --------------------------------------------------------------

struct TWexoLogAnalysis::TLists {
  TClientDataSet Rooms, HandBrands, Goods, Workers;
  // Set by CloneShared or by SetLookupLists, whichever comes first; from then on CloneShared does
  // nothing.
  bool Ready = false;

  // Cursors of their own over the shared lists (user-interface thread).
  void CloneShared() {
    if (Ready) return;
    // Set before the test of CdsDSSM, so without it the lists stay closed for the life of this
    // object and each lookup in them comes back empty.
    Ready = true;
    if (!CdsDSSM) return;
    const std::pair<TClientDataSet*, TClientDataSet*> pairs[] = {{&Rooms, CdsDSSM->cdsRoom()},
                                                                 {&HandBrands, CdsDSSM->cdsHandBrand()},
                                                                 {&Goods, CdsDSSM->cdsVGoods()},
                                                                 {&Workers, CdsDSSM->cdsWorkerAllNatural()}};
    // A shared list that is not open is skipped; its own copy stays closed, which Find answers
    // with an empty string.
    for (const auto& [own, shared] : pairs)
      if (shared && shared->Active()) own->CloneCursor(shared, true);
  }
};

// The datasets start closed, and Find and BillSum accept closed ones, so an analysis without old
// rows still runs, only with blanks for what it would have read there.
TWexoLogAnalysis::TWexoLogAnalysis()
    : FReceive(std::make_unique<TClientDataSet>(QStringLiteral("cdsReceive"))),
      FConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))),
      FConsumeWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeWorker"))),
      FCheckout(std::make_unique<TClientDataSet>(QStringLiteral("cdsCheckOut"))),
      FLists(std::make_unique<TLists>()) {}

// Defined here because a unique_ptr needs the complete TLists to delete it, and that type is
// defined in this file.
TWexoLogAnalysis::~TWexoLogAnalysis() = default;

// A given packet wins over the key. With a key only, the rows are read from the server as it holds
// them at that moment, so this belongs before the save. With neither, the dataset is left as it
// was.
void TWexoLogAnalysis::SetcdsReceive(const Variant& Value, const QString& aKeyId) {
  if (!Value.isEmptyOrNull()) return LoadOldRows(*FReceive, Value);
  if (aKeyId.isEmpty()) return;
  TReceiveRuleClient client;
  LoadOldRows(*FReceive, client.GetByID(aKeyId));
}

// Chooses between packet and key as SetcdsReceive does. Two steps depend on these lines: BillSum
// adds up their money, and ConsumeWorker finds its bill and goods through them.
void TWexoLogAnalysis::SetcdsConsume(const Variant& Value, const QString& aKeyId) {
  if (!Value.isEmptyOrNull()) return LoadOldRows(*FConsume, Value);
  if (aKeyId.isEmpty()) return;
  TConsumeRuleClient client;
  LoadOldRows(*FConsume, client.GetConsumeByAutoID(aKeyId));
}

void TWexoLogAnalysis::SetcdsConsumeWorker(const Variant& Value, const QString& aKeyId) {
  if (!Value.isEmptyOrNull()) return LoadOldRows(*FConsumeWorker, Value);
  if (aKeyId.isEmpty()) return;
  TConsumeRuleClient client;
  LoadOldRows(*FConsumeWorker, client.GetConsumeWorkerByAutoID(aKeyId));
}

void TWexoLogAnalysis::SetcdsCheckout(const Variant& Value, const QString& aKeyId) {
  if (!Value.isEmptyOrNull()) return LoadOldRows(*FCheckout, Value);
  if (aKeyId.isEmpty()) return;
  TCheckOutRuleClient client;
  LoadOldRows(*FCheckout, client.GetByID(aKeyId));
}

// Gives the analysis lists of its own, for a caller that must keep away from the shared ones.
void TWexoLogAnalysis::SetLookupLists(const Variant& aRooms, const Variant& aHandBrands, const Variant& aGoods,
                                      const Variant& aWorkers) {
  auto load = [](TClientDataSet& ds, const Variant& packet) {
    // Closing first drops the list of an earlier call, so a null packet leaves the list closed
    // rather than stale.
    ds.Close();
    if (!packet.isEmptyOrNull()) ds.SetData(packet);
  };
  load(FLists->Rooms, aRooms);
  load(FLists->HandBrands, aHandBrands);
  load(FLists->Goods, aGoods);
  load(FLists->Workers, aWorkers);
  // Set even when the packets are null; otherwise AnalyseLog would go on to clone the shared
  // lists.
  FLists->Ready = true;
}

// ---- one analysis ---------------------------------------------------------------------

class TWexoLogAnalysis::TRun {
 public:
  // Keeps references only, so the analysis and the log must outlive the run; AnalyseLog ends the
  // run before it commits the log.
  TRun(TWexoLogAnalysis& a, TWexoLog& log) : A(a), Log(log) {}

  // Picks one handler by table name and sends it each changed row; a table without a handler is
  // passed over silently.
  void Table(const QString& name, const TDataPacket& delta) {
    void (TRun::*step)(const TDeltaRow&) = nullptr;
    if (Is(name, "T_RECEIVE")) step = &TRun::Receive;
    else if (Is(name, "T_CONSUME")) step = &TRun::Consume;
    else if (Is(name, "T_CONSUMEWORKER")) step = &TRun::ConsumeWorker;
    else if (Is(name, "T_CHECKOUT")) step = &TRun::Checkout;
    if (!step) return;
    for (const TPacketRow& r : delta.Rows)
      if (r.State != TPacketRowState::Unmodified) (this->*step)(TDeltaRow(delta, r));
  }

 private:
  // ---- look-ups ----
  QString Room(const QString& roomID) {
    return Find(&A.FLists->Rooms, QStringLiteral("F_ID"), roomID, QStringLiteral("F_SHOWID"));
  }
  QString Tag(const QString& tagID) {
    return Find(&A.FLists->HandBrands, QStringLiteral("F_ID"), tagID, QStringLiteral("F_SHOWID"));
  }
  QString GoodsShowID(const QString& goodsID) {
    return Find(&A.FLists->Goods, QStringLiteral("F_ID"), goodsID, QStringLiteral("F_ShowID"));
  }
  // Goods missing from the list are named 未知, so a remark does not end in a blank name.
  QString GoodsName(const QString& goodsID) {
    const QString name = Find(&A.FLists->Goods, QStringLiteral("F_ID"), goodsID, QStringLiteral("F_NAME"));
    return name.isEmpty() ? Q(u"未知") : name;
  }
  // Shown number and name, such as "101-足浴"; goods that are not in the list give "-未知", since only
  // the name has a fallback.
  QString Goods(const QString& goodsID) { return GoodsShowID(goodsID) + u'-' + GoodsName(goodsID); }
  // The deltas carry the F_ARCHIVESID of a worker, while the log gets the F_ID of the same list
  // row.
  QString Worker(const QString& archivesID) {
    return Find(&A.FLists->Workers, QStringLiteral("F_ARCHIVESID"), archivesID, QStringLiteral("F_ID"));
  }
  // A field of the old row whose key field has the value.
  static QString Old(TClientDataSet& ds, const char* key, const QString& value, const char* field) {
    return Find(&ds, QString::fromLatin1(key), value, QString::fromLatin1(field));
  }
  // Reads the bill's old row. A line or worker row has no room or tag of its own in the log, so
  // its handler fetches both through here.
  QString Bill(const QString& receiveID, const char* field) { return Old(*A.FReceive, "F_ID", receiveID, field); }

  // The ids are told apart by position: checkout, bill, line, room, tag, then for worker rows the
  // row's key and the worker. An id that does not apply is passed as an empty string to keep the
  // later ones in place. oldIds holds the former bill, then the former room.
  void Write(const char* table, const QString& key, const QString& operation, const QString& remark,
             const QStringList& ids, const QStringList& oldIds = QStringList()) {
    Log.CreateDataUploadLog(QString::fromLatin1(table), key, operation + A.FOperating, remark, A.FUserName,
                            A.FSmartType, ids, oldIds);
  }

  // ---- T_RECEIVE ----
  void Receive(const TDeltaRow& row) {
    const QString id = row.Key();
    // For a changed field, row[...] gives the new value, so room and tag are those after the save;
    // the old ones are looked up from was in the branches below.
    const QString room = Room(row["F_ROOMID"]), tag = Tag(row["F_HANDBRANDID"]);
    const QStringList ids{row["F_CHECKOUTID"], id, QString(), room, tag};
    if (row.State() == TPacketRowState::Inserted) {
      Write("T_RECEIVE", id, Q(u"开单"), Q(u"开单时间：") + row["F_DATETIME"] + Q(u" 团号：") + row["F_JOINID"], ids);
      return;
    }
    if (row.State() == TPacketRowState::Deleted) {
      Write("T_RECEIVE", id, Q(u"删除接单"),
            Q(u"金额:") + BillSum(id).toString() + Q(u"\\接待时间:") + row["F_DATETIME"] + Q(u"\\接待单号:") + id +
                Q(u"\\房间:") + room + Q(u"\\手牌:") + tag,
            ids);
      return;
    }
    TOthers others;
    // Each field with a branch of its own writes its own entry, so one save that changes both room
    // and tag gives two entries.
    for (int i = 0; i < row.FieldCount(); ++i) {
      if (!row.Changed(i)) continue;
      const QString f = row.FieldName(i), now = row.New(i), was = row.Old(i);
      if (Is(f, "F_CHECKOUTID")) {
        // Clearing the checkout number writes no entry.
        if (now.isEmpty()) continue;
        // True when the bill already had a pre-checkout number that this save leaves alone. With
        // F_PRIORCHECKOUTID at P1 and unchanged, a new checkout number is logged as 转成结账; with no
        // earlier P1 it is 账单结账.
        const bool fromPrior = !row.OldOf("F_PRIORCHECKOUTID").isEmpty() && !row.ChangedByName("F_PRIORCHECKOUTID");
        Write("T_RECEIVE", id, fromPrior ? Q(u"转成结账") : Q(u"账单结账"), Q(u"结账单号:") + now,
              {now, id, QString(), room, tag});
      } else if (Is(f, "F_PRIORCHECKOUTID")) {
        if (!now.isEmpty()) Write("T_RECEIVE", id, Q(u"预结账"), Q(u"结账单号:") + now, {now, id, QString(), room, tag});
      } else if (Is(f, "F_HANDBRANDID")) {
        Write("T_RECEIVE", id, Q(u"换手牌"), Q(u"【手牌：") + Tag(was) + Q(u" → ") + tag + Q(u"】"), ids);
      } else if (Is(f, "F_ROOMID")) {
        const QString oldRoom = Room(was);
        // The ids carry the new room, and the old room goes into the second place of oldIds.
        Write("T_RECEIVE", id, Q(u"换房间"), Q(u"【房间：") + oldRoom + Q(u" → ") + room + Q(u"】"), ids,
              {QString(), oldRoom});
      } else if (Is(f, "F_JOINID")) {
        Write("T_RECEIVE", id, Q(u"组团体"), Q(u"【团体：") + was + Q(u" → ") + now + Q(u"】"), ids);
      } else if (Is(f, "F_ISCONTINUOUS")) {
        // Only switching the flag on is logged; switching it off leaves no entry and is not
        // counted among the other changes either.
        if (IsOne(row.NewValue(i)))
          Write("T_RECEIVE", id, Q(u"续单"), Q(u"续单号：") + id + Q(u" 被续单号：") + row["F_ContinuousId"], ids);
      } else if (!IsAny(f, {"F_UPDATETIME", "F_REMARK", "F_DATETIME"})) {
        // The update time, remark and opening time are dropped by the test above; any other field
        // without a branch lands here.
        others.Add(row, i);
      }
    }
    // Two such fields give, for example, "更新其他列数：2【F_A：1 → 2】【F_B：x → y】".
    if (others.Count > 0)
      Write("T_RECEIVE", id, Q(u"接待修改"), Q(u"更新其他列数：") + QString::number(others.Count) + others.Text, ids);
  }

  // The money of the old lines of a bill.
  Currency BillSum(const QString& receiveID) {
    // Works on the loaded old lines, which include deleted ones, so a bill deleted together with
    // its lines still shows its amount. Lines of 30, null and 45 give 75; with no lines loaded the
    // sum is zero.
    TClientDataSet& lines = *A.FConsume;
    Currency sum;
    if (!lines.Active()) return sum;
    TField* key = lines.FindField(QStringLiteral("F_RECEIVEID"));
    TField* money = lines.FindField(QStringLiteral("F_SUM"));
    // The fallback depends on the column being absent, not on its value: a null F_SUM is skipped,
    // not replaced by F_GATHERINGSUM.
    if (!money) money = lines.FindField(QStringLiteral("F_GATHERINGSUM"));
    if (!key || !money) return sum;
    for (int r = 0; r < lines.RecordCount(); ++r) {
      if (Text(lines.ValueAt(r, key->Index())) != receiveID) continue;
      const Variant v = lines.ValueAt(r, money->Index());
      if (!v.isEmptyOrNull()) sum += v.toCurrency();
    }
    return sum;
  }

  // ---- T_CONSUME ----
  void Consume(const TDeltaRow& row) {
    const QString id = row.Key(), receiveID = row["F_RECEIVEID"];
    // Found through the bill's old row, so both are blank unless that bill was loaded with
    // SetcdsReceive.
    const QString room = Room(Bill(receiveID, "F_ROOMID")), tag = Tag(Bill(receiveID, "F_HANDBRANDID"));
    const QStringList ids{QString(), receiveID, id, room, tag};
    const QString goodsID = row["F_GOODSID"], goods = Goods(goodsID);
    if (row.State() == TPacketRowState::Inserted) {
      Write("T_CONSUME", id, Q(u"加项目"), Q(u"项目:") + goods, ids);
      return;
    }
    if (row.State() == TPacketRowState::Deleted) {
      QString remark = Q(u"房间:") + room + Q(u" 接待单:") + receiveID + Q(u" 项目[") + goodsID + u'-' +
                       GoodsName(goodsID) + Q(u"]|员工[") + row["F_WORKERDEDUCT"] + Q(u"]被删除！ 操作员[") +
                       LoginUserName + u']';
      const QString start = row["F_STARTDATETIME"], end = row["F_ENDDATETIME"];
      // One time is enough to add this part; the other then shows as empty brackets.
      if (!start.isEmpty() || !end.isEmpty())
        remark += Q(u" 开始时间[") + start + Q(u"] 结束时间[") + end + u']';
      Write("T_CONSUME", id, Q(u"删项目"), remark, ids);
      return;
    }
    TOthers others;
    for (int i = 0; i < row.FieldCount(); ++i) {
      if (!row.Changed(i)) continue;
      const QString f = row.FieldName(i), now = row.New(i), was = row.Old(i);
      if (Is(f, "F_GOODSID")) {
        Write("T_CONSUME", id, Q(u"换项目"),
              Q(u"项目:") + GoodsShowID(was) + u'-' + GoodsName(was) + Q(u" → ") + GoodsShowID(now) + u'-' +
                  GoodsName(now),
              ids);
      } else if (Is(f, "F_STARTDATETIME") || Is(f, "F_ENDDATETIME")) {
        // One branch serves both times. An empty old value means the time was set, an empty new
        // value that it was cancelled, and two values that it was changed.
        const bool start = Is(f, "F_STARTDATETIME");
        QString remark = Q(u"项目:") + goods;
        if (was.isEmpty()) remark += (start ? Q(u" 开始时间:") : Q(u" 完成时间:")) + now;
        else if (now.isEmpty()) remark += (start ? Q(u" 取消开始 原开始时间：") : Q(u" 取消完成 原完成时间：")) + was;
        else remark += (start ? Q(u" 修改开始时间:") : Q(u" 修改完成时间:")) + was + Q(u" → ") + now;
        // The operation name is the same in all three cases; only the remark tells a cancelled
        // start from a real one.
        Write("T_CONSUME", id, start ? Q(u"项目开始") : Q(u"项目完成"), remark, ids);
      } else if (Is(f, "F_AMOUNT")) {
        Write("T_CONSUME", id, Q(u"项目数量"), Q(u"项目:") + goods + Q(u" 修改数量:") + was + Q(u" → ") + now, ids);
      } else if (Is(f, "F_PRICE")) {
        Write("T_CONSUME", id, Q(u"项目单价"), Q(u"项目:") + goods + Q(u" 修改价格:") + was + Q(u" → ") + now, ids);
      } else if (Is(f, "F_RECEIVEID")) {
        // receiveID is already the bill the line moved to, so room and tag are looked up for that
        // bill, and the one it left goes into the first place of oldIds.
        Write("T_CONSUME", id, Q(u"拆单"), Q(u"【接待单:") + was + Q(u" → ") + now + Q(u"】") + Q(u"项目:") + goods, ids,
              {was, QString()});
      } else if (Is(f, "F_ISPRIOR")) {
        // Logged only when the flag is switched on. The pre-checkout number is taken from the
        // bill's old row, so it is blank if that row had none.
        if (IsOne(row.NewValue(i)))
          Write("T_CONSUME", id, Q(u"项目已预结账"), Q(u"【接待单:") + receiveID + Q(u"】") + Q(u"项目:") + goods,
                {Bill(receiveID, "F_PRIORCHECKOUTID"), receiveID, id, room, tag});
      } else if (!IsAny(f, {"F_GATHERINGSUM", "F_OLDSUM", "F_RECEIVABLESUM", "F_WORKERDEDUCT", "F_CANREBATE",
                            "F_OLDPRICE"})) {
        others.Add(row, i);
      }
    }
    if (others.Count > 0)
      Write("T_CONSUME", id, Q(u"项目修改"), Q(u"更新其他列数：") + QString::number(others.Count) + others.Text, ids);
  }

  // ---- T_CONSUMEWORKER ----
  void ConsumeWorker(const TDeltaRow& row) {
    const QString rowID = row.Key(), consumeID = row["F_CONSUMEID"];
    // The line's old row names the bill; if the line was not loaded, the worker row's own
    // F_RECEIVEID stands in. The goods have no such second source and then read "-未知".
    QString receiveID = Old(*A.FConsume, "F_ID", consumeID, "F_RECEIVEID");
    if (receiveID.isEmpty()) receiveID = row["F_RECEIVEID"];
    const QString goods = Goods(Old(*A.FConsume, "F_ID", consumeID, "F_GOODSID"));
    const QString room = Room(Bill(receiveID, "F_ROOMID")), tag = Tag(Bill(receiveID, "F_HANDBRANDID"));
    const QString worker = Worker(row["F_WORKERID"]);
    // Entries here are keyed by the line, consumeID, so the worker row's own key travels in the
    // sixth place.
    const QStringList ids{Bill(receiveID, "F_CHECKOUTID"), receiveID, consumeID, room, tag, rowID, worker};
    const QString line = Q(u"消费序号[") + consumeID + u']';
    if (row.State() == TPacketRowState::Inserted) {
      // Index is negative when the delta lacks the column, so it is tested before the value is
      // read; a missing F_ISNAMED is logged as 排钟.
      const int named = row.Index("F_ISNAMED"), added = row.Index("F_ISADDCLOCK");
      QString remark = Q(u"项目:") + goods + Q(u" 员工：") + worker +
                       (named >= 0 && IsOne(row.NewValue(named)) ? Q(u" 点钟") : Q(u" 排钟"));
      if (added >= 0 && IsOne(row.NewValue(added))) remark += Q(u" 加钟");
      Write("T_CONSUMEWORKER", consumeID, Q(u"录工号"), remark, ids);
      return;
    }
    if (row.State() == TPacketRowState::Deleted) {
      Write("T_CONSUMEWORKER", consumeID, Q(u"删技师"), Q(u"员工[") + worker + Q(u"]被删除 ") + u' ' + line, ids);
      return;
    }
    TOthers others;
    // Collects both clock flags, so that a save changing the two together writes one 钟态修改 entry.
    QString clock;
    for (int i = 0; i < row.FieldCount(); ++i) {
      if (!row.Changed(i)) continue;
      const QString f = row.FieldName(i);
      if (Is(f, "F_WORKERID")) {
        Write("T_CONSUMEWORKER", consumeID, Q(u"换员工"),
              line + Q(u"【员工") + Worker(row.Old(i)) + Q(u"→") + Worker(row.New(i)) + Q(u"】"), ids);
      } else if (Is(f, "F_ISNAMED")) {
        // The direction is read from the old value alone: an old 1 logs 点钟 → 排钟, an old 0 the
        // reverse.
        clock += row.Old(i) != u"1" ? Q(u" 【排钟 → 点钟】 ") : Q(u" 【点钟 → 排钟】");
      } else if (Is(f, "F_ISADDCLOCK")) {
        clock += row.Old(i) != u"1" ? Q(u" 【→加钟】") : Q(u" 【加钟→】 ");
      } else if (!IsAny(f, {"F_WALKTHROUGHINDEX", "F_ENTERDATETIME", "F_DEDUCTFACTOR", "F_GOODSDEDUCTAUTOID", "F_DEDUCT",
                            "F_MONEY", "F_HEADSHIPID"})) {
        others.Add(row, i);
      }
    }
    if (!clock.isEmpty())
      Write("T_CONSUMEWORKER", consumeID, Q(u"钟态修改"), line + Q(u" 【员工：") + worker + Q(u"】=") + clock, ids);
    if (others.Count > 0)
      Write("T_CONSUMEWORKER", consumeID, Q(u"员工修改"),
            line + Q(u"【员工：") + worker + Q(u"】") + Q(u" 更新其他列数：") + QString::number(others.Count) + others.Text,
            ids);
  }

  // ---- T_CHECKOUT ----
  void Checkout(const TDeltaRow& row) {
    // Only a new checkout is logged; later changes to it or its deletion write nothing.
    if (row.State() != TPacketRowState::Inserted) return;
    const QString id = row["F_ID"];
    // Searches the loaded bills for one that already carries this checkout number. If several
    // share it, the first gives room and tag; if none does, both stay blank.
    const QString receiveID = Old(*A.FReceive, "F_CHECKOUTID", id, "F_ID");
    const QString room = Room(Bill(receiveID, "F_ROOMID")), tag = Tag(Bill(receiveID, "F_HANDBRANDID"));
    Write("T_CHECKOUT", id, Q(u"买单"), row["F_TYPE"] + Q(u"买单 金额:") + row["F_GATHERINGSUM"],
          {id, row["F_RECEIVEID"], QString(), room, tag});
  }

  TWexoLogAnalysis& A;
  TWexoLog& Log;
};

// aDeltas has two shapes, told apart by the number of names. With one name it is that table's
// delta itself; with more it is an outer packet whose rows each hold a table name in F_Table and
// its delta in F_Delta.
void TWexoLogAnalysis::AnalyseLog(const Variant& aDeltas, const QStringList& aTableNames) {
  if (aTableNames.isEmpty() || aDeltas.isEmptyOrNull()) return;
  FLists->CloneShared();
  TWexoLog log;
  log.Start();
  // An exception is held back until the log is committed, so the entries made before a bad row are
  // kept and the caller still learns of the failure.
  std::exception_ptr failure;
  try {
    TRun run(*this, log);
    if (aTableNames.size() == 1) {
      run.Table(aTableNames.front(), TDataPacket::Parse(aDeltas.toBytes()));
    } else {
      const TDataPacket all = TDataPacket::Parse(aDeltas.toBytes());
      const int table = all.FieldIndex(QStringLiteral("F_Table")), delta = all.FieldIndex(QStringLiteral("F_Delta"));
      // Names form the outer loop, so entries follow the order of aTableNames and not that of the
      // packet. Without both columns nothing is logged.
      if (table >= 0 && delta >= 0)
        for (const QString& name : aTableNames)
          for (const TPacketRow& r : all.Rows) {
            // The values of a deleted row are kept in Original, so they are read from there.
            const auto& v = r.State == TPacketRowState::Deleted ? r.Original : r.Values;
            if (v.size() < all.Fields.size()) continue;
            if (Text(v[size_t(table)]).compare(name, Qt::CaseInsensitive) != 0) continue;
            run.Table(name, TDataPacket::Parse(v[size_t(delta)].toBytes()));
            // One delta is taken per name; a second row for the same table would be ignored.
            break;
          }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  log.Commit();
  if (failure) std::rethrow_exception(failure);
}

// ---- background job 1001 ----------------------------------------------------------------

namespace {
// The order must match the parameters of SetLookupLists, because RunCheckoutLogJob passes these by
// index. The names also serve as keys of the job data, on the writing and the reading side.
const char* const kListNames[] = {"cdsRoom", "cdsHandBrand", "cdsVGoods", "cdsWorkerAllNatural"};

// A missing key reads as null, which the setters treat as a packet that was not given.
Variant Value(const std::map<QString, Variant>& data, const char* key) {
  auto it = data.find(QString::fromLatin1(key));
  return it == data.end() ? Variant::Null() : it->second;
}
}  // namespace

// Takes the lists as packets, so that the job can open them without touching CdsDSSM. It has to
// run where the shared lists may be read, before the job is handed over. Lists that are not open
// are left out.
std::map<QString, Variant> TWexoLogAnalysis::ChangeLogJobLists() {
  std::map<QString, Variant> lists;
  if (!CdsDSSM) return lists;
  for (const char* name : kListNames) {
    TClientDataSet* ds = CdsDSSM->FindDataSet(QString::fromLatin1(name));
    if (ds && ds->Active()) lists[QString::fromLatin1(name)] = ds->Data();
  }
  return lists;
}

// Swallows every exception, so a failed log does not disturb the worker; entries made before the
// failure have been committed by AnalyseLog.
void TWexoLogAnalysis::RunCheckoutLogJob(const std::map<QString, Variant>& aData) {
  try {
    TWexoLogAnalysis analysis;
    // Never the shared lists: this runs on the worker's thread.
    analysis.SetLookupLists(Value(aData, kListNames[0]), Value(aData, kListNames[1]), Value(aData, kListNames[2]),
                            Value(aData, kListNames[3]));
    // The empty key here and below keeps a missing packet from causing a read from the server,
    // which would return the rows as already saved.
    analysis.SetcdsReceive(Value(aData, "cdsReceive"), QString());
    analysis.SetcdsConsume(Value(aData, "cdsConsume"), QString());
    analysis.SetcdsCheckout(Value(aData, "cdsCheckOut"), QString());
    // Three names mean that DeltaLog must be the outer packet with F_Table and F_Delta.
    // T_CONSUMEWORKER is not among them, so worker changes are not logged on this path.
    analysis.AnalyseLog(Value(aData, "DeltaLog"),
                        {QStringLiteral("T_CHECKOUT"), QStringLiteral("T_RECEIVE"), QStringLiteral("T_CONSUME")});
  } catch (...) {
  }
}

// Does nothing while IsDataUpLoad is off. The receive, consume and checkout packets must hold the
// rows the log should treat as old.
void TWexoLogAnalysis::ScheduleCheckoutLog(const Variant& aReceive, const Variant& aConsume, const Variant& aCheckOut,
                                           const Variant& aDeltaLog) {
  if (!SystemParameter.IsDataUpLoad) return;
  // The lists and the bill's packets share one map, so a new key must differ from the names in
  // kListNames.
  TWexoJobData data = ChangeLogJobLists();
  data[QStringLiteral("MsgId")] = Variant(1001);
  data[QStringLiteral("cdsReceive")] = aReceive;
  data[QStringLiteral("cdsConsume")] = aConsume;
  data[QStringLiteral("cdsCheckOut")] = aCheckOut;
  data[QStringLiteral("DeltaLog")] = aDeltaLog;
  TWexoBackgroundWorker::Schedule(1001, data);
}
