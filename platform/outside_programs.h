#pragma once

// Every program outside this one that the product starts, by the name it is looked up under in PATH.
// The tests run stand-ins in their place, so no test run shows what these need from the system:
// scripts/check-deps.py reads this list and checks that each program comes from a package that
// scripts/install-deps.sh installs. A program the product comes to start belongs here.
namespace repquib::outside_programs {

// Takes a plain-text print job for a queue of the printing system (platform/text_printer.cpp).
inline constexpr char kSpooler[] = "lp";

// Hands a message to the desktop's mail client (platform/mail_program.cpp; the default of the
// setting Mail/MailProgram).
inline constexpr char kMailProgram[] = "xdg-email";

// Opens a file with the program the desktop associates with its type; Qt's QDesktopServices starts
// it (platform/open_file.cpp).
inline constexpr char kDesktopOpener[] = "xdg-open";

} // namespace repquib::outside_programs
