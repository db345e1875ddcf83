#pragma once

#include "tests/walk/site.h"

#include <QString>

#include <map>

namespace repquib::testing::walk {

// The installations as the agency has them before the walk: the central office set up through
// its windows' stores (the own company, three manufacturers, two sales people with their
// passwords for the updates, payment conditions, commissions, a size grid and the catalogue of
// every manufacturer with its stock, the FTP account), and two laptops that took its master data
// with their first update (their main databases empty, their option flags a proxy's). Made once
// for the test program, in a folder of three homes ("A", "B", "C") that every walk copies.
struct WorldTemplate {
    QString folder;
    // The manufacturers' switch strings as set up, alike on every computer.
    std::map<int, QString> switches;
};

// Made on first use, with the FTP account of the server on that port.
const WorldTemplate &worldTemplate(int ftpPort);

// The remote-data password of each sales person (six characters, as the update panel takes).
QString salesPersonPassword(int salesPerson);

// The manufacturers of the agency: 1 (the own company) and 2 to 4.
inline constexpr int kFirstManufacturer = 1;
inline constexpr int kLastManufacturer = 4;

} // namespace repquib::testing::walk
