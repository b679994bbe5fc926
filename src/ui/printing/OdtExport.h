#pragma once

#include "core/printing/PreparedReport.h"

#include <QString>

namespace zarbin {

// Writes the report as an OpenDocument text, so that a contract can be edited in a word processor:
// a band of one text becomes a paragraph, bands of several cells rows of a table. Throws Error when
// the file cannot be written.
void exportOdt(const printing::PreparedReport& report, const QString& path);

} // namespace zarbin
