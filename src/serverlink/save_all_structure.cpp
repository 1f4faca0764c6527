#include "serverlink/save_all_structure.h"

#include "platform/client_data_set.h"

void DefineSaveAllFields(TClientDataSet& dataSet) {
  dataSet.AddField(SaveAllTableField, ftWideString, 50)->Required = true;
  dataSet.AddField(SaveAllDeltaField, ftBlob)->Required = true;
}
