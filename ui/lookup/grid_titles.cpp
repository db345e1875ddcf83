/*
 * Keeps the caption and colours of each grid title and works out which search column a title
 * stands for. A click or reset first restores the captions from its scheme, then highlights the
 * chosen field and returns its search number, or -1 if none applies. The class changes only its
 * own stored looks. Fields, looks and scheme captions are all matched by column position.
 */
#include "ui/lookup/grid_titles.h"

namespace repquib {

QColor titleFaceColour()
{
    return QColor(240, 240, 240);
}

QColor titleNavy()
{
    return QColor(0, 0, 128);
}

QColor titleRed()
{
    return QColor(255, 0, 0);
}

QColor titleSilver()
{
    return QColor(192, 192, 192);
}

// Positions found in fields are used to index looks, so both must have the same order and looks
// must not be shorter.
GridTitles::GridTitles(QStringList fields, std::vector<TitleLook> looks, TitleRules rules)
    : m_fields(std::move(fields)), m_looks(std::move(looks)), m_rules(std::move(rules))
{
}

int GridTitles::columnOf(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The pointer refers into the scheme's own marks and is valid only as long as that scheme.
const TitleMark *GridTitles::markOf(const TitleScheme &scheme, const QString &field) const
{
    for (const TitleMark &mark : scheme.marks) {
        if (mark.field.compare(field, Qt::CaseInsensitive) == 0)
            return &mark;
    }
    return nullptr;
}

int GridTitles::click(const QString &field)
{
    if (!m_rules.click)
        return -1;
    const TitleScheme &scheme = *m_rules.click;
    // Runs before the field is checked, so a click on a column without a mark still removes the
    // old highlight and then returns -1. The shorter of the two counts limits the loop, leaving
    // columns beyond the captions untouched.
    for (int i = 0; i < scheme.captions.size() && i < count(); ++i)
        m_looks[static_cast<std::size_t>(i)] = {scheme.captions.at(i), titleFaceColour(), titleNavy()};
    const TitleMark *mark = markOf(scheme, field);
    const int column = columnOf(field);
    if (!mark || column < 0)
        return -1;
    TitleLook &look = m_looks[static_cast<std::size_t>(column)];
    look.caption = mark->caption;
    look.font = titleRed();
    return mark->tipo;
}

int GridTitles::reset(const QString &campoT)
{
    // Under this rule a reset looks exactly like a click on campoT, with a red font and no silver
    // background.
    if (m_rules.resetMarksAsClick)
        return click(campoT);
    if (!m_rules.reset)
        return -1;
    const TitleScheme &scheme = *m_rules.reset;
    // Unlike a click, this sets caption and background only and leaves the font colours as they
    // were; the chosen column stands out by its silver background.
    for (int i = 0; i < scheme.captions.size() && i < count(); ++i) {
        TitleLook &look = m_looks[static_cast<std::size_t>(i)];
        look.caption = scheme.captions.at(i);
        look.background = titleFaceColour();
    }
    const TitleMark *mark = markOf(scheme, campoT);
    const int column = columnOf(campoT);
    if (!mark || column < 0)
        return -1;
    TitleLook &look = m_looks[static_cast<std::size_t>(column)];
    look.caption = mark->caption;
    look.background = titleSilver();
    return mark->tipo;
}

void GridTitles::setCaption(int column, const QString &caption)
{
    if (column >= 0 && column < count())
        m_looks[static_cast<std::size_t>(column)].caption = caption;
}

// Does not clear an earlier mark on another column, and ignores a position outside the grid.
void GridTitles::mark(int column, const QString &caption)
{
    if (column < 0 || column >= count())
        return;
    TitleLook &look = m_looks[static_cast<std::size_t>(column)];
    look.caption = caption;
    look.font = titleRed();
}

} // namespace repquib
