// Writes core/db/Columns.h from the table definitions: one namespace per table with one constant
// per column, so that a column name misspelt in the code fails to compile and the names cannot
// drift from the schema. Run by the build; the header lives in the build tree.
#include "core/db/Schema.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    QString text;
    QTextStream out(&text);
    out << "// Generated from core/db/Schema.cpp by the build; do not edit.\n"
           "#pragma once\n\n"
           "// Column names of every table: col::smeta::KodSMETA is \"KodSMETA\".\n"
           "namespace zarbin::col {\n";
    for (const zarbin::TableDef& table : zarbin::schemaTables()) {
        out << "namespace " << table.name << " {\n";
        out << "inline constexpr char table[] = \"" << table.name << "\";\n";
        for (const zarbin::ColumnDef& column : table.columns)
            out << "inline constexpr char " << column.name << "[] = \"" << column.name << "\";\n";
        out << "} // namespace " << table.name << "\n";
    }
    out << "} // namespace zarbin::col\n";
    out.flush();

    // An unchanged header keeps its time stamp, so nothing that includes it is rebuilt.
    const QByteArray bytes = text.toUtf8();
    QFile current(QString::fromLocal8Bit(argv[1]));
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return 0;
    current.close();
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(bytes);
    return file.commit() ? 0 : 1;
}
