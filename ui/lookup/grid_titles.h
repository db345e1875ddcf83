#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace repquib {

// How one column title looks: its caption, its background and its font colour
// (an invalid colour: the style's own).
struct TitleLook {
    QString caption;
    QColor background;
    QColor font;
};

// A column that a title marks as the search column: its field, the caption it then
// shows and the search column (`Tipo`) it stands for.
struct TitleMark {
    QString field;
    QString caption;
    int tipo = 0;
};

// The captions that titles take, in column order (columns beyond the list are left
// alone), and the marks.
struct TitleScheme {
    QStringList captions;
    std::vector<TitleMark> marks;
};

struct TitleRules {
    // A click on a title chooses the search column (titles navy, the marked one red).
    std::optional<TitleScheme> click;
    // The reset when the search text empties (the marked title silver, fonts kept).
    std::optional<TitleScheme> reset;
    // The reset marks the chosen column the way a click does.
    bool resetMarksAsClick = false;
};

// The house colours of grid titles.
QColor titleFaceColour();   // the button face
QColor titleNavy();
QColor titleRed();
QColor titleSilver();

// The titles of a lookup's grid and the rules by which clicks and resets change them.
class GridTitles {
public:
    GridTitles(QStringList fields, std::vector<TitleLook> looks, TitleRules rules);

    int count() const { return static_cast<int>(m_looks.size()); }
    const TitleLook &look(int column) const { return m_looks.at(static_cast<std::size_t>(column)); }
    const QString &field(int column) const { return m_fields.at(column); }
    const TitleRules &rules() const { return m_rules; }

    // A click on the title of field: every title of the scheme gets its caption on the
    // button face in navy, and a search column its marked caption in red. Returns the
    // chosen `Tipo`, or -1 when field is not a search column (`Tipo` stays).
    int click(const QString &field);
    // The reset by the last clicked field (`CampoT`): -1 when it marks nothing.
    int reset(const QString &campoT);
    // A caption alone; the title keeps its colours.
    void setCaption(int column, const QString &caption);
    // A caption in red, as the activation marks the column searched at first.
    void mark(int column, const QString &caption);

private:
    int columnOf(const QString &field) const;
    const TitleMark *markOf(const TitleScheme &scheme, const QString &field) const;

    QStringList m_fields;
    std::vector<TitleLook> m_looks;
    TitleRules m_rules;
};

} // namespace repquib
