/*
 * Builds the text shown before a restore by comparing the last numbers of an unpacked archive with
 * those of the current set, per own firm record number and series. The archive's side comes from
 * the staged firm-profile register and the manifest's record counts. The current side comes from
 * the live registers and record. Both go through addRecorded, so each number is the higher of the
 * counter and the record's last number. Every current series whose number is above the archived
 * one becomes a StepBack. A failure to read the current set is kept as text rather than thrown.
 */
#include "core/exports/RestorePreview.h"

#include "core/document/ComposeDocument.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"
#include "core/registers/ScanRows.h"
#include "core/registers/ServerSetting.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <utility>

namespace {

using LastNumber = RestorePreview::LastNumber;
using Key = std::pair<int, QString>;  // the firm's record number and the series

const QString kInvoice = QStringLiteral("invoice");
const QString kProforma = QStringLiteral("proforma");

// Text that is not a whole number, or is zero or negative, counts as 0. For example, " 42 " gives
// 42.
qint64 counterNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// The own firms' counters of the registers in `registerFolder`, with the firms' names.
QMap<Key, LastNumber> firmCounters(const QString& registerFolder) {
    QMap<Key, LastNumber> numbers;
    RegisterTable firms;
    firms.open(registerFolder, Registers::info(Registers::Id::FirmProfile).fileName);
    for (int recNo = 1; recNo <= firms.recordCount(); ++recNo) {
        firms.setRecNo(recNo);
        // The first field of the firm profile is used as the firm's name, with its runs of spaces
        // collapsed.
        const QString name = firms.text(firms.fieldAt(0).name).simplified();
        // Both series get an entry for every firm, even at number 0, so the comparison in of()
        // walks every firm of the live register. The invoice counter is the field named for an
        // empty choice; the proforma counter is the one named for kProforma.
        numbers.insert({recNo, kInvoice},
                       {recNo, name, kInvoice, counterNumber(firms.text(CounterField(QString())))});
        numbers.insert({recNo, kProforma},
                       {recNo, name, kProforma,
                        counterNumber(firms.text(CounterField(DocumentChoices::kProforma)))});
    }
    firms.close();
    return numbers;
}

// Raises each firm's number to the record's last one, and notes the documents it holds.
void addRecorded(QMap<Key, LastNumber>& numbers, const Key& key, qint64 documents, qint64 last) {
    // operator[] creates an entry for a firm and series that has no counter. The documents count
    // is replaced, while the number only rises: a counter of 40 and a record maximum of 42 give
    // 42.
    LastNumber& n = numbers[key];
    n.firm = key.first;
    n.series = key.second;
    n.documents = documents;
    n.number = std::max(n.number, last);
}

QMap<Key, LastNumber> currentNumbers(const QString& registerFolder) {
    // With the registers on a server the local files need not exist, so missing() never reports
    // them.
    const bool onServer = ServerSetting::forRegisterFolder(registerFolder).has_value();
    const auto missing = [&](const QString& file) {
        return !onServer && !QFile::exists(QDir(registerFolder).filePath(file));
    };
    // A new folder (a restore onto another computer) has issued nothing.
    if (missing(Registers::info(Registers::Id::FirmProfile).fileName))
        return {};
    QMap<Key, LastNumber> numbers = firmCounters(registerFolder);
    // A folder whose record was never made has issued nothing; opening it would make one.
    if (missing(DocumentRecord::kFileName))
        return numbers;
    // The grouping gives, per firm and series, the count of documents and the highest
    // number_value.
    DocumentRecord(registerFolder)
        .scan(QStringLiteral("SELECT firm, series, count(*), max(number_value) FROM documents "
                             "GROUP BY firm, series"),
              [&](const ScanRow& row) {
                  addRecorded(numbers, {int(row.integer(0)), row.text(1)}, row.integer(2),
                              row.integer(3));
              });
    return numbers;
}

QString seriesText(const QString& series) {
    return series == kProforma ? QStringLiteral("проформи") : QStringLiteral("фактури");
}

// Zero-pads to ten digits: 42 gives "0000000042".
QString numberText(qint64 n) {
    return QStringLiteral("%1").arg(n, 10, 10, QChar(u'0'));
}

QString firmText(const LastNumber& n) {
    return n.firmName.isEmpty() ? QStringLiteral("фирма %1").arg(n.firm)
                                : QStringLiteral("фирма %1 \"%2\"").arg(n.firm).arg(n.firmName);
}

}  // namespace

RestorePreview RestorePreview::of(const QString& archive, const BackupManifest& manifest,
                                  const QString& staging, const BackupFolders& folders) {
    RestorePreview p;
    p.archive = archive;
    p.manifest = manifest;
    // An archive of a desk whose registers are on a server leaves the server's counters as they
    // are; so does one holding a "server.txt", whose registers are that server's once restored.
    // Its staged registers are never opened: that would connect to the server it names.
    if (manifest.onServer || !manifest.serverNamed.isEmpty())
        return p;
    // The archive's record itself is not opened; its counts come from the manifest on the next
    // line.
    QMap<Key, LastNumber> archived = firmCounters(QDir(staging).filePath(QStringLiteral("DB")));
    for (const BackupManifest::RecordCount& c : manifest.record)
        addRecorded(archived, {c.firm, c.series}, c.documents, c.lastNumber);
    p.archived = archived.values();

    QMap<Key, LastNumber> current;
    try {
        // An AppError from the current set ends the preview with no stepsBack. currentUnread is
        // then set, so issuesNumbersAgain still reports true.
        current = currentNumbers(folders.registers());
    } catch (const AppError& e) {
        p.currentUnread = e.message();
        return p;
    }
    // Only series of the current set are walked, so a series that exists only in the archive is
    // never a step back.
    for (const auto& [key, now] : current.asKeyValueRange()) {
        // A series absent from the archive counts from 0. The current firm's name fills in when
        // the archive's entry has none.
        LastNumber then = archived.value(key, LastNumber{key.first, now.firmName, key.second});
        if (then.firmName.isEmpty())
            then.firmName = now.firmName;
        // Worked case: archived 120 and current 125 makes the text list № 0000000121 to №
        // 0000000125.
        if (now.number > then.number)
            p.stepsBack << StepBack{then, now.number};
    }
    return p;
}

QString RestorePreview::text() const {
    QStringList lines{QStringLiteral("Архивът \"%1\" е проверен: резервно копие на \"%2\" от %3.")
                          .arg(QDir::toNativeSeparators(archive), manifest.firmName,
                               manifest.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")))};
    if (manifest.onServer || !manifest.serverNamed.isEmpty())
        lines << QStringLiteral(
            "Регистрите и издадените документи са на сървъра и не се "
            "променят.");
    // Series with neither a number nor any documents are left out of the text.
    for (const LastNumber& n : archived)
        if (n.number > 0 || n.documents > 0)
            lines << QStringLiteral("  %1, %2: %3 документа, последен № %4")
                         .arg(firmText(n), seriesText(n.series))
                         .arg(n.documents)
                         .arg(numberText(n.number));
    if (!currentUnread.isEmpty())
        lines << QStringLiteral(
                     "Сегашните номера не могат да бъдат прочетени (%1), затова не е "
                     "ясно дали архивът е по-стар от тях: номера, вече издадени след "
                     "него, може да бъдат издадени втори път.")
                     .arg(currentUnread);
    if (!stepsBack.isEmpty()) {
        lines << QStringLiteral(
            "Архивът е по-стар от сегашните данни. След възстановяването тези "
            "номера ще бъдат издадени втори път:");
        for (const StepBack& s : stepsBack)
            lines << QStringLiteral("  %1, %2: № %3 до № %4 (сега последен № %4, в архива %5)")
                         .arg(firmText(s.archived), seriesText(s.archived.series),
                              numberText(s.archived.number + 1), numberText(s.current),
                              numberText(s.archived.number));
    }
    return lines.join(u'\n');
}
