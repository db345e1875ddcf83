#pragma once

#include "tests/fuzz/mutation.h"

#include <QByteArray>

#include <vector>

namespace repquib::testing {

// The records of a BIFF workbook stream (the content of an .xls), as type and body.
struct BiffRecordBytes {
    quint16 type = 0;
    QByteArray body;
};

std::vector<BiffRecordBytes> splitBiffRecords(const QByteArray &stream);
// The records written one after the other as a workbook stream.
QByteArray joinBiffRecords(const std::vector<BiffRecordBytes> &records);
// The sheets' offsets in the workbook's BOUNDSHEET records pointed at the sheets' BOF records,
// as they will lie once the records are joined.
void pointSheetsAtTheirRecords(std::vector<BiffRecordBytes> &records);

// Mutations of a workbook stream record by record: bodies changed, cut or grown, records
// retyped (to other cell records, older versions' among them), dropped, repeated or moved,
// rows, columns and formats pushed to their limits, a length that lies. The sheets' offsets in
// the workbook's BOUNDSHEET records follow the records as they moved (mostly), so that the
// mutations reach the sheet's records.
QByteArray mutateBiffRecords(std::vector<BiffRecordBytes> records, Mutator &mutate);

} // namespace repquib::testing
