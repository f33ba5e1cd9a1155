// The toolkit lockdown on the simulated Windows machine: none. The tests run the program on
// the toolkit's offscreen and X11 platforms and with either renderer, chosen through the
// toolkit's own variables, and the simulated machine runs nothing elevated.
#include "ToolkitLockdown.h"

namespace platform {

struct ToolkitLockdown::Private
{
    int &argc;
    char **argv;
};

ToolkitLockdown::ToolkitLockdown(int &argc, char **argv, void (*chooseRenderer)())
    : d(new Private{argc, argv})
{
    chooseRenderer();
}

ToolkitLockdown::~ToolkitLockdown() = default;

int &ToolkitLockdown::argc()
{
    return d->argc;
}

char **ToolkitLockdown::argv()
{
    return d->argv;
}

void ToolkitLockdown::applicationCreated() {}

void ToolkitLockdown::confine(QQmlEngine &) const {}

} // namespace platform
