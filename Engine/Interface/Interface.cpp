#include "Engine/Interface/Interface.h"

#include <strings.h>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "Engine/Interface/MenuRunner.h"

Interface::~Interface() { DeleteControls(); }

Interface& Interface::LoadFromFile(const char* path) {
    // Controls of an earlier load are deleted, not dropped.
    DeleteControls();
    FileBuffer buffer = DataLoadFile(path);
    if (!buffer) {
        LogPrintf("Interface: menu file '%s' not found\n", path ? path : "");
        return *this;
    }
    int size = DataGetFileSize();
    Parse(buffer, buffer + (size > 0 ? size : 0), path);
    DataFreeFile(buffer);
    // Empty, damaged or another kind of file: a screen with nothing to press
    // and no way on. A loose file that overrides the pack's gives way to it.
    if (Count == 0) {
        LogPrintf("Interface: menu file '%s' gives no control\n", path);
        if (FileBuffer packed = DataLoadPackedFile(path)) {
            size = DataGetFileSize();
            Parse(packed, packed + (size > 0 ? size : 0), path);
            DataFreeFile(packed);
            if (Count > 0) LogPrintf("Interface: menu file '%s' taken from the pack instead\n", path);
        }
    }
    return *this;
}

void Interface::DeleteControls() {
    for (int i = 0; i < kMaxInterfaceControls; ++i) {
        Control* c = Controls[i];
        if (!c) continue;
        // The processes working on a control must go before it does, or they would be left with a
        // dangling pointer.
        KillControlProcesses(c);
        delete c;
        Controls[i] = nullptr;
    }
    // No count over null pointers: a later lookup or sequence would walk them.
    Count = 0;
}

Control* Interface::FindControl(const char* name) const {
    if (!name) return nullptr;
    for (int i = 0; i < Count && i < kMaxInterfaceControls; ++i)
        if (Controls[i] && strcasecmp(Controls[i]->Name, name) == 0) return Controls[i];
    return nullptr;
}

Control* Interface::SetActive(const char* name, int on) {
    Control* c = FindControl(name);
    if (c) c->Active = on ? 1 : 0;
    return c;
}

void Interface::ShowControl(Control* control, int show) {
    if (!control) return;
    if (show) {
        if (!control->Shown) PushProcess(new AppearInterface(control), 0, -1);
        return;
    }
    if (control->Shown) PushProcess(new DisappearInterface(control), 0, -1);
    if (!control->Shown) control->AppearsWithMenu = 0;
}

void Interface::ShowControlByName(const char* name, int show) {
    if (Control* c = FindControl(name)) ShowControl(c, show);
}

void Interface::Close() {
    // A stale handle or another kind of process gives null from the cast, and nothing happens.
    if (auto* menu = dynamic_cast<ControlMenu*>(FindProcess(MenuHandle))) menu->Close();
}
