#include "InterfaceAccessibility.h"

#include <QAccessible>
#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

// The toolkit's interface of an item is its own private class; there is no public way to add
// a state to it.
#include <private/qaccessiblequickitem_p.h>
#include <private/qquickaccessibleattached_p.h>
#include <private/qquickitem_p.h>

namespace {

class AccessibleItem : public QAccessibleQuickItem
{
public:
    explicit AccessibleItem(QQuickItem *item) : QAccessibleQuickItem(item) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        state.disabled = !item()->isEnabled();
        return state;
    }

    // The toolkit gives the focus to any item a reader asks it for, shown or not, and the
    // hidden controls answer their keys (View Summary and Finish must): a focus moved onto the
    // hidden Restart Now would restart the machine at the next Return, in the middle of a run.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        if (!item()->isVisible())
            names.removeAll(QAccessibleActionInterface::setFocusAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == QAccessibleActionInterface::setFocusAction() && !item()->isVisible())
            return;
        QAccessibleQuickItem::doAction(name);
    }
};

// Takes the place of the toolkit's factory for items, which it leaves to decide everything
// else (windows, items that are not in the accessibility tree).
QAccessibleInterface *accessibleItem(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    // A reader that has read the state keeps it until it hears of a change. Not of the changes
    // of an item outside the reader's tree, nor of those of an item that has left its window:
    // as a window closes, every item that its parent's state had disabled turns enabled.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        const QQuickAccessibleAttached *attached =
            QQuickAccessibleAttached::attachedProperties(item);
        if (!item->window() || (attached && attached->ignored()))
            return;
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
    return new AccessibleItem(item);
}

} // namespace

void installAccessibleEnabledState(QQmlEngine &engine)
{
    // The toolkit installs its factory when its QtQuick module is first imported, and the
    // factory installed last is asked first: the module is imported here, then this one is
    // installed. Its documents would import it a moment later anyway.
    QQmlComponent importer(&engine);
    importer.setData(QByteArrayLiteral("import QtQuick 2.7\nQtObject {}\n"), QUrl());
    QAccessible::installFactory(accessibleItem);
}
