/*
 * Merges a report layout with the style file it names and returns the result as compact JSON.
 * styledLayout reads both files through readObject, joins the fonts, then sends the page objects
 * and the objects of each band through withColours. A layout that names no style is returned with
 * its content as read, so colour names in it are not looked up.
 */
#include "reports/layout_style.h"

#include "platform/report/report_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace repquib {

namespace {

// A file with valid JSON but no object at its top is refused too, since the caller looks up keys
// in the result.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw report::ReportError(QStringLiteral("Layout %1 não encontrado").arg(path));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw report::ReportError(QStringLiteral("Layout %1 ilegível: %2").arg(path, error.errorString()));
    return document.object();
}

// "@name" in a colour property becomes the style's colour of that name.
QJsonValue colour(const QJsonValue &value, const QJsonObject &colours, const QString &style)
{
    // A value that is not a string gives an empty text here and so passes through unchanged.
    const QString text = value.toString();
    if (!text.startsWith(QLatin1Char('@')))
        return value;
    // "@rule" is looked up as "rule". A missing name gives an undefined value, which fails the
    // string test. The colour found is not looked up again, even if it begins with "@".
    const QJsonValue named = colours.value(text.mid(1));
    if (!named.isString())
        throw report::ReportError(QStringLiteral("Cor %1 não definida em %2").arg(text, style));
    return named;
}

QJsonArray withColours(const QJsonArray &objects, const QJsonObject &colours, const QString &style)
{
    QJsonArray out;
    for (const QJsonValue &value : objects) {
        // This is a copy, so the changed object has to be appended to a new array; changing it
        // alone would leave the layout as it was.
        QJsonObject object = value.toObject();
        for (const char *key : {"color", "fill"}) {
            const QLatin1String name(key);
            // Only keys already present are replaced, so an object without a fill does not gain
            // one.
            if (object.contains(name))
                object.insert(name, colour(object.value(name), colours, style));
        }
        out.append(object);
    }
    return out;
}

} // namespace

QByteArray styledLayout(const QString &folder, const QString &layout)
{
    const QString path = folder + layout;
    QJsonObject root = readObject(path);
    const QString styleName = root.value(QLatin1String("style")).toString();
    if (styleName.isEmpty())
        return QJsonDocument(root).toJson(QJsonDocument::Compact);

    const QJsonObject style = readObject(folder + styleName);
    root.remove(QLatin1String("style"));
    if (!root.contains(QLatin1String("defaultFont")) && style.contains(QLatin1String("defaultFont")))
        root.insert(QLatin1String("defaultFont"), style.value(QLatin1String("defaultFont")));
    // The style's fonts come first and the layout's are laid over them: a style with A and B and a
    // layout with B and C give A, the layout's B, and C.
    QJsonObject fonts = style.value(QLatin1String("fonts")).toObject();
    const QJsonObject own = root.value(QLatin1String("fonts")).toObject();
    for (auto it = own.begin(); it != own.end(); ++it)
        fonts.insert(it.key(), it.value());
    root.insert(QLatin1String("fonts"), fonts);

    const QJsonObject colours = style.value(QLatin1String("colors")).toObject();
    // A layout without page objects or bands gets empty arrays here, because a missing value
    // converts to an empty array.
    root.insert(QLatin1String("pageObjects"), withColours(root.value(QLatin1String("pageObjects")).toArray(), colours, styleName));
    QJsonArray bands;
    for (const QJsonValue &value : root.value(QLatin1String("bands")).toArray()) {
        QJsonObject band = value.toObject();
        band.insert(QLatin1String("objects"), withColours(band.value(QLatin1String("objects")).toArray(), colours, styleName));
        bands.append(band);
    }
    root.insert(QLatin1String("bands"), bands);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace repquib
