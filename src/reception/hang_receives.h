// THangReceives: the hang records of the open-bill browser's hang panel:
// loading them by shop, date range or bill, hanging a bill on a worker,
// changing the reason or the worker, cancelling, and the browser filter of
// the hung bills.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;
class Variant;

class THangReceives {
 public:
  THangReceives();
  ~THangReceives();

  TClientDataSet* Rows() const { return FRows.get(); }

  // The shop's valid records (filtered to aWorker when not empty), the
  // shop's records of a range, or one bill's records; the last answers
  // whether the bill has a valid record.
  void LoadShop(const QString& aWorker = QString());
  void LoadShopByDate(const QString& aStart, const QString& aEnd, const QString& aWorker = QString());
  bool LoadBill(const QString& aReceiveID);

  // The current row is valid: not cancelled and no cancel id.
  bool CurrentIsValid() const;

  enum class THangResult { CheckedOut, AlreadyHung, Cancelled, BadWorker, Done, Failed };
  // Hangs the bill (its room and hand tag shown numbers) after asking for
  // the reason and the worker number. A bill that already has a valid hang
  // record is refused whether or not the panel is shown (the server
  // refuses a second one too). aCheckedOutView: the browser shows
  // checked-out bills.
  THangResult Hang(const QString& aReceiveID, const QString& aRoomShowID, const QString& aHandBrandShowID,
                   bool aCheckedOutView);
  // "修改记录", "修改挂单人", "取消挂单" on the current row; false when
  // nothing changed.
  bool ModifyReason();
  bool ModifyWorker();
  bool Cancel();
  // "F_ID in ('a','b')" over the listed records' bills; empty without rows.
  QString BillFilter() const;

  // "工号[...]非法!!" or "您输入的工号[...]不存在" for a bad worker
  // number, empty for a good one.
  static QString WorkerRefusal(const QString& aWorker);

 private:
  // The list read anew with its columns and captions, the grid built once.
  void Fill(const Variant& aRows);
  std::unique_ptr<TClientDataSet> FRows;
};
