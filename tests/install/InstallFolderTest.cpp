#include "core/platform/InstallFolder.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

#ifndef Q_OS_WIN
// The medium's setup script finds the folder by the same rule; MediumTest holds it to that.
TEST(InstallFolder, IsQuillmar2007UnderTheXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString fallback = QDir::homePath() + "/.local/share/Quillmar2007";
    const struct {
        const char* dataHome;  // nullptr: unset
        QString folder;
    } cases[] = {
        {"/srv/data", "/srv/data/Quillmar2007"},
        {"/srv/data/", "/srv/data/Quillmar2007"},
        {nullptr, fallback},
        {"", fallback},
        {"relative/data", fallback},  // the XDG rule: relative values are ignored
    };
    for (const auto& c : cases) {
        if (c.dataHome)
            qputenv("XDG_DATA_HOME", c.dataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(installFolder(), c.folder) << (c.dataHome ? c.dataHome : "(unset)");
    }
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
#endif

}  // namespace
