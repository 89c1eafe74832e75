#pragma once

#include "core/record/IssuedDocument.h"
#include "core/record/RecordChain.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The registers' folder of a start folder whose record exists. Opening the record makes it on
// first use; reading must not leave an empty one behind: throws AppError when there is none.
QString RecordFolder(const QString& startFolder);

class DocumentRecord;

// Throws RecordChain::Broken naming the first document that does not match when the chain of
// `record` is broken: no command acts on a record that fails its checks.
void requireIntactRecord(const DocumentRecord& record);

// The issued documents of a start folder's record, for the exports: all of them, or those whose
// date of issue falls in `month` ("2026-02"). Throws AppError when the start folder has no
// record (none is made here) or when it cannot be read.
QList<IssuedDocument> RecordedDocuments(const QString& startFolder, const QString& month = {});

// The walk of the chain of a start folder's record: whether every document is as it was
// issued. Throws AppError as RecordedDocuments does.
RecordChain::Verdict VerifiedRecord(const QString& startFolder, const QString& keptHead = {});

// The sales ledger of a month of a start folder's record, as the "Дневник за месеца" button
// saves it.
QByteArray MonthLedgerCsv(const QString& startFolder, int year, int month);

// The sales ledger file "PRODAGBI.TXT" of a month and an own firm (0: the month's only firm) of
// a start folder's record, as the "Дневник за НАП" button saves it.
QByteArray MonthLedgerTxt(const QString& startFolder, int year, int month, int firmRecNo = 0);
