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

    // The toolkit acts for a reader on any item, shown or not, enabled or not: the hidden
    // controls answer their keys (View Summary and Finish must), so a focus moved onto the
    // hidden Restart Now would restart the machine at the next Return, in the middle of a run;
    // a disabled item passes the focus it is asked for to its scope, and no control holds it;
    // the hidden licence's scroll bar would scroll unseen. A reader acts on what is shown and
    // usable only: what the pointer can use and Tab reaches. The documents' own guards stay:
    // this layer is not there on every host of the documents.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        if (!takesActions())
            names.removeAll(QAccessibleActionInterface::setFocusAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (takesActions())
            QAccessibleQuickItem::doAction(name);
    }

private:
    bool takesActions() const { return item()->isVisible() && item()->isEnabled(); }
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
