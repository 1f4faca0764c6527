// The default-template builder: a template titled "默认模板" with one
// caption and one value object per field of a dataset, seven fields a row
// in a data band, opened in the designer. The caller sets
// IsHaveShopIDField, FileredFields and CdsName, then the dataset (which
// builds and opens; nullptr does nothing).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "reportengine/report_template.h"

class QWidget;
class TClientDataSet;
class TReport;

class TAutoCreateReportFieldsTemp {
 public:
  explicit TAutoCreateReportFieldsTemp(QWidget* parent = nullptr);
  ~TAutoCreateReportFieldsTemp();

  bool IsHaveShopIDField = false;  // the title lines "[ShopID]" and "[DateTime]"
  QString CdsName = QStringLiteral("frxDBDataset");
  // Fields left out: each name between two commas (",F_A,F_B,").
  QString FileredFields;
  // Opens the designer; the designer window unless replaced.
  std::function<void(TReport&)> OpenDesigner;

  // Builds the template for the dataset, binds the dataset under CdsName
  // and opens the designer on it.
  void SetClientDataSet(TClientDataSet* dataSet);
  TReport& Report() { return *FReport; }

  static TReportTemplate Build(TClientDataSet& dataSet, const QString& cdsName, bool withShopLines,
                               const QString& fileredFields);

 private:
  QWidget* FParent;
  std::unique_ptr<TReport> FReport;
};
