// TClientStrideConsumeForm "会员跨店消费查询": the checkouts of a period by
// the chosen shops' members in other shops ("当前店会员在外消费") or by
// other shops' members in the chosen shops ("外来会员在当前店消费"),
// loaded in a background task, printed and exported.
#pragma once
#include <atomic>
#include <memory>

#include "reports/line_report_form.h"

class QButtonGroup;
class QRadioButton;

class TClientStrideConsumeForm : public TLineReportForm {
  Q_OBJECT

 public:
  explicit TClientStrideConsumeForm(QWidget* aOwner = nullptr);

  TClientDataSet* cdsVClientConsume() const { return DataSet(); }
  // "打印报表(&P)": nothing while there are no rows; the title names the
  // shops and the direction.
  void PrintStride();
  QString TitleText() const;
  QRadioButton* rbOwnMembers = nullptr;    // 0 "当前店会员在外消费"
  QRadioButton* rbOtherMembers = nullptr;  // 1 "外来会员在当前店消费"
  int SearchType() const;

 protected:
  QString ClientFilterText() const override { return QString(); }
  QStringList FooterParts() const override;
  void PrepareFields() override;
  bool MayLoad() const override;

 private:
  TClientStrideConsumeForm(std::shared_ptr<std::atomic<int>> aSearchType, QWidget* aOwner);
  // The direction of the load, read by the task.
  std::shared_ptr<std::atomic<int>> FSearchType;
};
