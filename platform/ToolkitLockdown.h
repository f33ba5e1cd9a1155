#pragma once

// Where the toolkit may take code from. The program runs elevated, so a library, plugin, QML
// module, style or compiled document that the toolkit can be made to pick up from a folder an
// unprivileged user writes would run with the administrator's rights. The toolkit takes such
// places from its environment variables, from switches on the command line, from a qt.conf
// and from the folders around its own; the README's security section lists every one.
//
// On Windows (the build that ships) the lockdown leaves the program's own folder, its
// resources and System32 as the only sources of code: the toolkit's switches on the command
// line are not acted on (QCoreApplication::arguments() still holds them, as unknown
// arguments), its variables that name code are removed from the environment, the plugin and
// QML import folders are fixed, the QML disk cache is off and the library search order is
// narrowed. The simulated machine's build leaves the toolkit as it is: its tests choose the
// platform plugin and the renderer through those very variables.
//
// Usage, in this order:
//     platform::ToolkitLockdown lockdown(argc, argv, chooseInterfaceRenderer);
//     QApplication app(lockdown.argc(), lockdown.argv());
//     lockdown.applicationCreated();
//     QQmlApplicationEngine engine;
//     lockdown.confine(engine);

#include <memory>

class QQmlEngine;

namespace platform {

class ToolkitLockdown
{
public:
    // Before anything else of the toolkit runs. chooseRenderer is the program's own choice of
    // renderer (it names one); it is called here, once the environment is settled, and on
    // Windows that choice is then made final, so that no "--device=" argument overrides it.
    ToolkitLockdown(int &argc, char **argv, void (*chooseRenderer)());
    ~ToolkitLockdown();
    ToolkitLockdown(const ToolkitLockdown &) = delete;
    ToolkitLockdown &operator=(const ToolkitLockdown &) = delete;

    // What the application object is built with; they live as long as the lockdown.
    int &argc();
    char **argv();

    // Right after the application object exists.
    void applicationCreated();

    // The engine imports QML modules only from the program's own folder.
    void confine(QQmlEngine &engine) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
