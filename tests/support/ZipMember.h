#pragma once

#include <QByteArray>
#include <QString>

namespace zarbin::test {

// One member of a zip package (an OpenDocument or XLSX file) read with libzip, as the program's own
// import reads workbooks; empty when the package or the member cannot be read.
QByteArray zipMember(const QString& package, const QString& member);

} // namespace zarbin::test
