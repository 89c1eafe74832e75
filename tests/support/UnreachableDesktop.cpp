/*
 * Fails the test if the recording shell logged anything, listing every call it logged.
 */
#include "support/UnreachableDesktop.h"

#include <gtest/gtest.h>

UnreachableDesktop::~UnreachableDesktop() {
    EXPECT_TRUE(shell_.log.isEmpty())
        << "the installed shell was called: " << shell_.log.join(u'\n').toStdString();
}
