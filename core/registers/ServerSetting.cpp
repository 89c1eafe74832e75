#include "core/registers/ServerSetting.h"

#include "core/platform/AppError.h"
#include "core/platform/BoundedRead.h"
#include "core/platform/ReplaceFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

// server.txt lies in the start folder; the moved mark lies in its DB folder.
const QString ServerSetting::kFileName = QStringLiteral("server.txt");
const QString ServerSetting::kMovedFileName = QStringLiteral("moved-to-server.txt");

namespace {

// Every reading error names the source and shows an example of a connection string.
AppError malformed(const QString& source, const QString& why) {
    return AppError(QStringLiteral("Настройката на сървъра в \"%1\" не може да бъде прочетена: "
                                   "%2. Файлът съдържа низ за връзка с PostgreSQL, например "
                                   "host=server dbname=quillmar user=office.")
                        .arg(source, why));
}

// Only ASCII letters, digits and underscore; QChar::isLetter would also let in letters of other
// scripts.
bool isKeyChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// Spaces may stand around '='; a quoted value may hold spaces and a backslash takes the next sign
// as it is; an unquoted value runs to the next space. "host = a  dbname='my db'" gives (host, a)
// and (dbname, my db).
QList<QPair<QString, QString>> parsePairs(const QString& text, const QString& source) {
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpace = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    for (skipSpace(); i < n; skipSpace()) {
        const qsizetype keyStart = i;
        while (i < n && isKeyChar(text[i]))
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        skipSpace();
        // The message shows at most 20 signs from where the key began.
        if (key.isEmpty() || i >= n || text[i] != u'=')
            throw malformed(
                source,
                QStringLiteral("очаква се име=стойност при \"%1\"").arg(text.mid(keyStart, 20)));
        ++i;
        skipSpace();
        QString value;
        if (i < n && text[i] == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                // A backslash as the very last sign is kept as an ordinary sign; inside quotes it
                // then leaves the quote unclosed.
                if (text[i] == u'\\' && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == u'\'') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed)
                throw malformed(source, QStringLiteral("незатворени кавички след %1=").arg(key));
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == u'\\' && i + 1 < n)
                    ++i;
                value += text[i++];
            }
        }
        pairs.append({key, value});
    }
    return pairs;
}

// Percent-decodes the UTF-8 bytes of a part, so "%20" becomes a space.
QString decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// postgresql://[user[:password]@][host][:port][/dbname][?key=value&...]
QList<QPair<QString, QString>> parseUri(const QString& text, const QString& source) {
    // Called only after the prefix was checked, so "://" is found and the 3 skips it.
    QString rest = text.mid(text.indexOf(QLatin1String("://")) + 3);
    QList<QPair<QString, QString>> pairs;
    QString query;
    // The query is cut off first, so a '/' or '@' within it does not move the other cuts.
    if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        // An empty path after the slash gives no dbname.
        const QString database = decoded(rest.mid(slash + 1));
        if (!database.isEmpty())
            pairs.append({QStringLiteral("dbname"), database});
    }
    // The last '@' ends the user part, so an '@' left unencoded in the password stays in it.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(u':');
        if (colon >= 0)
            pairs.append({QStringLiteral("password"), decoded(userInfo.mid(colon + 1))});
        const QString user = decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
        if (!user.isEmpty())
            pairs.append({QStringLiteral("user"), user});
    }
    // A list of several hosts is refused.
    if (authority.contains(u','))
        throw malformed(source, QStringLiteral("повече от един сървър в адреса"));
    QString host = authority;
    // The ']' test keeps the colons inside "[::1]" from being taken for a port: "[::1]:5433"
    // splits at the last colon, whose tail ":5433" has no ']'.
    const qsizetype portColon = authority.lastIndexOf(u':');
    if (portColon >= 0 && !authority.mid(portColon).contains(u']')) {
        host = authority.left(portColon);
        pairs.append({QStringLiteral("port"), authority.mid(portColon + 1)});
    }
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (!host.isEmpty())
        pairs.append({QStringLiteral("host"), decoded(host)});
    for (const QString& item : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        // An item with no '=' or with an empty name is refused.
        if (eq <= 0)
            throw malformed(source, QStringLiteral("непълен параметър \"%1\"").arg(item));
        pairs.append({decoded(item.left(eq)), decoded(item.mid(eq + 1))});
    }
    return pairs;
}

// A backslash is put before each backslash and quote, the form parsePairs reads back: o'b becomes
// 'o\'b'.
QString quotedValue(QString value) {
    value.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + value + u'\'';
}

// The refusal to work on registers that were moved to a server.
AppError movedAway(const QString& startFolder, const QString& markPath) {
    QFile mark(markPath);
    QStringList lines;
    // A mark that cannot be read leaves both lines empty, so the message shows no server and no
    // time.
    if (mark.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(mark.readAll()).split(u'\n');
    const QString connection = lines.value(0).trimmed();
    QString server = connection;
    try {
        // The server's name when the first line parses, the line as it stands when it does not.
        server = ServerSetting::parse(connection, markPath).name();
    } catch (const AppError&) {
        // The mark is read for the message only; a damaged one still refuses.
    }
    // The second line's ISO time; when it is not valid, no time is shown.
    const QDateTime when = QDateTime::fromString(lines.value(1).trimmed(), Qt::ISODate);
    return AppError(
        QStringLiteral(
            "Регистрите и издадените документи в \"%1\" са преместени на сървъра %2%3. "
            "Програмата не работи с тези файлове: номерата, издадени на сървъра след "
            "преместването, биха били издадени втори път. За да работите на сървъра, "
            "запишете низа за връзка \"%4\" във файла \"%5\". За да върнете фирмата на "
            "файлове, прехвърлете я от сървъра в празна начална папка с quillmar-export "
            "copy-from-server. Само ако данните на сървъра са загубени, изтрийте файла \"%6\": "
            "тогава програмата работи отново с тези файлове, такива, каквито бяха при "
            "преместването.")
            .arg(QDir::toNativeSeparators(QDir(startFolder).filePath(QStringLiteral("DB"))), server,
                 when.isValid() ? when.toString(QStringLiteral(" на dd.MM.yyyy в HH:mm"))
                                : QString(),
                 connection,
                 QDir::toNativeSeparators(QDir(startFolder).filePath(ServerSetting::kFileName)),
                 QDir::toNativeSeparators(markPath)));
}

}  // namespace

std::optional<ServerSetting> ServerSetting::forStartFolder(const QString& startFolder) {
    const QString path = QDir(startFolder).filePath(kFileName);
    if (!QFileInfo::exists(path)) {
        const QString mark = QDir(startFolder).filePath(QStringLiteral("DB/") + kMovedFileName);
        if (QFileInfo::exists(mark))
            throw movedAway(startFolder, mark);
        return std::nullopt;
    }
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    openRegularFile(file, shown);
    return parse(QString::fromUtf8(readSmallFile(file, shown)), shown);
}

std::optional<ServerSetting> ServerSetting::forRegisterFolder(const QString& registerFolder) {
    // The register folder's parent is the start folder; cleanPath drops a trailing slash first, so
    // "C:/x/DB/" gives "C:/x".
    return forStartFolder(QFileInfo(QDir::cleanPath(registerFolder)).path());
}

void ServerSetting::markMoved(const QString& startFolder, const QString& connectionString) {
    // The first line holds the trimmed connection string and the second the local time in ISO
    // form, the two lines movedAway reads back.
    replaceFile(QDir(startFolder).filePath(QStringLiteral("DB/") + kMovedFileName),
                (connectionString.trimmed() + u'\n' +
                 QDateTime::currentDateTime().toString(Qt::ISODate) + u'\n')
                    .toUtf8());
}

ServerSetting ServerSetting::parse(const QString& text, const QString& source) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw malformed(source, QStringLiteral("файлът е празен"));
    ServerSetting setting;
    // Both address prefixes are read as a URI; anything else as key=value pairs.
    setting.options_ = trimmed.startsWith(QLatin1String("postgresql://")) ||
                               trimmed.startsWith(QLatin1String("postgres://"))
                           ? parseUri(trimmed, source)
                           : parsePairs(trimmed, source);
    QStringList seen;
    for (const auto& [key, value] : setting.options_) {
        // libpq takes the last of a repeated key, while the person is asked for a password
        // for the first: a repeated key could send it to a server nobody named.
        if (seen.contains(key))
            throw malformed(source,
                            QStringLiteral("параметърът %1 е даден повече от веднъж").arg(key));
        seen << key;
        // One rule for the keys of both forms: libpq reads "password " as "password", so a key
        // that a URI's query decodes to spaces or other signs must not slip past the checks.
        if (key.isEmpty() || !std::all_of(key.cbegin(), key.cend(), isKeyChar))
            throw malformed(source, QStringLiteral("неправилно име на параметър \"%1\"").arg(key));
        if (key == u"password")
            throw malformed(source,
                            QStringLiteral("паролата не се пази във файловете на програмата; "
                                           "запишете я във файла за пароли на PostgreSQL "
                                           "(.pgpass) или я въведете, когато програмата я поиска"));
        // The driver hands the options to libpq with every ';' made a space.
        if (value.contains(u';'))
            throw malformed(source, QStringLiteral("стойността на %1 съдържа \";\"").arg(key));
    }
    // libpq connects to hostaddr and uses host only for the password file and the
    // certificate: the two must name one server, the one the person is shown.
    const QString host = setting.option(QStringLiteral("host"));
    const QString hostaddr = setting.option(QStringLiteral("hostaddr"));
    // When both are given they must be the same text.
    if (!host.isEmpty() && !hostaddr.isEmpty() && host != hostaddr)
        throw malformed(source,
                        QStringLiteral("hostaddr=%1 не е сървърът host=%2").arg(hostaddr, host));
    return setting;
}

// The first match; parse refuses repeated keys, so there is only one. An absent key and an empty
// value both give an empty string.
QString ServerSetting::option(const QString& key) const {
    for (const auto& [k, value] : options_)
        if (k == key)
            return value;
    return {};
}

// The host falls back to hostaddr, then to localhost, and the database to the user: "host=srv
// port=5433 user=office" gives "srv:5433/office".
QString ServerSetting::name() const {
    QString host = option(QStringLiteral("host"));
    if (host.isEmpty())
        host = option(QStringLiteral("hostaddr"));
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    const QString port = option(QStringLiteral("port"));
    QString database = option(QStringLiteral("dbname"));
    if (database.isEmpty())
        database = option(QStringLiteral("user"));
    return host + (port.isEmpty() ? QString() : u':' + port) + u'/' + database;
}

// Every value is quoted, so values with spaces come through whole; the keys keep the order they
// were read in.
QString ServerSetting::connectionString() const {
    QStringList parts;
    for (const auto& [key, value] : options_)
        parts << key + u'=' + quotedValue(value);
    return parts.join(u' ');
}
