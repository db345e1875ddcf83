#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace repquib::testing {

// Drives a window through its widgets as a user does: finds them by object name, lets the
// window settle between steps, types and confirms with Enter. Window tests derive from it.
struct WindowDriver {
    template <class T>
    static T *find(QWidget &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLineEdit *edit(QWidget &parent, const char *name) { return find<QLineEdit>(parent, name); }
    static QString text(QWidget &parent, const char *name) { return edit(parent, name)->text(); }
    static QString label(QWidget &parent, const char *name) { return find<QLabel>(parent, name)->text(); }
    static void click(QWidget &parent, const char *name) { find<QAbstractButton>(parent, name)->click(); }

    // Runs the queued events and brings the window back to the front.
    static void settle(QWidget &window)
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        if (!window.isActiveWindow())
            window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }
    // Types into the field, replacing its text, and confirms with Enter.
    static void typeAndEnter(QWidget &window, const char *name, const QString &typed)
    {
        QLineEdit *field = edit(window, name);
        field->setFocus(Qt::TabFocusReason);
        settle(window);
        field->selectAll();
        QTest::keyClicks(field, typed);
        settle(window);
        QTest::keyClick(field, Qt::Key_Return);
        settle(window);
    }
};

} // namespace repquib::testing
