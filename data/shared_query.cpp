/*
 * Runs one named statement and keeps its rows in memory, where callers filter, walk and search
 * them. Parameter values live in slots shared by name: parsed() maps each marker to a slot, and
 * boundValues() hands run() pointers to those values in marker order. open() fills m_store, then
 * rebuildVisible() lists in m_visible the stored rows that pass the filter. Public row numbers
 * index m_visible, and storedRow() turns them into places in the store. Changing the text or
 * running again goes through close() first, which drops the rows and position but keeps parameters
 * and filter.
 */
#include "data/shared_query.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/statement_run.h"

#include <algorithm>

namespace repquib {

namespace {

bool isParamChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Only data-changing statements report a row count; asking a DDL statement warns.
bool changesRows(const QString &statement)
{
    const QString head = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("INSERT") || head == QLatin1String("UPDATE")
        || head == QLatin1String("DELETE") || head == QLatin1String("MERGE");
}

} // namespace

// Reads from the list given at construction, which must outlive the view, or else from the query's
// store.
QVariant RowView::at(int column) const
{
    return m_values ? m_values->at(column) : m_query.m_store.value(m_storedRow, column);
}

QVariant RowView::value(const QString &field) const
{
    const int index = m_query.fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("%1: campo %2 não encontrado").arg(m_query.name(), field));
    return at(index);
}

QVariant RowView::value(const FieldRef &field) const
{
    // The index is looked up again when the query has been reopened since. The cache notes the
    // generation but not which query it came from, so a FieldRef belongs to one query.
    if (field.m_generation != m_query.m_generation) {
        field.m_index = m_query.fieldIndex(field.m_name);
        field.m_generation = m_query.m_generation;
    }
    return field.m_index >= 0 ? at(field.m_index) : QVariant();
}

QString RowView::asString(const QString &field) const
{
    return SharedQuery::textOf(value(field));
}

SharedQuery::SharedQuery(QString name, FbConnection &connection, QStringList sql)
    : m_name(std::move(name)), m_connection(connection), m_builtinSql(std::move(sql)), m_sql(m_builtinSql)
{
}

void SharedQuery::setSql(const QStringList &lines)
{
    close();
    // The same text keeps its parsed form, which spares another pass over it.
    if (lines != m_sql) {
        m_sql = lines;
        m_parsed.reset();
    }
    // Values are forgotten even when the text is unchanged, so parameters are set after setSql().
    // The slots themselves stay, since m_slots still points at them.
    std::fill(m_valueSet.begin(), m_valueSet.end(), false);
    std::fill(m_values.begin(), m_values.end(), QVariant());
}

void SharedQuery::addSql(const QString &line)
{
    close();
    m_sql << line;
    m_parsed.reset();
}

int SharedQuery::slotOf(const QString &name) const
{
    const QString key = name.toUpper();
    const auto found = m_slots.constFind(key);
    if (found != m_slots.constEnd())
        return *found;
    // Slots are added but not removed, so the numbers kept in Parsed::slots stay valid. ":Cod" and
    // ":COD" share one slot.
    const int slot = static_cast<int>(m_values.size());
    m_slots.insert(key, slot);
    m_values.emplace_back();
    m_valueSet.push_back(false);
    return slot;
}

void SharedQuery::setParam(const QString &name, const QVariant &value)
{
    // A name the statement does not use gets a slot too; its value is simply not bound.
    const auto slot = static_cast<std::size_t>(slotOf(name));
    m_values[slot] = value;
    m_valueSet[slot] = true;
}

void SharedQuery::setParamAt(int marker, const QVariant &value)
{
    const Parsed &p = parsed();
    if (marker < 0 || marker >= static_cast<int>(p.slots.size()))
        throw DbError(QStringLiteral("%1: o comando não tem o parâmetro %2").arg(m_name).arg(marker + 1));
    // Markers of the same name share a slot: in "A = :X OR B = :X", setting marker 0 also sets
    // marker 1.
    const auto slot = static_cast<std::size_t>(p.slots[static_cast<std::size_t>(marker)]);
    m_values[slot] = value;
    m_valueSet[slot] = true;
}

QVariant SharedQuery::param(const QString &name) const
{
    const auto found = m_slots.constFind(name.toUpper());
    // An unknown name and a parameter not yet set both read as null.
    if (found == m_slots.constEnd() || !m_valueSet[static_cast<std::size_t>(*found)])
        return {};
    return m_values[static_cast<std::size_t>(*found)];
}

QStringList SharedQuery::paramNames() const
{
    return parsed().names;
}

// Turns ":Name" markers outside quoted text into positional markers, once per text.
const SharedQuery::Parsed &SharedQuery::parsed() const
{
    if (m_parsed)
        return *m_parsed;
    const QString source = sqlText();
    Parsed out;
    out.text.reserve(source.size());
    QChar quote;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (!quote.isNull()) {
            out.text += c;
            // A doubled quote inside a text closes it and the next character reopens it, so 'D''A'
            // passes through unchanged.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out.text += c;
            continue;
        }
        // "A = :Cod AND B = ':x'" becomes "A = ? AND B = ':x'", with Cod as its one name. In "::X"
        // neither colon starts a marker: the first has no name character after it, and the second
        // follows a colon.
        if (c == QLatin1Char(':') && i + 1 < source.size() && isParamChar(source.at(i + 1))
            && (i == 0 || source.at(i - 1) != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < source.size() && isParamChar(source.at(end)))
                ++end;
            const QString name = source.mid(i + 1, end - i - 1);
            out.names << name;
            out.slots.push_back(slotOf(name));
            out.text += QLatin1Char('?');
            // The loop's own increment then lands on the first character after the name.
            i = end - 1;
            continue;
        }
        out.text += c;
    }
    out.changesRows = changesRows(out.text);
    m_parsed = std::move(out);
    return *m_parsed;
}

std::vector<const QVariant *> SharedQuery::boundValues() const
{
    // Parsing comes before any pointer is taken: it may add slots, and a growing m_values would
    // leave earlier pointers dangling.
    const Parsed &p = parsed();
    std::vector<const QVariant *> values;
    values.reserve(p.slots.size());
    for (std::size_t i = 0; i < p.slots.size(); ++i) {
        const auto slot = static_cast<std::size_t>(p.slots[i]);
        // A parameter set to null passes here; one that was not set stops the run before it
        // reaches the engine.
        if (!m_valueSet[slot])
            throw DbError(QStringLiteral("%1: parâmetro %2 sem valor").arg(m_name, p.names.at(static_cast<qsizetype>(i))));
        values.push_back(&m_values[slot]);
    }
    return values;
}

// Runs the statement in the transaction in force, or in one of its own that ends
// with the run (see StatementRun).
void SharedQuery::run(bool fetch)
{
    const Parsed &p = parsed();
    const std::vector<const QVariant *> values = boundValues();
    FbNativeAttachment &native = m_connection.native();
    try {
        StatementRun run(native, m_statement, p.text, fetch);
        run.execute(values);
        FbStatement &statement = run.statement();
        // Rows are read, or the cursor closed, before the commit below, because both belong to the
        // run's transaction.
        if (fetch) {
            statement.fetchAll(run.transaction(), m_store);
        } else {
            statement.closeCursor();
            m_changesRows = p.changesRows;
            if (m_changesRows)
                statement.followCounts(m_counts);
            else
                m_counts.forget();
        }
        run.commit();
    } catch (const DbError &error) {
        // The engine speaks English: the user reads first what failed, in Portuguese.
        throw DbError(QStringLiteral("O banco de dados recusou a operação (%1).\n%2").arg(m_name, error.message()), error);
    }
}

void SharedQuery::open()
{
    close();
    // If this throws, the query stays closed and the generation does not move.
    run(true);
    takeFields();
    m_active = true;
    // The count rises before the filter runs in rebuildVisible(); otherwise a FieldRef would read
    // this open's rows with the column index of the previous one.
    ++m_generation;
    rebuildVisible();
}

// The field list of the rows just read; kept as it is when the columns did not change.
void SharedQuery::takeFields()
{
    const std::vector<ResultColumn> &columns = m_store.columns();
    bool same = m_fields.size() == static_cast<qsizetype>(columns.size());
    for (std::size_t i = 0; same && i < columns.size(); ++i)
        same = m_fields.at(static_cast<qsizetype>(i)) == columns[i].name;
    if (same)
        return;
    m_fields.clear();
    m_fieldIndex.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_fields << columns[i].name;
        // When two columns have the same name, the later one replaces the earlier in the lookup.
        m_fieldIndex.insert(columns[i].name.toUpper(), static_cast<int>(i));
    }
}

void SharedQuery::close()
{
    // The field list is left for takeFields() to compare at the next open; until then m_active
    // hides it.
    m_active = false;
    m_store.clearRows();
    m_rowLists.clear();
    m_visible.clear();
    m_current = -1;
    m_eof = m_bof = true;
}

int SharedQuery::rowsAffected() const
{
    if (!m_changesRows)
        return 0;
    const RowCounts counts = m_counts.counts();
    return counts.inserted + counts.updated + counts.deleted;
}

void SharedQuery::execSql()
{
    close();
    m_fields.clear();
    m_fieldIndex.clear();
    run(false);
}

void SharedQuery::rebuildVisible()
{
    m_visible.clear();
    const int rows = m_active ? m_store.rowCount() : 0;
    m_visible.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // If stored rows 1 and 4 pass, m_visible is {1, 4} and public row 1 reads stored row 4.
        // The row lists are keyed by stored row, so a change of filter does not make them stale.
        if (!m_filter || m_filter(RowView(*this, i)))
            m_visible.push_back(i);
    }
    setCurrent(m_visible.empty() ? -1 : 0);
}

void SharedQuery::setCurrent(int index)
{
    m_current = index;
    // With no rows both ends are reported at once; with rows neither is, even on the last one,
    // until a step past it fails.
    m_bof = m_eof = m_visible.empty();
}

bool SharedQuery::first()
{
    setCurrent(m_visible.empty() ? -1 : 0);
    return hasCurrentRow();
}

bool SharedQuery::last()
{
    setCurrent(recordCount() - 1);
    return hasCurrentRow();
}

bool SharedQuery::next()
{
    // At the last row the position stays and eof() turns true, so a loop on eof() ends while the
    // last row can still be read. With no rows, -1 + 1 >= 0 takes the same way out.
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return false;
    }
    ++m_current;
    m_bof = false;
    return true;
}

bool SharedQuery::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return false;
    }
    --m_current;
    m_eof = false;
    return true;
}

bool SharedQuery::moveTo(int index)
{
    // A refused move leaves the current row and both end marks as they were.
    if (index < 0 || index >= recordCount())
        return false;
    m_current = index;
    m_bof = m_eof = false;
    return true;
}

int SharedQuery::fieldIndex(const QString &field) const
{
    // The name lookup outlives close(), so a closed query has to answer -1 here.
    if (!m_active)
        return -1;
    const auto found = m_fieldIndex.constFind(field); // most callers name fields in capitals already
    return found != m_fieldIndex.cend() ? *found : m_fieldIndex.value(field.toUpper(), -1);
}

QVariant SharedQuery::value(int row, int column) const
{
    // The column is checked first, so a missing field reads as null. The row is not: one outside
    // the visible rows makes storedRow() throw std::out_of_range.
    if (column < 0 || column >= m_store.columnCount())
        return {};
    return m_store.value(storedRow(row), column);
}

QString SharedQuery::text(int row, int column) const
{
    if (column < 0 || column >= m_store.columnCount())
        return {};
    return m_store.text(storedRow(row), column);
}

RowView SharedQuery::rowView(int row) const
{
    return RowView(*this, storedRow(row));
}

const QVariantList &SharedQuery::row(int index) const
{
    const int stored = storedRow(index);
    auto found = m_rowLists.find(stored);
    if (found == m_rowLists.end()) {
        QVariantList values;
        values.reserve(m_store.columnCount());
        for (int c = 0; c < m_store.columnCount(); ++c)
            values << m_store.value(stored, c);
        // The reference returned stays good while other rows are added to the map, and ends with
        // close(), which empties it.
        found = m_rowLists.emplace(stored, std::move(values)).first;
    }
    return found->second;
}

QVariant SharedQuery::value(const QString &field) const
{
    if (!hasCurrentRow())
        throw DbError(QStringLiteral("%1: nenhum registro atual").arg(m_name));
    return rowView(m_current).value(field);
}

QString SharedQuery::textOf(const QVariant &value)
{
    // Bytes are taken as UTF-8 text. A null value gives an empty string.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString SharedQuery::asString(const QString &field) const
{
    return textOf(value(field));
}

int SharedQuery::asInteger(const QString &field) const
{
    // Null, or text that is not a number, gives 0.
    return value(field).toInt();
}

double SharedQuery::asDouble(const QString &field) const
{
    return value(field).toDouble();
}

void SharedQuery::setFilter(RowFilter filter)
{
    m_filter = std::move(filter);
    // The filter applies at once to the rows already read, and the current row goes back to the
    // first that passes. On a closed query it waits for the next open().
    rebuildVisible();
}

void SharedQuery::clearFilter()
{
    m_filter = nullptr;
    rebuildVisible();
}

bool SharedQuery::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("%1: campo %2 não encontrado").arg(m_name, field));
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Either option, or a text value, makes the comparison textual: with partialKey, 12 finds
    // "1234". Otherwise the values are compared as variants, and a null field does not match.
    const bool textual = options.caseInsensitive || options.partialKey
        || value.typeId() == QMetaType::QString;
    const QString wanted = textOf(value);
    // The search starts at the first visible row, not at the current one, so repeating it finds
    // the same row.
    for (int i = 0; i < recordCount(); ++i) {
        bool match = false;
        if (textual) {
            const QString candidate = text(i, column);
            match = options.partialKey ? candidate.startsWith(wanted, cs) : candidate.compare(wanted, cs) == 0;
        } else {
            // The class name is needed because the parameter called value hides the method.
            const QVariant candidate = SharedQuery::value(i, column);
            match = !candidate.isNull() && candidate == value;
        }
        if (match)
            return moveTo(i);
    }
    return false;
}

} // namespace repquib
