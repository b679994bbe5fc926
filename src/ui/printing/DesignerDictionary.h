#pragma once

#include "core/printing/Template.h"

#include <QWidget>

#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace zarbin {
class Prompts;
}

namespace zarbin::designer {

class DesignerDocument;

// What the program offers a template besides its own dictionary.
struct DictionarySources {
    std::vector<printing::Variable> programVariables;         // set when printing, by category
    std::vector<std::pair<QString, QStringList>> dataSources; // data source and its fields
    QStringList constants;                                    // the "!"-constants by name
    QStringList functions;     // the calls offered, "IIF(условие, да, нет)"
    QStringList functionHints; // a short note shown beside each
    QStringList functionTips;  // what each does, with an example: the tooltip
};

// The tree of what a text can use: the template's variables by category (added, renamed and
// removed here, each one undoable step), the variables the program sets, the data sources with
// their fields, the "!"-constants, the functions and the system values. A double click or a drag
// hands the item's placeholder to the text.
class DesignerDictionary : public QWidget {
    Q_OBJECT
public:
    DesignerDictionary(DesignerDocument& doc, Prompts& prompts, QWidget* parent = nullptr);

    void setSources(DictionarySources sources);
    // The category a new variable goes to when no category is chosen (" Договор" for contracts).
    void setDefaultCategory(const QString& category) { m_defaultCategory = category; }
    QTreeWidget* tree() const { return m_tree; }

    // What the item inserts into a text: "[НомерСметы]", "[dsSmetRab."NameRAB"]", "[!ИНН]"; empty for
    // headings.
    static QString insertionOf(const QTreeWidgetItem* item);

    // The editing commands, on the chosen item.
    void addVariable();
    void addCategory();
    void renameVariable();
    void changeValue();
    void removeVariable();

signals:
    void insertRequested(const QString& insertion);

private:
    void refresh();
    // The dictionary index of the chosen item (a variable or category of the template), or -1.
    int chosenVariable() const;
    QString chosenCategory() const;
    bool nameIsFree(const QString& name) const;

    DesignerDocument& m_doc;
    Prompts& m_prompts;
    DictionarySources m_sources;
    QTreeWidget* m_tree;
    QString m_defaultCategory;
};

} // namespace zarbin::designer
