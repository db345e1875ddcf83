#pragma once

#include <QString>

#include <functional>
#include <vector>

class QFrame;
class QPushButton;
class QWidget;

namespace repquib {

// One button of a menu tile: its caption and the number of the window it opens.
struct MenuButton {
    QString caption;
    int window;
};

struct MenuTile {
    QString heading;
    std::vector<MenuButton> buttons;
};

// A white tile with a silver heading and one flat button per entry, its corners rounded at
// whatever size it is laid out; clicking a button calls open with the entry's window number.
QFrame *buildMenuTile(const MenuTile &tile, QWidget *parent, const std::function<void(int)> &open);

// The button of a tile by its caption, for tests and special handling.
QPushButton *menuButton(QWidget *menu, const QString &caption);

} // namespace repquib
