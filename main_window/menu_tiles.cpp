/*
 * Builds the tiles a menu is made of and finds their buttons again. buildMenuTile turns a heading
 * with its captions and window numbers into a frame whose buttons call the function it was given,
 * and menuButton searches a menu by caption.
 */
#include "main_window/menu_tiles.h"

#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace repquib {

QFrame *buildMenuTile(const MenuTile &tile, QWidget *parent, const std::function<void(int)> &open)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Tile"));
    // The rule selects by object name, so it stays off the child widgets. A caller that renames
    // the frame must set a rule for the new name.
    frame->setStyleSheet(QStringLiteral("#Tile { background-color: white; }"));
    auto *layout = new QVBoxLayout(frame);
    auto *heading = new QLabel(tile.heading, frame);
    QFont headingFont = houseFont(QStringLiteral("Segoe UI Light"), 20);
    headingFont.setBold(true);
    headingFont.setUnderline(true);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: silver;"));
    layout->addWidget(heading);
    for (const MenuButton &entry : tile.buttons) {
        auto *button = new QPushButton(entry.caption, frame);
        button->setFlat(true);
        button->setFont(houseFont(QStringLiteral("Segoe UI Light"), 24));
        button->setStyleSheet(QStringLiteral("color: navy; text-align: left;"));
        button->setCursor(Qt::PointingHandCursor);
        // Copied because entry belongs to the caller's tile, while the click comes long after this
        // function has returned. With frame as context, the connection ends when the frame does.
        const int window = entry.window;
        QObject::connect(button, &QPushButton::clicked, frame, [open, window] { open(window); });
        layout->addWidget(button);
    }
    layout->addStretch();
    // Rounded at the size the menu's layout gives it, whenever that is: a shape taken earlier
    // would cut off what the tile shows beyond it.
    keepRounded(frame);
    return frame;
}

// Searches all levels below menu for the exact caption and returns null if there is none. Captions
// may repeat, as "Importação" does in the maintenance menu; the first one found wins.
QPushButton *menuButton(QWidget *menu, const QString &caption)
{
    for (QPushButton *button : menu->findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

} // namespace repquib
