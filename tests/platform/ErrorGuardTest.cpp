/*
 * Checks that runGuarded and guarded catch an AppError or a std::runtime_error thrown by the
 * wrapped work and show its message in an error dialog. runGuarded returns false when the work
 * threw and true when it finished. Anything the work changed before it threw stays changed. A
 * guarded slot can take the signal's argument or ignore it.
 */
#include "core/platform/AppError.h"
#include "core/platform/ErrorGuard.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QObject>

#include <stdexcept>

namespace {

class Emitter : public QObject {
    Q_OBJECT
signals:
    void fired(int value);
};

TEST(ErrorGuard, ShowsTheMessageAndKeepsWhatWasDone) {
    ScriptedDialogs dialogs;
    // There is one expectError for each of the two runs below that throw; the third run throws
    // nothing.
    dialogs.expectError();
    dialogs.expectError();
    int done = 0;
    EXPECT_FALSE(runGuarded([&] {
        ++done;
        throw AppError("Нещо се обърка");
    }));
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("disk"); }));
    EXPECT_TRUE(runGuarded([&] { ++done; }));
    // The count is 2: the first run incremented before it threw, and the third incremented and
    // finished.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(dialogs.errors(), QStringList({"Нещо се обърка", "disk"}));
}

TEST(ErrorGuard, GuardedSlotsTakeOrIgnoreTheSignalArguments) {
    ScriptedDialogs dialogs;
    dialogs.expectError();
    Emitter emitter;
    int seen = 0;
    int calls = 0;
    QObject::connect(&emitter, &Emitter::fired, &emitter, guarded([&](int v) { seen = v; }));
    QObject::connect(&emitter, &Emitter::fired, &emitter, guarded([&] {
        ++calls;
        throw AppError("отказ");
    }));
    emit emitter.fired(7);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialogs.errors(), QStringList({"отказ"}));
}

}  // namespace

#include "ErrorGuardTest.moc"
