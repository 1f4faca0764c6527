/*
 * Provides free functions that windows share: lookups in the loaded datasets, text and date
 * handling, dataset upkeep, hints, files and processes, the SMS hand-off, the pole display, and
 * report and grid support. What lasts between calls sits in function-local statics: the clock, the
 * pole sender and the last hint. Lookups give an empty text when their dataset is missing or
 * closed. Functions that filter a dataset just to walk it clear the filter again, also when an
 * exception passes through, whereas the grid functions leave theirs on. Waiting and banner
 * functions process events, so other handlers can run before they return.
 */
#include "foundation/shared/shared_routines.h"

#include "foundation/grid_column_filter.h"
#include "foundation/grid_menu_pool.h"

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QToolTip>
#include <QUuid>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/log4wexo.h"
#include "foundation/shared/common_routines.h"
#include "foundation/check_combo_box.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "reportengine/report.h"

namespace {

// The static is built at first use, so it is ready whatever the order in which other globals
// start. An empty function means the system clock.
std::function<TDateTime()>& ClockSlot() {
  static std::function<TDateTime()> clock;
  return clock;
}

// Empty until SetPoleDisplaySender is called; PoleSend then does nothing.
TPoleDisplaySend& PoleSlot() {
  static TPoleDisplaySend sender;
  return sender;
}

QString& LastHintTitle() {
  static QString s;
  return s;
}
QString& LastHintText() {
  static QString s;
  return s;
}

bool SharedIsOpen(TClientDataSet* ds) { return ds != nullptr && ds->Active(); }

// Filtering goes off before the text is cleared, so the dataset is not filtered by an empty text
// in between. A filter that was there earlier is not brought back.
void RemoveFilter(TClientDataSet* ds) {
  ds->SetFiltered(false);
  ds->SetFilter(QString());
}

// The semicolon-separated keys pair with the values by position. A closed dataset, an unknown
// result field, no match and a null value all give an empty text, so callers cannot tell them
// apart.
QString LookupText(TClientDataSet* ds, const QString& keys, const std::vector<Variant>& values,
                   const QString& result) {
  if (!SharedIsOpen(ds) || ds->FindField(result) == nullptr) return QString();
  const Variant v = ds->Lookup(keys, values, result);
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// The fixed width with leading zeros makes comparing texts the same as comparing times: "09:05:00"
// sorts before "21:00:00". Here nn stands for minutes.
QString TimeText(TDateTime t) { return t.FormatDateTime(QStringLiteral("hh:nn:ss")); }

}  // namespace

// The functions here that need the current time call this, so a clock set through SetRoutineClock
// governs them all.
TDateTime RoutineNow() {
  const auto& clock = ClockSlot();
  return clock ? clock() : TDateTime::Now();
}

// Passing an empty function brings the system clock back.
void SetRoutineClock(std::function<TDateTime()> clock) { ClockSlot() = std::move(clock); }

// ---- Lookups ----

QString GetLoginWorkerArchivesID() {
  if (CdsDSSM == nullptr) return QString();
  // The login name is matched against F_ID together with the shop, so the same id in another shop
  // is not taken.
  return LookupText(CdsDSSM->cdsWorkerNameList(), QStringLiteral("F_ID;F_SHOPID"),
                    {Variant(LoginUserName), Variant(CurrentShopID)}, QStringLiteral("F_ARCHIVESID"));
}

// Answers in two steps: an id that is itself a minister headship comes back unchanged, any other
// is looked up as a subordinate one. Empty means that neither matched.
QString GetMinisterHeadship(const QString& aHeadshipID, const QString& aShopID) {
  if (CdsDSSM == nullptr || aHeadshipID.isEmpty()) return QString();
  TClientDataSet* ds = CdsDSSM->cdsMinisterHeadship();
  if (!SharedIsOpen(ds) || ds->IsEmpty()) return QString();
  if (!ds->Lookup(QStringLiteral("F_MINISTERHEADSHIPID"), Variant(aHeadshipID), QStringLiteral("F_MINISTERHEADSHIPID"))
           .isEmptyOrNull())
    return aHeadshipID;
  // With a shop id only that shop's row counts; without one the match may come from any shop.
  if (!aShopID.isEmpty())
    return LookupText(ds, QStringLiteral("F_HEADSHIPID;F_SHOPID"), {Variant(aHeadshipID), Variant(aShopID)},
                      QStringLiteral("F_MINISTERHEADSHIPID"));
  return LookupText(ds, QStringLiteral("F_HEADSHIPID"), {Variant(aHeadshipID)}, QStringLiteral("F_MINISTERHEADSHIPID"));
}

// Builds the quoted, comma-separated ids for use in a filter list. It walks the shared dataset
// itself, so the cursor is moved afterwards.
QString GetTechnicianHeadshipIDs() {
  if (BaseDSSM == nullptr) return QString();
  TClientDataSet* ds = BaseDSSM->cdsT_HEADSHIP;
  if (!SharedIsOpen(ds)) return QString();
  QStringList ids;
  ds->SetFilter(QStringLiteral("F_TYPE = 1"));
  ds->SetFiltered(true);
  // The dataset is shared: if an exception left the filter on, every other user would see only the
  // rows of type 1.
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) ids << QuotedFilterText(ds->FieldByName(QStringLiteral("F_ID"))->AsString());
  } catch (...) {
    RemoveFilter(ds);
    throw;
  }
  RemoveFilter(ds);
  return ids.join(u',');
}

// With a shop id the value is tried as a show number only. Without one it may be a card id, a show
// number or the id itself.
QString GetHandBrandID(const QString& aValue, const QString& aShopID) {
  if (aValue.isEmpty() || CdsDSSM == nullptr) return QString();
  TClientDataSet* ds = CdsDSSM->cdsHandBrand();
  if (!SharedIsOpen(ds)) return QString();
  if (!aShopID.isEmpty())
    return LookupText(ds, QStringLiteral("F_SHOWID;F_SHOPID"), {Variant(aValue), Variant(aShopID)},
                      QStringLiteral("F_ID"));
  // The order decides between double matches: a value that is one row's card id and another row's
  // show number gives the row with the card id.
  for (const char16_t* key : {u"F_CARDID", u"F_SHOWID", u"F_ID"}) {
    const QString field = QString::fromUtf16(key);
    if (ds->FindField(field) == nullptr) continue;
    const QString id = LookupText(ds, field, {Variant(aValue)}, QStringLiteral("F_ID"));
    if (!id.isEmpty()) return id;
  }
  return QString();
}

// Takes the value of the goods row as the default and lets a matching time period replace it.
// aTime must have the form "hh:nn:ss", because it is compared as text. Without a goods row and a
// period the result is 0.
int GetGoodsStartTimes(const QString& aGoodsID, const QString& aTime, TClientDataSet* aGoods,
                       TClientDataSet* aPeriods) {
  int result = 0;
  if (SharedIsOpen(aGoods)) {
    // A filter left by a window could hide the row from Locate, so it is switched off; it stays
    // off, and the cursor stays on the row found.
    aGoods->SetFiltered(false);
    if (aGoods->Locate(QStringLiteral("F_ID"), Variant(aGoodsID)))
      result = aGoods->FieldByName(QStringLiteral("F_STARTTIMES"))->AsInteger();
  }
  if (!SystemParameter.IsUserGoodsTime || !SharedIsOpen(aPeriods)) return result;
  aPeriods->SetFilter(QStringLiteral("F_GOODSID = ") + QuotedFilterText(aGoodsID));
  aPeriods->SetFiltered(true);
  try {
    for (aPeriods->First(); !aPeriods->Eof(); aPeriods->Next()) {
      const QString s = TimeText(aPeriods->FieldByName(QStringLiteral("F_STARPERIODTTIME"))->AsDateTime());
      const QString e = TimeText(aPeriods->FieldByName(QStringLiteral("F_ENDPERIODTIME"))->AsDateTime());
      bool match;
      // A start later than the end means a period across midnight. For 22:00:00 to 02:00:00, the
      // time 23:30:00 matches the first half and 01:00:00 the second, while 12:00:00 matches
      // neither. Both ends belong to the period.
      if (s > e)
        match = (aTime >= s && aTime <= u"23:59:59") || (aTime >= u"00:00:00" && aTime <= e);
      else
        match = s <= aTime && aTime <= e;
      // The first matching period wins, so with overlapping periods the row order decides.
      if (match) {
        result = aPeriods->FieldByName(QStringLiteral("F_STARTTIMES"))->AsInteger();
        break;
      }
    }
  } catch (...) {
    RemoveFilter(aPeriods);
    throw;
  }
  RemoveFilter(aPeriods);
  return result;
}

// ---- Text and lists ----

bool SharedRoutines::IsInCommaList(const QString& aList, const QString& aValue) {
  // Loose comma text: blanks and control characters separate as commas do,
  // double quotes group (a doubled quote inside stands for one).
  QStringList items;
  // The text is read in one pass. For example, a, "b c",,d gives the four items a, b c, an empty
  // one and d.
  const int n = aList.size();
  int i = 0;
  // Checks the bound first, so looking past the end counts as not blank and ends the loops.
  auto blank = [&](int k) { return k < n && aList[k].unicode() <= u' '; };
  while (blank(i)) ++i;
  while (i < n) {
    QString item;
    if (aList[i] == u'"') {
      ++i;
      while (i < n) {
        if (aList[i] == u'"') {
          if (i + 1 < n && aList[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          // Steps over the closing quote. Without one, the item runs to the end of the text.
          ++i;
          break;
        }
        item += aList[i++];
      }
    } else {
      // An unquoted item also ends at a blank, so a b counts as two items.
      const int start = i;
      while (i < n && aList[i].unicode() > u' ' && aList[i] != u',') ++i;
      item = aList.mid(start, i - start);
    }
    items << item;
    while (blank(i)) ++i;
    if (i < n && aList[i] == u',') {
      // A comma as the very last character stands for one more empty item: "a," holds a and an
      // empty text.
      if (i + 1 == n) items << QString();
      do ++i;
      while (blank(i));
    }
  }
  // The comparison is exact, including upper and lower case.
  return items.contains(aValue);
}

// Splits at commas alone, so unlike in IsInCommaList blanks and quotes remain part of an item.
// Empty items are dropped: "1,,2" gives two quoted items, and an empty text gives an empty result.
QString QuoteCommaList(const QString& aText) {
  QStringList out;
  for (const QString& item : aText.split(u','))
    if (!item.isEmpty()) out << QuotedFilterText(item);
  return out.join(u',');
}

// An empty separator returns the text whole, since Qt would otherwise cut it between all
// characters. Empty parts are kept, so positions stay reliable: "a,,b" gives three parts.
QStringList SplitString(const QString& aText, const QString& aSeparator) {
  if (aSeparator.isEmpty()) return {aText};
  return aText.split(aSeparator, Qt::KeepEmptyParts);
}

QString CreateGuidStr() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

// aCount is a width in GBK bytes, not a number of characters, and a character that no longer fits
// whole is left out. "A中B" gives "A" for 2 and "A中" for 3.
QString LeftStrDBCS(const QString& aText, int aCount) {
  QString out;
  int width = 0;
  for (int i = 0; i < aText.size();) {
    // Both halves of a surrogate pair are taken as one character, so the cut cannot fall between
    // them.
    const int len = (aText[i].isHighSurrogate() && i + 1 < aText.size() && aText[i + 1].isLowSurrogate()) ? 2 : 1;
    const QString ch = aText.mid(i, len);
    // ASCII needs one byte. The lower limit of 1 makes a character that encodes to nothing still
    // use up width.
    const int w = ch[0].unicode() < 0x80 ? 1 : int(std::max<qsizetype>(1, Gbk::encode(ch).size()));
    if (width + w > aCount) break;
    out += ch;
    width += w;
    i += len;
  }
  return out;
}

// ---- Dates and times ----

void GetWorkerQueueDayRange(QString& aStart, QString& aEnd, QString& aDate) {
  // The results are texts of date and time, and the day is found by comparing clock times as text.
  QString s, e;
  WorkerQueueDayTimes(s, e);
  const TDateTime now = RoutineNow();
  TDateTime d = now.DatePart();
  const QString dateFormat = QString::fromUtf16(TDateTime::ShortDateFormat);
  // A start at or after the end means that the queue day runs into the next date. With 08:00:00 to
  // 07:59:59, 07:00 on the 10th still belongs to the day that began on the 9th, and 09:00 to the
  // one beginning on the 10th.
  if (s >= e) {
    // The end second itself still counts to the previous day, hence the strict comparison.
    if (!(TimeText(now) > e)) d = d.IncDay(-1);
    aStart = d.FormatDateTime(dateFormat) + u' ' + s;
    aEnd = d.IncDay(1).FormatDateTime(dateFormat) + u' ' + e;
  } else {
    aStart = d.FormatDateTime(dateFormat) + u' ' + s;
    aEnd = d.FormatDateTime(dateFormat) + u' ' + e;
  }
  // The date on which the range starts, which can be yesterday's.
  aDate = d.FormatDateTime(dateFormat);
}

// Counts whole minutes and drops the rest; the mode matters only for a negative difference. If aTo
// lies 90 seconds before aFrom, mode 0 gives 1, mode 1 gives 0 and any other mode gives -1.
int DiffMinutes(TDateTime aFrom, TDateTime aTo, int aMode) {
  const int64_t ms = aTo.toMilliseconds() - aFrom.toMilliseconds();
  const int minutes = int(ms / 60000);  // truncated toward zero
  if (minutes >= 0) return minutes;
  if (aMode == 0) return -minutes;
  if (aMode == 1) return 0;
  return minutes;
}

// Keeps two date editors at most aDays apart by limiting each from the other's value. Zero days
// means no limit, and widgets of another type are left alone.
void LimitDateRange(QWidget* aStartEdit, QWidget* aEndEdit, int aDays, bool aStartChanged) {
  if (aDays == 0) return;
  auto* start = qobject_cast<QDateTimeEdit*>(aStartEdit);
  auto* end = qobject_cast<QDateTimeEdit*>(aEndEdit);
  if (start == nullptr || end == nullptr) return;
  const QDateTime floor(QDate(1989, 1, 1), QTime(0, 0));
  // Both values are read before any limit is set, because setting a minimum can move the start
  // editor and would then shift the limit of the end.
  const QDateTime s = start->dateTime(), e = end->dateTime();
  if (!(s > floor) || !(e > floor)) return;
  // With 7 days and an end on the 20th, the start cannot go below the 13th.
  start->setMinimumDateTime(e.addDays(-aDays));
  end->setMaximumDateTime(s.addDays(aDays));
  // The editor the user changed keeps its value, and the other one is moved to a day after or
  // before it.
  if (aStartChanged) {
    if (end->dateTime() < start->dateTime()) end->setDateTime(start->dateTime().addSecs(24 * 3600));
  } else if (start->dateTime() > end->dateTime()) {
    start->setDateTime(end->dateTime().addSecs(-24 * 3600));
  }
}

// Adds up what one receiver took in during the last aMinutes and tells whether the limit is
// reached; a sum equal to the limit counts. A closed dataset is treated as a sum of zero.
bool IsRecentGatheringOver(TClientDataSet* aDataSet, const QString& aReceiveID, Currency aLimit, int aMinutes) {
  if (!SharedIsOpen(aDataSet)) return Currency() >= aLimit;
  const TDateTime from = RoutineNow().IncMinute(-aMinutes);
  aDataSet->SetFilter(QStringLiteral("F_ENTERDATETIME >= ") + QuotedFilterText(from.toDateTimeString()) +
                      QStringLiteral(" and F_RECEIVEID = ") + QuotedFilterText(aReceiveID));
  aDataSet->SetFiltered(true);
  Currency sum;
  try {
    for (aDataSet->First(); !aDataSet->Eof(); aDataSet->Next())
      sum += aDataSet->FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsCurrency();
  } catch (...) {
    RemoveFilter(aDataSet);
    throw;
  }
  RemoveFilter(aDataSet);
  return sum >= aLimit;
}

// ---- Amounts ----

// ---- Datasets ----

bool FillCdsData(TClientDataSet* aDataSet, const Variant& aData) {
  if (aDataSet == nullptr) return false;
  // Bound controls stay quiet while the dataset is closed and refilled, so they do not show the
  // state in between.
  aDataSet->DisableControls();
  bool ok = false;
  try {
    aDataSet->Close();
    aDataSet->SetData(aData);
    aDataSet->Open();
    ok = true;
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("Error When FillCdsData ") + QString::fromUtf8(e.what()));
  }
  // Runs after success and after a logged failure alike, so the earlier DisableControls is
  // matched.
  aDataSet->EnableControls();
  return ok;
}

// Empties a dataset by building it anew, which also allows it to take over the structure of
// aTemplate. Errors are logged and not raised.
void ClearCDS(TClientDataSet* aDataSet, TClientDataSet* aTemplate) {
  if (aDataSet == nullptr) return;
  try {
    // The structure to recreate: the field definitions, or, for a dataset
    // loaded from a packet, its data fields.
    TClientDataSet* from = aTemplate != nullptr ? aTemplate : aDataSet;
    // A copy, made before Close, because without a template the dataset is its own source.
    TFieldDefs defs = from->FieldDefs();
    if (defs.Count() == 0)
      for (TField* f : from->FieldList()) {
        // Calculated and lookup fields are not stored in the data, so they are no part of the new
        // structure.
        if (f->FieldKind() != fkData) continue;
        // For BCD fields the size of a definition carries the number of decimals, so the scale
        // goes there.
        TFieldDef& d = defs.Add(f->FieldName(), f->DataType(), f->DataType() == ftBCD ? f->Scale() : f->Size());
        d.Precision = f->Precision();
      }
    aDataSet->Close();
    aDataSet->FieldDefs() = defs;
    aDataSet->CreateDataSet();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("ClearCDS:") + QString::fromUtf8(e.what()));
  }
}

// Asks for the present state first, so disabling twice adds no second level that would need
// another enable.
void SetDataSetControls(TClientDataSet* aDataSet, bool aEnable) {
  if (aDataSet == nullptr) return;
  if (aEnable) {
    if (aDataSet->ControlsDisabled()) aDataSet->EnableControls();
  } else if (!aDataSet->ControlsDisabled()) {
    aDataSet->DisableControls();
  }
}

// Swaps the order values of the current record and its neighbour, and ends on the moved record.
// With orders 2 and 3, moving the second up gives its neighbour 3 and then itself 2.
void MoveRecordOrder(TClientDataSet* aDataSet, bool aUp, const QString& aKeyField, const QString& aOrderField) {
  if (!SharedIsOpen(aDataSet) || aDataSet->IsEmpty()) return;
  const int recNo = aDataSet->RecNo();
  // The first record cannot go up nor the last one down; nothing is changed then.
  if (aUp ? recNo <= 1 : recNo >= aDataSet->RecordCount()) return;
  TField* key = aDataSet->FieldByName(aKeyField);
  TField* order = aDataSet->FieldByName(aOrderField);
  // Key and order are kept as values, since the field objects show the neighbour's data once the
  // cursor moves.
  const Variant movedKey = key->AsVariant();
  const int movedOrder = order->AsInteger();
  aDataSet->MoveBy(aUp ? -1 : 1);
  const int otherOrder = order->AsInteger();
  aDataSet->Edit();
  order->SetAsInteger(movedOrder);
  aDataSet->Post();
  // Post may re-sort the rows when the dataset is ordered by this field, so the moved record is
  // found by its key and not by stepping back.
  if (aDataSet->Locate(aKeyField, movedKey)) {
    aDataSet->Edit();
    order->SetAsInteger(otherOrder);
    aDataSet->Post();
  }
  // The second Post can shift the rows again, so the cursor is set once more.
  aDataSet->Locate(aKeyField, movedKey);
}

// Adds 1 to the highest number and pads it to the longest numeric text. "007", "012" and "A5" give
// "013"; "99" gives "100", as the width is only a minimum. Reading by row number leaves the cursor
// where it is.
QString NextNumericCode(TClientDataSet* aDataSet, const QString& aFieldName) {
  if (!SharedIsOpen(aDataSet)) return QStringLiteral("1");
  TField* f = aDataSet->FieldByName(aFieldName);
  bool any = false;
  qlonglong best = 0;
  int width = 0;
  for (int row = 0; row < aDataSet->RecordCount(); ++row) {
    const Variant v = aDataSet->ValueAt(row, f->Index());
    if (v.isEmptyOrNull()) continue;
    const QString text = v.toString();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // Codes that are not plain numbers influence neither the maximum nor the width.
    if (!ok) continue;
    // Without the flag, a column of negative numbers only would never replace the starting 0.
    if (!any || n > best) best = n;
    any = true;
    width = std::max(width, int(text.size()));
  }
  if (!any) return QStringLiteral("1");
  return QStringLiteral("%1").arg(best + 1, width, 10, QLatin1Char('0'));
}

// Keeps the list sorted while it grows and ignores case, so the first spelling met is the one
// kept: "b", "A", "a " give A and b. Null and blank values share one empty entry at the front.
QStringList FieldValuesToSortedList(TClientDataSet* aDataSet, const QString& aFieldName) {
  QStringList out;
  if (!SharedIsOpen(aDataSet)) return out;
  TField* f = aDataSet->FieldByName(aFieldName);
  for (int row = 0; row < aDataSet->RecordCount(); ++row) {
    const Variant v = aDataSet->ValueAt(row, f->Index());
    const QString text = v.isEmptyOrNull() ? QString() : v.toString().trimmed();
    // The position found serves twice: an equal text can only stand there, and a new one has to be
    // inserted there.
    const auto at = std::lower_bound(out.begin(), out.end(), text, [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (at != out.end() && at->compare(text, Qt::CaseInsensitive) == 0) continue;
    out.insert(at, text);
  }
  return out;
}

// The old items go even when the dataset is closed, which leaves an empty list and still returns
// true. Rows without a name get an empty item, so there is one item per row.
bool FillCheckComboByName(TCheckComboBox* aEditor, TClientDataSet* aDataSet) {
  if (aEditor == nullptr) return false;
  aEditor->ClearItems();
  if (SharedIsOpen(aDataSet)) {
    TField* name = aDataSet->FieldByName(QStringLiteral("F_NAME"));
    for (int row = 0; row < aDataSet->RecordCount(); ++row) {
      const Variant v = aDataSet->ValueAt(row, name->Index());
      aEditor->AddItem(v.isEmptyOrNull() ? QString() : v.toString(), QString());
    }
  }
  return true;
}

// A null pointer or another kind of widget fails the cast and counts as 0.
int CheckedItemCount(QWidget* aEditor) {
  auto* box = qobject_cast<TCheckComboBox*>(aEditor);
  if (box == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < box->ItemCount(); ++i)
    if (box->Checked(i)) ++n;
  return n;
}

// ---- Operation log ----

void MakeUserLogDelta(const QString& aTableName, const QString& aUserName, const QString& aOperation,
                      const QString& aRemark, Variant& aDelta) {
  Q_UNUSED(aTableName);
  // A local dataset that exists just to produce a change packet with one inserted row.
  TClientDataSet ds(QStringLiteral("cdsUserLog"));
  ds.FieldDefs().Add(QStringLiteral("F_USERNAME"), ftString, 50);
  ds.FieldDefs().Add(QStringLiteral("F_OPERATION"), ftString, 150);
  ds.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 8000);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(aUserName);
  ds.FieldByName(QStringLiteral("F_OPERATION"))->SetAsString(aOperation);
  ds.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
  // Without a current shop the field stays null and does not become an empty text.
  if (!CurrentShopID.isEmpty()) ds.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  ds.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(aRemark);
  ds.Post();
  aDelta = ds.ChangeCount() > 0 ? ds.Delta() : Variant::Null();
}

// ---- Hints and waiting ----

namespace {
// All balloon hints end here. Title and text are remembered unescaped, so the two Last functions
// return what the caller passed.
void ShowHint(const QString& title, const QString& text, const QPoint& globalPos, QWidget* owner,
              const QRect& rect = QRect()) {
  LastHintTitle() = title;
  LastHintText() = text;
  // Escaping keeps characters such as "<" in the text from being read as markup. Both values are
  // filled in by one call, so a "%2" inside the title stays as it is.
  const QString html = QStringLiteral("<b>%1</b><br/>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped());
  QToolTip::showText(globalPos, html, owner, rect);
}
}  // namespace

// A null form gives a hint without a title and without an owner.
void ShowBalloonHintAtCursor(QWidget* aForm, const QString& aText) {
  ShowHint(aForm ? aForm->windowTitle() : QString(), aText, QCursor::pos(), aForm);
}

// aPoint is a position on the screen, not within the form.
void ShowBalloonHintAtPoint(QWidget* aForm, const QPoint& aPoint, const QString& aText) {
  ShowHint(aForm ? aForm->windowTitle() : QString(), aText, aPoint, aForm);
}

// aRect is in the form's coordinates. It is also handed to the tooltip, which Qt hides once the
// mouse leaves that area.
void ShowBalloonHintInRect(QWidget* aForm, const QRect& aRect, const QString& aText) {
  const QPoint at = aForm ? aForm->mapToGlobal(aRect.bottomLeft()) : aRect.bottomLeft();
  ShowHint(aForm ? aForm->windowTitle() : QString(), aText, at, aForm, aRect);
}

// Places the hint at the control's lower left corner and makes the control its owner; without a
// control nothing is shown.
void ShowBalloonHintForControl(QWidget* aForm, QWidget* aControl, const QString& aText) {
  Q_UNUSED(aForm);
  if (aControl == nullptr) return;
  // The short hint is the part of the control's hint before "|".
  const QString title = aControl->toolTip().section(u'|', 0, 0);
  ShowHint(title, aText, aControl->mapToGlobal(QPoint(0, aControl->height())), aControl);
}

QString LastBalloonHintTitle() { return LastHintTitle(); }
QString LastBalloonHintText() { return LastHintText(); }

// Waits in slices of at most 100 ms and processes events after each, so 250 ms becomes about 100,
// 100 and 50. Handlers can run meanwhile, and callers must expect changed state afterwards.
void DelayProcessMessages(int aMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < aMilliseconds) {
    const qint64 left = aMilliseconds - timer.elapsed();
    // Time passes between the loop test and this line, so the rest can turn negative; the lower
    // limit of 0 protects the unsigned conversion.
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(100, std::max<qint64>(left, 0))));
    QApplication::processEvents();
  }
}

// Shows the panel for the given time and returns only after hiding it again, while the window
// still reacts to input.
void ShowPanelHint(QWidget* aPanel, const QColor& aColor, int aMilliseconds) {
  auto* panel = qobject_cast<QFrame*>(aPanel);
  if (panel == nullptr) return;
  // Events are processed during the wait, so the neighbouring save button is disabled to keep a
  // click from starting a save under the banner.
  QWidget* save = nullptr;
  if (QWidget* parent = panel->parentWidget()) save = parent->findChild<QWidget*>(QStringLiteral("bbtnSave"));
  if (save != nullptr) save->setEnabled(false);
  // A window that grows to show the banner takes its size back after it.
  QWidget* window = panel->window();
  const QSize before = window->size();
  panel->show();
  // The panel's text: the panel itself when it is a label, else its first child.
  auto* label = qobject_cast<QLabel*>(panel);
  // A QLabel is itself a QFrame, so the panel may be the label; otherwise only its first direct
  // child is tried.
  if (label == nullptr) {
    const QList<QWidget*> children = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!children.isEmpty()) label = qobject_cast<QLabel*>(children.first());
  }
  if (label != nullptr) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, aColor);
    label->setPalette(p);
  }
  DelayProcessMessages(aMilliseconds);
  panel->hide();
  // The size is put back only for a visible window in its normal state, and not when the panel is
  // a window of its own.
  if (window != panel && window->isVisible() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
      window->size() != before) {
    if (QLayout* layout = window->layout()) layout->activate();  // the minimum without the banner
    window->resize(before);
  }
  if (save != nullptr) save->setEnabled(true);
}

// ---- Files and processes ----

void EnsureFileFromDefault(const QString& aDefaultFolder, const QString& aFolder, const QString& aFileName) {
  // The target folder is created first, and a failure raises with the folder's name.
  const QString folder = WexoAppFile(aFolder);
  if (!QDir().mkpath(folder)) throw EWexoException(QStringLiteral("创建文件夹") + aFolder + QStringLiteral("失败!"));
  const QString target = QDir(folder).filePath(aFileName);
  // An existing file is never replaced, so local changes to it survive.
  if (QFile::exists(target)) return;
  const QString defaults = WexoAppFile(aDefaultFolder);
  if (!QDir().mkpath(defaults))
    throw EWexoException(QStringLiteral("创建文件夹") + aDefaultFolder + QStringLiteral("失败!"));
  const QString source = QDir(defaults).filePath(aFileName);
  // Without a default file nothing is copied and no error is raised, so the target may still be
  // absent afterwards.
  if (QFile::exists(source)) QFile::copy(source, target);
}

QString GetMyDocumentsPath() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

bool ShutdownComputer() {
  // Started detached, so the command does not end together with this program.
  QProcess::startDetached(QStringLiteral("shutdown"), {QStringLiteral("-h"), QStringLiteral("now")});
  return true;
}

namespace {
// Changes only A to Z, so the result does not depend on the language settings and other characters
// stay distinct.
QString AsciiLower(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return out;
}
}  // namespace

// Compares the program behind each entry of /proc with aName, ignoring ASCII case. A plain name
// matches in any folder; a name with a path matches just that path, unless aByFileName reduces it
// to its last part.
QList<qint64> FindProcessesByName(const QString& aName, bool aByFileName) {
  QList<qint64> out;
  if (aName.isEmpty()) return out;
  const QString want = AsciiLower(aName);
  const QString wantName = AsciiLower(QFileInfo(aName).fileName());
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pidText : pids) {
    bool ok = false;
    const qint64 pid = pidText.toLongLong(&ok);
    // Entries of /proc whose name is not a number are not processes.
    if (!ok) continue;
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // The link is empty when it cannot be read, as with kernel threads or processes of other
    // users.
    if (exe.isEmpty()) continue;
    // Linux adds this suffix when the program file was replaced or removed while running; without
    // the cut such a process would not match.
    exe.remove(QStringLiteral(" (deleted)"));
    const QString path = AsciiLower(exe);
    const QString name = AsciiLower(QFileInfo(exe).fileName());
    if (path == want || name == want || (aByFileName && name == wantName)) out.push_back(pid);
  }
  return out;
}

// SIGKILL cannot be caught, so the processes end without saving anything. When no process matches,
// the result is false.
bool KillProcessByName(const QString& aName) {
  bool result = false;
  for (const qint64 pid : FindProcessesByName(aName, false)) {
    if (pid == qint64(::getpid())) continue;  // never the program itself
    result = ::kill(pid_t(pid), SIGKILL) == 0;
  }
  return result;
}

// Every line ends with CR LF, the last one too, and the text is encoded as GBK.
QByteArray GbkLines(const QStringList& aLines) {
  QByteArray bytes;
  for (const QString& line : aLines) bytes += Gbk::encode(line) + "\r\n";
  return bytes;
}

// Replaces the whole content of the file in LocalData. If it cannot be opened, nothing is written
// and nothing is raised.
void WriteLocalDataLines(const QString& aFileName, const QStringList& aLines) {
  const QString folder = WexoAppFile(QStringLiteral("LocalData"));
  QDir().mkpath(folder);
  QFile f(QDir(folder).filePath(aFileName));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(GbkLines(aLines));
}

void SendSMSByFile(const QString& aNumbers, const QString& aContent, int aMode) {
  QStringList lines;
  // Puts each part between semicolons on its own line: "1;2;3" becomes three lines. The content
  // goes through the same split as the numbers.
  auto add = [&lines](const QString& text) {
    const QString t = text.trimmed();
    if (t.contains(u';'))
      lines << t.split(u';', Qt::KeepEmptyParts);
    else
      lines << t;
  };
  add(aNumbers);
  // Counted before the content is added, so only numbers count; the empty part behind a closing
  // semicolon is left out.
  const qsizetype numbers = std::count_if(lines.cbegin(), lines.cend(), [](const QString& n) { return !n.trimmed().isEmpty(); });
  if (!aContent.isEmpty()) {
    lines << QStringLiteral("发送内容");
    add(aContent);
  }
  const QString handOff = WexoAppFile(QStringLiteral("sms.txt"));
  const QByteArray content = GbkLines(lines);
  QFile file(handOff);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EWexoException(QStringLiteral("无法写入文件") + file.fileName());
  file.write(content);
  file.close();
  // Every hand-off is logged with its count and the sender's start.
  const QString logged = QStringLiteral(u"短信交付sms.txt: %1个号码, ").arg(numbers);
  // The sender only as a file of the program folder itself, started with
  // an argument list (no shell).
  const QString sender = ProgramFolderFile(QStringLiteral("SMS.exe"));
  if (sender.isEmpty()) {
    LogInfo(logged + QStringLiteral(u"未找到SMS.exe"));
    return;
  }
  // Mode 1 starts the sender with the argument auto and mode 2 without arguments. Any other mode
  // only writes the file and leaves it there.
  if (aMode != 1 && aMode != 2) {
    LogInfo(logged + QStringLiteral(u"未启动SMS.exe"));
    return;
  }
  // The sender's process belongs to the user-interface thread, which
  // outlives it; a job off that thread hands the start over.
  auto start = [sender, handOff, content, logged, aMode] {
    // The hand-off file holds numbers and text: it goes once the sender has
    // read it and ended, unless a later message has replaced it meanwhile.
    auto* process = new QProcess(QCoreApplication::instance());
    // Comparing the bytes shows whether the file is still the one written by this call; a newer
    // message has other content and must stay.
    auto removeHandOff = [process, handOff, content] {
      QFile left(handOff);
      if (left.open(QIODevice::ReadOnly) && left.readAll() == content) {
        left.close();
        QFile::remove(handOff);
      }
      // Deleted later and not at once, because this runs inside a signal of the process object
      // itself.
      process->deleteLater();
    };
    QObject::connect(process, &QProcess::started, process, [logged] { LogInfo(logged + QStringLiteral(u"SMS.exe已启动")); });
    QObject::connect(process, &QProcess::finished, process, removeHandOff);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, logged, removeHandOff](QProcess::ProcessError e) {
      // After a failed start Qt sends no finished signal, so the cleanup is done here. Other
      // errors are left to finished, which avoids doing it twice.
      if (e != QProcess::FailedToStart) return;
      LogInfo(logged + QStringLiteral(u"SMS.exe启动失败: ") + process->errorString());
      removeHandOff();
    });
    process->setWorkingDirectory(WexoAppPath());
    process->start(sender, aMode == 1 ? QStringList{QStringLiteral("auto")} : QStringList{});
  };
  // The process object gets the application as its parent and therefore has to be created in that
  // thread. The queued call may run after this function has returned, which is why the lambda
  // holds copies.
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread())
    QMetaObject::invokeMethod(app, start, Qt::QueuedConnection);
  else
    start();
}

// ---- Customer pole display ----

void SetPoleDisplaySender(TPoleDisplaySend aSender) { PoleSlot() = std::move(aSender); }

namespace {
// Passes the length in characters along with the command. Without a sender the call has no effect,
// so callers need not check for a display.
void PoleSend(const QString& command) {
  if (PoleSlot()) PoleSlot()(command, int(command.size()));
}
}  // namespace

// Sends ESC, the letter s and the number as decimal digits.
void DisplaySetLamp(int aNumber) { PoleSend(QStringLiteral("\x1bs") + QString::number(aNumber)); }

// The carriage return closes the text, which is sent as it is, without cutting it to a length.
void DisplayShowText(const QString& aText) { PoleSend(QStringLiteral("\x1bQA") + aText + u'\r'); }

// ---- Reports and grids ----

void SetReportShopInfo(TReportMemos& aReport) {
  if (!CdsDSSM || !CdsDSSM->cdsShop()->Active() || CdsDSSM->cdsShop()->RecordCount() == 0) return;
  TClientDataSet* shops = CdsDSSM->cdsShop();
  // The first shop is the fallback when no shop is current or its id is not in the list.
  int row = 0;
  if (!CurrentShopID.isEmpty()) {
    const int id = shops->FieldByName(QStringLiteral("F_ID"))->Index();
    for (int r = 0; r < shops->RecordCount(); ++r)
      if (shops->ValueAt(r, id).toString() == CurrentShopID) {
        row = r;
        break;
      }
  }
  auto text = [&](const char* field) {
    return shops->ValueAt(row, shops->FieldByName(QString::fromLatin1(field))->Index()).toString();
  };
  // Replaces just the first line of a memo, so further lines of the report layout stay. Reports
  // without that memo are skipped.
  auto firstLine = [&](const QString& memo, const QString& line) {
    if (!aReport.HasMemo(memo)) return;
    QStringList lines = aReport.MemoLines(memo);
    if (lines.isEmpty())
      lines << line;
    else
      lines[0] = line;
    aReport.SetMemoLines(memo, lines);
  };
  // An empty shop value leaves the text of the layout untouched, here and for the phone and title.
  if (const QString address = text("F_ADDRESS"); !address.isEmpty())
    firstLine(QStringLiteral("MemoAddress"), QStringLiteral("地址: ") + address);
  if (const QString phone = text("F_PHONE"); !phone.isEmpty())
    firstLine(QStringLiteral("MemoPhone"), QStringLiteral("电话：") + phone);
  if (const QString title = text("F_TITLE"); !title.isEmpty())
    firstLine(QStringLiteral("MemoTitle"), title);
}

bool TEngineReportMemos::HasMemo(const QString& aName) const { return R.HasMemo(aName); }
QStringList TEngineReportMemos::MemoLines(const QString& aName) const { return R.MemoLines(aName); }
void TEngineReportMemos::SetMemoLines(const QString& aName, const QStringList& aLines) { R.SetMemoLines(aName, aLines); }

void SetReportShopInfo(TReport& aReport) {
  TEngineReportMemos memos(aReport);
  SetReportShopInfo(memos);
}

namespace {
// Lets a grid's column filter be used through the TFilteredGridView interface. It holds only a
// reference, so it must not outlive the filter; it is used as a temporary for one call.
class TColumnFilterView : public TFilteredGridView {
 public:
  explicit TColumnFilterView(const TGridColumnFilter& f) : F(f) {}
  QString FilterText() const override { return F.FilterText(); }
  TClientDataSet* DataSet() const override { return F.DataSet(); }

 private:
  const TGridColumnFilter& F;
};
}  // namespace

// A grid without a column filter is left alone.
void ApplyGridFilterToDataSet(QTableView* aGrid) {
  if (const TGridColumnFilter* f = TGridColumnFilter::Of(aGrid)) ApplyGridFilterToDataSet(TColumnFilterView(*f));
}

// Uses the filter the grid already has, else that of the pool, and creates one only when there is
// no pool. The result can be null if the pool has none.
TGridColumnFilter* FilterGridByColumns(QTableView* aGrid, TcxGridMenuPool* aPool) {
  TGridColumnFilter* f = TGridColumnFilter::Of(aGrid);
  if (!f) f = aPool ? aPool->ColumnFilter() : new TGridColumnFilter(aGrid);
  if (!f) return nullptr;
  // The filter is also the context of the connection, so the captured pointer cannot be used after
  // the filter is gone.
  QObject::connect(f, &TGridColumnFilter::FilterChanged, f, [f] { ApplyGridFilterToDataSet(f->Grid()); });
  // A filter that already has conditions sends no change signal now, so it is applied once by
  // hand.
  if (!f->IsEmpty()) ApplyGridFilterToDataSet(aGrid);
  return f;
}

void ApplyGridFilterToDataSet(const TFilteredGridView& aView) {
  TClientDataSet* ds = aView.DataSet();
  if (!ds) return;
  try {
    ds->SetFilter(aView.FilterText());
    ds->SetFiltered(true);
  } catch (const std::exception&) {
    // If the dataset rejects the text, it is cleared, so a condition that cannot be evaluated does
    // not stay behind.
    ds->SetFilter(QString());
  }
}
