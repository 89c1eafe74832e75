// "server.txt" with any bytes in it: the connection string read as key=value pairs or as a
// postgresql:// address, and the string the program hands to libpq.
//
// Invariants:
// - the file gives a setting or the program's error naming the file; its text read directly
//   gives the same setting or the same refusal;
// - no setting holds a password (libpq's password file or the person gives it), names a key
//   twice, or a hostaddr other than its host;
// - the key=value string handed to libpq reads back as the same options: what libpq is given
//   is what was checked, so no key can turn into another (a password) on the way.
//
// Its first run found a URI query key that is no libpq key ("application_n://x") accepted and
// handed on; the same rule for both forms now refuses it (the input is a seed).

#include "core/platform/AppError.h"
#include "core/registers/ServerSetting.h"
#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace {

QString shown(const ServerSetting& s) {
    QString text;
    for (const auto& [key, value] : s.options())
        text += u'[' + key + QStringLiteral("]=[") + value + QStringLiteral("]\n");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ServerSetting::kFileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            fuzzFail("the fuzz input could not be written", path);
    }
    std::optional<ServerSetting> fromFile;
    try {
        fromFile = ServerSetting::forStartFolder(folder.path());
        FUZZ_REQUIRE(fromFile.has_value(), path);
    } catch (const AppError& e) {
        FUZZ_REQUIRE(e.message().contains(QDir::toNativeSeparators(path)), e.message());
    }
    std::optional<ServerSetting> fromText;
    try {
        fromText = ServerSetting::parse(QString::fromUtf8(bytes), QStringLiteral("the text"));
    } catch (const AppError&) {
    }
    FUZZ_REQUIRE(fromFile.has_value() == fromText.has_value(), QString::fromUtf8(bytes));
    if (!fromText)
        return 0;
    FUZZ_REQUIRE(fromFile->options() == fromText->options(), shown(*fromFile));

    const ServerSetting& setting = *fromText;
    FUZZ_REQUIRE(setting.option(QStringLiteral("password")).isEmpty(), shown(setting));
    // libpq takes the last of a repeated key and connects to hostaddr: the server the person
    // is shown must be the one connected to.
    QStringList keys;
    for (const auto& option : setting.options()) {
        FUZZ_REQUIRE(!keys.contains(option.first), shown(setting));
        keys << option.first;
    }
    const QString host = setting.option(QStringLiteral("host"));
    const QString hostaddr = setting.option(QStringLiteral("hostaddr"));
    FUZZ_REQUIRE(host.isEmpty() || hostaddr.isEmpty() || host == hostaddr, shown(setting));
    // A bare "postgresql://" names no option: libpq is handed an empty string and takes its
    // defaults, as it would from the address.
    if (setting.options().isEmpty())
        return 0;
    const QString handed = setting.connectionString();
    try {
        const ServerSetting again = ServerSetting::parse(handed, QStringLiteral("libpq"));
        FUZZ_REQUIRE(again.options() == setting.options(),
                     handed + u'\n' + shown(setting) + QStringLiteral("--\n") + shown(again));
    } catch (const AppError& e) {
        fuzzFail("the string handed to libpq is refused", handed + u'\n' + e.message());
    }
    return 0;
}
