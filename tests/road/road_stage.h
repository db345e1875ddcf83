#pragma once

#include "tests/road/user.h"

#include <QString>

#include <gtest/gtest.h>

class QPushButton;

namespace repquib::testing::road {

// What the road test hands to the program of each stage, besides the installation's own
// environment: set only in a stage's process.
inline constexpr char kStageVariable[] = "REPQUIB_ROAD_STAGE";
// The FTP server both computers send to and receive from: "port".
inline constexpr char kFtpPortVariable[] = "REPQUIB_ROAD_FTP_PORT";
// The workbook of products the laptop imports.
inline constexpr char kWorkbookVariable[] = "REPQUIB_ROAD_WORKBOOK";
// The folder where the user saves the PDF of an order and the reports.
inline constexpr char kPapersVariable[] = "REPQUIB_ROAD_PAPERS";

// One stage of the road: the program started on one installation in a process of its own (as
// one computer runs it), driven by its user. Run by the road test, which starts the process
// with the stage's environment; run otherwise, it is skipped.
class RoadStage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString setting(const char *variable) { return qEnvironmentVariable(variable); }
    // A button of the main window's function panel; F11 (in the client list) shows the other
    // half of the panel when it is not in the half shown.
    QPushButton *function(const char *name);

    User user;
};

} // namespace repquib::testing::road
