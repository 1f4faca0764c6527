// A recharge's receipt: its rows bound to the template's datasets, the
// shop's details filled in and, with the print log on, "第n次打印" from the
// second print on. The recharge window and the recharge journal's reprint
// print it.
#pragma once

class TClientDataSet;
class TReport;

void BindSupplementReceipt(TReport& aReport, TClientDataSet* aSupplement, TClientDataSet* aMemberByTime,
                           TClientDataSet* aWorkers);
