// Start values, the storage-mode switch and the shutdown privilege.
#include "CustomSettings.h"
#include "Platform.h"
#include "Rules.h"

#include <QCoreApplication>

// Runs from the constructor, after the application object exists, since the application directory
// and arguments are read here. A later call also forgets the uninstall target and ticks both boxes
// again.
void CustomSettings::toInitializeVariables()
{
    m_strUninstallTarget.clear();
    m_strMsiExecPath = rules::kMsiExecPath;
    m_strMsiCommandLine = m_strMsiExecPath;
    m_bStatusOfRaidChckbox = true;
    m_bStatusOfRaidMorvoChckbox = true;
    m_bSetRaidNvme = false;
    m_bSetRaidSata = false;
    m_strPackageExePath = rules::packageExePath(QCoreApplication::applicationDirPath());
    // Last, because the switch is applied on top of the two flags, which must already be false.
    cmdlineforNVME();
}

void CustomSettings::cmdlineforNVME()
{
    const rules::StorageMode mode = rules::applyStorageSwitch(
        QCoreApplication::arguments(), rules::StorageMode{m_bSetRaidNvme, m_bSetRaidSata});
    m_bSetRaidNvme = mode.nvme;
    m_bSetRaidSata = mode.sata;
}

bool CustomSettings::enableShutdownPrivilege()
{
    return platform::enableShutdownPrivilege();
}
