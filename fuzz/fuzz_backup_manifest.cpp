// A backup's "manifest.json" with any bytes in it.
//
// Invariants:
// - it reads as a manifest or is refused with the program's error;
// - a manifest read names its program version in numbers and dots, so no version passes for an
//   older one by not being read ("v9.0");
// - what is read writes out and reads back as the same manifest.

#include "core/exports/BackupManifest.h"
#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    BackupManifest m;
    try {
        m = BackupManifest::fromJson(json);
    } catch (const AppError&) {
        return 0;
    }
    static const QRegularExpression plain(QStringLiteral("\\A[0-9]+(\\.[0-9]+)*\\z"));
    FUZZ_REQUIRE(plain.match(m.programVersion).hasMatch(), m.programVersion);
    FUZZ_REQUIRE(!m.isLaterThan(m.programVersion) || m.format > BackupManifest::kFormat,
                 m.programVersion);
    BackupManifest again;
    try {
        again = BackupManifest::fromJson(m.toJson());
    } catch (const AppError& e) {
        fuzzFail("a manifest read does not read back", e.message());
    }
    FUZZ_REQUIRE(again.programVersion == m.programVersion && again.firmName == m.firmName &&
                     again.format == m.format && again.onServer == m.onServer &&
                     again.record == m.record && again.members.size() == m.members.size(),
                 QString::fromUtf8(m.toJson()));
    for (qsizetype i = 0; i < m.members.size(); ++i)
        FUZZ_REQUIRE(again.members[i].name == m.members[i].name &&
                         again.members[i].sha256 == m.members[i].sha256 &&
                         again.members[i].size == m.members[i].size,
                     m.members[i].name);
    return 0;
}
