/*
 * Shows a tree of the template's own variables under their categories, then program variables,
 * data-source fields, constants, functions and system values; each leaf holds the bracketed text
 * it inserts. A double-click emits insertRequested with that text, and a drag carries it as plain
 * text. Buttons and a context menu ask for names and values through Prompts, check them with
 * nameIsFree and apply the edit through DesignerDocument::change with the template edit functions.
 * The document's templateChanged signal calls refresh, which rebuilds the tree only when the
 * variables' names or values differ from the ones shown. Own variable items carry their index in
 * the template's variable list, which chosenVariable reads back.
 */
#include "ui/printing/DesignerDictionary.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "ui/common/Icons.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarbin::designer {

namespace T = printing::designer_texts;

namespace {

// InsertRole holds the text an item inserts, empty for headings, categories and data sources.
constexpr int InsertRole = Qt::UserRole;
// IndexRole holds the index into the template's variables; -1 marks any item that cannot be
// renamed, revalued or removed.
constexpr int IndexRole = Qt::UserRole + 1;

// A tree whose items drag their placeholder as text.
class InsertionTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
        // A null result starts no drag, so headings and categories cannot be dragged; only the
        // first item counts.
        if (items.isEmpty() || DesignerDictionary::insertionOf(items.front()).isEmpty()) return nullptr;
        auto* mime = new QMimeData;
        mime->setText(DesignerDictionary::insertionOf(items.front()));
        return mime;
    }
    QStringList mimeTypes() const override { return {"text/plain"}; }
};

QTreeWidgetItem* heading(QTreeWidget* tree, const char* text) {
    auto* item = new QTreeWidgetItem(tree, {u(text)});
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    // Headings set no InsertRole, so they insert nothing, and -1 keeps them out of editing.
    item->setData(0, IndexRole, -1);
    return item;
}

QTreeWidgetItem* leaf(QTreeWidgetItem* parent, const QString& text, const QString& insertion,
                      const QString& hint = {}, int index = -1) {
    auto* item = new QTreeWidgetItem(parent, {text, hint});
    item->setData(0, InsertRole, insertion);
    item->setData(0, IndexRole, index);
    // Without a hint the tooltip shows the insertion text itself.
    item->setToolTip(0, hint.isEmpty() ? insertion : hint);
    return item;
}

// Variables under their category headings; returns the items by category name.
void addVariables(QTreeWidgetItem* root, const std::vector<printing::Variable>& vars, bool editable) {
    // Variables before the first heading hang directly under the root item; program variables are
    // added with index -1, so they cannot be edited.
    QTreeWidgetItem* category = root;
    for (int i = 0; i < int(vars.size()); ++i) {
        const printing::Variable& v = vars[i];
        if (v.isCategory()) {
            category = leaf(root, v.name.trimmed(), {}, {}, editable ? i : -1);
            continue;
        }
        // A variable inserts as [name] and shows its value as the hint.
        leaf(category, v.name, '[' + v.name + ']', v.value, editable ? i : -1);
    }
}

} // namespace

DesignerDictionary::DesignerDictionary(DesignerDocument& doc, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_prompts(prompts), m_tree(new InsertionTree(this)) {
    setObjectName("designDictionary");
    m_tree->setObjectName("trvDictionary");
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setDragEnabled(true);
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    m_tree->setToolTip(u(T::InsertHint));
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString insertion = insertionOf(item);
        // Headings, categories and data sources have no insertion, so double-clicking them only
        // expands or collapses them.
        if (!insertion.isEmpty()) emit insertRequested(insertion);
    });
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* icon, const char* text, void (DesignerDictionary::*slot)()) {
        auto* b = new QToolButton(this);
        b->setIcon(appIcon(icon));
        b->setToolTip(u(text));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("add", T::AddVariable, &DesignerDictionary::addVariable);
    button("new", T::AddCategory, &DesignerDictionary::addCategory);
    button("edit", T::RenameVariable, &DesignerDictionary::renameVariable);
    button("delete", T::RemoveVariable, &DesignerDictionary::removeVariable);
    buttons->addStretch(1);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(appIcon("add"), u(T::AddVariable), this, &DesignerDictionary::addVariable);
        menu.addAction(appIcon("new"), u(T::AddCategory), this, &DesignerDictionary::addCategory);
        const bool own = chosenVariable() >= 0;
        menu.addAction(appIcon("edit"), u(T::RenameVariable), this, &DesignerDictionary::renameVariable)
            ->setEnabled(own);
        // The && stops before indexing when nothing is chosen, so -1 never reaches the vector.
        menu.addAction(u(T::ChangeValue), this, &DesignerDictionary::changeValue)
            ->setEnabled(own && !m_doc.tpl().variables[chosenVariable()].isCategory());
        menu.addAction(appIcon("delete"), u(T::RemoveVariable), this, &DesignerDictionary::removeVariable)
            ->setEnabled(own);
        menu.exec(m_tree->viewport()->mapToGlobal(at));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_tree, 1);
    connect(&m_doc, &DesignerDocument::templateChanged, this, &DesignerDictionary::refresh);
    // The first refresh builds the tree, since the tree has no items yet.
    refresh();
}

void DesignerDictionary::setSources(DictionarySources sources) {
    m_sources = std::move(sources);
    // Clearing the tree makes the next refresh rebuild even when the variables did not change,
    // since the sources are not part of the signature.
    m_tree->clear();
    refresh();
}

QString DesignerDictionary::insertionOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, InsertRole).toString() : QString();
}

void DesignerDictionary::refresh() {
    const std::vector<printing::Variable>& vars = m_doc.tpl().variables;
    const QVariant shown = m_tree->property("shownVariables");
    // The tree is rebuilt only when the dictionary changed: moving objects must stay quick.
    QStringList signature;
    // The signature alternates name and value, so a change of either rebuilds the tree.
    for (const printing::Variable& v : vars)
        signature << v.name << v.value;
    if (m_tree->topLevelItemCount() > 0 && shown.toStringList() == signature) return;
    m_tree->setProperty("shownVariables", signature);
    // Read before clear(), which drops the current item.
    const int chosen = chosenVariable();
    m_tree->clear();

    QTreeWidgetItem* own = heading(m_tree, T::Variables);
    addVariables(own, vars, true);
    own->setExpanded(true);
    // Opens each category under the own variables.
    for (int i = 0; i < own->childCount(); ++i)
        own->child(i)->setExpanded(true);

    if (!m_sources.programVariables.empty()) {
        QTreeWidgetItem* program = heading(m_tree, T::ProgramVariables);
        addVariables(program, m_sources.programVariables, false);
    }
    QTreeWidgetItem* sources = heading(m_tree, T::DataSources);
    for (const auto& [name, fields] : m_sources.dataSources) {
        QTreeWidgetItem* source = leaf(sources, name, {});
        for (const QString& field : fields)
            leaf(source, field, QString("[%1.\"%2\"]").arg(name, field));
    }
    QTreeWidgetItem* constants = heading(m_tree, T::Constants);
    for (const QString& c : m_sources.constants)
        leaf(constants, c, "[!" + c + ']');
    QTreeWidgetItem* functions = heading(m_tree, T::Functions);
    for (int i = 0; i < m_sources.functions.size(); ++i) {
        QTreeWidgetItem* f = leaf(functions, m_sources.functions[i], '[' + m_sources.functions[i] + ']',
                                  m_sources.functionHints.value(i));
        const QString tip = m_sources.functionTips.value(i);
        // A tip, when present, replaces the tooltip of both columns.
        if (!tip.isEmpty()) {
            f->setToolTip(0, tip);
            f->setToolTip(1, tip);
        }
    }
    QTreeWidgetItem* system = heading(m_tree, T::SystemValues);
    for (const auto& s : T::SystemValueList)
        leaf(system, u(s[0]), '[' + u(s[0]) + ']', u(s[1]));

    // Back on the variable that was chosen.
    if (chosen >= 0)
        for (QTreeWidgetItemIterator it(own); *it; ++it)
            if ((*it)->data(0, IndexRole).toInt() == chosen) {
                // The choice is found again by index, not by name.
                m_tree->setCurrentItem(*it);
                break;
            }
}

int DesignerDictionary::chosenVariable() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    const int index = item ? item->data(0, IndexRole).toInt() : -1;
    // Items outside the own variables have -1; an index beyond a list that has since shrunk also
    // gives -1.
    return index < int(m_doc.tpl().variables.size()) ? index : -1;
}

QString DesignerDictionary::chosenCategory() const {
    const auto& vars = m_doc.tpl().variables;
    const int index = chosenVariable();
    // Walks back from the chosen entry to the nearest heading and returns its name with the
    // leading blank; with none above, or nothing chosen, it returns an empty string.
    for (int i = index; i >= 0; --i)
        if (vars[i].isCategory()) return vars[i].name;
    return {};
}

bool DesignerDictionary::nameIsFree(const QString& name) const {
    if (name.trimmed().isEmpty()) {
        m_prompts.warning(u(T::NameEmpty));
        return false;
    }
    // Names are compared ignoring case against headings and variables alike, so callers checking a
    // category pass its name with the leading blank.
    if (variableIndex(m_doc.tpl(), name) >= 0) {
        m_prompts.warning(u(T::NameTaken).arg(name.trimmed()));
        return false;
    }
    return true;
}

void DesignerDictionary::addVariable() {
    const std::optional<QString> name = m_prompts.input(u(T::AddVariable), u(T::VariableName), QString());
    if (!name || !nameIsFree(name->trimmed())) return;
    const std::optional<QString> value = m_prompts.input(u(T::AddVariable), u(T::VariableValue), QString());
    if (!value) return;
    // A chosen entry with no heading above gives an empty category, and the new variable goes to
    // the end of the list.
    const QString category = chosenVariable() >= 0 ? chosenCategory() : m_defaultCategory;
    m_doc.change(u(T::UndoDictionary),
                 [&](Template& t) { designer::addVariable(t, category, name->trimmed(), *value); });
}

void DesignerDictionary::addCategory() {
    const std::optional<QString> name = m_prompts.input(u(T::AddCategory), u(T::CategoryName), QString());
    // Headings are stored with a leading blank, so the check uses that form.
    if (!name || !nameIsFree(' ' + name->trimmed())) return;
    m_doc.change(u(T::UndoDictionary), [&](Template& t) { designer::addCategory(t, name->trimmed()); });
}

void DesignerDictionary::renameVariable() {
    const int index = chosenVariable();
    if (index < 0) return;
    const printing::Variable v = m_doc.tpl().variables[index];
    const std::optional<QString> name = m_prompts.input(
        u(T::RenameVariable), v.isCategory() ? u(T::CategoryName) : u(T::VariableName), v.name.trimmed());
    // Renaming to the same trimmed name returns quietly instead of warning that the name is taken.
    if (!name || name->trimmed() == v.name.trimmed()) return;
    if (!nameIsFree(v.isCategory() ? ' ' + name->trimmed() : name->trimmed())) return;
    // renameVariable trims the name itself and restores a category's blank.
    m_doc.change(u(T::UndoDictionary), [&](Template& t) { designer::renameVariable(t, index, *name); });
}

void DesignerDictionary::changeValue() {
    const int index = chosenVariable();
    // Category headings have no value to change.
    if (index < 0 || m_doc.tpl().variables[index].isCategory()) return;
    const std::optional<QString> value =
        m_prompts.input(u(T::ChangeValue), u(T::VariableValue), m_doc.tpl().variables[index].value);
    if (!value) return;
    m_doc.change(u(T::UndoDictionary), [&](Template& t) { setVariableValue(t, index, *value); });
}

void DesignerDictionary::removeVariable() {
    const int index = chosenVariable();
    if (index < 0) return;
    const printing::Variable& v = m_doc.tpl().variables[index];
    // Confirmation is asked only when the heading has variables right after it, since
    // removeVariable takes them along; an empty category goes without asking.
    if (v.isCategory() && index + 1 < int(m_doc.tpl().variables.size()) &&
        !m_doc.tpl().variables[index + 1].isCategory() &&
        !m_prompts.confirm(u(T::RemoveCategoryQuestion).arg(v.name.trimmed())))
        return;
    m_doc.change(u(T::UndoDictionary), [&](Template& t) { designer::removeVariable(t, index); });
}

} // namespace zarbin::designer
