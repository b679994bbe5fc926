#pragma once

#include "core/printing/Template.h"

#include <QByteArray>

namespace zarbin::printing {

// Reads a template from its XML. Throws Error with a Russian message for a malformed document,
// a document that is not a report template, or one written by a newer version of the program.
Template readTemplate(const QByteArray& xml);
// Writes every attribute that differs from the defaults; readTemplate(writeTemplate(t)) == t.
QByteArray writeTemplate(const Template& t);

// The names the contract template declares under the category "Договор", for the estimate's
// contract characteristics. Throws like readTemplate.
QStringList contractCharacteristicNames(const QByteArray& xml);

} // namespace zarbin::printing
