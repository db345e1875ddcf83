/*
 * Reads a JSON layout into a ReportDefinition whose templates, expressions and links are already
 * bound to the loader's data sets. Those sets must therefore be known before loading and must
 * outlive the definition, which points to them. Loading goes from the file to the page and fonts,
 * then to the page objects and bands, which need the fonts. References between bands and between
 * objects are checked last, once all of them are read, so the order in the file does not matter. A
 * ReportError gathers the names of the object or band and of the layout on its way up.
 */
#include "platform/report/report_loader.h"

#include "platform/report/report_data.h"
#include "platform/report/report_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <functional>

namespace repquib::report {

namespace {

// The property names an object may carry; object() refuses any other, so a misspelt key is
// reported instead of being ignored. A new property must be added here as well as read there.
// "note" is accepted without being read.
const QSet<QString> &objectKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("y"),
        QStringLiteral("w"), QStringLiteral("h"), QStringLiteral("text"), QStringLiteral("expr"),
        QStringLiteral("sum"), QStringLiteral("format"), QStringLiteral("font"), QStringLiteral("align"),
        QStringLiteral("valign"), QStringLiteral("wrap"), QStringLiteral("grow"), QStringLiteral("stretch"),
        QStringLiteral("visible"), QStringLiteral("fill"), QStringLiteral("color"), QStringLiteral("frame"),
        QStringLiteral("field"), QStringLiteral("width"), QStringLiteral("anchor"), QStringLiteral("note"),
        QStringLiteral("overflow")};
    return keys;
}

// Family and size come from the font passed in when the JSON lacks them, but the three styles do
// not: over a bold 10 point default, {"size": 8} gives the same family at 8 points, not bold.
ReportFont fontFrom(const QJsonObject &json, ReportFont font)
{
    if (json.contains(QLatin1String("family")))
        font.family = json.value(QLatin1String("family")).toString();
    if (json.contains(QLatin1String("size")))
        font.size = json.value(QLatin1String("size")).toDouble();
    font.bold = json.value(QLatin1String("bold")).toBool(false);
    font.italic = json.value(QLatin1String("italic")).toBool(false);
    font.underline = json.value(QLatin1String("underline")).toBool(false);
    return font;
}

ObjectKind kindOf(const QString &type)
{
    // An object without a "type" arrives here as an empty string and is a text.
    if (type.isEmpty() || type == QLatin1String("text"))
        return ObjectKind::Text;
    if (type == QLatin1String("picture"))
        return ObjectKind::Picture;
    if (type == QLatin1String("line"))
        return ObjectKind::Line;
    if (type == QLatin1String("box"))
        return ObjectKind::Box;
    throw ReportError(QStringLiteral("Tipo de objeto desconhecido: %1").arg(type));
}

// Unlike an object's type, the kind has no default: a band without one is refused.
BandKind bandKindOf(const QString &kind)
{
    if (kind == QLatin1String("title"))
        return BandKind::Title;
    if (kind == QLatin1String("pageHeader"))
        return BandKind::PageHeader;
    if (kind == QLatin1String("groupHeader"))
        return BandKind::GroupHeader;
    if (kind == QLatin1String("masterData"))
        return BandKind::MasterData;
    if (kind == QLatin1String("detailData"))
        return BandKind::DetailData;
    if (kind == QLatin1String("groupFooter"))
        return BandKind::GroupFooter;
    if (kind == QLatin1String("summary"))
        return BandKind::Summary;
    if (kind == QLatin1String("pageFooter"))
        return BandKind::PageFooter;
    throw ReportError(QStringLiteral("Tipo de banda desconhecido: %1").arg(kind));
}

// Takes a list such as "top, bottom"; blanks around a side and empty entries are ignored. An empty
// text gives no edges at all.
Qt::Edges edgesOf(const QString &sides)
{
    Qt::Edges edges;
    for (const QString &side : sides.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString s = side.trimmed();
        if (s == QLatin1String("top"))
            edges |= Qt::TopEdge;
        else if (s == QLatin1String("bottom"))
            edges |= Qt::BottomEdge;
        else if (s == QLatin1String("left"))
            edges |= Qt::LeftEdge;
        else if (s == QLatin1String("right"))
            edges |= Qt::RightEdge;
        else if (s == QLatin1String("all"))
            edges = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
        else
            throw ReportError(QStringLiteral("Lado de moldura desconhecido: %1").arg(s));
    }
    return edges;
}

// A missing or non-string value reads as an empty name, which is no valid colour, so callers test
// that the key is present before calling.
QColor colourOf(const QJsonValue &value)
{
    const QColor colour(value.toString());
    if (!colour.isValid())
        throw ReportError(QStringLiteral("Cor inválida: %1").arg(value.toString()));
    return colour;
}

// Groups and the detail band need the item band; a group footer names a group header of
// the layout, and a detail band prints under a band of one column.
void checkBands(const ReportDefinition &d)
{
    const ReportBand *master = d.band(BandKind::MasterData);
    const bool needsMaster = !d.bandsOf(BandKind::GroupHeader).empty() || d.band(BandKind::DetailData);
    if (needsMaster && !master)
        throw ReportError(QStringLiteral("grupos e detalhes precisam da banda de dados"));
    if (d.bandsOf(BandKind::DetailData).size() > 1)
        throw ReportError(QStringLiteral("só uma banda de detalhe"));
    // master cannot be null here: a detail band makes needsMaster true, and the check above has
    // then thrown if there is no item band.
    if (d.band(BandKind::DetailData) && master->columns > 1)
        throw ReportError(QStringLiteral("banda de detalhe sob banda em colunas"));
    std::vector<QString> headers;
    for (const ReportBand *header : d.bandsOf(BandKind::GroupHeader))
        headers.push_back(header->name);
    for (const ReportBand *footer : d.bandsOf(BandKind::GroupFooter)) {
        // The count must be exactly one: with none the footer closes nothing, and with two headers
        // of the same name it would be unclear which group it belongs to.
        if (std::count(headers.begin(), headers.end(), footer->group) != 1)
            throw ReportError(QStringLiteral("Banda %1: grupo %2 não existe").arg(footer->name, footer->group));
    }
}

// Every object an expression or sum names is a text object of the layout, and no value
// comes round to itself.
void checkNamedObjects(const ReportDefinition &d)
{
    // Page objects and band objects go into one list because an expression may name an object in
    // another band. The pointers hold because the definition is not changed during the check.
    std::vector<const ReportObject *> all;
    for (const ReportObject &o : d.pageObjects)
        all.push_back(&o);
    for (const ReportBand &band : d.bands) {
        for (const ReportObject &o : band.objects)
            all.push_back(&o);
    }
    // Both expr and sum count as dependencies, so a loop that runs through one of each is found
    // too.
    const auto named = [](const ReportObject &o) { return o.expression().objectNames() + o.sum().objectNames(); };
    // Depth-first along the names; `path` holds the objects whose value is being worked out.
    std::vector<const ReportObject *> path;
    // Objects whose names have been followed to the end without trouble. An object named by many
    // others is walked only once.
    QSet<const ReportObject *> done;
    const std::function<void(const ReportObject &)> visit = [&](const ReportObject &o) {
        if (done.contains(&o))
            return;
        // Meeting an object that is still on the path means its value needs itself. With A = B + 1
        // and B = A, the walk goes A, B and back to A, and throws naming A.
        if (std::find(path.begin(), path.end(), &o) != path.end())
            throw ReportError(QStringLiteral("Objeto \"%1\": o valor depende de si mesmo").arg(o.name));
        path.push_back(&o);
        for (const QString &name : named(o)) {
            const ReportObject *target = d.findObject(name);
            if (!target || target->kind != ObjectKind::Text)
                throw ReportError(QStringLiteral("Objeto \"%1\": objeto de texto %2 não existe").arg(o.name, name));
            visit(*target);
        }
        // Only a finished object leaves the path and joins done; two objects that name the same
        // third one are therefore not taken for a loop.
        path.pop_back();
        done.insert(&o);
    };
    for (const ReportObject *o : all)
        visit(*o);
}

} // namespace

// Builds one object, with a default for most absent properties. Everything that can throw sits
// inside the try, so that the message tells which object is at fault.
ReportObject ReportLoader::object(const QJsonObject &json, const QJsonObject &fonts, const ReportFont &defaultFont) const
{
    ReportObject o;
    o.name = json.value(QLatin1String("name")).toString();
    try {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!objectKeys().contains(it.key()))
                throw ReportError(QStringLiteral("Propriedade desconhecida: %1").arg(it.key()));
        }
        o.kind = kindOf(json.value(QLatin1String("type")).toString());
        o.rect = QRectF(json.value(QLatin1String("x")).toDouble(), json.value(QLatin1String("y")).toDouble(),
                        json.value(QLatin1String("w")).toDouble(), json.value(QLatin1String("h")).toDouble());
        o.font = defaultFont;
        const QJsonValue font = json.value(QLatin1String("font"));
        // "font" is either the name of an entry in the layout's fonts or an object written in
        // place. Both are laid over the default font, and without either the default is used as it
        // is.
        if (font.isString()) {
            if (!fonts.contains(font.toString()))
                throw ReportError(QStringLiteral("Fonte %1 não definida").arg(font.toString()));
            o.font = fontFrom(fonts.value(font.toString()).toObject(), defaultFont);
        } else if (font.isObject()) {
            o.font = fontFrom(font.toObject(), defaultFont);
        }
        const QString align = json.value(QLatin1String("align")).toString(QStringLiteral("left"));
        const QString valign = json.value(QLatin1String("valign")).toString(QStringLiteral("top"));
        // Alignments are not validated: any other "align" counts as left and any other "valign" as
        // top.
        Qt::Alignment a = align == QLatin1String("right") ? Qt::AlignRight
            : align == QLatin1String("center")            ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        a |= valign == QLatin1String("bottom") ? Qt::AlignBottom
            : valign == QLatin1String("center") ? Qt::AlignVCenter
                                                : Qt::AlignTop;
        o.alignment = a;
        o.wordWrap = json.value(QLatin1String("wrap")).toBool(true);
        o.canGrow = json.value(QLatin1String("grow")).toBool(false);
        const QString overflow = json.value(QLatin1String("overflow")).toString(QStringLiteral("ellipsis"));
        // Checked before the comparison below, which would otherwise take a misspelt "cut" for
        // "ellipsis".
        if (overflow != QLatin1String("ellipsis") && overflow != QLatin1String("cut"))
            throw ReportError(QStringLiteral("Excesso de texto desconhecido: %1").arg(overflow));
        o.cutOverflow = overflow == QLatin1String("cut");
        o.visible = json.value(QLatin1String("visible")).toBool(true);
        if (json.contains(QLatin1String("fill")))
            o.fill = colourOf(json.value(QLatin1String("fill")));
        if (json.contains(QLatin1String("color")))
            o.color = colourOf(json.value(QLatin1String("color")));
        const QJsonObject frame = json.value(QLatin1String("frame")).toObject();
        // A missing or empty frame leaves the object's defaults alone. A frame with any property
        // gets all four sides and width 1 unless it says otherwise: {"width": 2} draws all sides
        // at 2.
        if (!frame.isEmpty()) {
            o.frameSides = edgesOf(frame.value(QLatin1String("sides")).toString(QStringLiteral("all")));
            o.frameWidth = frame.value(QLatin1String("width")).toDouble(1);
        }
        o.anchorBottom = json.value(QLatin1String("anchor")).toString() == QLatin1String("bottom");
        o.lineWidth = json.value(QLatin1String("width")).toDouble(1);
        o.m_displayFormat = json.value(QLatin1String("format")).toString();
        // "stretch" has two meanings: a picture is stretched itself, while any other object
        // stretches to its band. A picture must also name a field, since parseFieldRef throws on
        // the empty text of a missing one.
        if (o.kind == ObjectKind::Picture) {
            o.pictureStretch = json.value(QLatin1String("stretch")).toBool(false);
            o.m_picture = parseFieldRef(json.value(QLatin1String("field")).toString(), m_sets);
        } else {
            o.stretchToBand = json.value(QLatin1String("stretch")).toBool(false);
        }
        o.m_text = json.value(QLatin1String("text")).toString();
        // Absent keys read as empty strings, which parse to no segments and to empty expressions,
        // so no test for their presence is needed.
        o.m_segments = parseTemplate(o.m_text, m_sets);
        o.m_expression = Expression::parse(json.value(QLatin1String("expr")).toString(), m_sets);
        o.m_sum = Expression::parse(json.value(QLatin1String("sum")).toString(), m_sets);
    } catch (const ReportError &error) {
        // An object without a name is identified by its text.
        const QString which = o.name.isEmpty() ? json.value(QLatin1String("text")).toString() : o.name;
        throw ReportError(QStringLiteral("Objeto \"%1\": %2").arg(which, error.message()));
    }
    return o;
}

// Reads the properties that belong to the band's kind and then its objects. An unknown kind throws
// before the try, so that message lacks the band's name.
ReportBand ReportLoader::band(const QJsonObject &json, const QJsonObject &fonts, const ReportFont &defaultFont) const
{
    ReportBand b;
    b.kind = bandKindOf(json.value(QLatin1String("kind")).toString());
    b.name = json.value(QLatin1String("name")).toString();
    b.height = json.value(QLatin1String("height")).toDouble();
    try {
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData) {
            const QString setName = json.value(QLatin1String("dataSet")).toString();
            b.dataSet = m_sets.find(setName);
            if (!b.dataSet)
                throw ReportError(QStringLiteral("conjunto de dados %1 não existe").arg(setName));
        }
        if (b.kind == BandKind::MasterData) {
            const QJsonObject columns = json.value(QLatin1String("columns")).toObject();
            // A missing count, or one below 1, becomes a single column, so the number of columns
            // is at least 1 for the code that lays them out.
            b.columns = std::max(1, columns.value(QLatin1String("count")).toInt(1));
            b.columnWidth = columns.value(QLatin1String("width")).toDouble(0);
            b.columnGap = columns.value(QLatin1String("gap")).toDouble(0);
        }
        if (b.kind == BandKind::GroupHeader) {
            b.condition = parseTemplate(json.value(QLatin1String("condition")).toString(), m_sets);
            // parseTemplate gives no segments for an empty text, so this catches a missing
            // condition as well as an empty one.
            if (b.condition.empty())
                throw ReportError(QStringLiteral("grupo sem condição"));
        }
        // Only the name is kept; the header may come later in the file, so checkBands matches it
        // once all bands are read.
        if (b.kind == BandKind::GroupFooter)
            b.group = json.value(QLatin1String("group")).toString();
        if (b.kind == BandKind::DetailData) {
            // "link": {"detail": "Lotes.CodPro", "master": "Produtos.Codigo"}
            const QJsonObject link = json.value(QLatin1String("link")).toObject();
            b.detailField = parseFieldRef(link.value(QLatin1String("detail")).toString(), m_sets);
            b.masterField = parseFieldRef(link.value(QLatin1String("master")).toString(), m_sets);
            // The link selects rows of the band's own data set, so its detail side must be a field
            // of that set: a band over Lotes with "Produtos.Codigo" as its detail field is
            // refused.
            if (b.detailField.dataSet != b.dataSet)
                throw ReportError(QStringLiteral("a ligação deve ser um campo de %1").arg(b.dataSet->name()));
        }
    } catch (const ReportError &error) {
        throw ReportError(QStringLiteral("Banda %1: %2").arg(b.name, error.message()));
    }
    // Stands outside the try above, so an object's error carries the names of the object and the
    // layout but not that of the band.
    for (const QJsonValue &o : json.value(QLatin1String("objects")).toArray())
        b.objects.push_back(object(o.toObject(), fonts, defaultFont));
    return b;
}

ReportDefinition ReportLoader::load(const QByteArray &json, const QString &sourceName) const
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON whose top level is an array is refused as well.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw ReportError(QStringLiteral("Layout %1 ilegível: %2").arg(sourceName, parseError.errorString()));
    const QJsonObject root = document.object();

    ReportDefinition d;
    // Set before the try, because the error message below uses it; a layout without a name goes by
    // its source.
    d.name = root.value(QLatin1String("name")).toString(sourceName);
    try {
        const QJsonObject page = root.value(QLatin1String("page")).toObject();
        d.pageWidth = page.value(QLatin1String("width")).toDouble(210);
        d.pageHeight = page.value(QLatin1String("height")).toDouble(297);
        // One value serves all four sides.
        const double margin = page.value(QLatin1String("margins")).toDouble(10);
        d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = margin;

        const QJsonObject fonts = root.value(QLatin1String("fonts")).toObject();
        // The base for every other font of the layout, and itself laid over the defaults of
        // ReportFont.
        const ReportFont defaultFont = fontFrom(root.value(QLatin1String("defaultFont")).toObject(), ReportFont());
        for (const QJsonValue &o : root.value(QLatin1String("pageObjects")).toArray())
            d.pageObjects.push_back(object(o.toObject(), fonts, defaultFont));
        for (const QJsonValue &b : root.value(QLatin1String("bands")).toArray())
            d.bands.push_back(band(b.toObject(), fonts, defaultFont));
        // Both checks need the complete definition, since footers and expressions may refer to
        // something read after them.
        checkBands(d);
        checkNamedObjects(d);
    } catch (const ReportError &error) {
        throw ReportError(QStringLiteral("Layout %1: %2").arg(d.name, error.message()));
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        static const QSet<QString> known{QStringLiteral("name"), QStringLiteral("page"), QStringLiteral("fonts"),
                                         QStringLiteral("defaultFont"), QStringLiteral("pageObjects"),
                                         QStringLiteral("bands")};
        // Unknown keys at the top level are kept as properties of the definition for its users,
        // not refused as they are in an object.
        if (!known.contains(it.key()))
            d.properties.insert(it.key(), it.value());
    }
    return d;
}

ReportDefinition ReportLoader::loadFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Layout %1 não encontrado").arg(path));
    // The path serves as the source name, so it appears in parse errors and names a layout that
    // has no name of its own.
    return load(file.readAll(), path);
}

} // namespace repquib::report
