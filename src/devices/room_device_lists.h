// The room devices' lists: the categories of the smart-device list, the
// CAN adapters' kinds, the batch numbering of device addresses, and a room
// column shown and typed by the room's display number.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TClientDataSet;
class TField;

// The 17 device categories, value 1 first.
const QStringList& SmartDeviceCategoryNames();
// The name of a category value, "未知" for any other.
QString SmartDeviceCategoryName(int aType);
// The value of a category name, 0 when it is not one.
int GetTypeID(const QString& aType);

// The CAN adapters' kinds: 3 "USBCAN-I", 4 "USBCAN-II", 17 "NetCAN".
const std::vector<std::pair<int, QString>>& CanAdapterTypes();
// The kind's name, empty for another value; the value of a name, 0 for none.
QString CanAdapterTypeName(int aType);
int CanAdapterTypeID(const QString& aName);

// The addresses aStart to aStart + aCount - 1 as decimal texts, those in
// aPresent left out. Empty start or count (trimmed) raise
// "起始编号和数量不能为空!", texts that are no whole numbers the conversion
// error, both before any address is made.
QStringList SmartBatchAddresses(const QString& aStart, const QString& aCount, const QStringList& aPresent);

// The values of one column of every row (the current row kept).
QStringList ColumnValues(TClientDataSet* aData, const QString& aField);

// aRoomField (a room's F_ID) shows the room's F_SHOWID from aRooms and takes
// a typed display number as that room's F_ID; a number of no room changes
// nothing, an empty text stores no value. aRooms must outlive the field.
void InstallRoomShowID(TField* aRoomField, TClientDataSet* aRooms);

// The smart voice unit's flows: the seven built in, then "起钟-",
// "自定流程-" and "加茶水-" with the name of every item of aGoods whose
// F_ISEXTERNALSOUND is 1, in list order (aGoods may be null or closed).
QStringList SmartVoiceFlowNames(TClientDataSet* aGoods);
