#pragma once

class QQmlEngine;

// Lets assistive technology read whether each of the interface's items is enabled. The
// toolkit's own interfaces of Qt Quick items report every item as enabled, so a screen reader
// announced Install and the title bar's close as available while a run is watched, though
// they are dimmed and take no input. Nor does a reader act on an item that is hidden or
// disabled, which the pointer cannot use and Tab does not reach. Call once per engine, before
// its documents load.
void installAccessibleEnabledState(QQmlEngine &engine);
