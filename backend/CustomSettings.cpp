/*
 * Sets the start values during construction, since the flag members have no initialisers.
 */
#include "CustomSettings.h"

CustomSettings::CustomSettings(QObject *parent)
    : QObject(parent)
{
    toInitializeVariables();
}

CustomSettings::~CustomSettings() = default;
