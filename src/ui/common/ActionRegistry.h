#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zarbin {

class Prompts;

// How one command looks wherever it is offered. The main menu shows `text`; a pop-up menu shows
// `popupText` when it has one; the tool bar shows the icon with `hint` as its tool tip.
struct CommandLook {
    QString text;
    QString icon{}; // name of the program's icon, empty for none
    QString hint{}; // empty: the text without its "&"
    QString popupText{};
    QKeySequence shortcut{}; // works where the action is added to a widget with the focus
    bool checkable = false;
};

// The commands of one window: one QAction per command id, made once with all its looks (texts,
// icon, shortcut) in one place and shared by the main menu, the tool bar and the pop-up menus.
// Commands run through the command guard, so an error becomes a message box.
class ActionRegistryBase {
public:
    ActionRegistryBase(QWidget* owner, Prompts& prompts) : m_owner(owner), m_prompts(prompts) {}

    // While `menu` is open its commands show their pop-up texts.
    void usePopupTexts(QMenu* menu);

protected:
    QAction* make(int id, const CommandLook& look);
    QAction* find(int id) const;
    void connectTo(int id, std::function<void()> command);

private:
    QWidget* m_owner;
    Prompts& m_prompts;
    QHash<int, QAction*> m_actions;
    QHash<QAction*, CommandLook> m_looks;
};

// The registry typed by a window's own `enum class` of command ids.
template <typename Id> class ActionRegistry : public ActionRegistryBase {
public:
    using ActionRegistryBase::ActionRegistryBase;

    QAction* add(Id id, const CommandLook& look) { return make(int(id), look); }
    // The action of a command; asking for one never added is a fault of the window and aborts.
    QAction* operator[](Id id) const { return find(int(id)); }
    // What the command does; errors are shown, never thrown on into the event loop.
    void onTriggered(Id id, std::function<void()> command) { connectTo(int(id), std::move(command)); }
};

} // namespace zarbin
