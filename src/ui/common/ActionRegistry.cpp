/*
 * Makes one QAction per command id, parented to the owner, and remembers its look so pop-up menus
 * can swap texts on the shared actions. Each id must be made once before find or connectTo use it;
 * find aborts the process for any other id.
 */
#include "ui/common/ActionRegistry.h"

#include "ui/common/CommandGuard.h"
#include "ui/common/Icons.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace zarbin {

QAction* ActionRegistryBase::make(int id, const CommandLook& look) {
    Q_ASSERT(!m_actions.contains(id));
    auto* action = new QAction(look.icon.isEmpty() ? QIcon() : appIcon(look.icon), look.text, m_owner);
    QString hint = look.hint;
    // With no hint the tool tip is the text without its mnemonic: "&Add" gives "Add".
    if (hint.isEmpty()) hint = QString(look.text).remove(QLatin1Char('&'));
    action->setToolTip(hint);
    action->setCheckable(look.checkable);
    if (!look.shortcut.isEmpty()) {
        action->setShortcut(look.shortcut);
        // Keys such as Ins and Del belong to the lists the action is added to, not to the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    m_actions.insert(id, action);
    m_looks.insert(action, look);
    return action;
}

QAction* ActionRegistryBase::find(int id) const {
    QAction* action = m_actions.value(id);
    // qFatal ends the process, so callers never get a null action back.
    if (!action) qFatal("command %d has no action", id);
    return action;
}

void ActionRegistryBase::connectTo(int id, std::function<void()> command) {
    connectCommand(find(id), m_owner, m_prompts, std::move(command));
}

void ActionRegistryBase::usePopupTexts(QMenu* menu) {
    auto show = [this, menu](bool popup) {
        for (QAction* action : menu->actions()) {
            const auto look = m_looks.constFind(action);
            if (look == m_looks.cend() || look->popupText.isEmpty()) continue;
            action->setText(popup ? look->popupText : look->text);
        }
    };
    // The texts switch back on hide, so the shared action shows its main-menu text elsewhere
    // again.
    QObject::connect(menu, &QMenu::aboutToShow, m_owner, [show] { show(true); });
    QObject::connect(menu, &QMenu::aboutToHide, m_owner, [show] { show(false); });
}

} // namespace zarbin
