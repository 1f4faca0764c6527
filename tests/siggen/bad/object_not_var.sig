class TA
Save(aDataSet: dataset)
