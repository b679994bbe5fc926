#include "core/lists/Refs.h"

#include "core/base/Error.h"
#include "core/base/LocaleNumbers.h"
#include "core/db/Database.h"
#include "core/db/Rows.h"
#include "core/db/Schema.h"

#include <QDate>
#include <QRegularExpression>

namespace zarbin {

// ---- options ------------------------------------------------------------------------------------

RefsOptions RefsOptions::parse(const QString& letters) {
    RefsOptions o;
    for (QChar c : letters.toUpper()) {
        if (c == 'W')
            o.edit = true;
        else if (c == 'R')
            o.pick = true;
        else if (c == 'V')
            o.view = true;
        else if (c == 'P')
            o.print = true;
    }
    return o;
}

RefsLayout refsLayout(const RefsOptions& options) {
    RefsLayout l;
    l.add = options.edit;
    l.editCells = options.edit;
    l.close = options.edit || options.view;
    l.choose = options.pick;
    l.cancel = options.pick && !options.edit;
    l.fixedBorder = options.pick;
    l.print = options.print;
    return l;
}

int refsWindowWidth(int columnsWidth, int screenWidth, const RefsOptions& options) {
    const int wanted = columnsWidth + 30;
    int width = screenWidth < wanted ? screenWidth : std::max(wanted, 300);
    if (options.edit) width += 23;
    return width;
}

// ---- record filter ------------------------------------------------------------------------------

RecordFilter RecordFilter::parse(const QString& expression) {
    RecordFilter filter;
    const QString text = expression.trimmed();
    if (text.isEmpty()) return filter;
    static const QRegularExpression andWord(QStringLiteral("\\s+and\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral("^\\s*(\\w+)\\s*=\\s*(.+?)\\s*$"));
    for (const QString& part : text.split(andWord)) {
        const auto m = term.match(part);
        if (!m.hasMatch()) throw Error(QString::fromUtf8("Неверное условие отбора: %1").arg(expression));
        const QString raw = m.captured(2);
        QVariant value;
        bool isNumber = false;
        const double number = raw.toDouble(&isNumber);
        if (raw.compare("true", Qt::CaseInsensitive) == 0)
            value = true;
        else if (raw.compare("false", Qt::CaseInsensitive) == 0)
            value = false;
        else if (raw.size() >= 2 && raw.startsWith('\'') && raw.endsWith('\''))
            value = raw.mid(1, raw.size() - 2).replace("''", "'");
        else if (isNumber)
            value = number;
        else
            throw Error(QString::fromUtf8("Неверное условие отбора: %1").arg(expression));
        filter.m_terms.push_back({m.captured(1), value});
    }
    return filter;
}

namespace {

int indexOfField(const QStringList& fields, const QString& name) {
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool flagOf(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == "1" || t == "true";
    }
    return v.toDouble() != 0;
}

} // namespace

bool RecordFilter::matches(const QStringList& fields, const std::vector<QVariant>& row) const {
    for (const Term& t : m_terms) {
        const int i = indexOfField(fields, t.field);
        if (i < 0) throw Error(QString::fromUtf8("Поле \"%1\" не найдено.").arg(t.field));
        const QVariant& v = row[size_t(i)];
        switch (t.value.typeId()) {
        case QMetaType::Bool:
            if (flagOf(v) != t.value.toBool()) return false;
            break;
        case QMetaType::Double: {
            bool ok = false;
            const double x = v.toDouble(&ok);
            if (v.isNull() || !ok || x != t.value.toDouble()) return false;
            break;
        }
        default:
            if (v.toString() != t.value.toString()) return false;
        }
    }
    return true;
}

QVariantMap RecordFilter::fixedValues() const {
    QVariantMap values;
    for (const Term& t : m_terms) {
        QVariant v = t.value;
        if (v.typeId() == QMetaType::Double && v.toDouble() == double(qlonglong(v.toDouble())))
            v = qlonglong(v.toDouble());
        values.insert(t.field, v);
    }
    return values;
}

// ---- dataset ------------------------------------------------------------------------------------

RefsDataset::RefsDataset(Database& db, RefsSource source) : m_db(db), m_source(std::move(source)) {
}

void RefsDataset::open() {
    if (m_open) return;
    readRows();
    m_open = true;
    applyFilter(0);
    m_current = m_visible.empty() ? -1 : 0;
}

void RefsDataset::close() {
    m_open = false;
    m_rows.clear();
    m_visible.clear();
    m_current = -1;
    m_state = State::Browse;
    m_original.clear();
    m_modified = false;
}

void RefsDataset::reopen() {
    const qint64 key = currentKey();
    close();
    open();
    if (key > 0) locate(key);
}

void RefsDataset::readRows() {
    m_rows.clear();
    Statement st = m_db.prepare(m_source.select.text);
    st.bindAll(m_source.select.params);
    QStringList fields;
    for (int i = 0; i < st.columnCount(); ++i)
        fields << st.columnName(i);
    while (st.next()) {
        std::vector<QVariant> row(size_t(st.columnCount()));
        for (int i = 0; i < st.columnCount(); ++i)
            row[size_t(i)] = st.value(i);
        m_rows.push_back(std::move(row));
    }
    m_fields = fields;
}

void RefsDataset::applyFilter(qint64 keepKey) {
    const int editedIndex = (m_state != State::Browse && m_current >= 0) ? m_visible[size_t(m_current)] : -1;
    m_visible.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (int(i) == editedIndex || m_filter.matches(m_fields, m_rows[i])) m_visible.push_back(int(i));
    m_current = m_visible.empty() ? -1 : 0;
    if (editedIndex >= 0) {
        for (size_t i = 0; i < m_visible.size(); ++i)
            if (m_visible[i] == editedIndex) m_current = int(i);
    } else if (keepKey > 0) {
        locate(keepKey);
    }
}

int RefsDataset::fieldIndex(const QString& name) const {
    return indexOfField(m_fields, name);
}

const RefsField* RefsDataset::shownField(const QString& name) const {
    for (const RefsField& f : m_source.shown)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

int RefsDataset::displayWidthChars(const QString& name) const {
    if (const RefsField* f = shownField(name); f && f->widthChars > 0) return f->widthChars;
    const TableDef* table = schemaTable(m_source.table);
    const ColumnDef* col = table ? table->column(name) : nullptr;
    if (!col) return 20;
    switch (col->type) {
    case ColumnType::String:
        return col->width;
    case ColumnType::Date:
        return 10;
    case ColumnType::Boolean:
        return 5;
    case ColumnType::Float:
    case ColumnType::Money:
        return 10;
    default:
        return 8;
    }
}

void RefsDataset::setFilter(const QString& expression) {
    m_filter = RecordFilter::parse(expression);
    if (m_open) applyFilter(currentKey());
}

const std::vector<QVariant>& RefsDataset::row(int row) const {
    return m_rows.at(size_t(m_visible.at(size_t(row))));
}

QVariant RefsDataset::value(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= rowCount()) return {};
    return this->row(row)[size_t(c)];
}

qint64 RefsDataset::keyOf(int row) const {
    if (row < 0 || row >= rowCount() || m_fields.isEmpty()) return 0;
    return this->row(row)[0].toLongLong();
}

int RefsDataset::findKey(qint64 key) const {
    for (int i = 0; i < rowCount(); ++i)
        if (keyOf(i) == key) return i;
    return -1;
}

void RefsDataset::setCurrent(int row) {
    if (row < 0 || row >= rowCount() || row == m_current) return;
    if (m_state != State::Browse) post();
    // Posting may have taken the edited row out of the list; the wanted row keeps its key.
    m_current = std::min(row, rowCount() - 1);
}

bool RefsDataset::locate(qint64 key) {
    const int row = findKey(key);
    if (row < 0) return false;
    if (m_state != State::Browse && row != m_current) post();
    m_current = findKey(key);
    return m_current >= 0;
}

bool RefsDataset::isModified() const {
    return m_state != State::Browse && m_modified;
}

void RefsDataset::append() {
    if (!m_open) open();
    if (m_state != State::Browse) post();
    std::vector<QVariant> fresh(size_t(m_fields.size()));
    QVariantMap start = m_filter.fixedValues();
    for (auto it = m_source.newRowValues.begin(); it != m_source.newRowValues.end(); ++it)
        start.insert(it.key(), it.value());
    for (auto it = start.begin(); it != start.end(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0) fresh[size_t(c)] = it.value();
    m_rows.push_back(std::move(fresh));
    m_visible.push_back(int(m_rows.size()) - 1);
    m_current = int(m_visible.size()) - 1;
    m_original.clear();
    m_state = State::Insert;
    m_modified = false;
}

void RefsDataset::edit() {
    if (m_current < 0 || m_state != State::Browse) return;
    m_original = row(m_current);
    m_state = State::Edit;
    m_modified = false;
}

QVariant RefsDataset::converted(const QString& field, const QVariant& value) const {
    const TableDef* table = schemaTable(m_source.table);
    const ColumnDef* col = table ? table->column(field) : nullptr;
    if (!col || value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString().trimmed();
    switch (col->type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Float:
    case ColumnType::Money: {
        if (text.isEmpty()) return QVariant();
        QString plain = text;
        plain.remove(QChar(' ')).remove(QChar(0xA0));
        std::optional<double> x = localeTextToNumber(plain);
        if (!x) {
            bool ok = false;
            const double y = QString(plain).replace(',', '.').toDouble(&ok);
            if (ok) x = y;
        }
        if (!x) throw Error(notANumberMessage(text));
        if (col->type == ColumnType::Integer || col->type == ColumnType::SmallInt) {
            if (*x != double(qlonglong(*x))) throw Error(notANumberMessage(text));
            return qlonglong(*x);
        }
        return *x;
    }
    case ColumnType::Date: {
        if (text.isEmpty()) return QVariant();
        QDate d = QDate::fromString(text, "dd.MM.yyyy");
        if (!d.isValid()) d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) throw Error(QString::fromUtf8("\"%1\" не является правильной датой.").arg(text));
        return d.toString(Qt::ISODate);
    }
    case ColumnType::String:
        return col->width > 0 && value.toString().size() > col->width ? value.toString().left(col->width)
                                                                      : value;
    default:
        return value;
    }
}

void RefsDataset::setValue(const QString& field, const QVariant& value) {
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0) return;
    const QVariant v = converted(field, value);
    if (m_state == State::Browse) edit();
    std::vector<QVariant>& r = m_rows[size_t(m_visible[size_t(m_current)])];
    if (r[size_t(c)] == v && r[size_t(c)].isNull() == v.isNull()) return;
    r[size_t(c)] = v;
    m_modified = true;
}

QVariantMap RefsDataset::tableValues(const std::vector<QVariant>& values, bool onlyChanged) const {
    QVariantMap map;
    const TableDef* table = schemaTable(m_source.table);
    if (!table) return map;
    for (qsizetype i = 1; i < m_fields.size(); ++i) {
        const ColumnDef* col = table->column(m_fields[i]);
        if (!col || col->type == ColumnType::Key) continue;
        if (onlyChanged && size_t(i) < m_original.size() && m_original[size_t(i)] == values[size_t(i)] &&
            m_original[size_t(i)].isNull() == values[size_t(i)].isNull())
            continue;
        map.insert(col->name, values[size_t(i)]);
    }
    return map;
}

void RefsDataset::post() {
    if (m_state == State::Browse || m_current < 0) return;
    if (m_source.table.isEmpty()) throw Error(QString::fromUtf8("Этот список нельзя изменять."));
    const int index = m_visible[size_t(m_current)];
    std::vector<QVariant>& r = m_rows[size_t(index)];
    qint64 key = r[0].toLongLong();
    if (m_state == State::Insert) {
        // Columns the select does not carry but a new row must start with (VidPOK of a characteristic).
        QVariantMap values = tableValues(r, false);
        const TableDef* table = schemaTable(m_source.table);
        for (auto it = m_source.newRowValues.begin(); it != m_source.newRowValues.end(); ++it)
            if (!values.contains(it.key()) && table && table->column(it.key()))
                values.insert(it.key(), it.value());
        key = insertRow(m_db, m_source.table, values);
    } else if (m_modified) {
        updateRow(m_db, m_source.table, key, tableValues(r, true));
    }
    // Show what the table holds now (texts cut to their columns, numbers as stored).
    const QVariantMap stored = readRow(m_db, m_source.table, key);
    r[0] = key;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0) r[size_t(c)] = it.value();
    m_state = State::Browse;
    m_original.clear();
    m_modified = false;
    applyFilter(key);
    if (findKey(key) < 0 && !m_visible.empty()) {
        // The row left the list: stay at its place, on the row that took it.
        int place = 0;
        for (size_t i = 0; i < m_visible.size(); ++i)
            if (m_visible[i] < index) place = int(i) + 1;
        m_current = std::min(place, int(m_visible.size()) - 1);
    }
}

void RefsDataset::cancel() {
    if (m_state == State::Browse) return;
    const int index = m_visible[size_t(m_current)];
    if (m_state == State::Insert) {
        m_rows.erase(m_rows.begin() + index);
        m_visible.erase(m_visible.begin() + m_current);
        for (int& v : m_visible)
            if (v > index) --v;
        m_current = std::min(m_current, int(m_visible.size()) - 1);
    } else {
        m_rows[size_t(index)] = m_original;
    }
    m_state = State::Browse;
    m_original.clear();
    m_modified = false;
}

RefsDataset::Removal RefsDataset::removeCurrent() {
    if (m_current < 0 || m_source.table.isEmpty()) return Removal::Nothing;
    if (m_state == State::Insert) {
        cancel();
        return Removal::Deleted;
    }
    cancel();
    const qint64 key = currentKey();
    const int index = m_visible[size_t(m_current)];
    const int arh = fieldIndex("Arh");
    Removal done;
    if (arh < 0 || flagOf(m_rows[size_t(index)][size_t(arh)])) {
        deleteRow(m_db, m_source.table, key);
        m_rows.erase(m_rows.begin() + index);
        done = Removal::Deleted;
    } else {
        updateRow(m_db, m_source.table, key, {{"Arh", true}});
        m_rows[size_t(index)][size_t(arh)] = 1;
        done = Removal::Archived;
    }
    // The list closes up; the row that took the removed one's place becomes current.
    const int place = m_current;
    applyFilter(0);
    if (done == Removal::Archived && findKey(key) >= 0)
        m_current = findKey(key);
    else
        m_current = m_visible.empty() ? -1 : std::min(place, int(m_visible.size()) - 1);
    return done;
}

// ---- the lists ----------------------------------------------------------------------------------

namespace refs {

RefsSource vatRates() {
    return {
        "nds",
        SqlText("select N.* from NDS N"),
        {{"NameNDS", QString::fromUtf8("Наименование"), 0}, {"ValueNDS", QString::fromUtf8("Значение"), 0}},
        {}};
}

RefsSource units() {
    return {"edizm",
            SqlText("select E.* from EdIzm E"),
            {{"NameEI", QString::fromUtf8("Наименование"), 15},
             {"FullNameEI", QString::fromUtf8("Полное наименование"), 30}},
            {}};
}

RefsSource characteristics() {
    return {"pokaz",
            SqlText("select P.* from pokaz P"),
            {{"NamePOK", QString::fromUtf8("Наименование"), 100}},
            {{"VidPOK", 2}}};
}

RefsSource workTypes() {
    return {"trab",
            SqlText("select * from trab order by SortNom"),
            {{"NameTR", QString::fromUtf8("Наименование"), 0}},
            {}};
}

RefsSource indicatorGroups() {
    return {"grpok",
            SqlText("select * from grpok order by NameGRPOK"),
            {{"NameGRPOK", QString::fromUtf8("Наименование"), 0}},
            {}};
}

RefsSource reportsOfKind(int tip) {
    return {"reports",
            SqlText("select KodREP, NameREP, TipREP, SortREP from reports where TipREP=? order by SortREP",
                    {tip}),
            {{"NameREP", QString::fromUtf8("Наименование"), 0}},
            {}};
}

} // namespace refs

} // namespace zarbin
