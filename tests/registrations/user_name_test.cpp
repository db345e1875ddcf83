/*
 * Checks that the current user name belongs to the effective user id, or equals USER when the
 * system has no entry for it.
 */
#include "platform/user_name.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(UserName, IsTheLoginNameOfTheProcess)
{
    const QString name = repquib::currentUserName();
    ASSERT_FALSE(name.isEmpty());
    if (const passwd *entry = getpwnam(name.toLocal8Bit().constData()))
        EXPECT_EQ(entry->pw_uid, geteuid());
    else
        EXPECT_EQ(name, qEnvironmentVariable("USER"));
}
